/*
 * Checks how one pair gets its colours, from the ranking rules up to a recorded round decision.
 * allocate_colours either decides the pair from both histories and names the rule that settled it,
 * or returns a Waiting value with the higher-ranked player, the other player and the former's TPN.
 * The first tests cover that split and its refusals. The later ones cover what an allocation
 * offers the pipeline (encoding, digest, summary, trace), then put one decided and one waiting
 * pair through run and SwissDecisions with a given, missing or wrongly typed initial colour.
 */
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/procedures/decision_support.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/colour_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation {
namespace {

using diagnostics::ambiguity::SummaryItem;
using encoding::canonical::CandidateDigest;
using encoding::canonical::testing::Bytes;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::text;
using diagnostics::trace::level::TraceLevel;
using diagnostics::trace::payload::ColoursAllocated;
using procedures::pipeline::Interrupt;
using procedures::pipeline::StopReason;
using procedures::policy::MissingParametersPolicy;
using rules::config::configuration::TournamentConfiguration;
using rules::config::parameter::ParameterValue;
using testing::RecordingSink;
using testing_support::initial_colour_configured;
using testing_support::pid;
using testing_support::PlayerRow;
using testing_support::pts;
using testing_support::rnd;
using testing_support::SwissDecisions;
using testing_support::table;

using Waiting = PairColours::Waiting;

/// One side of a pair: identifier, TPN, score, and one letter per earlier round ('W', 'B', '-').
struct Side {
    std::uint64_t id;
    std::uint32_t tpn;
    Points score;
    // Oldest round first, so the last letter is the latest game. An empty string is a player with
    // no earlier rounds, while "-" is a round that gives no colour.
    const char* colours;
};

/// Allocates the pair (first, second) from round facts built from the two rows.
Result<PairColours, DutchError> allocate(const Side& first, const Side& second) {
    auto facts = table(5, {PlayerRow{first.id, first.tpn, first.score, first.colours},
                           PlayerRow{second.id, second.tpn, second.score, second.colours}});
    // Both lookups are dereferenced unchecked, which holds because the two rows were entered under
    // these same identifiers just above.
    return allocate_colours(*facts.player(pid(first.id)), *facts.player(pid(second.id)));
}

ColourAllocation allocation(std::uint64_t white, std::uint64_t black, ColourRule rule) {
    return {pid(white), pid(black), rule};
}

// ---- allocate_colours ----------------------------------------------------------------------

struct DecidedCase {
    const char* name;
    Side first;
    Side second;
    // Expected players by identifier, not by position. In the table below the first side is always
    // 1 and the second always 2, so white 2 with black 1 means the second argument gets White.
    std::uint64_t white;
    std::uint64_t black;
    ColourRule rule;
};

// The rows are grouped by the article that settles them, and each pair must pass undecided through
// the earlier articles to reach its own. A changed history can therefore move a row to another
// rule even when the colours stay the same.
TEST(AllocateColours, TheFirstRuleThatDecidesGivesTheColours) {
    using enum ColourRule;
    // Preferences follow from White games minus Black games. "W" is +1, a strong wish for Black;
    // "WB" is 0 with Black last, a mild wish for White; "WW" is +2, absolute Black. "WBB" is only
    // -1 but absolute through its last two games, so "BWBB" at -2 beats it. For alternation,
    // "WBBB" and "BWBB" are both -2; read backwards they agree on B and B, then differ as B
    // against W, and the player who had Black there gets White.
    const std::vector<DecidedCase> cases = {
        // 5.2.1
        {"only the second has a preference (strong Black)", {1, 1, pts(1), ""}, {2, 2, pts(1), "W"}, 1, 2,
         BothPreferences},
        {"only the second has a preference (strong White)", {1, 1, pts(1), ""}, {2, 2, pts(1), "B"}, 2, 1,
         BothPreferences},
        {"only the first has a preference", {1, 1, pts(1), "W"}, {2, 2, pts(1), ""}, 2, 1, BothPreferences},
        {"mild White against absolute Black", {1, 1, pts(1), "WB"}, {2, 2, pts(1), "WW"}, 1, 2, BothPreferences},
        {"mild Black against strong White, lower-ranked first", {1, 9, pts(1), "BW"}, {2, 2, pts(2), "B"}, 2, 1,
         BothPreferences},
        // 5.2.2
        {"both Black, strong beats mild", {1, 1, pts(1), "W"}, {2, 2, pts(1), "BW"}, 2, 1, StrongerPreference},
        {"both White, absolute beats strong", {1, 1, pts(1), "B"}, {2, 2, pts(1), "BB"}, 2, 1, StrongerPreference},
        {"both absolute White, -2 against -3", {1, 1, pts(1), "BB"}, {2, 2, pts(1), "BBB"}, 2, 1,
         StrongerPreference},
        {"both absolute White, -3 against -2", {1, 1, pts(1), "BBB"}, {2, 2, pts(1), "BB"}, 1, 2,
         StrongerPreference},
        {"both absolute White, last two games against the wider difference", {1, 1, pts(1), "WBB"},
         {2, 2, pts(1), "BWBB"}, 2, 1, StrongerPreference},
        {"both absolute Black, +2 against +3", {1, 1, pts(1), "WW"}, {2, 2, pts(1), "WWW"}, 1, 2,
         StrongerPreference},
        // 5.2.3
        {"both absolute White with equal differences", {1, 1, pts(1), "WBBB"}, {2, 2, pts(1), "BWBB"}, 1, 2,
         Alternation},
        {"W B W B against B W W B", {1, 1, pts(1), "WBWB"}, {2, 2, pts(1), "BWWB"}, 1, 2, Alternation},
        {"B W W B against W B W B", {1, 1, pts(1), "BWWB"}, {2, 2, pts(1), "WBWB"}, 2, 1, Alternation},
        {"unplayed rounds are skipped, games aligned from the end", {1, 1, pts(1), "WB-W-B"}, {2, 2, pts(1), "BWWB"},
         1, 2, Alternation},
        {"two strong Black, the latest games differ", {1, 1, pts(1), "WBW"}, {2, 2, pts(1), "WWB"}, 2, 1,
         Alternation},
        // 5.2.4
        {"W B against W B W B, the first higher-ranked by TPN", {1, 1, pts(1), "WB"}, {2, 2, pts(1), "WBWB"}, 1, 2,
         HigherRankedPreference},
        {"W B against W B W B, the second higher-ranked by score", {1, 1, pts(1), "WB"}, {2, 2, pts(2), "WBWB"}, 2,
         1, HigherRankedPreference},
        {"two strong White, same history", {1, 5, pts(1), "B"}, {2, 3, pts(1), "B"}, 2, 1, HigherRankedPreference},
        {"two strong Black, higher-ranked gets Black", {1, 1, pts(1), "W"}, {2, 2, pts(1), "W"}, 2, 1,
         HigherRankedPreference},
        {"two mild White, equal sequences", {1, 4, pts(3, 2), "WB"}, {2, 3, pts(6, 4), "WB"}, 2, 1,
         HigherRankedPreference},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = allocate(c.first, c.second);
        ASSERT_TRUE(result.ok()) << result.error().message();
        const auto* decided = std::get_if<PairColours::Decided>(&result.value().which());
        // The pointer is null when the pair is left waiting, so the test must stop here before the
        // next line reads through it.
        ASSERT_NE(decided, nullptr);
        EXPECT_EQ(decided->allocation, allocation(c.white, c.black, c.rule));
    }
}

struct WaitingCase {
    const char* name;
    Side first;
    Side second;
    // Holds the higher-ranked player, the other player and the higher-ranked player's TPN. Sides 7
    // (TPN 8) and 9 (TPN 2) with equal scores give 9, 7, 2, whatever the argument order.
    Waiting expected;
};

TEST(AllocateColours, PairsNoEarlierRuleDecidesWaitForTheInitialColour) {
    // None of these players has a played game, so no side has a preference or a history to
    // compare. Rank is all that is left: score decides first, as with 2 over 3/2 despite TPN 9
    // against 4, and the smaller TPN only breaks equal scores.
    const std::vector<WaitingCase> cases = {
        {"no played games, first higher by TPN", {1, 3, pts(0), ""}, {2, 4, pts(0), ""}, {pid(1), pid(2), 3}},
        {"no played games, second higher by TPN", {1, 4, pts(0), ""}, {2, 3, pts(0), ""}, {pid(2), pid(1), 3}},
        {"only unplayed rounds", {7, 8, pts(1), "--"}, {9, 2, pts(1), "-"}, {pid(9), pid(7), 2}},
        {"the higher score ranks first whatever the TPN", {1, 9, pts(2), ""}, {2, 4, pts(3, 2), ""},
         {pid(1), pid(2), 9}},
        {"3/2 and 6/4 are equal scores: the smaller TPN ranks first", {1, 9, pts(3, 2), ""}, {2, 4, pts(6, 4), ""},
         {pid(2), pid(1), 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = allocate(c.first, c.second);
        ASSERT_TRUE(result.ok()) << result.error().message();
        EXPECT_EQ(result.value(), PairColours(c.expected));
    }
}

TEST(AllocateColours, ScoresCompareExactlyBeyondSixtyFourBits) {
    // (2^62 + 1) / 2^62 against (2^61 + 1) / 2^61: the products need 128 bits; the second is larger.
    const std::int64_t n = (std::int64_t{1} << 62) + 1;
    const std::int64_t m = (std::int64_t{1} << 61) + 1;
    // The scores are 1 + 2^-62 and 1 + 2^-61, which both round to 1 as doubles. Such a tie would
    // fall to TPN 1 and rank the first player higher, so expecting the second player first exposes
    // any rounding.
    auto result = allocate({1, 1, pts(n, std::uint64_t{1} << 62), ""}, {2, 2, pts(m, std::uint64_t{1} << 61), ""});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), PairColours(Waiting{pid(2), pid(1), 2}));
}

TEST(AllocateColours, RefusesOnePlayerTwiceAndOneTpnTwice) {
    // One empty history serves all the players here, so the pairs differ only in identifier and
    // TPN.
    facts::colour::ColourFacts none = facts::colour::ColourFacts::from_history({});
    PlayerColours seven(pid(1), pts(0), 7, none);

    // The TPNs 7 and 8 differ, so only the repeated participant can cause this refusal.
    auto same_player = allocate_colours(seven, PlayerColours(pid(1), pts(0), 8, none));
    ASSERT_FALSE(same_player.ok());
    EXPECT_EQ(same_player.error(), DutchError(error::DuplicatePlayer{pid(1)}));
    EXPECT_EQ(same_player.error().code(), "DUT_DUPLICATE_PLAYER");

    // The same participant with the same TPN: the participant is named first.
    EXPECT_EQ(allocate_colours(seven, seven).error().code(), "DUT_DUPLICATE_PLAYER");

    // Distinct participants with equal scores and the same TPN cannot be ranked, since the TPN is
    // what breaks a tie on score.
    auto same_tpn = allocate_colours(seven, PlayerColours(pid(2), pts(0), 7, none));
    ASSERT_FALSE(same_tpn.ok());
    EXPECT_EQ(same_tpn.error().code(), "SWS_DUPLICATE_TPN");
    EXPECT_EQ(same_tpn.error().message(), "SWS_DUPLICATE_TPN: TPN 7 is used more than once");
}

// ---- Rules, the initial colour, encoding, summary, trace --------------------------------------

TEST(ColourRule, CodesAndArticlesFollowTheRuleOrder) {
    // Listed by enum value, because the loop uses the index as the expected code.
    const std::vector<std::pair<ColourRule, const char*>> rules = {
        {ColourRule::BothPreferences, "5.2.1"},        {ColourRule::StrongerPreference, "5.2.2"},
        {ColourRule::Alternation, "5.2.3"},            {ColourRule::HigherRankedPreference, "5.2.4"},
        {ColourRule::InitialColour, "5.2.5"},
    };
    for (std::size_t code = 0; code < rules.size(); ++code) {
        const auto& [rule, article] = rules[code];
        // The numeric value matters beyond this test: the encoding ends in it, as the byte 2 for
        // Alternation shows further down. Reordering the enum would change encoded allocations and
        // their digests.
        EXPECT_EQ(static_cast<std::size_t>(rule), code);
        EXPECT_EQ(reference(rule), (RuleReference{"C.04.3", article}));
        EXPECT_EQ(reference(rule).display(), std::string("C.04.3 Art. ") + article);
    }
}

TEST(WaitingPair, TheHigherRankedPlayersTpnParityPlacesTheInitialColour) {
    struct Case {
        std::uint32_t tpn;
        ChessColour initial;
        std::uint64_t white;
        std::uint64_t black;
    };
    // Participant 5 is the higher-ranked one throughout. An odd TPN gives 5 the initial colour and
    // an even TPN gives 5 the opposite: TPN 4 with White initial puts 5 on Black, so 9 has White.
    // The last row is the largest 32-bit TPN, which is odd.
    const std::vector<Case> cases = {
        {3, ChessColour::White, 5, 9},
        {4, ChessColour::White, 9, 5},
        {3, ChessColour::Black, 9, 5},
        {4, ChessColour::Black, 5, 9},
        {1, ChessColour::White, 5, 9},
        {4294967295u, ChessColour::Black, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpn);
        EXPECT_EQ((Waiting{pid(5), pid(9), c.tpn}.with_initial_colour(c.initial)),
                  allocation(c.white, c.black, ColourRule::InitialColour));
    }
}

TEST(ColourAllocation, EncodesInFiftySevenBytes) {
    CanonicalWriter writer;
    // Eight different bytes in the identifier make the byte order visible: the most significant
    // byte, 1, must come first.
    allocation(0x0102030405060708, 9, ColourRule::Alternation).encode(writer);
    const Bytes expected =
        cat({text("quorvane.dutch.colour_allocation"), {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 9}, {2}});
    // The tag has 32 characters, the two identifiers take 8 bytes each and the rule 1, which makes
    // 49. The other 8 bytes are what text() adds to the characters.
    EXPECT_EQ(writer.view().size(), 57u);
    EXPECT_EQ(writer.view(), expected);

    // White, Black and the rule each change the digest.
    const auto digest = CandidateDigest::of(allocation(1, 2, ColourRule::InitialColour));
    EXPECT_NE(digest, CandidateDigest::of(allocation(2, 1, ColourRule::InitialColour)));
    EXPECT_NE(digest, CandidateDigest::of(allocation(1, 2, ColourRule::HigherRankedPreference)));
}

TEST(ColourAllocation, SummarizesTheEncounterAndBothRoles) {
    Summary expected = {SummaryItem::Encounter{{pid(4), pid(3)}}, SummaryItem::Role{pid(4), "WHITE"},
                        SummaryItem::Role{pid(3), "BLACK"}};
    EXPECT_EQ(allocation(4, 3, ColourRule::BothPreferences).summarize(), expected);
}

TEST(ColourAllocation, TraceEmitsOneEventForTheBoardWhateverTheLevel) {
    TraceContext context = TraceContext::of_round(rnd(4));
    // The context starts with a foreign participant and a different decision, so the checks below
    // can tell which fields trace extends, which it replaces and which it leaves alone.
    context.participants.push_back(pid(11));
    context.note = "board 2";
    context.decision = quorvane_core::procedures::decision::kPabAssignment;

    RecordingSink sink(TraceLevel::Decisions);
    allocation(7, 3, ColourRule::StrongerPreference).trace(sink, context);
    ASSERT_EQ(sink.events.size(), 1u);
    const auto& event = sink.events[0];
    EXPECT_EQ(event.payload.kind(), 9);
    EXPECT_EQ(std::get<ColoursAllocated>(event.payload.which()), (ColoursAllocated{pid(7), pid(3)}));
    // White and then Black are appended after the participant already present.
    EXPECT_EQ(event.context.participants, (std::vector{pid(11), pid(7), pid(3)}));
    // The decision set by the caller is overwritten, and the rule comes from the allocation
    // itself, while round and note pass through.
    EXPECT_EQ(event.context.decision, quorvane_core::procedures::decision::kColourAllocation);
    EXPECT_EQ(event.context.rule, (RuleReference{"C.04.3", "5.2.2"}));
    EXPECT_EQ(event.context.round, rnd(4));
    EXPECT_EQ(event.context.note, "board 2");

    // Below the Decisions level the event is still handed over; the sink drops it.
    RecordingSink summary(TraceLevel::Summary);
    allocation(7, 3, ColourRule::StrongerPreference).trace(summary, context);
    // The emitted counter includes events the sink does not keep, which separates "never sent"
    // from "sent and filtered".
    EXPECT_EQ(summary.emitted, 1);
    EXPECT_TRUE(summary.events.empty());
}

// ---- PairColours as the pair's decision --------------------------------------------------------

using common::parameters::SwissAccess;
using common::parameters::SwissRoundContext;

const SwissRoundContext kRound{2, 2, 2, rnd(1)};

// TPN 3 is odd, so a White initial colour means 5 has White against 9, and a Black one reverses
// them. The expected allocations in the tests below rest on this.
const PairColours kWaiting = Waiting{pid(5), pid(9), 3};
const PairColours kDecided = PairColours::Decided{allocation(2, 1, ColourRule::Alternation)};

using Ran = ProcedureResult<ColourAllocation>;

// Any outcome other than a candidate list becomes an empty vector, so comparing it with a
// non-empty expectation fails the test instead of throwing.
std::vector<ColourAllocation> candidates_of(const Ran& run) {
    const auto* listed = std::get_if<Ran::Candidates>(&run.which());
    if (listed == nullptr) return {};
    return listed->candidates;
}

TEST(PairColoursRun, ADecidedPairIsItsOneCandidateWithoutReading) {
    TournamentConfiguration configuration;
    SwissAccess access(common::parameters::schema(), configuration);
    Ran run = kDecided.run(kRound, access);
    EXPECT_EQ(candidates_of(run), std::vector{allocation(2, 1, ColourRule::Alternation)});
    EXPECT_TRUE(access.reads().empty());
}

TEST(PairColoursRun, AWaitingPairReadsTheInitialColour) {
    using enum ColourRule;
    struct Case {
        const char* name;
        // Without a value the parameter is not entered in the configuration at all.
        std::optional<ParameterValue> value;
        std::vector<ColourAllocation> candidates;
        const char* error;  // the configuration error's code, or null
    };
    // A missing value is no error: it leaves both seatings open, with the one for White first. A
    // value that is present must be exactly "white" or "black"; a capital letter, another word and
    // an integer all end in the same type mismatch.
    const std::vector<Case> cases = {
        {"no value: both colours, White's first", std::nullopt,
         {allocation(5, 9, InitialColour), allocation(9, 5, InitialColour)}, nullptr},
        {"white", ParameterValue::choice("white"), {allocation(5, 9, InitialColour)}, nullptr},
        {"black", ParameterValue::choice("black"), {allocation(9, 5, InitialColour)}, nullptr},
        {"capitalised", ParameterValue::choice("White"), {}, "CFG_VALUE_TYPE_MISMATCH"},
        {"another choice", ParameterValue::choice("grey"), {}, "CFG_VALUE_TYPE_MISMATCH"},
        {"another kind", ParameterValue::integer(0), {}, "CFG_VALUE_TYPE_MISMATCH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentConfiguration configuration =
            c.value ? initial_colour_configured(*c.value) : TournamentConfiguration{};
        SwissAccess access(common::parameters::schema(), configuration);
        Ran run = kWaiting.run(kRound, access);
        if (c.error) {
            const auto* failed = std::get_if<Ran::ConfigurationFailed>(&run.which());
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->error.code(), c.error);
            // Comparing the arguments with those of a freshly built error checks that the failure
            // names the initial colour parameter, which the code alone would not show.
            EXPECT_EQ(failed->error.arguments(),
                      ConfigurationError(rules::config::error::ValueTypeMismatch{common::parameters::kInitialColour})
                          .arguments());
            continue;
        }
        EXPECT_EQ(candidates_of(run), c.candidates);
        // The one read is logged, found or not.
        ASSERT_EQ(access.reads().size(), 1u);
        EXPECT_EQ(access.reads().begin()->second.parameter, common::parameters::kInitialColour);
        // A lookup that finds nothing still leaves an entry, with resolved empty.
        EXPECT_EQ(access.reads().begin()->second.resolved.has_value(), c.value.has_value());
    }
}

TEST(PairColoursRun, ARefusedReadPassesThroughUnchanged) {
    using State = testing::FakeState;
    // A schema without parameters makes the read itself fail, unlike a defined parameter that
    // merely has no value. The other state type also shows that run is not tied to
    // SwissRoundContext.
    auto empty = rules::config::schema::ConfigurationSchema<State>::make({}).value();
    TournamentConfiguration configuration;
    rules::config::access::ConfigurationAccess<State> access(empty, configuration);
    Ran run = kWaiting.run(State{}, access);
    const auto* failed = std::get_if<Ran::ConfigurationFailed>(&run.which());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->error,
              ConfigurationError(rules::config::error::UndefinedParameter{common::parameters::kInitialColour}));
}

TEST(PairColoursDecision, DecidedAndConfiguredPairsAreDetermined) {
    using diagnostics::determinacy::Kind;
    // Reject would stop the round over a missing initial colour, so success here shows that a
    // decided pair does not need one.
    SwissDecisions decided(MissingParametersPolicy::Reject);
    auto rules_only = decided.decide(kDecided);
    ASSERT_TRUE(rules_only.ok());
    EXPECT_EQ(rules_only.value(), allocation(2, 1, ColourRule::Alternation));
    EXPECT_EQ(decided.execution.determinacies().back().kind(), Kind(Kind::RulesetDetermined{}));

    SwissDecisions black(MissingParametersPolicy::Reject, initial_colour_configured(ParameterValue::choice("black")));
    auto by_configuration = black.decide(kWaiting);
    ASSERT_TRUE(by_configuration.ok());
    EXPECT_EQ(by_configuration.value(), allocation(9, 5, ColourRule::InitialColour));
    EXPECT_TRUE(std::holds_alternative<Kind::ConfigurationDetermined>(
        black.execution.determinacies().back().kind().which()));
    // A configured colour leaves a single candidate, so there is nothing ambiguous to report.
    EXPECT_TRUE(black.execution.ambiguities().empty());
}

TEST(PairColoursDecision, WithoutAnInitialColourTheRoundStopsOrTheTieBreakChooses) {
    const ColourAllocation white = allocation(5, 9, ColourRule::InitialColour);
    const ColourAllocation black = allocation(9, 5, ColourRule::InitialColour);

    SwissDecisions reject(MissingParametersPolicy::Reject);
    auto stopped = reject.decide(kWaiting);
    ASSERT_FALSE(stopped.ok());
    // std::get throws if the interrupt is of another kind, which also fails the test.
    const auto& stop = std::get<Interrupt::Stopped>(stopped.error().which());
    EXPECT_EQ(stop.decision, quorvane_core::procedures::decision::kColourAllocation);
    EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stop.reason.which()));

    SwissDecisions select(MissingParametersPolicy::ImplementationSelect);
    auto chosen = select.decide(kWaiting);
    ASSERT_TRUE(chosen.ok());
    // The canonical tie-break takes the smaller digest.
    const auto lesser = std::min(CandidateDigest::of(white), CandidateDigest::of(black));
    EXPECT_EQ(CandidateDigest::of(chosen.value()), lesser);
    ASSERT_EQ(select.execution.ambiguities().size(), 1u);
    const auto& report = select.execution.ambiguities()[0];
    ASSERT_EQ(report.candidates().size(), 2u);
    // Sets are compared so that the test does not depend on the order of candidates in the report.
    std::set<CandidateDigest> reported = {report.candidates()[0].digest, report.candidates()[1].digest};
    EXPECT_EQ(reported, (std::set{CandidateDigest::of(white), CandidateDigest::of(black)}));
    EXPECT_TRUE(report.fallback().has_value());
}

TEST(PairColoursDecision, AMistypedInitialColourFailsTheDecision) {
    // ImplementationSelect would choose a colour if the value were missing. Using it here shows
    // that a wrongly typed value is not treated as a missing one.
    SwissDecisions mistyped(MissingParametersPolicy::ImplementationSelect,
                            initial_colour_configured(ParameterValue::choice("White")));
    auto failed = mistyped.decide(kWaiting);
    ASSERT_FALSE(failed.ok());
    const auto& scheduling = std::get<Interrupt::Scheduling>(failed.error().which());
    EXPECT_NE(scheduling.error.message().find("swiss.initial_colour"), std::string::npos);
    // A failed decision leaves no determinacy record behind.
    EXPECT_TRUE(mistyped.execution.determinacies().empty());
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation
