// Tournaments written as TRF-2026 files, with forfeits, byes of every kind, withdrawals,
// announcements for coming rounds and each of the three line ends, import whole.

#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map_support.hpp"
#include "quorvane_trf/parse.hpp"

namespace quorvane_trf::map {
namespace {

using quorvane_core::domain::participation::ParticipationKind;
using testing_support::fixture;

struct FixtureCase {
    const char* file;
    std::size_t players;
    std::size_t rounds;  // recorded
    std::size_t games;
    std::size_t forfeits;
    std::size_t pairing_allocated_byes;
    std::size_t requested_byes;
    std::size_t absences;  // announced or after a withdrawal
    std::size_t future_byes;
    // The round read as announcements; the comment and records 062, 092 and 192, which the
    // tournament does not keep; and the points column of every player who scored, which the
    // generator wrote as 0.0.
    std::size_t notices;
};

void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.file; }

class ImportFixture : public ::testing::TestWithParam<FixtureCase> {};

Tournament imported_fixture(std::string_view text) {
    auto parsed = parse::parse(text);
    if (!parsed.ok()) throw quorvane_core::Defect("the fixture does not parse: " + parsed.error().message());
    auto made = import_tournament(parsed.value(), ImportContext::for_ruleset(1),
                                  quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) throw quorvane_core::Defect("the fixture was refused: " + made.error().message());
    return std::move(made).value().tournament;
}

TEST_P(ImportFixture, ImportsWhole) {
    const FixtureCase& c = GetParam();
    const std::string text = fixture(c.file);
    const Tournament made = imported_fixture(text);
    EXPECT_EQ(made.players().size(), c.players);
    ASSERT_EQ(made.snapshot().rounds().size(), c.rounds);

    std::size_t games = 0, forfeits = 0;
    std::map<ParticipationKind::Kind, std::size_t> participations;
    for (const auto& round : made.snapshot().rounds()) {
        games += round.encounters().size();
        for (const auto& game : made.games(round.round())) {
            const auto* completed = std::get_if<quorvane_application::tournament::GameState::Completed>(&game.state.value);
            if (completed == nullptr) continue;
            for (const auto* side : {&completed->white, &completed->black})
                if (std::holds_alternative<quorvane_application::types::Realization::ForfeitWin>(side->realization.value))
                    ++forfeits;
        }
        for (const auto& participation : round.participations()) ++participations[participation.kind.kind()];
    }
    EXPECT_EQ(games, c.games);
    EXPECT_EQ(forfeits, c.forfeits);
    EXPECT_EQ(participations[ParticipationKind::Kind::PairingAllocatedBye], c.pairing_allocated_byes);
    EXPECT_EQ(participations[ParticipationKind::Kind::RequestedBye], c.requested_byes);
    EXPECT_EQ(participations[ParticipationKind::Kind::Absence], c.absences);

    auto read = import(parse::parse(text).value(), ImportContext::for_ruleset(1));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().future_byes.size(), c.future_byes);
    EXPECT_EQ(read.value().notices.size(), c.notices);
    EXPECT_EQ(made.info().name.has_value(), true);
    EXPECT_EQ(made.report_inputs().round_dates().size(), c.rounds);
    EXPECT_TRUE(made.report_inputs().time_control_code());

    // The line ends make no difference.
    for (std::string_view end : {"\n", "\r\n", "\r"}) {
        std::string same;
        for (std::size_t at = 0; at < text.size(); ++at) {
            if (text[at] == '\r' || text[at] == '\n') {
                if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
                same += end;
            } else {
                same += text[at];
            }
        }
        const Tournament again = imported_fixture(same);
        EXPECT_EQ(again.snapshot(), made.snapshot());
        EXPECT_EQ(again.player_details(), made.player_details());
        EXPECT_EQ(again.info(), made.info());
        EXPECT_EQ(again.report_inputs(), made.report_inputs());
    }
}

const FixtureCase kFixtures[] = {
    {"import_lf_15_players.trf", 15, 5, 30, 1, 4, 6, 5, 4, 20},
    {"import_crlf_40_players.trf", 40, 7, 125, 6, 4, 13, 13, 4, 44},
    {"import_cr_151_players.trf", 151, 9, 599, 20, 3, 78, 80, 1, 156},
};

INSTANTIATE_TEST_SUITE_P(Files, ImportFixture, ::testing::ValuesIn(kFixtures), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

}  // namespace
}  // namespace quorvane_trf::map
