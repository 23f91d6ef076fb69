#include "quorvane_trf/map/exporting.hpp"

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "next_round/next_round.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/map_support.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_trf::error {
void PrintTo(const MapError& error, std::ostream* out);
}  // namespace quorvane_trf::error

namespace quorvane_trf::map::exporting {
namespace {

using namespace testing_support;
using error::MapError;
using quorvane_core::arguments::Argument;
using quorvane_core::chess::result::ChessPairing;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::rules::config::parameter::ParameterId;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using record::ByeRecord;
using record::ByeType;
using record::PlayerRecord;
using record::TrfFile;
namespace map_case = error::map_case;
namespace parameters = quorvane_core::systems::swiss::common::parameters;
namespace reason = error::reason;
using Configuration = quorvane_core::rules::config::configuration::TournamentConfiguration;

const ChessScoring kStandard{points(1), points(1, 2), points(0), points(0)};

/// One round of four players: 1-2 decided by `result`, 3-4 a draw.
RoundRecord four_players(std::uint32_t round, PlayedResult result = PlayedResult::WhiteWins) {
    return RoundRecord::make(round_number(round), Provenance::Manual)
        .encounter(game(2 * round - 1, 1, 2).played(result, kStandard).value())
        .encounter(game(2 * round, 3, 4).played(PlayedResult::Draw, kStandard).value());
}

MapError refusal(const Tournament& tournament) {
    auto made = export_tournament(tournament);
    if (made.ok()) throw quorvane_core::Defect("the tournament was exported");
    return made.error();
}

// ---------------------------------------------------------------------------------------------
// Round blocks and what they carry.

TEST(ExportRounds, GamesByesAndTotals) {
    const Tournament made = from_facts(
        enrolled(5),
        {four_players(1).participation({participant(5), ParticipationKind::pairing_allocated_bye(), points(1)}),
         RoundRecord::make(round_number(2), Provenance::Manual)
             .encounter(game(3, 2, 1).forfeit(ChessColour::White, kStandard).value())
             .encounter(game(4, 4, 5).scheduled().value())
             .participation({participant(3), ParticipationKind::requested_bye(), points(1, 2)})});
    const TrfFile file = exported(made).file;
    EXPECT_EQ(blocks(player(file, 1)), "0002 w 1|0002 b -");
    EXPECT_EQ(blocks(player(file, 2)), "0001 b 0|0001 w +");
    EXPECT_EQ(blocks(player(file, 3)), "0004 w =|0000 - H");
    // A game without a result names the opponent and the colour, and counts nothing.
    EXPECT_EQ(blocks(player(file, 4)), "0003 b =|0005 w  ");
    EXPECT_EQ(blocks(player(file, 5)), "0000 - U|0004 b  ");
    EXPECT_EQ(player(file, 1).points, points(1));
    EXPECT_EQ(player(file, 4).points, points(1, 2));
    EXPECT_EQ(player(file, 5).points, points(1));
    // Without standings the ranks follow the points, equal totals sharing a rank.
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t rank = 1; rank <= 5; ++rank) ranks.push_back(*player(file, rank).rank);
    EXPECT_EQ(ranks, (std::vector<std::uint32_t>{1, 1, 1, 5, 1}));
}

TEST(ExportRounds, ShortGamesAndForfeitsByWithdrawal) {
    using quorvane_core::domain::result::NominalOutcome;
    using quorvane_core::domain::result::ParticipantOutcome;
    using quorvane_core::domain::result::ResultCode;
    using quorvane_core::domain::result::ResultRealization;
    const auto short_game = ResultRealization::other(ResultCode::make("trf:short_game").value(), true);
    std::vector<Enrolment> enrolments = enrolled(4);
    enrolments[3].withdrawal_round = round_number(2);
    const Tournament made = from_facts(
        enrolments,
        {RoundRecord::make(round_number(1), Provenance::Manual)
             .encounter(game(1, 1, 2)
                            .completed(ParticipantOutcome::make(NominalOutcome::draw(), points(1, 2), short_game).value(),
                                       ParticipantOutcome::make(NominalOutcome::draw(), points(1, 2), short_game).value())
                            .value())
             .encounter(game(2, 3, 4).forfeit_by_withdrawal(ChessColour::White, kStandard).value())});
    const TrfFile file = exported(made).file;
    EXPECT_EQ(blocks(player(file, 1)), "0002 w D");
    EXPECT_EQ(blocks(player(file, 3)), "0004 w +");
    EXPECT_EQ(blocks(player(file, 4)), "0003 b -");
}

// A late entrant's rounds before the entry stay blank when the round records nothing for it;
// a withdrawn player's blocks end with the last round he played.
TEST(ExportRounds, LateEntrantsAndWithdrawals) {
    std::vector<Enrolment> enrolments = enrolled(4);
    enrolments.push_back({participant(5), pairing_number(5), round_number(2), std::nullopt});
    enrolments[2].withdrawal_round = round_number(2);
    const Tournament made = from_facts(
        enrolments,
        {four_players(1),
         RoundRecord::make(round_number(2), Provenance::Manual)
             .encounter(game(3, 1, 2).played(PlayedResult::Draw, kStandard).value())
             .encounter(game(4, 5, 4).played(PlayedResult::BlackWins, kStandard).value())},
        configured({{parameters::kNumberOfRounds, ParameterValue::integer(4)}}));
    const TrfFile file = exported(made).file;
    EXPECT_EQ(blocks(player(file, 5)), "0000 -  |0004 w 0");
    EXPECT_EQ(blocks(player(file, 3)), "0004 w =");
    EXPECT_EQ(byes(file), (std::vector<ByeRecord>{{ByeType::Z, 3, {3}}}));
}

TEST(ExportRounds, NoRoundRecorded) {
    std::vector<Enrolment> enrolments = enrolled(3);
    enrolments.push_back({participant(4), pairing_number(4), round_number(3), std::nullopt});
    const TrfFile file = exported(from_facts(enrolments, {})).file;
    for (std::uint32_t rank = 1; rank <= 4; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_TRUE(player(file, rank).rounds.empty());
        EXPECT_EQ(player(file, rank).points, points(0));
        EXPECT_EQ(player(file, rank).rank, 1u);
    }
    // Only the late entrant is listed, in each round before its entry.
    EXPECT_EQ(byes(file), (std::vector<ByeRecord>{{ByeType::Z, 1, {4}}, {ByeType::Z, 2, {4}}}));
}

TEST(ExportRounds, ByesAreTheAnnouncementsAndThoseNotPlayingNext) {
    namespace attendance = quorvane_application::commands::attendance;
    std::vector<Enrolment> enrolments = enrolled(8);
    enrolments.push_back({participant(9), pairing_number(9), round_number(3), std::nullopt});
    Tournament made = from_facts(enrolments, {}, configured({{parameters::kNumberOfRounds, ParameterValue::integer(5)}}));
    const auto round = round_number(1);
    attendance::request_bye(made, participant(6), round, attendance::ByeValue::Full).value();
    attendance::request_bye(made, participant(2), round, attendance::ByeValue::Half).value();
    attendance::request_bye(made, participant(7), round, attendance::ByeValue::Zero).value();
    attendance::announce_absence(made, participant(3), round).value();
    attendance::announce_absence(made, participant(5), round_number(2)).value();
    // Announcements of later rounds are written too, so that a file read back keeps them, and so
    // is the late entrant in every round before its entry.
    EXPECT_EQ(byes(exported(made).file),
              (std::vector<ByeRecord>{{ByeType::F, 1, {6}}, {ByeType::H, 1, {2}}, {ByeType::Z, 1, {3, 7, 9}},
                                      {ByeType::Z, 2, {5, 9}}}));
}

// Five rounds configured and five recorded: nobody is listed for round 6.
TEST(ExportRounds, NoByesAfterTheLastRound) {
    std::vector<Enrolment> enrolments = enrolled(4);
    enrolments.push_back({participant(5), pairing_number(5), round_number(7), std::nullopt});
    std::vector<RoundRecord> rounds;
    for (std::uint32_t round = 1; round <= 5; ++round)
        rounds.push_back(
            four_players(round).participation({participant(5), ParticipationKind::not_yet_entered(), points(0)}));
    const Tournament finished =
        from_facts(enrolments, rounds, configured({{parameters::kNumberOfRounds, ParameterValue::integer(5)}}));
    EXPECT_TRUE(byes(exported(finished).file).empty());
    EXPECT_EQ(blocks(player(exported(finished).file, 5)), "0000 - Z|0000 - Z|0000 - Z|0000 - Z|0000 - Z");
    // Without a number of rounds the entrant of round 7 is listed for round 6.
    EXPECT_EQ(byes(exported(from_facts(enrolments, rounds)).file), (std::vector<ByeRecord>{{ByeType::Z, 6, {5}}}));
}

/// A 240 record as a program that reads TRF-2026 by its columns reads it: the type in column 5,
/// the round in columns 7 to 9 and the starting ranks in columns 11 to 14, 16 to 19 and so on,
/// each right-aligned after a blank; none for a line that does not keep to those columns.
struct ColumnBye {
    char type;
    std::uint32_t round;
    std::vector<std::uint32_t> ranks;
    bool operator==(const ColumnBye&) const = default;
};

void PrintTo(const ColumnBye& bye, std::ostream* out) {
    *out << bye.type << " " << bye.round << " " << ::testing::PrintToString(bye.ranks);
}

std::optional<ColumnBye> bye_by_columns(std::string_view line) {
    const auto columns = [&](std::size_t first, std::size_t last) { return line.substr(first - 1, last - first + 1); };
    const auto number = [](std::string_view field) -> std::optional<std::uint32_t> {
        const std::size_t first_digit = field.find_first_not_of(' ');
        if (first_digit == std::string_view::npos) return std::nullopt;
        std::uint32_t value = 0;
        for (const char c : field.substr(first_digit)) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
        return value;
    };
    if (line.size() < 9 || (line.size() - 9) % 5 != 0 || columns(1, 4) != "240 " || columns(6, 6) != " ")
        return std::nullopt;
    const std::optional<std::uint32_t> round = number(columns(7, 9));
    if (!round) return std::nullopt;
    ColumnBye bye{line[4], *round, {}};
    for (std::size_t first = 11; first < line.size(); first += 5) {
        const std::optional<std::uint32_t> rank = number(columns(first, first + 3));
        if (columns(first - 1, first - 1) != " " || !rank) return std::nullopt;
        bye.ranks.push_back(*rank);
    }
    return bye;
}

/// The lines of a file, without their line ends.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

/// The 240 records of a file as `bye_by_columns` reads them; a line that does not keep to the
/// columns fails the test.
std::vector<ColumnBye> byes_by_columns(std::string_view text) {
    std::vector<ColumnBye> read;
    for (const std::string_view line : lines_of(text)) {
        if (!line.starts_with("240")) continue;
        if (const std::optional<ColumnBye> bye = bye_by_columns(line)) read.push_back(*bye);
        else ADD_FAILURE() << "not in its columns: " << line;
    }
    return read;
}

/// What a bye type of a 240 record is worth to a program that reads the file by its columns: the
/// points record 162 gives its letter (W for F, D for H, A for Z; the letters in columns 6, 15,
/// 24 and so on, each with its points in the four columns after it), else 1, 1/2 and 0.
Points bye_points_by_columns(std::string_view text, char type) {
    const char letter = type == 'F' ? 'W' : type == 'H' ? 'D' : 'A';
    for (const std::string_view line : lines_of(text)) {
        if (!line.starts_with("162 ")) continue;
        for (std::size_t column = 6; column + 4 <= line.size(); column += 9) {
            if (line[column - 1] != letter) continue;
            std::string_view value = line.substr(column, 4);
            value.remove_prefix(value.find_first_not_of(' '));
            const std::size_t point = value.find('.');
            std::int64_t numerator = 0;
            std::uint64_t denominator = 1;
            for (std::size_t at = 0; at < value.size(); ++at) {
                if (at == point) continue;
                numerator = numerator * 10 + (value[at] - '0');
                if (at > point) denominator *= 10;
            }
            return points(numerator, denominator);
        }
    }
    return type == 'F' ? points(1) : type == 'H' ? points(1, 2) : points(0);
}

// Every 240 record keeps to its columns, so that a program reading them finds each starting rank
// (three digits and a blank would run a rank of 1000 or more into the next), and the file read
// back pairs the next round without the players it names for that round.
TEST(ExportByeRecords, KeepToTheirColumnsAndTheNextRoundIsPairedWithoutThem) {
    namespace attendance = quorvane_application::commands::attendance;
    RoundRecord first = RoundRecord::make(round_number(1), Provenance::Generated);
    for (std::uint64_t board = 0; board < 6; ++board) {
        const std::uint64_t top = board + 1, bottom = board + 7;
        const auto pairing = board % 2 == 0 ? game(board + 1, top, bottom) : game(board + 1, bottom, top);
        first = std::move(first).encounter(pairing.played(PlayedResult::WhiteWins, kStandard).value());
    }
    Configuration configuration = configured({{parameters::kNumberOfRounds, ParameterValue::integer(5)}});
    // The initial colour is drawn by lots or given from outside, never set by the tournament.
    configuration
        .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                ValueSource::ExternallySupplied)
        .value();
    Tournament made = from_facts(enrolled(12), {std::move(first)}, std::move(configuration));
    attendance::request_bye(made, participant(3), round_number(2), attendance::ByeValue::Half).value();
    attendance::announce_absence(made, participant(10), round_number(2)).value();
    attendance::announce_absence(made, participant(1), round_number(2)).value();
    attendance::request_bye(made, participant(12), round_number(3), attendance::ByeValue::Full).value();
    const std::string text = written(made);

    EXPECT_EQ(byes_by_columns(text), (std::vector<ColumnBye>{{'H', 2, {3}}, {'Z', 2, {1, 10}}, {'F', 3, {12}}}));

    bench::next_round::Timing timing;
    const auto paired = bench::next_round::pair_next_round(text, timing);
    ASSERT_TRUE(paired.ok()) << paired.error().code << ": " << paired.error().message;
    EXPECT_EQ(paired.value().round, 2u);
    std::set<std::uint32_t> playing;
    for (const auto& board : paired.value().boards) playing.insert({board.white, board.black});
    if (paired.value().bye) playing.insert(*paired.value().bye);
    EXPECT_EQ(playing, (std::set<std::uint32_t>{2, 4, 5, 6, 7, 8, 9, 11, 12}));
}

// An absence announced for a coming round is written by the letter worth its points, as the
// round's block will be once the round is played: a bye where one is worth as much (a file has no
// absence worth points, and the notice says it reads back as a requested bye), else Z, whose
// points the notice names. Read back both by the columns and by the import, whose next round
// leaves the player out.
TEST(ExportByeRecords, AnAbsenceReadsBackWithItsPoints) {
    namespace attendance = quorvane_application::commands::attendance;
    const struct {
        const char* what;
        Points absence;  // "swiss.absence.points"
        std::vector<ColumnBye> records;
        bool requested;  // whether the absence reads back as a requested bye
        Points read;     // and worth how much
        std::vector<std::string> notices;
        ChessScoring scoring = kStandard;  // configured, and written in record 162, unless standard
    } cases[] = {
        {"worth 1/2",
         points(1, 2),
         {{'H', 2, {3}}},
         true,
         points(1, 2),
         {"player 3: the absence from round 2 worth 1/2 is written as the bye H of the same points, since TRF-2026 "
          "has no absence worth points, and a program reading the file takes it as a requested bye",
          "swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1/2, and a "
          "program reading the file counts an absence as 0"}},
        {"worth 1",
         points(1),
         {{'F', 2, {3}}},
         true,
         points(1),
         {"player 3: the absence from round 2 worth 1 is written as the bye F of the same points, since TRF-2026 "
          "has no absence worth points, and a program reading the file takes it as a requested bye",
          "swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1, and a "
          "program reading the file counts an absence as 0"}},
        {"worth what no bye is",
         points(1, 4),
         {{'Z', 2, {3}}},
         false,
         points(0),
         {"player 3: the absence from round 2 worth 1/4 is written as Z, since no bye of the file is worth 1/4, and "
          "a program reading the file takes it as an absence worth 0",
          "swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1/4, and a "
          "program reading the file counts an absence as 0"}},
        {"worth nothing", points(0), {{'Z', 2, {3}}}, false, points(0), {}},
        {"worth a draw that record 162 gives",
         points(1),
         {{'H', 2, {3}}},
         true,
         points(1),
         {"player 3: the absence from round 2 worth 1 is written as the bye H of the same points, since TRF-2026 "
          "has no absence worth points, and a program reading the file takes it as a requested bye",
          "swiss.absence.points is not written: TRF-2026 has no record for the points of an absence, 1, and a "
          "program reading the file counts an absence as 0"},
         {points(3), points(1), points(0), points(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundRecord first = RoundRecord::make(round_number(1), Provenance::Generated);
        for (std::uint64_t board = 1; board <= 4; ++board)
            first = std::move(first).encounter(
                game(board, board, board + 4).played(PlayedResult::WhiteWins, c.scoring).value());
        std::vector<std::pair<ParameterId, ParameterValue>> values{
            {parameters::kNumberOfRounds, ParameterValue::integer(6)},
            {parameters::kAbsencePoints, ParameterValue::points(c.absence)}};
        if (c.scoring.win != kStandard.win || c.scoring.draw != kStandard.draw) {
            values.emplace_back(parameters::kWinPoints, ParameterValue::points(c.scoring.win));
            values.emplace_back(parameters::kDrawPoints, ParameterValue::points(c.scoring.draw));
        }
        Configuration configuration = configured(std::move(values));
        configuration
            .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                    ValueSource::ExternallySupplied)
            .value();
        Tournament made = from_facts(enrolled(8), {std::move(first)}, std::move(configuration));
        attendance::announce_absence(made, participant(3), round_number(2)).value();
        const TrfExport exported_file = exported(made);
        std::vector<std::string> messages;
        for (const ExportNotice& notice : exported_file.notices) messages.push_back(notice.message());
        EXPECT_EQ(messages, c.notices);

        // By the columns: the record, and what its letter is worth.
        const std::string text = write::write(exported_file.file).value();
        const std::vector<ColumnBye> records = byes_by_columns(text);
        EXPECT_EQ(records, c.records);
        for (const ColumnBye& bye : records) EXPECT_EQ(bye_points_by_columns(text, bye.type), c.read);

        // By the import: the announcement, and the next round paired without the player.
        const std::optional<Tournament> read = read_text(text);
        ASSERT_TRUE(read);
        const auto absent = read->announcements().find({round_number(2), participant(3)});
        ASSERT_NE(absent, read->announcements().end());
        EXPECT_EQ(absent->second.kind.bye.has_value(), c.requested);
        EXPECT_EQ(absent->second.record.points, c.read);
        bench::next_round::Timing timing;
        const auto paired = bench::next_round::pair_next_round(text, timing);
        ASSERT_TRUE(paired.ok()) << paired.error().code << ": " << paired.error().message;
        std::set<std::uint32_t> playing;
        for (const auto& board : paired.value().boards) playing.insert({board.white, board.black});
        if (paired.value().bye) playing.insert(*paired.value().bye);
        EXPECT_EQ(playing, (std::set<std::uint32_t>{1, 2, 4, 5, 6, 7, 8}));
    }
}

// A late entrant is named in the 240 records of every coming round before its entry, by the letter
// of what a missed round is worth, as the rounds' blocks will be once they are played: read back
// by the columns and by the import, the next round leaves the entrant out, and the notice says up
// to which round the file shows the entrant without a game.
TEST(ExportByeRecords, ALateEntrantIsNamedInEveryRoundBeforeItsEntry) {
    const struct {
        const char* what;
        Points missed;  // "swiss.late_entry.missed_round_points"
        char type;
    } cases[] = {{"missed rounds worth nothing", points(0), 'Z'}, {"missed rounds worth 1/2", points(1, 2), 'H'}};
    // Eight players in round 1, and player 9 entering in `entry`.
    const auto with_entrant = [](Points missed, std::uint32_t entry, std::optional<std::int64_t> rounds) {
        std::vector<Enrolment> enrolments = enrolled(8);
        enrolments.push_back({participant(9), pairing_number(9), round_number(entry), std::nullopt});
        RoundRecord first = RoundRecord::make(round_number(1), Provenance::Generated)
                                .participation({participant(9), ParticipationKind::not_yet_entered(), missed});
        for (std::uint64_t board = 1; board <= 4; ++board)
            first = std::move(first).encounter(
                game(board, board, board + 4).played(PlayedResult::WhiteWins, kStandard).value());
        std::vector<std::pair<ParameterId, ParameterValue>> values{
            {parameters::kLateEntryMissedRoundPoints, ParameterValue::points(missed)}};
        if (rounds) values.emplace_back(parameters::kNumberOfRounds, ParameterValue::integer(*rounds));
        Configuration configuration = configured(std::move(values));
        configuration
            .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                    ValueSource::ExternallySupplied)
            .value();
        return from_facts(enrolments, {std::move(first)}, std::move(configuration));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TrfExport exported_file = exported(with_entrant(c.missed, 5, 6));
        // Missed rounds worth points: the setting the file has no record for is told too.
        ASSERT_EQ(exported_file.notices.size(), c.missed == points(0) ? 1u : 2u);
        EXPECT_EQ(exported_file.notices[0].message(),
                  "player 9: the entry in round 5 is not written: TRF-2026 has no record for it; the file shows the "
                  "player without a game in rounds 1 to 4, and a program reading the file takes the player as entered "
                  "in round 1 and not playing in those rounds");
        EXPECT_EQ(exported_file.notices[0].arguments(),
                  (std::vector<Argument>{Argument::participant("player", 9), Argument::integer("round", 5),
                                         Argument::integer("last", 4)}));

        // By the columns: the entrant in rounds 2 to 4, worth what a missed round is.
        const std::string text = write::write(exported_file.file).value();
        const std::vector<ColumnBye> records = byes_by_columns(text);
        EXPECT_EQ(records, (std::vector<ColumnBye>{{c.type, 2, {9}}, {c.type, 3, {9}}, {c.type, 4, {9}}}));
        EXPECT_EQ(bye_points_by_columns(text, c.type), c.missed);

        // By the import: each of those rounds announced, and the next one paired without the
        // entrant.
        const std::optional<Tournament> read = read_text(text);
        ASSERT_TRUE(read);
        for (std::uint32_t round = 2; round <= 4; ++round) {
            const auto announced = read->announcements().find({round_number(round), participant(9)});
            ASSERT_NE(announced, read->announcements().end()) << "round " << round;
            EXPECT_EQ(announced->second.record.points, c.missed);
        }
        bench::next_round::Timing timing;
        const auto paired = bench::next_round::pair_next_round(text, timing);
        ASSERT_TRUE(paired.ok()) << paired.error().code << ": " << paired.error().message;
        std::set<std::uint32_t> playing;
        for (const auto& board : paired.value().boards) playing.insert({board.white, board.black});
        EXPECT_FALSE(paired.value().bye);
        EXPECT_EQ(playing, (std::set<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // Without a number of rounds, an entry after round 999 is marked up to round 999, the last a
    // 240 record names, and the notice says so.
    const TrfExport far = exported(with_entrant(points(0), 1200, std::nullopt));
    const std::vector<ByeRecord> far_byes = byes(far.file);
    ASSERT_EQ(far_byes.size(), 998u);
    EXPECT_EQ(far_byes.front(), (ByeRecord{ByeType::Z, 2, {9}}));
    EXPECT_EQ(far_byes.back(), (ByeRecord{ByeType::Z, 999, {9}}));
    ASSERT_EQ(far.notices.size(), 1u);
    EXPECT_EQ(far.notices[0].arguments().back(), Argument::integer("last", 999));
}

// ---------------------------------------------------------------------------------------------
// Byes by their points.

TEST(ByeCode, FirstLetterOfTheOrderWorthThePoints) {
    const struct {
        std::optional<Points> win;
        std::optional<Points> draw;
        Points points;
        ByeOrder order;
        std::optional<EntryResult> code;
    } cases[] = {
        {{}, {}, points(1), ByeOrder::Requested, EntryResult::F},
        {{}, {}, points(1, 2), ByeOrder::Requested, EntryResult::H},
        {{}, {}, points(0), ByeOrder::Requested, EntryResult::Z},
        {{}, {}, points(0), ByeOrder::WithoutPlay, EntryResult::Z},
        {{}, {}, points(1, 2), ByeOrder::WithoutPlay, EntryResult::H},
        {{}, {}, points(1, 4), ByeOrder::Requested, std::nullopt},
        // A win worth 1/2 and no draw: F and H are worth the same, and the order decides.
        {points(1, 2), {}, points(1, 2), ByeOrder::Requested, EntryResult::F},
        {points(1, 2), {}, points(1, 2), ByeOrder::WithoutPlay, EntryResult::H},
        {points(3), points(1), points(1), ByeOrder::Requested, EntryResult::H},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points.display());
        TrfScoring scoring;
        scoring.w = c.win;
        scoring.d = c.draw;
        EXPECT_EQ(bye_code(c.points, c.order, scoring), c.code);
    }
}

struct RefusedCase {
    std::string_view name;
    std::function<Tournament()> tournament;
    MapError expected;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class ExportRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ExportRefusal, RefusesWithTheFirstProblem) {
    const MapError error = refusal(GetParam().tournament());
    EXPECT_EQ(error, GetParam().expected);
    EXPECT_EQ(error.message(), GetParam().expected.message());
}

/// Four players and no round recorded, in a tournament of as many rounds as a round number
/// can count; `change` dates rounds or announces byes and absences.
Tournament far_rounds(const std::function<void(Tournament&)>& change) {
    Tournament made = from_facts(enrolled(4), {},
                                 configured({{parameters::kNumberOfRounds, ParameterValue::integer(4294967295)}}));
    change(made);
    return made;
}

void dated(Tournament& made, std::uint32_t round) {
    made.set_round_date(round_number(round), quorvane_application::rating_report::inputs::CalendarDate::make(2026, 5, 1))
        .value();
}

/// Four players in round 1, and player 5's participation worth `points`.
Tournament with_participation(ParticipationKind kind, Points worth, Configuration configuration = {}) {
    return from_facts(enrolled(5), {four_players(1).participation({participant(5), std::move(kind), worth})},
                      std::move(configuration));
}

const RefusedCase kRefusals[] = {
    {"RequestedByeWorthNoByeLetter",
     [] { return with_participation(ParticipationKind::requested_bye(), points(1, 4)); },
     map_case::NotExpressible{5, 1, reason::kByePointsMatchNoCode}},
    {"AbsenceWorthNoByeLetter", [] { return with_participation(ParticipationKind::absence(), points(1, 4)); },
     map_case::NotExpressible{5, 1, reason::kByePointsMatchNoCode}},
    {"PairingAllocatedByeOtherThanP",
     [] {
         return with_participation(ParticipationKind::pairing_allocated_bye(), points(1),
                                   configured({{parameters::kPabPoints, ParameterValue::points(points(1, 2))}}));
     },
     map_case::NotExpressible{5, 1, reason::kAwardDiffersFromByePoints}},
    {"PairingAllocatedByeOtherThanTheWin",
     [] {
         return with_participation(ParticipationKind::pairing_allocated_bye(), points(1, 2),
                                   configured({{parameters::kWinPoints, ParameterValue::points(points(1))}}));
     },
     map_case::NotExpressible{5, 1, reason::kAwardDiffersFromByePoints}},
    {"ParticipationOfTheRuleset",
     [] {
         return with_participation(
             ParticipationKind::other(quorvane_core::domain::result::ResultCode::make("x:bye").value()), points(0));
     },
     map_case::NotExpressible{5, 1, reason::kRulesetDefinedParticipation}},
    {"PlayedLossOtherThanL",
     [] {
         const ChessScoring scoring{points(1), points(1, 2), points(1, 2), points(0)};
         return from_facts(enrolled(2), {RoundRecord::make(round_number(1), Provenance::Manual)
                                             .encounter(game(1, 1, 2).played(PlayedResult::BlackWins, scoring).value())});
     },
     map_case::NotExpressible{1, 1, reason::kAwardDiffersFromResultPoints}},
    {"AwardOtherThanTheScoring",
     [] {
         return from_facts(enrolled(2), {RoundRecord::make(round_number(1), Provenance::Manual)
                                             .encounter(game(1, 1, 2).played(PlayedResult::WhiteWins, kStandard).value())},
                           configured({{parameters::kWinPoints, ParameterValue::points(points(3))}}));
     },
     map_case::NotExpressible{1, 1, reason::kAwardDiffersFromResultPoints}},
    {"UnplayedGame",
     [] {
         using quorvane_core::chess::result::UnplayedAward;
         using quorvane_core::domain::result::NominalOutcome;
         return from_facts(enrolled(2), {RoundRecord::make(round_number(1), Provenance::Manual)
                                             .encounter(game(1, 1, 2)
                                                            .unplayed(UnplayedAward{NominalOutcome::win(), points(1)},
                                                                      UnplayedAward{NominalOutcome::loss(), points(0)})
                                                            .value())});
     },
     map_case::NotExpressible{1, 1, reason::kUnplayedGameWithAward}},
    {"AdjournedGame",
     [] {
         return from_facts(enrolled(4), {four_players(1),
                                         RoundRecord::make(round_number(2), Provenance::Manual)
                                             .encounter(game(3, 3, 1).adjourned().value())
                                             .encounter(game(4, 2, 4).scheduled().value())});
     },
     map_case::AdjournedNotExpressible{3, 2}},
    {"PairingNumberAboveTheFile",
     [] {
         std::vector<Enrolment> enrolments = enrolled(2);
         enrolments.push_back({participant(3), pairing_number(10000), round_number(1), std::nullopt});
         return from_facts(enrolments, {});
     },
     map_case::IdentifierOutOfRange{3}},
    // Found only after every round is mapped: the rounds' refusal comes first.
    {"DrawOfAThird",
     [] {
         return from_facts(enrolled(2), {}, configured({{parameters::kDrawPoints, ParameterValue::points(points(1, 3))}}));
     },
     map_case::ConfigurationUnreadable{"162", reason::kPointsNotWritable}},
    {"RoundsBeforeTheScoringRecord",
     [] {
         return with_participation(ParticipationKind::absence(), points(1, 4),
                                   configured({{parameters::kPabPoints, ParameterValue::points(points(1, 3))}}));
     },
     map_case::NotExpressible{5, 1, reason::kByePointsMatchNoCode}},
    // What the player record cannot hold names the participant, not a line of a file never
    // written; the first in starting-rank order, the first field in the order of the columns.
    {"NameLongerThanItsColumn",
     [] {
         using PlayerDetails = quorvane_application::types::PlayerDetails;
         const PlayerDetails long_name =
             PlayerDetails{}.with_surname("Hern\u00e1ndez Rodr\u00edguez").with_given_name("Mar\u00eda Fernanda");
         return from_facts(enrolled(2), {}, {}, {{participant(2), long_name}});
     },
     map_case::PlayerNotWritable{2, error::label::kName, 33, error::PlayerFieldProblem::TooLong}},
    {"FirstInStartingRankOrder",
     [] {
         using PlayerDetails = quorvane_application::types::PlayerDetails;
         std::vector<Enrolment> enrolments = enrolled(3);
         enrolments[1].pairing_number = pairing_number(3);
         enrolments[2].pairing_number = pairing_number(2);
         const PlayerDetails long_name =
             PlayerDetails{}.with_surname("Hern\u00e1ndez Rodr\u00edguez").with_given_name("Mar\u00eda Fernanda");
         return from_facts(enrolments, {}, {},
                           {{participant(2), long_name}, {participant(3), PlayerDetails{}.with_federation("NORW")}});
     },
     map_case::PlayerNotWritable{3, error::label::kFederation, 3, error::PlayerFieldProblem::TooLong}},
    {"ControlCharacterInAnEarlierColumn",
     [] {
         using PlayerDetails = quorvane_application::types::PlayerDetails;
         const PlayerDetails details = PlayerDetails{}
                                           .with_surname("Hern\u00e1ndez Rodr\u00edguez")
                                           .with_given_name("Mar\u00eda Fernanda")
                                           .with_sex("\t");
         return from_facts(enrolled(2), {}, {}, {{participant(2), details}});
     },
     map_case::PlayerNotWritable{2, error::label::kSex, 1, error::PlayerFieldProblem::ControlCharacter}},
    {"TotalOfFiveCharacters",
     [] {
         // Three wins worth 5.25 each: 15.75 has five characters.
         const ChessScoring scoring{points(21, 4), points(1, 2), points(0), points(0)};
         std::vector<RoundRecord> rounds;
         for (std::uint32_t round = 1; round <= 3; ++round) {
             const bool white = round % 2 == 1;
             rounds.push_back(RoundRecord::make(round_number(round), Provenance::Manual)
                                  .encounter(game(round, white ? 1 : 2, white ? 2 : 1)
                                                 .played(white ? PlayedResult::WhiteWins : PlayedResult::BlackWins, scoring)
                                                 .value()));
         }
         return from_facts(enrolled(2), std::move(rounds),
                           configured({{parameters::kWinPoints, ParameterValue::points(points(21, 4))}}));
     },
     map_case::PlayerNotWritable{1, error::label::kPoints, 4, error::PlayerFieldProblem::PointsNotRepresentable}},
    // A round no file can name is refused before anything is built, however far it lies: the
    // dates of rounds 1 to 4991 fit the longest line record 132 may have, a 240 record names
    // rounds 1 to 999.
    {"DateAfterTheLastDatedRound",
     [] { return far_rounds([](Tournament& made) {
             dated(made, 4991);
             dated(made, 4992);
             dated(made, 6000);
         }); },
     map_case::RoundNotWritable{4992, error::RoundProblem::Date, 4991}},
    {"DateOfTheLastRoundOfAll", [] { return far_rounds([](Tournament& made) { dated(made, 4294967295); }); },
     map_case::RoundNotWritable{4294967295, error::RoundProblem::Date, 4991}},
    {"AbsenceAfterRound999",
     [] {
         return far_rounds([](Tournament& made) {
             namespace attendance = quorvane_application::commands::attendance;
             attendance::announce_absence(made, participant(2), round_number(999)).value();
             attendance::announce_absence(made, participant(3), round_number(1000)).value();
         });
     },
     map_case::PlayerNotWritable{3, error::label::kByeRound, 3, error::PlayerFieldProblem::RoundOutOfRange, 1000}},
    {"RequestedByeOfTheLastRoundOfAll",
     [] {
         return far_rounds([](Tournament& made) {
             namespace attendance = quorvane_application::commands::attendance;
             attendance::request_bye(made, participant(4), round_number(4294967295), attendance::ByeValue::Half).value();
         });
     },
     map_case::PlayerNotWritable{4, error::label::kByeRound, 3, error::PlayerFieldProblem::RoundOutOfRange,
                                 4294967295}},
    {"GamesAfterRound999",
     [] {
         // Both players absent in every round: a thousand rounds without a game.
         std::vector<RoundRecord> rounds;
         for (std::uint32_t round = 1; round <= 1000; ++round)
             rounds.push_back(RoundRecord::make(round_number(round), Provenance::Manual)
                                  .participation({participant(1), ParticipationKind::absence(), points(0)})
                                  .participation({participant(2), ParticipationKind::absence(), points(0)}));
         return from_facts(enrolled(2), std::move(rounds));
     },
     map_case::RoundNotWritable{1000, error::RoundProblem::Games, 999}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExportRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The last round a file names is written, and the file reads back with it.
TEST(ExportRounds, TheLastRoundsAFileCanName) {
    const Tournament made = far_rounds([](Tournament& made) {
        dated(made, 4991);
        quorvane_application::commands::attendance::announce_absence(made, participant(2), round_number(999)).value();
    });
    const std::string text = written(made);
    EXPECT_NE(text.find("26/05/01\r\n"), std::string::npos) << "the date of round 4991 ends its line";
    EXPECT_NE(text.find("240 Z 999    2\r\n"), std::string::npos);
    const std::optional<Tournament> read = read_text(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->report_inputs(), made.report_inputs());
    EXPECT_EQ(read->announcements(), made.announcements());
}

// Tournaments hold their configuration through the schema, so these come from a configuration
// given to `export_file` directly.
TEST(ExportFile, RefusesSuppliedRecordsItWritesItself) {
    const Tournament made = from_facts(enrolled(2), {});
    ExportOptions options = ExportOptions::of_tournament(made).value();
    const struct {
        std::string_view code;
        std::function<void(ExportOptions&)> change;
        MapError expected;
    } cases[] = {
        {"142", [](ExportOptions&) {}, map_case::HeaderConflict{"142"}},
        {"212", [](ExportOptions&) {}, map_case::HeaderConflict{"212"}},
        {"222", [](ExportOptions& o) { o.time_control = "90+30"; }, map_case::HeaderConflict{"222"}},
        {"132", [](ExportOptions& o) { o.round_dates = {std::nullopt, quorvane_application::rating_report::inputs::CalendarDate::make(2026, 2, 1)}; },
         map_case::HeaderConflict{"132"}},
        {"352", [](ExportOptions&) {}, map_case::TeamTournamentUnsupported{"352"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ExportOptions changed = options;
        changed.tie_break_sequence = TieBreakSequence::parse("BH").value();
        c.change(changed);
        changed.supplied_records.push_back({*record::TournamentTag::from_code(c.code), "x"});
        auto refused = export_file(made, changed);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), c.expected);
    }
    // Without a sequence, dates or a time control, their records may be supplied.
    for (std::string_view code : {"132", "202", "222"}) {
        ExportOptions supplied = options;
        supplied.supplied_records.push_back({*record::TournamentTag::from_code(code), "x"});
        EXPECT_TRUE(export_file(made, supplied).ok()) << code;
    }
}

// ---------------------------------------------------------------------------------------------
// Tournament records.

TEST(ExportRecords, SortedByTag) {
    using quorvane_application::rating_report::inputs::CalendarDate;
    using quorvane_application::rating_report::inputs::TimeControlCode;
    Tournament made = from_facts(enrolled(2), {},
                                 configured({{parameters::kNumberOfRounds, ParameterValue::integer(7)},
                                             {parameters::kWinPoints, ParameterValue::points(points(3))},
                                             {parameters::kPabPoints, ParameterValue::points(points(1))}}));
    made.set_info(TournamentInfo{}
                      .with_name("Spring Open")
                      .with_place("Bergen")
                      .with_chief_arbiter("Chief")
                      .with_deputy_chief_arbiters({"First", "Second"})
                      .with_start_date("2026/02/01")
                      .with_time_control("90'+30\"")
                      .with_national_rating_federation("NOR"));
    made.set_round_date(round_number(1), CalendarDate::make(2026, 2, 1)).value();
    made.set_round_date(round_number(3), CalendarDate::make(2026, 2, 3)).value();
    made.set_time_control_code(TimeControlCode::parse("5400+30").value());
    made.set_tie_break_sequence(TieBreakSequence::parse("BH/C1,SB").value(),
                                quorvane_application::standings::settings::SequenceSource::TournamentDefined)
        .value();
    std::vector<std::string> written;
    for (const auto& any : exported(made).file.records)
        if (const auto* header = std::get_if<record::TournamentRecord>(&any))
            written.push_back(fmt::format("{} {}", header->tag.code(), header->text));
    EXPECT_EQ(written, (std::vector<std::string>{
                           "012 Spring Open", "022 Bergen", "042 2026/02/01", "102 Chief", "112 First", "112 Second",
                           "122 90'+30\"",
                           "132 " + std::string(87, ' ') + "26/02/01" + std::string(12, ' ') + "26/02/03",
                           "142 7", "162  W 3.0    P 1.0", "172 NOR OTHER", "202 BH/C1,SB", "222 5400+30"}));
    const ExportOptions options = ExportOptions::of_tournament(made).value();
    EXPECT_EQ(options.round_dates, (std::vector<std::optional<CalendarDate>>{CalendarDate::make(2026, 2, 1), std::nullopt,
                                                                             CalendarDate::make(2026, 2, 3)}));
    // 172 names the federation also before any player has a national rating, so that the file
    // read back names it too.
    EXPECT_EQ(options.national_rating_federation, "NOR");
}

TEST(ExportRecords, ScoringRecordColumns) {
    TrfScoring scoring;
    scoring.w = points(1);
    scoring.d = points(1, 2);
    scoring.l = points(0);
    auto record = scoring.to_record().value();
    ASSERT_TRUE(record);
    EXPECT_EQ(write::with_text(record->tag.code(), record->text), "162  W 1.0    D 0.5    L 0.0");
    EXPECT_FALSE(TrfScoring{}.to_record().value());
    // Points that four positions cannot hold, of any letter, refuse the record.
    scoring.a = points(1, 3);
    EXPECT_EQ(scoring.to_record().error(),
              MapError(map_case::ConfigurationUnreadable{"162", reason::kPointsNotWritable}));
    scoring.a = points(0);
    scoring.p = points(100);
    EXPECT_EQ(scoring.to_record().error().message(),
              "configuration value 162: points cannot be written in four positions");
}

TEST(ExportRecords, TieBreakRecord) {
    const struct {
        std::string_view sequence;
        std::string_view record;
    } cases[] = {
        {"PTS,BH", "202 BH"}, {"BH", "202 BH"},        {"BH,PTS", "212 BH,PTS"},
        {"", "212 "},         {"BH:MP,SB", "202 BH:MP,SB"}, {"tpn/r", "202 TPN/R"},
        // The points alone read back as the empty sequence, which is written so.
        {"PTS", "212 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        const record::TournamentRecord record = tie_break_record(TieBreakSequence::parse(c.sequence).value());
        EXPECT_EQ(fmt::format("{} {}", record.tag.code(), record.text), c.record);
    }
}

TEST(ExportRecords, InformationRecordsInTheirOrder) {
    const TournamentInfo info = TournamentInfo{}
                                    .with_time_control("G90")
                                    .with_deputy_chief_arbiters({"B", "A"})
                                    .with_end_date("2026/02/09")
                                    .with_federation("NOR")
                                    .with_national_rating_federation("NOR");
    std::vector<std::string> written;
    for (const auto& record : info_records(info)) written.push_back(fmt::format("{} {}", record.tag.code(), record.text));
    EXPECT_EQ(written, (std::vector<std::string>{"032 NOR", "052 2026/02/09", "112 B", "112 A", "122 G90"}));
}

TEST(ExportRecords, SettingsOfTheConfiguration) {
    const Configuration configuration = configured({{parameters::kNumberOfRounds, ParameterValue::integer(9)},
                                                    {parameters::kDrawPoints, ParameterValue::points(points(1))}});
    TrfSettings settings = TrfSettings::from_configuration(configuration).value();
    EXPECT_EQ(settings.number_of_rounds, 9u);
    EXPECT_FALSE(settings.initial_colour);
    EXPECT_EQ(settings.scoring.d, points(1));
    EXPECT_FALSE(settings.scoring.w);
    Configuration colour;
    colour.insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("black"),
                  ValueSource::ExternallySupplied)
        .value();
    EXPECT_EQ(TrfSettings::from_configuration(colour).value().initial_colour, ChessColour::Black);
    const struct {
        ParameterId parameter;
        ParameterValue value;
        MapError expected;
    } refused[] = {
        {parameters::kNumberOfRounds, ParameterValue::integer(0),
         map_case::ConfigurationUnreadable{"swiss.number_of_rounds", reason::kNotAPositiveInteger}},
        {parameters::kNumberOfRounds, ParameterValue::integer(4294967296),
         map_case::ConfigurationUnreadable{"swiss.number_of_rounds", reason::kNotAPositiveInteger}},
        {parameters::kNumberOfRounds, ParameterValue::points(points(9)),
         map_case::ConfigurationUnreadable{"swiss.number_of_rounds", reason::kNotAPositiveInteger}},
        // An option that leaves the colour to be drawn names no colour.
        {parameters::kInitialColour, ParameterValue::choice("random"),
         map_case::ConfigurationUnreadable{"swiss.initial_colour", reason::kNotTheChoiceWhiteOrBlack}},
        {parameters::kWinPoints, ParameterValue::integer(1),
         map_case::ConfigurationUnreadable{"scoring.points.win", reason::kNotAPointsValue}},
        {parameters::kPabPoints, ParameterValue::boolean(true),
         map_case::ConfigurationUnreadable{"swiss.pab.points", reason::kNotAPointsValue}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.parameter.text());
        Configuration configuration;
        configuration.insert(c.parameter, ScopeKey::tournament(), c.value, ValueSource::ExternallySupplied).value();
        auto read = TrfSettings::from_configuration(configuration);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), c.expected);
    }
    EXPECT_EQ(MapError(refused[0].expected).message(), "configuration value swiss.number_of_rounds: not a positive integer");
}

// ---------------------------------------------------------------------------------------------
// Players.

/// Four players after round 1 (1 beat 2, 3 drew with 4), participants 1 and 2 numbered the
/// other way round, with details, and the national-rating federation given.
Tournament four_with_details(std::string_view federation) {
    using quorvane_application::types::Title;
    using PlayerDetails = quorvane_application::types::PlayerDetails;
    std::vector<Enrolment> enrolments = enrolled(4);
    enrolments[0].pairing_number = pairing_number(2);
    enrolments[1].pairing_number = pairing_number(1);
    PlayerDetails berg = PlayerDetails{}
                             .with_surname("Berg")
                             .with_given_name("Anna")
                             .with_title(Title::Value::GM)
                             .with_federation("NOR")
                             .with_fide_id("1503014")
                             .with_sex("w")
                             .with_birth_date("1990/04/01");
    berg.international_rating = 2100;
    berg.national_rating = 1850;
    PlayerDetails ng = PlayerDetails{}.with_surname("Ng").with_title_text("AGM");
    PlayerDetails rated;
    rated.national_rating = 1700;
    Tournament made = from_facts(enrolments, {four_players(1)}, {},
                                 {{participant(1), berg}, {participant(2), ng}, {participant(4), rated}});
    made.set_info(TournamentInfo{}.with_national_rating_federation(std::string(federation)));
    return made;
}

TEST(ExportPlayers, TextsAndStartingRanks) {
    const TrfFile file = exported(four_with_details("NOR")).file;
    const PlayerRecord& berg = player(file, 2);
    EXPECT_EQ(berg.name, "Berg, Anna");
    EXPECT_EQ(berg.title, "GM");
    EXPECT_EQ(berg.rating, "2100");
    EXPECT_EQ(berg.sex, "w");
    EXPECT_EQ(berg.federation, "NOR");
    EXPECT_EQ(berg.fide_number, "1503014");
    EXPECT_EQ(berg.birth_date, "1990/04/01");
    // Opponents are named by their starting ranks, the pairing numbers.
    EXPECT_EQ(blocks(berg), "0001 w 1");
    // A title text that is none of the codes is not written; the national rating never stands
    // in for the rating.
    EXPECT_EQ(player(file, 1).name, "Ng");
    EXPECT_EQ(player(file, 1).title, "");
    EXPECT_EQ(player(file, 4).rating, "");
    EXPECT_EQ(player(file, 3).name, "");
}

TEST(ExportPlayers, NationalRatingsOfAValidFederation) {
    auto support = [](const TrfFile& file) {
        std::vector<std::string> lines;
        for (const record::Record& any : file.records) {
            if (const auto* other = std::get_if<record::OtherRecord>(&any))
                lines.push_back(write::with_text(other->code, other->text));
            if (const auto* header = std::get_if<record::TournamentRecord>(&any); header && header->tag.code() == "172")
                lines.push_back(write::with_text("172", header->text));
        }
        return lines;
    };
    // In the players' identifier order, each where a player record has its starting rank and rating.
    EXPECT_EQ(support(exported(four_with_details("NOR")).file),
              (std::vector<std::string>{"172 NOR OTHER", "NOR    2" + std::string(40, ' ') + "1850",
                                        "NOR    4" + std::string(40, ' ') + "1700"}));
    for (std::string_view federation : {"nor", "NO", ""}) {
        SCOPED_TRACE(federation);
        EXPECT_TRUE(support(exported(four_with_details(federation)).file).empty());
    }
}

TEST(ExportPlayers, RanksOfTheStandingsWithATieBreakSequence) {
    using quorvane_application::standings::settings::RemainingTies;
    auto ranks = [](const Tournament& made) {
        const TrfFile file = exported(made).file;
        std::vector<std::uint32_t> list;
        for (std::uint32_t rank = 1; rank <= 4; ++rank) list.push_back(*player(file, rank).rank);
        return list;
    };
    Tournament made = four_with_details("NOR");
    EXPECT_EQ(ranks(made), (std::vector<std::uint32_t>{4, 1, 2, 2}));
    made.correct_tie_breaks(TieBreakSequence::parse("TPN").value(), RemainingTies::DrawingOfLots).value();
    EXPECT_EQ(ranks(made), (std::vector<std::uint32_t>{4, 1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// Round trip: what an import keeps, an export writes and the next import keeps again, so the
// second export is the first.

// Files that import into a tournament whose export once did not read back: a tournament with
// nothing a record states (an empty name, a 240 record naming nobody) was written as an empty
// file, which the import refuses; a given name alone holding a comma was written as a name the
// import splits at that comma.
TEST(ExportRoundTrip, WhatImportsExportsToAFileThatReadsBack) {
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"EmptyNameRecord", "012", "012\r\n"},
        {"ByeRecordNamingNobody", "240 F 0999\n", "012\r\n"},
        {"GivenNameWithAComma", "001    2        ,.  ,\n",
         "001    2      , .  ,                                                             0.0    1\r\n"},
        {"GivenNameAlone", "001    1      ,Anna\n",
         "001    1      Anna                                                               0.0    1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Tournament> first = read_text(c.text);
        ASSERT_TRUE(first);
        const std::string once = written(*first);
        EXPECT_EQ(once, c.written);
        const std::optional<Tournament> second = read_text(once);
        ASSERT_TRUE(second);
        EXPECT_EQ(written(*second), once);
        EXPECT_EQ(second->players().size(), first->players().size());
        if (!first->players().empty()) {
            EXPECT_EQ(second->players().front().details.full_name(), first->players().front().details.full_name());
        }
    }
}

TEST(ExportRoundTrip, FixturesSettleAfterOneImport) {
    std::size_t importable = 0;
    for (const char* name : {"import_lf_15_players.trf", "import_crlf_40_players.trf", "import_cr_151_players.trf",
                             "bom_15_players.trf", "cr_16_players.trf", "crlf_15_players.trf", "lf_20_players.trf",
                             "trailing_spaces_18_players.trf"}) {
        SCOPED_TRACE(name);
        const std::optional<Tournament> first = read_text(fixture(name));
        if (!first) continue;
        ++importable;
        const std::string once = written(*first);
        const std::optional<Tournament> second = read_text(once);
        ASSERT_TRUE(second);
        EXPECT_EQ(written(*second), once);
        EXPECT_EQ(second->snapshot().rounds(), first->snapshot().rounds());
        EXPECT_EQ(second->announcements(), first->announcements());
        EXPECT_EQ(second->report_inputs(), first->report_inputs());
    }
    EXPECT_GE(importable, 3u);
}

}  // namespace
}  // namespace quorvane_trf::map::exporting
