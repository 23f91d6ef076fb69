/*
 * Takes a configuration schema through building, lookup, value checks and the resolution of
 * defaults. The build cases feed small lists of definitions to make and expect either a schema or
 * one error that names one parameter. The other tests share a toy schema and its identifiers, so a
 * change to that schema can shift the expectations of several tests at once. Resolution is watched
 * through an observer that records each reported parameter with its key and result, which shows
 * the order in which a chain of defaults is settled.
 */
#include "quorvane_core/rules/config/schema.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::rules::config::schema {
namespace {

using parameter::ParameterValue;
using parameter::ScopeKey;
using namespace testing;

using Definition = ParameterDefinition<ToyState>;

// Serves as the predicate of the WhenAtRoundScope case. make is given no ToyState, so that case
// turns on a predicate being combined with round scope, not on the number of players.
bool has_players(const ToyState& state) { return state.players > 0; }

// Fixes the parts that the build cases do not vary: an empty description and TournamentDefined as
// the sole allowed source. The default arguments stand for a tournament-scoped parameter that
// always applies and has no default value, so a case spells out only what differs from that.
Definition define(ParameterId id, ValueType type, DefaultValue fallback = DefaultValue::none(),
                  Scope scope = Scope::Tournament,
                  Applicability<ToyState> applicability = Applicability<ToyState>::always()) {
    return {id, "", std::move(type), scope, {ValueSource::TournamentDefined}, std::move(fallback),
            applicability, true};
}

// Half a point, with the source left to the case. It is used only with points types, so the value
// fits and the source alone decides whether the default is accepted.
DefaultValue points_default(ValueSource source) { return DefaultValue::value(ParameterValue::points(points(1, 2)), source); }
// RulesetDerived is a source that a default may have, so a case built with this helper and refused
// must fail for another reason, such as the target or its type.
DefaultValue refers_to(ParameterId id) { return DefaultValue::parameter(id, ValueSource::RulesetDerived); }

// One input for make with its expected outcome. The definitions keep the order in which they are
// written, which lets a case show that the reported parameter does not depend on that order.
struct BuildCase {
    const char* name;
    std::vector<Definition> definitions;
    std::optional<std::string_view> code;  // empty: the schema is built
    std::string_view parameter = "";       // the parameter the error names
};

// GoogleTest finds this function by argument-dependent lookup when it prints a test parameter;
// without it, a failing case would appear as a dump of the object's bytes.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

class SchemaBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(SchemaBuild, ReportsTheFirstProblemFound) {
    const BuildCase& c = GetParam();
    auto schema = ConfigurationSchema<ToyState>::make(c.definitions);
    if (!c.code) {
        ASSERT_TRUE(schema.ok()) << schema.error().message();
        // Equal sizes show that no definition was dropped or merged on the way into the schema.
        EXPECT_EQ(schema.value().definitions().size(), c.definitions.size());
        return;
    }
    ASSERT_FALSE(schema.ok());
    EXPECT_EQ(schema.error().code(), *c.code);
    // One argument is expected even where several definitions are at fault, because make stops at
    // the first problem.
    EXPECT_EQ(schema.error().arguments(),
              std::vector<arguments::Argument>{arguments::Argument::parameter("parameter", c.parameter)});
}

// Duplicates are looked for first: the z.z without options is reported as a duplicate, not as an
// invalid type. After that, identifiers and not list positions set the order, so in the last case
// the bad reference of a.a is reported although b.b is listed first. A reference needs a defined
// target of matching scope and equal type; ranges 0 to 9 and 0 to 10 differ, and so do the same
// options in another order. A cycle is charged to the first identifier whose chain runs into it:
// a.a is named although only b.b and c.c form the loop.
const BuildCase kBuilds[] = {
    {"DuplicateBeforeAnyOtherCheck",
     {define(ParameterId("z.z"), ValueType::choice_of({})), define(ParameterId("a.a"), ValueType::points()), define(ParameterId("z.z"), ValueType::points())},
     "CFG_DUPLICATE_PARAMETER", "z.z"},
    {"EmptyChoice", {define(ParameterId("a.a"), ValueType::choice_of({}))}, "CFG_INVALID_VALUE_TYPE", "a.a"},
    {"WhenAtRoundScope",
     {define(ParameterId("a.a"), ValueType::boolean(), DefaultValue::none(), Scope::Round, Applicability<ToyState>::when(has_players))},
     "CFG_APPLICABILITY_SCOPE_MISMATCH", "a.a"},
    {"AlwaysAtParticipantScope", {define(ParameterId("a.a"), ValueType::boolean(), DefaultValue::none(), Scope::Participant)},
     "CFG_APPLICABILITY_SCOPE_MISMATCH", "a.a"},
    {"UnspecifiedAtRoundScope",
     {define(ParameterId("a.a"), ValueType::boolean(), DefaultValue::none(), Scope::Round, Applicability<ToyState>::unspecified())},
     std::nullopt},
    {"TournamentDefinedDefault", {define(ParameterId("a.a"), ValueType::points(), points_default(ValueSource::TournamentDefined))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"RandomDefault", {define(ParameterId("a.a"), ValueType::points(), points_default(ValueSource::RandomlyDetermined))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"RulesetDerivedDefault", {define(ParameterId("a.a"), ValueType::points(), points_default(ValueSource::RulesetDerived))},
     std::nullopt},
    {"ImplementationDefault", {define(ParameterId("a.a"), ValueType::points(), points_default(ValueSource::ImplementationDefault))},
     std::nullopt},
    {"IntegerDefaultBelowRange",
     {define(ParameterId("a.a"), ValueType::integer(1, 10), DefaultValue::value(ParameterValue::integer(0), ValueSource::RulesetDerived))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"ChoiceDefaultNotAnOption",
     {define(ParameterId("a.a"), ValueType::choice_of({"white", "black"}),
             DefaultValue::value(ParameterValue::choice("grey"), ValueSource::RulesetDerived))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"DefaultOfAnotherVariant",
     {define(ParameterId("a.a"), ValueType::integer(0, 9), DefaultValue::value(ParameterValue::boolean(true), ValueSource::RulesetDerived))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"ReferenceToUndefined", {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b")))}, "CFG_INVALID_DEFAULT", "a.a"},
    {"ReferenceToRoundScoped",
     {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b"))),
      define(ParameterId("b.b"), ValueType::points(), DefaultValue::none(), Scope::Round, Applicability<ToyState>::unspecified())},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"PointsReferringToInteger",
     {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b"))), define(ParameterId("b.b"), ValueType::integer(0, 9))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"IntegerRangesDiffer",
     {define(ParameterId("a.a"), ValueType::integer(0, 9), refers_to(ParameterId("b.b"))), define(ParameterId("b.b"), ValueType::integer(0, 10))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"ChoiceOptionsInAnotherOrder",
     {define(ParameterId("a.a"), ValueType::choice_of({"white", "black"}), refers_to(ParameterId("b.b"))),
      define(ParameterId("b.b"), ValueType::choice_of({"black", "white"}))},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"ReferenceDefaultWithTournamentSource",
     {define(ParameterId("a.a"), ValueType::points(), DefaultValue::parameter(ParameterId("b.b"), ValueSource::TournamentDefined)),
      define(ParameterId("b.b"), ValueType::points())},
     "CFG_INVALID_DEFAULT", "a.a"},
    {"SelfReference", {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("a.a")))}, "CFG_DEFAULT_CYCLE", "a.a"},
    {"MutualReferenceNamesTheFirstInIdentifierOrder",
     {define(ParameterId("b.b"), ValueType::points(), refers_to(ParameterId("a.a"))), define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b")))},
     "CFG_DEFAULT_CYCLE", "a.a"},
    {"CycleFurtherDownTheChain",
     {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b"))), define(ParameterId("b.b"), ValueType::points(), refers_to(ParameterId("c.c"))),
      define(ParameterId("c.c"), ValueType::points(), refers_to(ParameterId("b.b")))},
     "CFG_DEFAULT_CYCLE", "a.a"},
    {"ChainEndingInAValue",
     {define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("b.b"))), define(ParameterId("b.b"), ValueType::points(), refers_to(ParameterId("c.c"))),
      define(ParameterId("c.c"), ValueType::points(), points_default(ValueSource::ImplementationDefault))},
     std::nullopt},
    {"ValidatedInIdentifierOrder",
     {define(ParameterId("b.b"), ValueType::choice_of({})), define(ParameterId("a.a"), ValueType::points(), refers_to(ParameterId("x.x")))},
     "CFG_INVALID_DEFAULT", "a.a"},
};
INSTANTIATE_TEST_SUITE_P(Definitions, SchemaBuild, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SchemaFind, LooksUpOutsideTextAndGivesTheDefinitionsIdentifier) {
    // A string of its own guarantees that its characters lie at another address than the
    // identifier in the schema, which gives the pointer comparison below its meaning.
    const std::string outside = "toy.points.win";
    const auto* definition = toy_schema().find(outside);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->id, kWin);
    EXPECT_NE(definition->id.text().data(), outside.data()) << "the identifier must not refer to outside text";
    // Lookup needs the whole identifier; a prefix of toy.points.win finds nothing.
    EXPECT_EQ(toy_schema().find("toy.points"), nullptr);

    std::vector<std::string_view> order;
    for (const auto& [id, entry] : toy_schema().definitions()) order.push_back(id.text());
    // The definitions come in identifier order. toy.round.limit precedes toy.rounds because '.'
    // sorts before 's' at the first byte where they differ.
    EXPECT_EQ(order, (std::vector<std::string_view>{"toy.bye.points", "toy.colour", "toy.points.win",
                                                    "toy.round.limit", "toy.rounds"}));
}

TEST(SchemaCheckValue, ChecksDefinitionScopeTypeAndSourceInThisOrder) {
    auto round2 = ScopeKey::round(domain::round::RoundNumber::make(2).value());
    struct Row {
        const char* name;
        ParameterId parameter;
        ScopeKey at;
        ParameterValue value;
        ValueSource source;
        std::optional<std::string_view> code;
    };
    // Some rows break more than one rule to fix the order of the checks. The round key row also
    // gives a boolean to an integer parameter, yet the scope is reported; the row with 0 reports
    // the range and not the source. Allowed sources belong to the single parameter:
    // TournamentDefined is accepted for kRounds but refused for kColour, which takes
    // ExternallySupplied.
    const Row rows[] = {
        {"Accepted", kRounds, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::TournamentDefined, std::nullopt},
        {"Undefined", kUndefined, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::TournamentDefined,
         "CFG_UNDEFINED_PARAMETER"},
        {"RoundKeyForTournamentParameter", kRounds, round2, ParameterValue::boolean(true), ValueSource::RandomlyDetermined,
         "CFG_SCOPE_MISMATCH"},
        {"TypeBeforeSource", kRounds, ScopeKey::tournament(), ParameterValue::integer(0), ValueSource::RandomlyDetermined,
         "CFG_VALUE_OUT_OF_RANGE"},
        {"SourceOutsideTheList", kRounds, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::OrganizerDefined,
         "CFG_SOURCE_NOT_ALLOWED"},
        {"ColourDefinedByTheTournament", kColour, ScopeKey::tournament(), ParameterValue::choice("white"),
         ValueSource::TournamentDefined, "CFG_SOURCE_NOT_ALLOWED"},
        {"ColourSupplied", kColour, ScopeKey::tournament(), ParameterValue::choice("white"),
         ValueSource::ExternallySupplied, std::nullopt},
        {"RoundScopedAtRound", kRoundLimit, round2, ParameterValue::boolean(true), ValueSource::OrganizerDefined, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto checked = toy_schema().check_value(row.parameter, row.at, row.value, row.source);
        if (!row.code) {
            EXPECT_TRUE(checked.ok()) << checked.error().message();
            continue;
        }
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().code(), *row.code);
    }

    auto mismatch = toy_schema().check_value(kRounds, round2, ParameterValue::integer(1), ValueSource::TournamentDefined);
    ASSERT_FALSE(mismatch.ok());
    // The scope of the definition comes first and that of the key second. Swapping the two would
    // turn the message below around.
    EXPECT_EQ(mismatch.error(), error::ConfigurationError(error::ScopeMismatch{kRounds, Scope::Tournament, Scope::Round}));
    EXPECT_EQ(mismatch.error().message(), "parameter toy.rounds has scope TOURNAMENT, not ROUND");
}

/// Records the observer's calls as (parameter, key, result).
struct Observed {
    // Holds only a view of the identifier's text, so those characters must stay alive while the
    // record is read. The result is a copy, and an empty optional records that the parameter has
    // no value.
    std::vector<std::tuple<std::string_view, ScopeKey, std::optional<ConfiguredValue>>> calls;
    // The returned lambda captures this, so the Observed must outlive the call that receives it
    // and must not be moved or copied in between.
    auto observer() {
        return [this](const Definition& definition, const ScopeKey& at, const std::optional<ConfiguredValue>& result) {
            calls.emplace_back(definition.id.text(), at, result);
        };
    }
};

TEST(SchemaResolve, FollowsADefaultAndReportsItWithTheDefaultsSource) {
    configuration::TournamentConfiguration empty;
    Observed seen;
    // Nothing is stored, so kBye falls back on its default, a reference to kWin, and kWin in turn
    // on its own default of one point.
    auto bye = toy_schema().resolve_value(empty, kBye, ScopeKey::tournament(), seen.observer());
    ASSERT_TRUE(bye.ok());
    // Both hold one point and differ only in source. On the way from kWin to kBye,
    // ImplementationDefault is replaced by RulesetDerived, the source of the reference that kBye's
    // default makes.
    const ConfiguredValue one_derived{ParameterValue::points(points(1)), ValueSource::RulesetDerived};
    const ConfiguredValue one_default{ParameterValue::points(points(1)), ValueSource::ImplementationDefault};
    EXPECT_EQ(bye.value(), one_derived);
    ASSERT_EQ(seen.calls.size(), 2u);
    // The referenced parameter is reported first, because the result for kBye is known only once
    // kWin has been settled.
    EXPECT_EQ(seen.calls[0], std::make_tuple(kWin.text(), ScopeKey::tournament(), std::optional(one_default)));
    EXPECT_EQ(seen.calls[1], std::make_tuple(kBye.text(), ScopeKey::tournament(), std::optional(one_derived)));

    // A stored value of the referenced parameter keeps the default's source, not its own.
    configuration::TournamentConfiguration win_three_halves;
    ASSERT_TRUE(win_three_halves.insert(kWin, ScopeKey::tournament(), ParameterValue::points(points(3, 2)),
                                        ValueSource::TournamentDefined).ok());
    // The temporary Observed lives until the end of this full expression, so the captured pointer
    // is valid throughout the call; its record is discarded.
    auto derived = toy_schema().resolve_value(win_three_halves, kBye, ScopeKey::tournament(), Observed().observer());
    ASSERT_TRUE(derived.ok());
    EXPECT_EQ(derived.value(), (ConfiguredValue{ParameterValue::points(points(3, 2)), ValueSource::RulesetDerived}));

    // A stored value of the parameter itself wins over its default, with its own source.
    Observed direct;
    configuration::TournamentConfiguration bye_set;
    // Zero points is a stored value like others and must not be mistaken for a missing one, which
    // would bring the default back.
    ASSERT_TRUE(bye_set.insert(kBye, ScopeKey::tournament(), ParameterValue::points(points(0)),
                               ValueSource::TournamentDefined).ok());
    auto stored = toy_schema().resolve_value(bye_set, kBye, ScopeKey::tournament(), direct.observer());
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.value(), (ConfiguredValue{ParameterValue::points(points(0)), ValueSource::TournamentDefined}));
    EXPECT_EQ(direct.calls.size(), 1u) << "the default is not looked at";
}

TEST(SchemaResolve, ReportsAParameterWithoutValueAndObservesNoFailure) {
    configuration::TournamentConfiguration empty;
    Observed seen;
    auto rounds = toy_schema().resolve_value(empty, kRounds, ScopeKey::tournament(), seen.observer());
    // Having neither a stored value nor a default is not an error: the result is ok and holds an
    // empty optional. Callers must therefore test both levels before they use a value.
    ASSERT_TRUE(rounds.ok());
    EXPECT_FALSE(rounds.value().has_value());
    // The observer is told about the missing value as well, so a record of its calls also shows
    // which parameters were left open.
    ASSERT_EQ(seen.calls.size(), 1u);
    EXPECT_FALSE(std::get<2>(seen.calls[0]).has_value());

    // Both failing calls write to this one record, so finding it empty at the end covers the scope
    // mismatch and the undefined parameter together.
    Observed failed;
    auto wrong_scope = toy_schema().resolve_value(empty, kBye, ScopeKey::group(0), failed.observer());
    ASSERT_FALSE(wrong_scope.ok());
    EXPECT_EQ(wrong_scope.error().code(), "CFG_SCOPE_MISMATCH");
    auto undefined = toy_schema().resolve_value(empty, kUndefined, ScopeKey::tournament(), failed.observer());
    ASSERT_FALSE(undefined.ok());
    EXPECT_EQ(undefined.error().code(), "CFG_UNDEFINED_PARAMETER");
    EXPECT_TRUE(failed.calls.empty());
}

}  // namespace
}  // namespace quorvane_core::rules::config::schema
