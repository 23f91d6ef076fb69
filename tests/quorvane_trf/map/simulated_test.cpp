// Simulated tournaments (the simulator's seeded fields, with late entries, withdrawals, announced
// absences, requested byes and forfeits) run round by round through the service. Before every
// round the tournament is exported; the exported file, read back by the tool that pairs the next
// round of a TRF file, must pair that round exactly as the service pairs the tournament itself,
// a file read back and exported again must be the same file the next time round, and the file
// as pairing programs write it (XXR and XXC, blank lines) must import to the same tournament.

#include <algorithm>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "next_round/field.hpp"
#include "next_round/next_round.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/map_support.hpp"
#include "simulator/tournament.hpp"

namespace bench::next_round {
void PrintTo(const Failure& failure, std::ostream* out) { *out << failure.code << ": " << failure.message; }
void PrintTo(const NextRound& round, std::ostream* out) { *out << "round " << round.round << "\n" << lines(round); }
}  // namespace bench::next_round

namespace quorvane_trf::map {
namespace {

using bench::next_round::NextRound;
using bench::simulator::Scoring;
using bench::simulator::TournamentSpec;
using quorvane_application::tournament::Tournament;

struct Case {
    const char* name;
    TournamentSpec spec;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

/// The text as pairing programs write it: XXR and XXC in place of records 142 and 152 (with
/// an XXC word the import leaves out), blank lines of several kinds between the records, and
/// line feeds alone for some line ends.
std::string as_engine_file(std::string_view text, std::uint32_t seed) {
    static constexpr std::string_view kBlankLines[] = {"", "   ", "\t \t", "\u00a0"};
    std::string out;
    std::uint32_t count = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        if (line.ends_with('\r')) line.pop_back();
        if (line.starts_with("142 ")) line = "XXR" + line.substr(3);
        else if (line == "152 W") line = "XXC rank white1";
        else if (line == "152 B") line = "XXC black1";
        const std::string_view ending = (count + seed) % 2 == 0 ? "\r\n" : "\n";
        out += line;
        out += ending;
        if ((count * 7 + seed) % 3 == 0) {
            out += kBlankLines[(count + seed) % std::size(kBlankLines)];
            out += ending;
        }
        ++count;
    }
    return out;
}

void expect_same_tournament(const Tournament& read, const Tournament& expected) {
    EXPECT_EQ(read.snapshot(), expected.snapshot());
    EXPECT_EQ(read.player_details(), expected.player_details());
    EXPECT_EQ(read.info(), expected.info());
    EXPECT_EQ(read.report_inputs(), expected.report_inputs());
    EXPECT_EQ(read.announcements(), expected.announcements());
}

class SimulatedTournament : public ::testing::TestWithParam<Case> {};

TEST_P(SimulatedTournament, ExportedStatePairsAsTheService) {
    bench::simulator::Tournament simulation(GetParam().spec);
    std::uint32_t paired = 0;
    for (std::uint32_t round = 1; round <= GetParam().spec.rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        const bench::simulator::RoundPlan plan = simulation.plan();
        const Tournament tournament = bench::next_round::service_tournament(simulation, plan);
        const auto direct = bench::next_round::pair_next_round(tournament);

        const std::string file = testing_support::written(tournament);
        bench::next_round::Timing timing;
        const auto from_file = bench::next_round::pair_next_round(file, timing);
        ASSERT_EQ(from_file.ok(), direct.ok());
        if (!direct.ok()) {
            // A round with no legal pairing: the simulator would relax the rules, the service
            // reports it. The file reports it the same way, and the tournament ends here.
            EXPECT_EQ(from_file.error(), direct.error());
            break;
        }
        EXPECT_EQ(from_file.value(), direct.value());

        // What the first import keeps, the next export and import keep.
        const std::optional<Tournament> once = testing_support::read_text(file);
        ASSERT_TRUE(once);
        const std::string again = testing_support::written(*once);
        const std::optional<Tournament> twice = testing_support::read_text(again);
        ASSERT_TRUE(twice);
        EXPECT_EQ(testing_support::written(*twice), again);

        // The same file as a pairing program writes it imports to the same tournament.
        const std::optional<Tournament> engine = testing_support::read_text(as_engine_file(file, round));
        ASSERT_TRUE(engine);
        expect_same_tournament(*engine, *once);

        simulation.record(plan, bench::next_round::simulated_round(direct.value(), tournament)).value();
        ++paired;
    }
    EXPECT_GE(paired, 3u);
}

const Case kCases[] = {
    {"Fifteen_7Rounds", {15, 7, 2601, Scoring::Standard}},
    {"TwentyFour_9Rounds_310", {24, 9, 2602, Scoring::ThreeOneZero}},
    {"FortyOne_9Rounds", {41, 9, 2603, Scoring::Standard}},
    {"Sixty_8Rounds", {60, 8, 2604, Scoring::Standard}},
};

INSTANTIATE_TEST_SUITE_P(Fields, SimulatedTournament, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Byes and absences announced for rounds after the next, written as bye records of those rounds,
// come back from the file as the same announcements.

namespace attendance = quorvane_application::commands::attendance;

/// An announcement by pairing number, the way a file names players: round, number, the bye's
/// value (none for an absence) and the points the round will give.
using NumberedAnnouncement = std::tuple<std::uint32_t, std::uint32_t, std::optional<attendance::ByeValue>,
                                        quorvane_core::domain::points::Points>;

std::vector<NumberedAnnouncement> numbered_announcements(const Tournament& tournament, std::uint32_t from_round) {
    std::vector<NumberedAnnouncement> list;
    for (const auto& [key, announcement] : tournament.announcements()) {
        if (announcement.round.value() < from_round) continue;
        const auto* enrolment = tournament.enrolment(announcement.player.value());
        if (enrolment == nullptr) throw quorvane_core::Defect("an announcement names an enrolled player");
        list.emplace_back(announcement.round.value(), enrolment->pairing_number.value(), announcement.kind.bye,
                          announcement.record.points);
    }
    std::ranges::sort(list);
    return list;
}

/// Each late entrant in every round from `from_round` on before its entry, within `rounds`, as
/// (round, pairing number), in that order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> late_entrants(const Tournament& tournament,
                                                                   std::uint32_t from_round, std::uint32_t rounds) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> list;
    for (const auto& enrolment : tournament.snapshot().enrolments())
        for (std::uint32_t round = from_round; round < enrolment.entry_round.value() && round <= rounds; ++round)
            list.emplace_back(round, enrolment.pairing_number.value());
    std::ranges::sort(list);
    return list;
}

/// How many of each kind were announced: half-point byes, full-point byes, absences.
struct AnnouncedCounts {
    std::size_t half = 0;
    std::size_t full = 0;
    std::size_t absences = 0;
};

/// Half-point and full-point byes and absences announced two and three rounds ahead of the next
/// round, for players chosen by their numbers; the service's refusal of one (a player who left)
/// leaves it out.
void announce_ahead(Tournament& tournament, std::uint32_t next, std::uint32_t rounds, AnnouncedCounts& counts) {
    auto count = [](const auto& result, std::size_t& made) { made += result.ok() ? 1 : 0; };
    for (const auto& player : tournament.players()) {
        const std::uint32_t number = player.tpn.value();
        if (next + 1 <= rounds && number % 4 == next % 4)
            count(attendance::request_bye(tournament, player.player, testing_support::round_number(next + 1),
                                          attendance::ByeValue::Half),
                  counts.half);
        if (next + 2 <= rounds && number % 5 == (next + 1) % 5)
            count(attendance::announce_absence(tournament, player.player, testing_support::round_number(next + 2)),
                  counts.absences);
        else if (next + 2 <= rounds && number % 7 == next % 7)
            count(attendance::request_bye(tournament, player.player, testing_support::round_number(next + 2),
                                          attendance::ByeValue::Full),
                  counts.full);
    }
}

class SimulatedAnnouncements : public ::testing::TestWithParam<Case> {};

TEST_P(SimulatedAnnouncements, OfLaterRoundsReadBackRoundByRound) {
    bench::simulator::Tournament simulation(GetParam().spec);
    AnnouncedCounts announced;
    for (std::uint32_t round = 1; round <= GetParam().spec.rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        const bench::simulator::RoundPlan plan = simulation.plan();
        const Tournament tournament = bench::next_round::service_tournament(simulation, plan);
        Tournament ahead = tournament;
        announce_ahead(ahead, round, GetParam().spec.rounds, announced);

        const std::optional<Tournament> read = testing_support::read_text(testing_support::written(ahead));
        ASSERT_TRUE(read);
        // The rounds after the next hold exactly the announcements, and each late entrant in every
        // round before its entry, worth what a missed round is; the next round also the players
        // the file lists as not playing it (withdrawn, not yet entered).
        const auto entrants = late_entrants(ahead, round + 1, GetParam().spec.rounds);
        const auto missed =
            ahead.points_parameter(quorvane_core::systems::swiss::common::parameters::kLateEntryMissedRoundPoints)
                .value();
        std::vector<NumberedAnnouncement> kept;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> marked;
        for (const NumberedAnnouncement& announcement : numbered_announcements(*read, round + 1)) {
            const std::pair key{std::get<0>(announcement), std::get<1>(announcement)};
            if (!std::ranges::binary_search(entrants, key)) {
                kept.push_back(announcement);
                continue;
            }
            marked.push_back(key);
            EXPECT_EQ(std::get<3>(announcement), missed);
        }
        EXPECT_EQ(kept, numbered_announcements(ahead, round + 1));
        EXPECT_EQ(marked, entrants);
        const std::vector<NumberedAnnouncement> next = numbered_announcements(*read, round);
        for (const NumberedAnnouncement& announcement : numbered_announcements(ahead, round))
            EXPECT_NE(std::ranges::find(next, announcement), next.end());

        const auto direct = bench::next_round::pair_next_round(tournament);
        if (!direct.ok()) break;
        simulation.record(plan, bench::next_round::simulated_round(direct.value(), tournament)).value();
    }
    EXPECT_GE(announced.half, 5u);
    EXPECT_GE(announced.full, 3u);
    EXPECT_GE(announced.absences, 3u);
}

const Case kAnnouncementCases[] = {
    {"Twenty_8Rounds_Everyday", {20, 8, 2611, Scoring::Standard, bench::simulator::Events::Everyday}},
    {"ThirtyThree_9Rounds_310", {33, 9, 2612, Scoring::ThreeOneZero}},
};

INSTANTIATE_TEST_SUITE_P(Fields, SimulatedAnnouncements, ::testing::ValuesIn(kAnnouncementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The tool's own answers.

TEST(PairNextRound, LinesByStartingRankThenTheBye) {
    EXPECT_EQ(bench::next_round::lines({3, {{1, 2}, {4, 3}}, 5}), "1 2\n4 3\n5 0\n");
    EXPECT_EQ(bench::next_round::lines({1, {{2, 1}}, std::nullopt}), "2 1\n");
    bench::next_round::Timing timing{std::chrono::microseconds(1500), std::chrono::microseconds(250)};
    EXPECT_EQ(bench::next_round::time_line(timing), "time 1.750 ms (import 1.500 ms, pairing 0.250 ms)\n");
}

TEST(PairNextRound, PairsTheFirstRoundWithoutPairing) {
    // Round 1 recorded; players 1 and 4 met, 2 and 3 met; 5 had the bye and is paired now.
    const std::string text = "142 3\n152 W\n" + testing_support::player_line(1, {"0004 w 1"}) + "\n" +
                             testing_support::player_line(2, {"0003 b 1"}) + "\n" +
                             testing_support::player_line(3, {"0002 w 0"}) + "\n" +
                             testing_support::player_line(4, {"0001 b 0"}) + "\n" +
                             testing_support::player_line(5, {"0000 - U"}) + "\n240 Z 2 4\n";
    bench::next_round::Timing timing;
    auto round = bench::next_round::pair_next_round(text, timing);
    ASSERT_TRUE(round.ok()) << round.error().message;
    EXPECT_EQ(round.value().round, 2u);
    EXPECT_EQ(round.value().boards.size(), 2u);
    EXPECT_FALSE(round.value().bye);  // player 4 is announced absent
    for (const auto& board : round.value().boards) {
        EXPECT_NE(board.white, 4u);
        EXPECT_NE(board.black, 4u);
    }
}

TEST(PairNextRound, RefusalsCarryTheirCodes) {
    const std::string players =
        testing_support::player_line(1, {"0002 w 1"}) + "\n" + testing_support::player_line(2, {"0001 b 0"}) + "\n";
    const struct {
        std::string_view name;
        std::string text;
        std::string_view code;
    } cases[] = {
        {"Empty", "\n \n", "TRF_EMPTY_FILE"},
        {"NotText", "\xff\xfe" "0", "TRF_INVALID_ENCODING"},
        {"NotImportable", "142 3\n" + testing_support::player_line(1, {"0009 w 1"}) + "\n", "TRF_UNKNOWN_OPPONENT"},
        {"NoNumberOfRounds", players, "CONFIGURATION_INCOMPLETE"},
        {"NoInitialColourForTheFirstRound",
         "142 3\n" + testing_support::player_line(1, {}) + "\n" + testing_support::player_line(2, {}) + "\n",
         "CONFIGURATION_INCOMPLETE"},
        {"AfterTheLastRound", "142 1\n" + players, "INVALID_INPUT"},
        {"ResultMissing", "142 3\n" + testing_support::player_line(1, {"0002 w"}) + "\n" +
                              testing_support::player_line(2, {"0001 b"}) + "\n",
         "RESULTS_MISSING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bench::next_round::Timing timing;
        auto round = bench::next_round::pair_next_round(c.text, timing);
        ASSERT_FALSE(round.ok());
        EXPECT_EQ(round.error().code, c.code) << round.error().message;
    }
    EXPECT_EQ(bench::next_round::coded("TRF_X", "line 1: no"), "TRF_X: line 1: no");
    EXPECT_EQ(bench::next_round::coded("APP_X", "APP_X: no"), "APP_X: no");
}

}  // namespace
}  // namespace quorvane_trf::map
