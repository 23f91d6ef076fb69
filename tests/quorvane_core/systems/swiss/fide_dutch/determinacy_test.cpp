/*
 * Checks how the first colours of a round are decided when pairs are still waiting for them. The
 * tests follow the data in stages: a colour and a list of waiting pairs become an allocation, the
 * schema's parameter definition becomes a list of possible colours, and the procedure turns both
 * into candidates or a failure. The last group runs the same procedure through the decision layer,
 * where the missing-parameters policy either stops the round or picks a candidate. The shared
 * pairs in kWaiting have one odd and one even TPN, so either colour gives a mixed result and the
 * two allocations always differ.
 */
#include "quorvane_core/systems/swiss/fide_dutch/determinacy.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/procedures/decision_support.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/colour_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::determinacy {
namespace {

using diagnostics::ambiguity::SummaryItem;
using encoding::canonical::CandidateDigest;
using diagnostics::trace::context::TraceContext;
using procedures::decision::RuleReference;
using procedures::pipeline::Interrupt;
using procedures::pipeline::StopReason;
using procedures::policy::MissingParametersPolicy;
using rules::config::configuration::TournamentConfiguration;
using rules::config::error::ConfigurationError;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::Scope;
using rules::config::parameter::ValueSource;
using rules::config::parameter::ValueType;
using testing::FakeState;
using testing_support::initial_colour_configured;
using testing_support::pairs_of;
using testing_support::pid;
using testing_support::rnd;
using testing_support::SwissDecisions;

constexpr ChessColour White = ChessColour::White;
constexpr ChessColour Black = ChessColour::Black;

using Pairs = std::vector<std::pair<ParticipantId, ParticipantId>>;

/// (H=5, L=9, TPN 3) and (H=2, L=7, TPN 4), in board order.
const std::vector<WaitingPair> kWaiting = {{pid(5), pid(9), 3}, {pid(2), pid(7), 4}};

// ---- The allocation of the waiting pairs -------------------------------------------------------

TEST(InitialColourAllocation, GivesEveryWaitingPairItsColoursSorted) {
    // In a WaitingPair the first participant is the one the TPN speaks for: an odd TPN gives that
    // player the initial colour, an even one the opposite. With White, (5, 9, 3) becomes 5 as
    // White against 9, while (2, 7, 4) puts 2 on Black and so is stored as 7 against 2. Expected
    // pairs are written White first.
    struct Case {
        const char* name;
        ChessColour colour;
        std::vector<WaitingPair> waiting;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        {"White: odd TPN takes it, even TPN the other", White, kWaiting, pairs_of({{5, 9}, {7, 2}})},
        {"Black", Black, kWaiting, pairs_of({{2, 7}, {9, 5}})},
        {"sorted by White, then Black", White, {{pid(8), pid(1), 1}, {pid(3), pid(4), 2}, {pid(6), pid(2), 5}},
         pairs_of({{4, 3}, {6, 2}, {8, 1}})},
        {"no waiting pair", Black, {}, {}},
    };
    // The whole allocation is compared, so the colour has to be kept next to the pairs. That
    // matters most for the empty case, where nothing else records which colour was applied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InitialColourAllocation::of(c.colour, c.waiting), (InitialColourAllocation{c.expected, c.colour}));
    }
}

using encoding::canonical::testing::Bytes;

// Writes the number as eight bytes, most significant first, so 5 becomes seven zero bytes and then
// 5. It is built by hand here so that the expected bytes do not come from the writer under test.
Bytes u64_bytes(std::uint64_t value) {
    Bytes bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

TEST(InitialColourAllocation, EncodesTheColourAndThePairsAsASet) {
    using encoding::canonical::testing::cat;
    using encoding::canonical::testing::text;
    // Builds the expected encoding: the text tag, one colour byte (0 for White, 1 for Black), the
    // number of pairs, then both identifiers of each pair with White first. The pairs are written
    // as given, so the caller must pass them already in ascending order.
    auto expected_for = [](std::uint8_t colour, std::vector<std::pair<std::uint64_t, std::uint64_t>> sorted) {
        Bytes bytes = cat({text("quorvane.dutch.initial_colour_allocation"), {colour}, u64_bytes(sorted.size())});
        for (auto [white, black] : sorted) bytes = cat({bytes, u64_bytes(white), u64_bytes(black)});
        return bytes;
    };

    CanonicalWriter two;
    InitialColourAllocation::of(Black, kWaiting).encode(two);
    // Without pairs the encoding takes 57 bytes: 48 for the text tag, one for the colour and eight
    // for the count. Each pair adds two identifiers of eight bytes, so the two waiting pairs give
    // 57 + 32 = 89.
    EXPECT_EQ(two.view().size(), 57u + 16u * 2);
    EXPECT_EQ(two.view(), expected_for(1, {{2, 7}, {9, 5}}));

    CanonicalWriter none;
    InitialColourAllocation::of(White, {}).encode(none);
    EXPECT_EQ(none.view().size(), 57u);
    EXPECT_EQ(none.view(), expected_for(0, {}));

    // The set is written in byte order whatever order the pairs are held in.
    CanonicalWriter reversed;
    // The allocation is filled in directly instead of through of(), which would have sorted the
    // pairs and hidden whether encode() orders them itself.
    InitialColourAllocation{pairs_of({{9, 5}, {2, 7}}), Black}.encode(reversed);
    EXPECT_EQ(reversed.view(), two.view());

    // Without pairs the colour alone tells the two candidates apart.
    EXPECT_NE(CandidateDigest::of(InitialColourAllocation::of(White, {})),
              CandidateDigest::of(InitialColourAllocation::of(Black, {})));
}

// Each pair contributes three items in a row: the encounter with White named first, then the role
// of White, then that of Black. The pairs come in the allocation's sorted order, so 5 against 9
// precedes 7 against 2 although the second waiting pair was given as 2 and 7.
TEST(InitialColourAllocation, SummarizesEveryPair) {
    Summary expected = {SummaryItem::Encounter{{pid(5), pid(9)}}, SummaryItem::Role{pid(5), "WHITE"},
                        SummaryItem::Role{pid(9), "BLACK"},       SummaryItem::Encounter{{pid(7), pid(2)}},
                        SummaryItem::Role{pid(7), "WHITE"},       SummaryItem::Role{pid(2), "BLACK"}};
    EXPECT_EQ(InitialColourAllocation::of(White, kWaiting).summarize(), expected);
    EXPECT_TRUE(InitialColourAllocation::of(White, {}).summarize().empty());
}

// ---- The domain -------------------------------------------------------------------------------

using FakeSchema = rules::config::schema::ConfigurationSchema<FakeState>;
using Definition = rules::config::schema::ParameterDefinition<FakeState>;

// Only the identifier and the value type vary between the test's definitions. The rest is fixed:
// tournament scope, no default value and applicable in every state, so a missing value can't be
// covered by a default.
Definition definition(rules::config::parameter::ParameterId id, ValueType type) {
    return Definition{id,
                      "a parameter of the test",
                      std::move(type),
                      Scope::Tournament,
                      {ValueSource::RandomlyDetermined},
                      rules::config::schema::DefaultValue::none(),
                      rules::config::schema::Applicability<FakeState>::always(),
                      false};
}

// Passing nullopt leaves the initial colour out of the schema altogether, which is different from
// defining it with an unsuitable type. The PAB points definition is present either way, so the
// schema still holds a parameter when the colour is absent.
FakeSchema schema_with(std::optional<ValueType> initial_colour) {
    std::vector<Definition> definitions = {definition(common::parameters::kPabPoints, ValueType::points())};
    if (initial_colour) definitions.push_back(definition(common::parameters::kInitialColour, *initial_colour));
    return FakeSchema::make(std::move(definitions)).value();
}

TEST(InitialColourDomain, MapsTheSchemasChoicesInOrder) {
    EXPECT_EQ(initial_colour_domain(common::parameters::schema()).value(), (std::vector{White, Black}));
    // The order of the choices carries over to the domain, and later to the candidates. A schema
    // offering just one of the colours is accepted and yields a domain of one.
    EXPECT_EQ(initial_colour_domain(schema_with(ValueType::choice_of({"black", "white"}))).value(),
              (std::vector{Black, White}));
    EXPECT_EQ(initial_colour_domain(schema_with(ValueType::choice_of({"black"}))).value(), (std::vector{Black}));
}

TEST(InitialColourDomain, RefusesAParameterThatIsNotAChoiceOfTheTwoColours) {
    struct Case {
        const char* name;
        std::optional<ValueType> type;
    };
    // One unknown choice is enough to refuse the parameter, even when white and black are both
    // offered beside it. The "blacks" case requires the whole word to match, not just its
    // beginning. A parameter missing from the schema gives the same error as one of the wrong
    // type.
    const std::vector<Case> cases = {
        {"a choice of grey", ValueType::choice_of({"white", "black", "grey"})},
        {"a choice that only resembles a colour", ValueType::choice_of({"white", "blacks"})},
        {"not a choice", ValueType::boolean()},
        {"not in the schema", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto domain = initial_colour_domain(schema_with(c.type));
        ASSERT_FALSE(domain.ok());
        EXPECT_EQ(domain.error(), DutchError(common::error::ParameterType{common::parameters::kInitialColour}));
        EXPECT_EQ(domain.error().code(), "SWS_PARAMETER_TYPE");
    }
}

// ---- The decision ---------------------------------------------------------------------------

using common::parameters::SwissAccess;
using common::parameters::SwissRoundContext;
using Ran = ProcedureResult<InitialColourAllocation>;

const SwissRoundContext kRound{4, 4, 4, rnd(1)};

TEST(InitialColoursRun, OffersEachColourOfTheDomainOrTheConfiguredOne) {
    const auto white = InitialColourAllocation::of(White, kWaiting);
    const auto black = InitialColourAllocation::of(Black, kWaiting);
    struct Case {
        const char* name;
        std::optional<ParameterValue> value;
        std::vector<ChessColour> domain;
        std::vector<InitialColourAllocation> candidates;
    };
    // A configured value takes precedence and the domain is then not consulted, which is why
    // configured white works with an empty domain. Without a value the candidates follow the
    // domain's order, and a colour listed twice gives one candidate, since both allocations would
    // be equal.
    const std::vector<Case> cases = {
        {"no value: one candidate per colour, White first", std::nullopt, {White, Black}, {white, black}},
        {"no value, the domain in the schema's order", std::nullopt, {Black, White}, {black, white}},
        {"no value, an equal allocation is dropped", std::nullopt, {White, White}, {white}},
        {"configured black", ParameterValue::choice("black"), {White, Black}, {black}},
        {"configured white, whatever the domain", ParameterValue::choice("white"), {}, {white}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentConfiguration configuration =
            c.value ? initial_colour_configured(*c.value) : TournamentConfiguration{};
        SwissAccess access(common::parameters::schema(), configuration);
        Ran ran = InitialColours{kWaiting, c.domain}.run(kRound, access);
        const auto* listed = std::get_if<Ran::Candidates>(&ran.which());
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->candidates, c.candidates);
        // The read is recorded whether or not a value was found, so the decision can be traced to
        // the parameter it depended on even when the configuration is empty.
        ASSERT_EQ(access.reads().size(), 1u);
        EXPECT_EQ(access.reads().begin()->second.parameter, common::parameters::kInitialColour);
    }
}

// With neither a value nor a colour to try there is no candidate to list, so run() reports a
// missing input instead of returning an empty candidate list.
TEST(InitialColoursRun, AnEmptyDomainWithoutAValueIsAMissingInput) {
    TournamentConfiguration configuration;
    SwissAccess access(common::parameters::schema(), configuration);
    Ran ran = InitialColours{kWaiting, {}}.run(kRound, access);
    EXPECT_TRUE(std::holds_alternative<Ran::MissingInput>(ran.which()));
    // The read names the missing parameter.
    ASSERT_EQ(access.reads().size(), 1u);
    EXPECT_EQ(access.reads().begin()->second.parameter, common::parameters::kInitialColour);
    EXPECT_FALSE(access.reads().begin()->second.resolved.has_value());
}

TEST(InitialColoursRun, RefusesAnotherValueAndPassesARefusedReadThrough) {
    // Matching is case-sensitive, so "Black" is refused just like a boolean. Neither value falls
    // back to the domain, although both colours are available there: a wrong value is a
    // configuration failure, not a missing one.
    for (ParameterValue value : {ParameterValue::choice("Black"), ParameterValue::boolean(true)}) {
        SCOPED_TRACE(value.debug());
        TournamentConfiguration configuration = initial_colour_configured(value);
        SwissAccess access(common::parameters::schema(), configuration);
        Ran ran = InitialColours{kWaiting, {White, Black}}.run(kRound, access);
        const auto* failed = std::get_if<Ran::ConfigurationFailed>(&ran.which());
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->error,
                  ConfigurationError(rules::config::error::ValueTypeMismatch{common::parameters::kInitialColour}));
    }

    // Here the read itself fails, because the schema doesn't define the parameter. The error of
    // the configuration access must come out unchanged instead of being turned into a type
    // mismatch or a missing input. The procedure also runs on FakeState here, so it doesn't depend
    // on the Swiss round context.
    FakeSchema without = schema_with(std::nullopt);
    TournamentConfiguration configuration;
    rules::config::access::ConfigurationAccess<FakeState> access(without, configuration);
    Ran ran = InitialColours{kWaiting, {White, Black}}.run(FakeState{}, access);
    const auto* failed = std::get_if<Ran::ConfigurationFailed>(&ran.which());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->error.code(), "CFG_UNDEFINED_PARAMETER");
}

/// The context the round driver gives the decision: it cites C.04.3 Art. 5.2.5.
TraceContext citing_initial_colour() {
    TraceContext context;
    context.rule = colour::allocation::reference(colour::allocation::ColourRule::InitialColour);
    return context;
}

TEST(InitialColoursDecision, TiedColoursAreUndeterminedAndSettledByThePolicy) {
    const InitialColours procedure{kWaiting, initial_colour_domain(common::parameters::schema()).value()};
    const auto white = InitialColourAllocation::of(White, kWaiting);
    const auto black = InitialColourAllocation::of(Black, kWaiting);

    // Two candidates remain and nothing ranks one above the other. Under Reject the round stops
    // for a missing input, yet the ambiguity is still reported with both candidates, so the reader
    // can see what was open.
    SwissDecisions reject(MissingParametersPolicy::Reject);
    auto stopped = reject.decide(procedure, citing_initial_colour());
    ASSERT_FALSE(stopped.ok());
    const auto& stop = std::get<Interrupt::Stopped>(stopped.error().which());
    EXPECT_EQ(stop.decision, procedures::decision::kColourAllocation);
    EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stop.reason.which()));
    ASSERT_EQ(reject.execution.ambiguities().size(), 1u);
    EXPECT_EQ(reject.execution.ambiguities()[0].candidates().size(), 2u);
    EXPECT_TRUE(reject.execution.determinacies().back().is_underdetermined());

    SwissDecisions select(MissingParametersPolicy::ImplementationSelect);
    auto chosen = select.decide(procedure, citing_initial_colour());
    ASSERT_TRUE(chosen.ok());
    // The fallback takes the candidate with the smaller digest, not the first one listed. The
    // expectation is therefore computed from both digests and doesn't assume White, so a change to
    // the encoding may change which colour is chosen.
    EXPECT_EQ(CandidateDigest::of(chosen.value()), std::min(CandidateDigest::of(white), CandidateDigest::of(black)));
    // Choosing by fallback doesn't make the result determined: the decision stays marked as
    // underdetermined and the report notes that a fallback was used.
    EXPECT_TRUE(select.execution.determinacies().back().is_underdetermined());
    ASSERT_EQ(select.execution.ambiguities().size(), 1u);
    const auto& report = select.execution.ambiguities()[0];
    EXPECT_TRUE(report.fallback().has_value());
    EXPECT_EQ(report.context().rule, (RuleReference{"C.04.3", "5.2.5"}));
}

// A configured colour leaves a single candidate, so even the strict policy has nothing to reject,
// and no ambiguity is reported.
TEST(InitialColoursDecision, AConfiguredColourDeterminesIt) {
    SwissDecisions configured_black(MissingParametersPolicy::Reject,
                                    initial_colour_configured(ParameterValue::choice("black")));
    auto chosen = configured_black.decide(InitialColours{kWaiting, {White, Black}});
    ASSERT_TRUE(chosen.ok());
    EXPECT_EQ(chosen.value(), InitialColourAllocation::of(Black, kWaiting));
    EXPECT_FALSE(configured_black.execution.determinacies().back().is_underdetermined());
    EXPECT_TRUE(configured_black.execution.ambiguities().empty());
}

// ImplementationSelect can only choose among candidates. With none to choose from the round stops
// even under this policy, and the stop reason names the initial colour as the one missing
// parameter.
TEST(InitialColoursDecision, AnEmptyDomainStopsTheRoundForTheMissingColour) {
    SwissDecisions select(MissingParametersPolicy::ImplementationSelect);
    auto stopped = select.decide(InitialColours{kWaiting, {}});
    ASSERT_FALSE(stopped.ok());
    const auto& stop = std::get<Interrupt::Stopped>(stopped.error().which());
    const auto* missing = std::get_if<StopReason::MissingInput>(&stop.reason.which());
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->missing.size(), 1u);
    EXPECT_EQ(missing->missing.begin()->parameter, common::parameters::kInitialColour);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::determinacy
