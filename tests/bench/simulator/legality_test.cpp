/*
 * Checks the simulator's own judgement of a round: which pairings it refuses, with what message,
 * and which breaches pass when the round declares them. The fixture records two rounds in a real
 * Tournament and then takes the plan for the third. Tests build a candidate third round with
 * pairing and pass it to illegal, which runs check_round against that tournament and plan. The
 * candidates are never recorded, so the cases in a test do not affect each other.
 * absolute_preference is tested apart, on bare colour histories.
 */
#include "simulator/legality.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/decision.hpp"

namespace bench::simulator {
namespace {

using quorvane_core::domain::round::RoundNumber;
using quorvane_core::procedures::relaxation::DepartureDetail;
using quorvane_core::procedures::relaxation_profile::DepartureKind;
using quorvane_core::systems::swiss::fide_dutch::colour::allocation::ColourRule;
using quorvane_core::systems::swiss::fide_dutch::round::boards::RoundBoard;
using quorvane_core::systems::swiss::fide_dutch::round::pab::PabAward;

ParticipantId id(std::uint64_t n) { return ParticipantId::make(n).value(); }

struct Board {
    std::uint64_t white;
    std::uint64_t black;
    // The default suits rounds after the first; a board that takes the initial colour has to say
    // so.
    ColourRule rule = ColourRule::HigherRankedPreference;
};

// Boards are numbered from 1 in the order given, since the number is worked out from the size
// before the board is added. Without a bye the field stays empty, and a bye is worth one point.
RoundPairing pairing(std::uint32_t round, const std::vector<Board>& boards, std::optional<std::uint64_t> bye = {}) {
    RoundPairing paired{{}, std::nullopt, RoundNumber::make(round).value(), std::nullopt};
    for (const Board& board : boards)
        paired.boards.push_back(RoundBoard{id(board.white), id(board.black),
                                           static_cast<std::uint32_t>(paired.boards.size() + 1), board.rule});
    if (bye) paired.bye = PabAward{id(*bye), Points::integer(1)};
    return paired;
}

/// Five players, 1 to 5, after two recorded rounds: 1-2, 3-4 with the bye to 5, then 1-4, 3-5
/// with the bye to 2, White first on each board. So 1 and 3 have had White twice and must have
/// Black, 4 must have White, and 2 and 5 may not receive the bye again.
class AfterTwoRounds : public ::testing::Test {
protected:
    // The order matters: round 2 is recorded on top of round 1, and the plan is taken last so that
    // it describes round 3. Only 1, 3 and 4 are checked for two colours, because 2 and 5 each sat
    // out one round with the bye.
    void SetUp() override {
        record(pairing(1, {{1, 2, ColourRule::InitialColour}, {3, 4, ColourRule::InitialColour}}, 5));
        record(pairing(2, {{1, 4}, {3, 5}}, 2));
        // The results are drawn: a forfeit would leave a game unplayed, which this fixture's seed avoids.
        for (const std::uint64_t player : {1, 3, 4})
            ASSERT_EQ(tournament.histories().at(id(player)).colours.size(), 2u) << player;
        plan = tournament.plan();
        ASSERT_EQ(plan.players.size(), 5u) << "nobody withdrew or is absent";
    }

    void record(const RoundPairing& paired) {
        // A fresh plan is taken for each call, because the one before it does not know the round
        // recorded since.
        const RoundPlan planned = tournament.plan();
        ASSERT_TRUE(tournament.record(planned, paired).ok());
    }

    // Gives the message of the fault, or nothing when the round is legal, so a test for a legal
    // round compares with nullopt.
    std::optional<std::string> illegal(const RoundPairing& paired, const std::vector<Departure>& departures = {}) {
        auto checked = check_round(tournament, plan, paired, departures);
        if (checked.ok()) return std::nullopt;
        return checked.error().message();
    }

    Tournament tournament{TournamentSpec{5, 4, 7, Scoring::Standard}};
    RoundPlan plan{};
};

// Builds a departure for round 3 whose detail matches its kind; a kind other than the two tested
// below keeps the ColourConflict detail. The rule reference is the same for each kind, so the
// tests differ only in kind, detail and players.
Departure departure(DepartureKind kind, std::vector<std::uint64_t> participants) {
    std::vector<ParticipantId> ids;
    for (auto p : participants) ids.push_back(id(p));
    using namespace quorvane_core::procedures::relaxation;
    DepartureDetail detail = ColourConflict{{}, {}, ChessColour::White};
    if (kind == DepartureKind::RepeatedGame) detail = RepeatedGame{};
    if (kind == DepartureKind::IneligibleBye) detail = IneligibleBye{};
    return Departure::with_rule(RoundNumber::make(3).value(), ids, {"C.04.3", "2.1.1"}, detail, 0);
}

// A colour is due when one side leads by two games or the last two games had the same colour. W W
// B W ends on different colours but stands 3 to 1, so Black is due; W B W B B stands only 2 to 3
// but ends on two Blacks, so White is due. W B W meets neither condition.
TEST(AbsolutePreference, FromTheDifferenceOrTheLastTwoGames) {
    const auto W = ChessColour::White;
    const auto B = ChessColour::Black;
    struct Case {
        std::vector<ChessColour> colours;
        std::optional<ChessColour> must;
    };
    const Case cases[] = {
        {{}, std::nullopt},     {{W}, std::nullopt}, {{W, B}, std::nullopt}, {{W, W}, B},
        {{B, W, W}, B},         {{W, B, B}, W},      {{W, B, W, B, B}, W},   {{W, W, B, W}, B},
        {{W, B, W}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.colours.size()));
        History history;
        history.colours = c.colours;
        EXPECT_EQ(absolute_preference(history), c.must);
    }
}

TEST_F(AfterTwoRounds, AcceptsALegalRound) {
    // 1 and 3 meet nobody they met and get Black; the bye goes to 4, who never had it.
    EXPECT_EQ(illegal(pairing(3, {{5, 1}, {2, 3}}, 4)), std::nullopt);
}

TEST_F(AfterTwoRounds, RefusesEachBrokenRule) {
    struct Case {
        const char* name;
        RoundPairing paired;
        std::string fault;
    };
    // Apart from the fault it names, a case may hold another: in ByeAgain, 4 and 1 met in round 2,
    // yet the bye is what gets reported. Players are named White first, hence "2 and 1". The last
    // four cases start from the legal boards 5-1 and 2-3 and spoil the bye, the list of players or
    // the colour rule.
    const Case cases[] = {
        {"Rematch", pairing(3, {{2, 1}, {4, 5}}, 3), "2 and 1 meet again"},
        {"ColourConflict", pairing(3, {{5, 2}, {1, 3}}, 4), "1 and 3 must both have Black"},
        // Checked before the boards, whatever they hold.
        {"ByeAgain", pairing(3, {{2, 3}, {4, 1}}, 5), "5 may not receive the bye again"},
        {"PairedTwice", pairing(3, {{5, 1}, {2, 3}}, 3), "3 is paired and given the bye"},
        {"LeftUnpaired", pairing(3, {{5, 1}, {2, 3}}), "4 is left unpaired"},
        {"Stranger", pairing(3, {{5, 1}, {2, 3}, {4, 9}}), "9 is not to be paired"},
        {"InitialColourAfterGames", pairing(3, {{5, 1, ColourRule::InitialColour}, {2, 3}}, 4),
         "board 1 takes the initial colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fault = illegal(c.paired);
        // Stops here if the round was accepted, since the next line reads the message.
        ASSERT_TRUE(fault);
        EXPECT_EQ(*fault, "SIM_ILLEGAL_ROUND: round 3: " + c.fault);
    }
}

TEST_F(AfterTwoRounds, AcceptsTheBreachesARelaxedRoundDeclares) {
    // Three breaches at once: 5 had the bye in round 1, and 1-2 and 3-4 were both played then. The
    // colours are in order, with 1 and 3 on Black and 4 on White, so nothing else can cause a
    // refusal.
    const RoundPairing paired = pairing(3, {{2, 1}, {4, 3}}, 5);
    EXPECT_TRUE(illegal(paired));
    EXPECT_TRUE(illegal(paired, {departure(DepartureKind::IneligibleBye, {5}),
                                 departure(DepartureKind::RepeatedGame, {1, 2})}))
        << "3 and 4 met too";
    // Each breach needs its own departure. The order of the players does not matter: {1, 2} covers
    // the board where 2 has White.
    EXPECT_EQ(illegal(paired, {departure(DepartureKind::IneligibleBye, {5}),
                               departure(DepartureKind::RepeatedGame, {1, 2}),
                               departure(DepartureKind::RepeatedGame, {3, 4})}),
              std::nullopt);
    // A departure of another kind or of other players declares nothing.
    EXPECT_TRUE(illegal(paired, {departure(DepartureKind::IneligibleBye, {5}),
                                 departure(DepartureKind::ColourConflict, {1, 2}),
                                 departure(DepartureKind::RepeatedGame, {3, 4})}));
    // The kinds are right here, but the bye departure names 4 while 5 receives the bye.
    EXPECT_TRUE(illegal(paired, {departure(DepartureKind::IneligibleBye, {4}),
                                 departure(DepartureKind::RepeatedGame, {1, 2}),
                                 departure(DepartureKind::RepeatedGame, {3, 4})}));
}

}  // namespace
}  // namespace bench::simulator
