// What an exported file leaves out, read back: each export notice says what a program reading the
// file makes of the fact it names, and the file imported again (and its rounds paired by the tool
// that pairs the next round of a TRF file) makes exactly that of it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "next_round/next_round.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_trf::map::read_back {
namespace {

using namespace testing_support;
using exporting::ExportNotice;
using quorvane_core::Defect;
using quorvane_core::arguments::Argument;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::points::Points;
using quorvane_core::rules::config::parameter::ParameterId;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
namespace attendance = quorvane_application::commands::attendance;
namespace parameters = quorvane_core::systems::swiss::common::parameters;
using Configuration = quorvane_core::rules::config::configuration::TournamentConfiguration;

/// Five rounds, White first, and these values.
Configuration five_rounds(std::vector<std::pair<ParameterId, ParameterValue>> values) {
    values.emplace_back(parameters::kNumberOfRounds, ParameterValue::integer(5));
    Configuration configuration = configured(std::move(values));
    configuration
        .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                ValueSource::ExternallySupplied)
        .value();
    return configuration;
}

/// The notices of the export with this code.
std::vector<ExportNotice> coded(const std::vector<ExportNotice>& notices, std::string_view code) {
    std::vector<ExportNotice> found;
    std::ranges::copy_if(notices, std::back_inserter(found), [&](const ExportNotice& n) { return n.code() == code; });
    return found;
}

/// The text of the tournament's file imported again; a refusal is a defect of the test.
Tournament imported_again(std::string_view text) {
    std::optional<Tournament> read = read_text(text);
    if (!read) throw Defect("the exported file did not import");
    return *std::move(read);
}

/// The next round of the file as the tool pairs it; a refusal is a defect of the test.
bench::next_round::NextRound paired_from(std::string_view text) {
    bench::next_round::Timing timing;
    auto paired = bench::next_round::pair_next_round(text, timing);
    if (!paired.ok()) throw Defect("the file's next round was not paired: " + paired.error().message);
    return std::move(paired).value();
}

/// The starting ranks the round seats or gives the bye.
std::set<std::uint32_t> seated(const bench::next_round::NextRound& round) {
    std::set<std::uint32_t> ranks;
    for (const auto& board : round.boards) ranks.insert({board.white, board.black});
    if (round.bye) ranks.insert(*round.bye);
    return ranks;
}

// A late entrant is named in the 240 records of the rounds before its entry by the letter worth a
// missed round. Where no letter is (1/2 under 3-1-0, 1/4 under 1-1/2-0) the file writes Z, which
// reads back as an absence worth the Z points: the notice names the rounds and both points, and the
// entrant's rounds come back worth what it says. The next round is paired without the entrant.
TEST(ReadBack, MissedRoundsNoLetterIsWorth) {
    const struct {
        const char* name;
        Points win, draw, missed;
        std::uint32_t entry;
        std::string message;  // empty: no notice
    } cases[] = {
        {"HalfUnderThreeOneZero", points(3), points(1), points(1, 2), 3,
         "player 9: the rounds 1 to 2 missed before the entry in round 3, worth 1/2 each, are written as Z, since no "
         "bye of the file is worth 1/2, and a program reading the file takes them as absences worth 0"},
        {"QuarterOneRoundBefore", points(1), points(1, 2), points(1, 4), 2,
         "player 9: round 1 missed before the entry in round 2, worth 1/4, is written as Z, since no bye of the file "
         "is worth 1/4, and a program reading the file takes it as an absence worth 0"},
        {"HalfAsTheHalfPointBye", points(1), points(1, 2), points(1, 2), 3, ""},
        {"Nothing", points(1), points(1, 2), points(0), 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Enrolment> enrolments = enrolled(8);
        enrolments.push_back({participant(9), pairing_number(9), round_number(c.entry), std::nullopt});
        const Tournament made = from_facts(enrolments, {},
                                           five_rounds({{parameters::kWinPoints, ParameterValue::points(c.win)},
                                                        {parameters::kDrawPoints, ParameterValue::points(c.draw)},
                                                        {parameters::kLateEntryMissedRoundPoints,
                                                         ParameterValue::points(c.missed)}}));
        const exporting::TrfExport file = exported(made);
        const std::vector<ExportNotice> notices = coded(file.notices, "TRF_MISSED_ROUND_POINTS_NOT_EXPORTED");
        const Points read = c.message.empty() ? c.missed : points(0);
        if (c.message.empty()) {
            EXPECT_TRUE(notices.empty()) << notices.front().message();
        } else {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].message(), c.message);
            EXPECT_EQ(notices[0].arguments(),
                      (std::vector<Argument>{Argument::participant("player", 9), Argument::integer("round", c.entry),
                                             Argument::integer("first", 1), Argument::integer("last", c.entry - 1),
                                             Argument::points("points", c.missed.numerator(), c.missed.denominator()),
                                             Argument::points("read", 0, 1)}));
            // Right after the entry's own notice.
            const auto entry = std::ranges::find(file.notices, "TRF_LATE_ENTRY_NOT_EXPORTED", &ExportNotice::code);
            ASSERT_NE(entry, file.notices.end());
            EXPECT_EQ(std::next(entry)->code(), "TRF_MISSED_ROUND_POINTS_NOT_EXPORTED");
        }

        const std::string text = write::write(file.file).value();
        const Tournament again = imported_again(text);
        for (std::uint32_t round = 1; round < c.entry; ++round) {
            const auto announced = again.announcements().find({round_number(round), participant(9)});
            ASSERT_NE(announced, again.announcements().end()) << "round " << round;
            EXPECT_EQ(announced->second.record.points, read) << "round " << round;
        }
        EXPECT_EQ(seated(paired_from(text)), (std::set<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    }
}

// A file has no record of the points of an absence or of a missed round: where they are not the
// Z points a program reading the file counts, a notice names each, and the tournament read back
// gives a new absence, and a late entrant's missed rounds, the Z points.
TEST(ReadBack, PointsOfAbsencesAndMissedRoundsAFileHasNoRecordFor) {
    const struct {
        const char* name;
        Points absence, missed;
        std::vector<std::string> messages;
    } cases[] = {
        {"Neither", points(0), points(0), {}},
        {"AbsenceWorthAHalf", points(1, 2), points(0),
         {"swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1/2, and a "
          "program reading the file counts an absence as 0"}},
        {"Both", points(1), points(1, 4),
         {"swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1, and a "
          "program reading the file counts an absence as 0",
          "swiss.late_entry.missed_round_points is not written: TRF-2026 has no record for the points of a round a "
          "late entrant missed, 1/4, and a program reading the file counts such a round as 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tournament made = from_facts(enrolled(4), {},
                                     five_rounds({{parameters::kAbsencePoints, ParameterValue::points(c.absence)},
                                                  {parameters::kLateEntryMissedRoundPoints,
                                                   ParameterValue::points(c.missed)}}));
        const exporting::TrfExport file = exported(made);
        const std::vector<ExportNotice> notices = coded(file.notices, "TRF_SCORING_SETTING_NOT_EXPORTED");
        std::vector<std::string> messages;
        for (const ExportNotice& notice : notices) messages.push_back(notice.message());
        EXPECT_EQ(messages, c.messages);
        if (!notices.empty()) {
            EXPECT_EQ(notices[0].arguments(),
                      (std::vector<Argument>{Argument::parameter("setting", "swiss.absence.points"),
                                             Argument::points("points", c.absence.numerator(), c.absence.denominator()),
                                             Argument::points("read", 0, 1)}));
        }

        Tournament again = imported_again(write::write(file.file).value());
        EXPECT_EQ(again.points_parameter(parameters::kAbsencePoints).value(), points(0));
        EXPECT_EQ(again.points_parameter(parameters::kLateEntryMissedRoundPoints).value(), points(0));
        for (Tournament* tournament : {&made, &again})
            attendance::announce_absence(*tournament, participant(1), round_number(1)).value();
        EXPECT_EQ(made.announcements().begin()->second.record.points, c.absence);
        EXPECT_EQ(again.announcements().begin()->second.record.points, points(0));
    }
}

/// Pairs the next round by the service, accepts it, and records a win for White on every board.
void play_next_round(Tournament& tournament) {
    namespace pairing = quorvane_application::services::pairing;
    namespace results = quorvane_application::commands::results;
    auto proposal = pairing::generate_next_round(tournament, {}).value().into_pairing();
    if (!proposal) throw Defect("the service paired no round");
    pairing::accept_round(tournament, *proposal).value();
    std::vector<quorvane_application::types::GameId> games;
    for (const auto& encounter : tournament.snapshot().rounds().back().encounters()) games.push_back(encounter.id());
    for (const auto& id : games) results::record_result(tournament, id, {results::GameResult::WhiteWins{}}).value();
}

/// The boards of a round as White and Black by starting rank.
using Boards = std::set<std::pair<std::uint32_t, std::uint32_t>>;

/// The boards of the round as the file's round blocks give them.
Boards boards_in(const record::TrfFile& file, std::uint32_t round) {
    Boards boards;
    for (const record::Record& any : file.records) {
        const auto* player = std::get_if<record::PlayerRecord>(&any);
        if (player == nullptr || player->rounds.size() < round) continue;
        const record::RoundBlock& block = player->rounds[round - 1];
        if (block.opponent && block.colour == quorvane_core::chess::colour::ChessColour::White)
            boards.emplace(player->starting_rank, *block.opponent);
    }
    return boards;
}

/// The round paired again from the file as a pairings checker does: from the file without the
/// round blocks of that round and the later ones.
Boards checked(const record::TrfFile& file, std::uint32_t round) {
    record::TrfFile before = file;
    std::erase_if(before.records, [](const record::Record& any) { return std::holds_alternative<record::ByeRecord>(any); });
    for (record::Record& any : before.records)
        if (auto* player = std::get_if<record::PlayerRecord>(&any); player && player->rounds.size() >= round)
            player->rounds.resize(round - 1);
    Boards boards;
    for (const auto& board : paired_from(write::write(before).value()).boards) boards.emplace(board.white, board.black);
    return boards;
}

// A file holds the pairing numbers in force alone. A checker that pairs round 1 again from it
// finds the round as it was paired while the numbers stand; after a correction of the starting
// list it pairs other boards, and the notice says so. The next round is paired from the file as
// the service pairs it.
TEST(ReadBack, RenumberingAfterAPairedRound) {
    for (const bool renumbered : {false, true}) {
        SCOPED_TRACE(renumbered ? "renumbered" : "as paired");
        Tournament made = from_facts(enrolled(6), {}, five_rounds({}));
        play_next_round(made);
        if (renumbered) {
            // Player 4 moves up to place 2.
            std::vector<quorvane_application::types::PlayerId> order;
            for (std::uint64_t id : {1, 4, 2, 3, 5, 6}) order.push_back(participant(id));
            quorvane_application::starting_list::renumber(
                made, order, quorvane_application::starting_list::RenumberingReason::Correction)
                .value();
        }
        const exporting::TrfExport file = exported(made);
        const std::vector<ExportNotice> notices = coded(file.notices, "TRF_RENUMBERING_NOT_EXPORTED");
        if (renumbered) {
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].message(),
                      "after round 1 the pairing numbers were changed by a correction of the starting list; TRF-2026 "
                      "holds only the numbers in force, so a pairings checker that reads this file re-pairs round 1 "
                      "with them and may report it as different");
            constexpr std::string_view kReasons[] = {"correction", "late_entries"};
            EXPECT_EQ(notices[0].arguments(), (std::vector<Argument>{Argument::integer("round", 1),
                                                                     Argument::keyword("reason", "correction", kReasons)}));
            EXPECT_NE(checked(file.file, 1), boards_in(file.file, 1));
        } else {
            EXPECT_TRUE(notices.empty());
            EXPECT_EQ(checked(file.file, 1), boards_in(file.file, 1));
        }
        EXPECT_EQ(paired_from(write::write(file.file).value()), bench::next_round::pair_next_round(made).value());
    }
}

// In a played round a file writes an absence worth a bye's points as that bye and a zero-point
// bye as Z, the letter of an absence: read back, each is the other kind with the same points, as
// the notices say; a zero-point bye requested for a coming round reads back as an absence too.
// The next round is paired from the file as the service pairs it.
TEST(ReadBack, ByesAndAbsencesThatReadBackAsTheOtherKind) {
    RoundRecord first = RoundRecord::make(round_number(1), Provenance::Generated)
                            .participation({participant(4), ParticipationKind::absence(), points(1, 2)})
                            .participation({participant(8), ParticipationKind::requested_bye(), points(0)});
    const quorvane_core::chess::result::ChessScoring standard{points(1), points(1, 2), points(0), points(0)};
    for (std::uint64_t board = 1; board <= 3; ++board)
        first = std::move(first).encounter(
            game(board, board, board + 4).played(quorvane_core::chess::result::PlayedResult::WhiteWins, standard).value());
    Tournament made = from_facts(enrolled(8), {std::move(first)}, five_rounds({}));
    attendance::request_bye(made, participant(1), round_number(2), attendance::ByeValue::Zero).value();

    const exporting::TrfExport file = exported(made);
    std::vector<std::string> codes;
    for (const ExportNotice& notice : file.notices) codes.emplace_back(notice.code());
    ASSERT_EQ(codes, (std::vector<std::string>{"TRF_ZERO_POINT_BYE_NOT_EXPORTED", "TRF_ABSENCE_POINTS_NOT_EXPORTED",
                                               "TRF_ZERO_POINT_BYE_NOT_EXPORTED"}));
    EXPECT_EQ(file.notices[0].message(),
              "player 1: the zero-point bye of round 2 is written as Z, the letter of a round known in advance not to "
              "be played, and a program reading the file takes it as an absence");
    EXPECT_EQ(file.notices[0].arguments(),
              (std::vector<Argument>{Argument::participant("player", 1), Argument::integer("round", 2)}));
    EXPECT_EQ(file.notices[1].message(),
              "player 4: the absence from round 1 worth 1/2 is written as the bye H of the same points, since "
              "TRF-2026 has no absence worth points, and a program reading the file takes it as a requested bye");
    EXPECT_EQ(file.notices[2].arguments(),
              (std::vector<Argument>{Argument::participant("player", 8), Argument::integer("round", 1)}));

    const std::string text = write::write(file.file).value();
    const Tournament again = imported_again(text);
    std::vector<quorvane_core::domain::participation::ParticipationRecord> expected{
        {participant(4), ParticipationKind::requested_bye(), points(1, 2)},
        {participant(8), ParticipationKind::absence(), points(0)}};
    EXPECT_EQ(again.snapshot().rounds().front().participations(), expected);
    const auto announced = again.announcements().find({round_number(2), participant(1)});
    ASSERT_NE(announced, again.announcements().end());
    EXPECT_FALSE(announced->second.kind.bye) << "an absence";
    EXPECT_EQ(announced->second.record.points, points(0));
    EXPECT_EQ(paired_from(text), bench::next_round::pair_next_round(made).value());
}

// Absences worth 1/2, as a round a late entrant misses is: record 162 gives A 1/2, and the file
// keeps every absence, played or announced, with its kind and points; a round paired by the
// arbiter's override is named, since the file cannot state it. Read back, the file exports the
// same text again, and its next round is paired as the service pairs the tournament.
TEST(ReadBack, AbsencePointsAsTheLetterAAndARoundPairedByOverride) {
    const Points half = points(1, 2);
    Tournament made = from_facts(enrolled(8), {},
                                 five_rounds({{parameters::kAbsencePoints, ParameterValue::points(half)},
                                              {parameters::kLateEntryMissedRoundPoints, ParameterValue::points(half)}}));
    attendance::announce_absence(made, participant(3), round_number(1)).value();
    play_next_round(made);
    attendance::announce_absence(made, participant(5), round_number(2)).value();
    play_next_round(made);
    attendance::announce_absence(made, participant(6), round_number(4)).value();
    attendance::request_bye(made, participant(7), round_number(3), attendance::ByeValue::Half).value();
    made.add_override({round_number(2), "ARBITER_DECISION", "colours by hand", {}});

    const exporting::TrfExport file = exported(made);
    std::vector<std::string> codes;
    for (const ExportNotice& notice : file.notices) codes.emplace_back(notice.code());
    EXPECT_EQ(codes, std::vector<std::string>{"TRF_OVERRIDE_NOT_EXPORTED"});
    const std::string text = write::write(file.file).value();
    EXPECT_NE(text.find("162  A 0.5\r\n"), std::string::npos) << text;

    const Tournament again = imported_again(text);
    for (std::size_t round = 0; round < 2; ++round)
        EXPECT_EQ(again.snapshot().rounds()[round].participations(), made.snapshot().rounds()[round].participations());
    EXPECT_EQ(again.points_parameter(parameters::kAbsencePoints).value(), half);
    std::vector<std::pair<std::uint64_t, Points>> kept;
    std::vector<std::pair<std::uint64_t, Points>> given;
    for (const auto& [key, announcement] : again.announcements())
        kept.emplace_back(key.second.value(), announcement.record.points);
    for (const auto& [key, announcement] : made.announcements())
        given.emplace_back(key.second.value(), announcement.record.points);
    EXPECT_EQ(kept, given);
    EXPECT_EQ(testing_support::written(again), text);
    EXPECT_EQ(paired_from(text), bench::next_round::pair_next_round(made).value());
}

}  // namespace
}  // namespace quorvane_trf::map::read_back
