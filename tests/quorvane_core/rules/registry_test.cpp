/*
 * Verifies ruleset identifiers, the content by which rulesets are compared, and the registry that
 * keeps them. A templated toy ruleset supplies a baseline, and the tests change one part of it at
 * a time. Registering the baseline again is accepted without adding an entry, while a ruleset with
 * the same identifier but a different description, source list, digest or state type is refused.
 * Lookup has two steps: resolve turns outside text into a registered identifier, and entry gives
 * the stored ruleset, which hands out its definition only for the state type it was registered
 * with.
 */
#include "quorvane_core/rules/registry.hpp"

#include <string>

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::rules::registry {
namespace {

using config::parameter::ParameterId;
using config::parameter::ParameterValue;
using config::parameter::Scope;
using config::parameter::ValueSource;
using config::parameter::ValueType;
using config::schema::Applicability;
using config::schema::ConfigurationSchema;
using config::schema::DefaultValue;
using config::testing::points;
using ruleset::DocumentReference;

struct RoundState {
    int players;
};
// Has the same member as RoundState, so only the identity of the type can tell the two apart.
struct OtherState {
    int players;
};

constexpr RulesetId kToy{"toy:swiss:1.0"};

/// A ruleset with two parameters whose description, allowed sources and document digest vary.
template <class S>
RulesetDefinition<S> toy_ruleset(std::string_view description = "win points",
                                 std::vector<ValueSource> sources = {ValueSource::TournamentDefined,
                                                                     ValueSource::OrganizerDefined},
                                 std::uint8_t digest_byte = 0xab) {
    // The description and the sources go into toy.points.win alone; toy.rounds is the same in each
    // ruleset built here.
    std::vector<config::schema::ParameterDefinition<S>> definitions = {
        {ParameterId("toy.points.win"), description, ValueType::points(), Scope::Tournament, std::move(sources),
         DefaultValue::value(ParameterValue::points(points(1)), ValueSource::ImplementationDefault),
         Applicability<S>::always(), true},
        {ParameterId("toy.rounds"), "rounds", ValueType::integer(1, 20), Scope::Tournament,
         {ValueSource::TournamentDefined}, DefaultValue::none(), Applicability<S>::always(), true},
    };
    std::array<std::uint8_t, 32> digest{};
    // The same byte fills all 32 places, so passing 0xac instead of 0xab is enough to give the
    // document another digest.
    digest.fill(digest_byte);
    // Calling value() presupposes that make accepts these definitions, so changes to them must
    // keep to the schema's rules.
    return {kToy, "toy/references", {{"C.04.3", "Dutch", "dutch.md", digest}},
            ConfigurationSchema<S>::make(std::move(definitions)).value()};
}

TEST(RulesetIdSyntax, IsAuthorityNameAndVersion) {
    struct Row {
        std::string text;
        bool valid;
    };
    // Four bytes of "a:b:" and 124 more make 128, the longest identifier accepted; one more "c" is
    // refused.
    const std::string longest = "a:b:" + std::string(124, 'c');
    // Exactly three parts are needed, none of them empty. Authority and name must start with a
    // letter, while a version may start with a digit but not with '-'. Nothing is trimmed, so a
    // trailing space makes the identifier invalid.
    const Row rows[] = {
        {"fide:dutch:2026-02-01", true}, {"a:b:0", true},         {"a_1:b_2:x.y-z_3", true},
        {longest, true},                 {longest + "c", false},  {"fide:dutch", false},
        {"fide::x", false},              {":a:b", false},         {"Fide:dutch:1", false},
        {"fide:Dutch:1", false},         {"fide:dutch:X", false}, {"fide:dutch:-1", false},
        {"fide:dutch:1:2", false},       {"fide:dutch:", false},  {"", false},
        {"1fide:dutch:1", false},        {"fide:dutch:1 ", false}, {"fide:", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ruleset::is_valid_ruleset_id(row.text), row.valid);
    }
    EXPECT_EQ(longest.size(), 128u);
}

TEST(RulesetIdParts, AreThePairingSystemAndTheVersion) {
    constexpr RulesetId kDutch{"fide:dutch:2026-02-01"};
    // The pairing system keeps the authority: it is the text before the second colon, not the
    // middle part alone.
    EXPECT_EQ(kDutch.pairing_system().display(), "fide:dutch");
    EXPECT_EQ(kDutch.version().display(), "2026-02-01");
    EXPECT_EQ(fmt::format("{}", kDutch), "fide:dutch:2026-02-01");
}

TEST(ParameterContentOf, IgnoresTheOrderAndRepeatsOfAllowedSources) {
    // Three entries with one repeat come down to the same two sources as in the baseline, so both
    // contents compare equal.
    auto listed = toy_ruleset<RoundState>("win points", {ValueSource::OrganizerDefined, ValueSource::TournamentDefined,
                                                         ValueSource::OrganizerDefined});
    auto sorted = toy_ruleset<RoundState>();
    EXPECT_EQ(ruleset::RulesetContent::of(listed), ruleset::RulesetContent::of(sorted));
    auto content = ruleset::RulesetContent::of(sorted);
    // In the content, TournamentDefined stands before OrganizerDefined, whichever was listed
    // first.
    EXPECT_EQ(content.parameters.front().allowed_sources,
              (std::vector<ValueSource>{ValueSource::TournamentDefined, ValueSource::OrganizerDefined}));
}

TEST(RegistryRegister, RepeatsHarmlesslyButNeverChanges) {
    RulesetRegistry registry;
    // The boolean says whether the ruleset was already there, not whether it was added: false for
    // the first registration, true for an identical repeat.
    auto added = registry.register_ruleset(toy_ruleset<RoundState>());
    ASSERT_TRUE(added.ok());
    EXPECT_FALSE(added.value()) << "a new ruleset is added";
    // The sources are given in reverse order, which still counts as identical because the
    // comparison ignores their order.
    auto again = registry.register_ruleset(toy_ruleset<RoundState>("win points", {ValueSource::OrganizerDefined,
                                                                                  ValueSource::TournamentDefined}));
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value()) << "an identical registration changes nothing";
    EXPECT_EQ(registry.entries().size(), 1u);

    struct Row {
        const char* name;
        // The attempts are stored as functions because rulesets for RoundState and OtherState have
        // different types, which one field could not hold.
        std::function<Result<bool, RulesetError>(RulesetRegistry&)> attempt;
    };
    const Row rows[] = {
        {"ChangedDescription", [](auto& r) { return r.register_ruleset(toy_ruleset<RoundState>("the points of a win")); }},
        {"ChangedSources",
         [](auto& r) { return r.register_ruleset(toy_ruleset<RoundState>("win points", {ValueSource::TournamentDefined})); }},
        {"ChangedDigest",
         [](auto& r) {
             return r.register_ruleset(toy_ruleset<RoundState>(
                 "win points", {ValueSource::TournamentDefined, ValueSource::OrganizerDefined}, 0xac));
         }},
        {"OtherStateType", [](auto& r) { return r.register_ruleset(toy_ruleset<OtherState>()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one registry, so the checks after a refusal also show that the attempts
        // before it left no trace.
        auto refused = row.attempt(registry);
        ASSERT_FALSE(refused.ok());
        // Another state type counts as a conflict here; StateTypeMismatch is reported only when a
        // stored definition is requested.
        EXPECT_EQ(refused.error(), RulesetError(error::ConflictingRegistration{"toy:swiss:1.0"}));
        ASSERT_EQ(registry.entries().size(), 1u);
        EXPECT_EQ(registry.entries().begin()->second.content(), ruleset::RulesetContent::of(toy_ruleset<RoundState>()));
        EXPECT_EQ(registry.entries().begin()->second.state_type(), std::type_index(typeid(RoundState)));
    }
}

TEST(RegistryResolve, GivesOnlyRegisteredIdentifiers) {
    RulesetRegistry registry;
    ASSERT_TRUE(registry.register_ruleset(toy_ruleset<RoundState>()).ok());
    // A separate string with the same characters lets the address check below show that the result
    // does not depend on the caller's text.
    const std::string outside = "toy:swiss:1.0";
    auto resolved = registry.resolve(outside);
    ASSERT_TRUE(resolved.ok());
    EXPECT_EQ(resolved.value(), kToy);
    EXPECT_NE(resolved.value().text().data(), outside.data()) << "the registered identifier's own text";

    struct Row {
        std::string_view text;
        std::string_view code;
    };
    // Syntax is checked before the lookup: "TOY:swiss:1.0" is invalid rather than unknown, while
    // the well-formed version 2.0 gets as far as the registry and is not found there.
    const Row rows[] = {
        {"toy:swiss:2.0", "RSL_UNKNOWN_RULESET_NAME"},
        {"TOY:swiss:1.0", "RSL_INVALID_RULESET_ID"},
        {"toy:swiss", "RSL_INVALID_RULESET_ID"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto refused = registry.resolve(row.text);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), row.code);
    }
}

TEST(RegistryEntry, HandsTheDefinitionBackOnlyForItsStateType) {
    RulesetRegistry registry;
    ASSERT_TRUE(registry.register_ruleset(toy_ruleset<RoundState>()).ok());

    auto entry = registry.entry(kToy);
    ASSERT_TRUE(entry.ok());
    // Both results wrap references, hence the get() calls, so the registry must stay alive while
    // they are in use.
    auto typed = entry.value().get().definition<RoundState>();
    ASSERT_TRUE(typed.ok());
    EXPECT_NE(typed.value().get().schema.find("toy.rounds"), nullptr);

    auto mistyped = entry.value().get().definition<OtherState>();
    ASSERT_FALSE(mistyped.ok());
    EXPECT_EQ(mistyped.error(), RulesetError(error::StateTypeMismatch{"toy:swiss:1.0"}));

    // An identifier passed as RulesetId is named in the error, whereas resolve answers the same
    // text with UnknownRulesetName, which carries no arguments.
    auto unknown = registry.entry(RulesetId("toy:swiss:2.0"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error(), RulesetError(error::UnregisteredRuleset{"toy:swiss:2.0"}));
}

}  // namespace
}  // namespace quorvane_core::rules::registry
