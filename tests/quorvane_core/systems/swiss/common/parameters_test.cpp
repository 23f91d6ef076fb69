/*
 * Fixes the contract of the Swiss parameters, from their definitions to the values that pairing
 * code reads. The first tests compare the schema with tables of types, sources, defaults and
 * descriptions. The next ones resolve values from a configuration, directly or through a
 * SwissAccess, which logs each parameter it reads so that the inputs of a decision can be listed.
 * The rest cover the typed readers for scoring points and the initial colour, with their failures,
 * and the two predicates on a round. Configurations are filled first and then handed to an access,
 * whose log starts empty.
 */
#include "quorvane_core/systems/swiss/common/parameters.hpp"

#include <gtest/gtest.h>

namespace quorvane_core::systems::swiss::common::parameters {
namespace {

using rules::config::access::ParameterRead;
using rules::config::configuration::RandomEvent;
using rules::config::configuration::RandomMethod;
using rules::config::configuration::TournamentConfiguration;
using rules::config::parameter::ConfiguredValue;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::Scope;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using rules::config::parameter::ValueType;
using rules::config::schema::ApplicabilityKind;
using rules::config::schema::ConfigurationSchema;
using rules::config::schema::DefaultValue;
using rules::config::schema::ParameterDefinition;

// The denominator defaults to 1, so points(3) is three whole points and points(1, 2) is a half.
// The result is unwrapped unchecked, so the fraction must be one that Points accepts.
Points points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return Points::make(numerator, denominator).value();
}
RoundNumber round(std::uint32_t number) { return RoundNumber::make(number).value(); }

const ScopeKey kTournament = ScopeKey::tournament();

ConfiguredValue configured(Points value, ValueSource source) { return {ParameterValue::points(value), source}; }

// Builds a configuration in which only the win points are set, as a value defined by the
// tournament. It returns a value, and the ASSERT macros of GoogleTest work only in functions
// returning void, so a failed insert is reported by throwing.
TournamentConfiguration with_win(Points win) {
    TournamentConfiguration configuration;
    if (!configuration.insert(kWinPoints, kTournament, ParameterValue::points(win), ValueSource::TournamentDefined).ok())
        throw Defect("win points not stored");
    return configuration;
}

TEST(SwissSchema, DefinesTheEightParameters) {
    // One expected definition, without its description, which has a test of its own. The scope is
    // left out because the loop expects Tournament for every row.
    struct Row {
        ParameterId id;
        ValueType type;
        std::vector<ValueSource> sources;
        DefaultValue fallback;
        ApplicabilityKind applicability;
        bool exempt;
    };
    const std::vector<ValueSource> tournament = {ValueSource::TournamentDefined};
    // Rows are looked up by id, so their order is free. Two defaults differ in kind from the rest:
    // the pairing-allocated bye refers to another parameter, the win points, instead of holding a
    // value, and the number of rounds and the initial colour have none at all.
    const Row rows[] = {
        {kNumberOfRounds, ValueType::integer(1, 4294967295), tournament, DefaultValue::none(), ApplicabilityKind::Always, true},
        {kInitialColour, ValueType::choice_of({"white", "black"}),
         {ValueSource::RandomlyDetermined, ValueSource::ExternallySupplied}, DefaultValue::none(), ApplicabilityKind::When,
         false},
        {kPabPoints, ValueType::points(), tournament, DefaultValue::parameter(kWinPoints, ValueSource::RulesetDerived),
         ApplicabilityKind::When, true},
        {kWinPoints, ValueType::points(), tournament,
         DefaultValue::value(ParameterValue::points(points(1)), ValueSource::ImplementationDefault),
         ApplicabilityKind::Always, true},
        {kDrawPoints, ValueType::points(), tournament,
         DefaultValue::value(ParameterValue::points(points(1, 2)), ValueSource::ImplementationDefault),
         ApplicabilityKind::Always, true},
        {kLossPoints, ValueType::points(), tournament,
         DefaultValue::value(ParameterValue::points(points(0)), ValueSource::ImplementationDefault),
         ApplicabilityKind::Always, true},
        {kAbsencePoints, ValueType::points(), tournament,
         DefaultValue::value(ParameterValue::points(points(0)), ValueSource::RulesetDerived), ApplicabilityKind::Always,
         true},
        {kLateEntryMissedRoundPoints, ValueType::points(), tournament,
         DefaultValue::value(ParameterValue::points(points(0)), ValueSource::RulesetDerived), ApplicabilityKind::Always,
         true},
    };
    // Together with the lookup of each distinct id below, the equal count shows that the schema
    // holds nothing beyond the rows. A new parameter therefore needs a new row here.
    EXPECT_EQ(schema().definitions().size(), std::size(rows));
    // Equal addresses show that both calls return the same object, not two equal copies.
    EXPECT_EQ(&schema(), &schema()) << "built once";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.text());
        const auto* definition = schema().find(row.id.text());
        // The pointer is dereferenced right below, so an unknown id has to end the test here.
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->value_type, row.type);
        EXPECT_EQ(definition->scope, Scope::Tournament);
        EXPECT_EQ(definition->allowed_sources, row.sources);
        EXPECT_EQ(definition->default_value, row.fallback);
        EXPECT_EQ(definition->applicability.kind(), row.applicability);
        EXPECT_EQ(definition->determinacy_exempt, row.exempt);
    }
    // The conditional parameters carry the predicates of this module.
    EXPECT_EQ(schema().find(kInitialColour.text())->applicability.predicate(), &needs_initial_colour);
    // Function addresses are compared, so another function with the same behaviour would not pass.
    EXPECT_EQ(schema().find(kPabPoints.text())->applicability.predicate(), &awards_a_pab);
}

TEST(SwissSchema, CarriesTheDescriptionsWordForWord) {
    struct Row {
        ParameterId id;
        std::string_view description;
    };
    // The texts are compared in full, so any rewording in the schema, even of punctuation, has to
    // be repeated here.
    const Row rows[] = {
        {kNumberOfRounds,
         "The number of rounds to be played, declared beforehand (C.04.1 Art. 1). It defines the final round, in which "
         "topscorers exist (C.04.3 Art. 1.8). Required. Interpretation ledger §10."},
        {kInitialColour,
         "The colour determined by drawing of lots before the pairing of the first round (C.04.3 Art. 5.1). It decides "
         "the colours of every pair of two players without played games, in any round (C.04.3 Art. 5.2.5). Recorded as "
         "a random event or supplied from outside; never defaulted or generated. Interpretation ledger §10, DQ-23 "
         "(determinant)."},
        {kPabPoints,
         "The points of a pairing-allocated bye: as many as a win unless the rules of the tournament state otherwise, the "
         "same for all pairing-allocated byes (C.04.1 Art. 3). Interpretation ledger §10; awards above a win: DQ-24."},
        {kWinPoints,
         "The points of a win: the threshold of PAB eligibility (C.04.1 Art. 4; ledger DQ-14), the unit of the maximum "
         "possible score for topscorers (C.04.3 Art. 1.8; ledger DQ-08) and the default of the PAB (C.04.1 Art. 3). The "
         "default 1 is the chess convention (TEC glossary 'Bye': 'usually one full point'). Interpretation ledger §10."},
        {kDrawPoints,
         "The points of a draw: an adjourned game counts as a draw for pairing purposes only (C.04.2 Art. 3.1). The "
         "default ½ is the chess convention (TEC glossary 'Bye': 'usually half point'). Interpretation ledger §10."},
        {kLossPoints,
         "The points of a loss: scoring more without playing gives a downfloat (C.04.3 Art. 1.4.3; ledger DQ-07). The "
         "default 0 is the chess convention (TEC glossary 'Bye': a zero-point bye 'represents the points (zero)'). "
         "Interpretation ledger §10."},
        {kAbsencePoints,
         "The points of a round a participant was known in advance not to play: zero unless the rules of the tournament "
         "say otherwise (C.04.2 Art. 3.3). Recorded with the absence by the application layer; the pairing reads the "
         "recorded award. Interpretation ledger §10."},
        {kLateEntryMissedRoundPoints,
         "The points of each round a late entry missed: none unless the rules of the tournament say otherwise (C.04.2 "
         "Art. 2.4). Recorded when the late entry is admitted; the pairing reads the recorded awards. Interpretation "
         "ledger §10."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id.text());
        EXPECT_EQ(schema().find(row.id.text())->description, row.description);
    }
}

TEST(SwissResolve, DefaultsAndTheirSourcesOnAnEmptyConfiguration) {
    TournamentConfiguration empty;
    std::vector<std::pair<std::string_view, std::optional<ConfiguredValue>>> seen;
    // Records each parameter that the resolution reports, in the order of the calls. The order
    // matters below, where one default depends on another parameter.
    auto observer = [&](const ParameterDefinition<SwissRoundContext>& definition, const ScopeKey& at,
                        const std::optional<ConfiguredValue>& resolved) {
        EXPECT_EQ(at, kTournament);
        seen.emplace_back(definition.id.text(), resolved);
    };

    auto draw = schema().resolve_value(empty, kDrawPoints, kTournament, observer);
    ASSERT_TRUE(draw.ok());
    EXPECT_EQ(draw.value(), configured(points(1, 2), ValueSource::ImplementationDefault));

    // The log is emptied before each resolution, so the counts that follow belong to a single
    // call.
    seen.clear();
    auto pab = schema().resolve_value(empty, kPabPoints, kTournament, observer);
    ASSERT_TRUE(pab.ok());
    EXPECT_EQ(pab.value(), configured(points(1), ValueSource::RulesetDerived));
    // The bye has no value of its own, so the win points are resolved first and reported first:
    // win gives 1 from its own default, then the bye takes that 1. The source becomes
    // RulesetDerived, although the win itself came from ImplementationDefault.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "scoring.points.win");
    EXPECT_EQ(seen[1].first, "swiss.pab.points");

    seen.clear();
    auto rounds = schema().resolve_value(empty, kNumberOfRounds, kTournament, observer);
    ASSERT_TRUE(rounds.ok());
    // A parameter with neither a configured value nor a default resolves successfully to an empty
    // optional. Callers must test for the value as well as for an error. The observer is still
    // told, with the same empty result.
    EXPECT_FALSE(rounds.value().has_value());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(std::string_view("swiss.number_of_rounds"), std::optional<ConfiguredValue>()));
}

TEST(SwissResolve, PabPointsFollowTheWinPointsAsRulesetDerived) {
    // Both amounts differ from the default win of 1, so a bye fixed at one point would fail. With
    // a win of 3/2 the bye is 3/2 as well, and its source is RulesetDerived even though the win
    // was defined by the tournament.
    for (Points win : {points(3, 2), points(3)}) {
        SCOPED_TRACE(win.display());
        auto pab = schema().resolve_value(with_win(win), kPabPoints, kTournament, [](const auto&...) {});
        ASSERT_TRUE(pab.ok());
        EXPECT_EQ(pab.value(), configured(win, ValueSource::RulesetDerived));
    }
}

TEST(SwissAccess, ReadingThePabPointsLogsTheWinPointsToo) {
    TournamentConfiguration empty;
    SwissAccess access(schema(), empty);
    auto pab = access.get_at(kPabPoints, kTournament);
    ASSERT_TRUE(pab.ok());
    EXPECT_EQ(pab.value(), configured(points(1), ValueSource::RulesetDerived));

    std::vector<ParameterRead> reads;
    for (const auto& [key, read] : access.reads()) reads.push_back(read);
    // A single request for the bye leaves two entries, because the value also rests on the win
    // points. Each entry keeps its own source, and the final true marks the parameter as exempt
    // from the determining inputs.
    const std::vector<ParameterRead> expected = {
        {kTournament, configured(points(1), ValueSource::ImplementationDefault), kWinPoints, true},
        {kTournament, configured(points(1), ValueSource::RulesetDerived), kPabPoints, true},
    };
    EXPECT_EQ(reads, expected);
}

TEST(SwissAccess, OnlyAReadInitialColourIsNeitherExemptNorEmpty) {
    // The determining inputs of a decision keep the reads with a value of parameters that are not
    // exempt. Reading every Swiss parameter leaves just the initial colour, and only once drawn.
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn);
        TournamentConfiguration configuration;
        if (drawn) {
            ASSERT_TRUE(configuration.record_random_event(
                schema(), RandomEvent{kInitialColour, kTournament, ParameterValue::choice("white"),
                                      RandomMethod::make("app:system_random").value(), round(1)}).ok());
        }
        SwissAccess access(schema(), configuration);
        // Parameters without a value, such as the number of rounds here, must also be read without
        // an error.
        for (const auto& [id, definition] : schema().definitions()) ASSERT_TRUE(access.get_at(id, kTournament).ok());
        std::vector<ParameterId> determining;
        for (const auto& [key, read] : access.reads())
            if (read.resolved && !read.determinacy_exempt) determining.push_back(read.parameter);
        // The win points are requested once directly and once more through the default of the bye,
        // yet the log has eight entries, one per parameter. Repeated reads do not add entries.
        EXPECT_EQ(access.reads().size(), 8u);
        // An undrawn colour is logged too, but without a value, so it drops out of the list. Once
        // white is drawn, it is the one read that has a value and is not exempt.
        EXPECT_EQ(determining, drawn ? std::vector<ParameterId>{kInitialColour} : std::vector<ParameterId>{});
    }
}

TEST(SwissCheckValue, TheInitialColourIsDrawnOrSuppliedNeverDefined) {
    struct Row {
        ValueSource source;
        bool accepted;
    };
    // The value offered is a valid choice in every row, so the source alone decides between
    // acceptance and refusal.
    const Row rows[] = {
        {ValueSource::RandomlyDetermined, true}, {ValueSource::ExternallySupplied, true},
        {ValueSource::TournamentDefined, false}, {ValueSource::OrganizerDefined, false},
        {ValueSource::RulesetDerived, false},    {ValueSource::ImplementationDefault, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rules::config::parameter::name(row.source));
        auto checked = schema().check_value(kInitialColour, kTournament, ParameterValue::choice("black"), row.source);
        EXPECT_EQ(checked.ok(), row.accepted);
        if (!row.accepted) {
            EXPECT_EQ(checked.error().code(), "CFG_SOURCE_NOT_ALLOWED");
        }
    }
}

TEST(ScoringPointsRead, DefaultsToTheChessConventionAndRecordsTheReads) {
    TournamentConfiguration empty;
    SwissAccess access(schema(), empty);
    auto scoring = ScoringPoints::read(access);
    ASSERT_TRUE(scoring.ok()) << scoring.error().message();
    EXPECT_EQ(scoring.value(), (ScoringPoints{points(1), points(1, 2), points(0)}));
    // Exactly win, draw and loss are logged; reading the scoring points must not pull in the bye
    // or the absence points.
    ASSERT_EQ(access.reads().size(), 3u);
    for (const auto& [key, read] : access.reads()) {
        SCOPED_TRACE(read.parameter.text());
        ASSERT_TRUE(read.resolved.has_value());
        EXPECT_EQ(read.resolved->source, ValueSource::ImplementationDefault);
    }

    // Only win and draw are set, so the expected 3, 1, 0 mixes configured values with the default
    // loss of 0.
    TournamentConfiguration three_one_zero = with_win(points(3));
    ASSERT_TRUE(three_one_zero.insert(kDrawPoints, kTournament, ParameterValue::points(points(1)),
                                      ValueSource::TournamentDefined).ok());
    SwissAccess football(schema(), three_one_zero);
    EXPECT_EQ(ScoringPoints::read(football).value(), (ScoringPoints{points(3), points(1), points(0)}));
}

/// A schema over the round context with the win points lacking a default and the draw points
/// left out, to reach the failures that the Swiss schema itself rules out.
const ConfigurationSchema<SwissRoundContext>& broken_schema() {
    // The static local is built on the first call and lives until the program ends, so the test
    // tables can keep pointers to it.
    static const ConfigurationSchema<SwissRoundContext> broken = [] {
        using Applicability = rules::config::schema::Applicability<SwissRoundContext>;
        // The loss points are defined so that the draw points are the only scoring parameter the
        // schema does not know. The initial colour is undefined here as well, which a later test
        // relies on.
        std::vector<ParameterDefinition<SwissRoundContext>> definitions = {
            {kWinPoints, "", ValueType::points(), Scope::Tournament, {ValueSource::TournamentDefined},
             DefaultValue::none(), Applicability::always(), true},
            {kLossPoints, "", ValueType::points(), Scope::Tournament, {ValueSource::TournamentDefined},
             DefaultValue::none(), Applicability::always(), true},
        };
        return ConfigurationSchema<SwissRoundContext>::make(std::move(definitions)).value();
    }();
    return broken;
}

TEST(ScoringPointsRead, StopsAtTheFirstFailure) {
    struct Row {
        const char* name;
        const ConfigurationSchema<SwissRoundContext>* schema;
        TournamentConfiguration configuration;
        std::string_view code;
        std::size_t reads;  // the parameters read before the failure, the failing one excluded
    };
    TournamentConfiguration mistyped;  // stored past the schema's check, as a faulty reader might
    ASSERT_TRUE(mistyped.insert(kWinPoints, kTournament, ParameterValue::integer(1), ValueSource::TournamentDefined).ok());
    // The count of 1 arises in two ways. A win without a value, or with a value of the wrong type,
    // is logged before the reader rejects it. In the draw row the valid win is logged, and the
    // undefined draw then fails without leaving an entry.
    Row rows[] = {
        {"WinWithoutValue", &broken_schema(), TournamentConfiguration(), "SWS_MISSING_PARAMETER", 1},
        {"DrawUndefined", &broken_schema(), with_win(points(1)), "CFG_UNDEFINED_PARAMETER", 1},
        {"WinNotPoints", &schema(), mistyped, "SWS_PARAMETER_TYPE", 1},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        SwissAccess access(*row.schema, row.configuration);
        auto scoring = ScoringPoints::read(access);
        ASSERT_FALSE(scoring.ok());
        EXPECT_EQ(scoring.error().code(), row.code);
        EXPECT_EQ(access.reads().size(), row.reads) << "later parameters are not read";
    }
    TournamentConfiguration empty;
    SwissAccess access(broken_schema(), empty);
    // The table compares codes only; this comparison also fixes which parameter the error names.
    EXPECT_EQ(ScoringPoints::read(access).error(), SwissError(error::MissingParameter{kWinPoints}));
}

TEST(InitialColour, ReadsTheDrawnOrSuppliedColour) {
    TournamentConfiguration drawn_black;
    // The two colours arrive by different routes: black as a recorded random event, checked with
    // the schema, and white by a plain insert with an external source. The reader must treat them
    // alike.
    ASSERT_TRUE(drawn_black.record_random_event(
        schema(), RandomEvent{kInitialColour, kTournament, ParameterValue::choice("black"),
                              RandomMethod::make("app:system_random").value(), round(1)}).ok());
    TournamentConfiguration supplied_white;
    ASSERT_TRUE(supplied_white.insert(kInitialColour, kTournament, ParameterValue::choice("white"),
                                      ValueSource::ExternallySupplied).ok());
    struct Row {
        const char* name;
        TournamentConfiguration configuration;
        std::optional<ChessColour> colour;
    };
    // A colour not yet drawn is a successful empty result, not an error, so it is left to the
    // caller to decide whether the round needs one.
    const Row rows[] = {
        {"NotDrawn", TournamentConfiguration(), std::nullopt},
        {"DrawnBlack", drawn_black, ChessColour::Black},
        {"SuppliedWhite", supplied_white, ChessColour::White},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SwissAccess access(schema(), row.configuration);
        auto colour = initial_colour(access);
        ASSERT_TRUE(colour.ok()) << colour.error().message();
        EXPECT_EQ(colour.value(), row.colour);
        // The read is logged even when it finds nothing.
        EXPECT_EQ(access.reads().size(), 1u);
    }
}

TEST(InitialColour, RefusesAnythingButWhiteOrBlack) {
    struct Row {
        const char* name;
        const ConfigurationSchema<SwissRoundContext>* schema;
        std::optional<ParameterValue> stored;  // stored past the schema's check
        std::string_view code;
    };
    // The first row has the right type but an option outside the two allowed, and the second has
    // another type; both end in the same error. The last row stores nothing, because the lookup in
    // the schema already fails.
    const Row rows[] = {
        {"OtherOption", &schema(), ParameterValue::choice("WHITE"), "SWS_PARAMETER_TYPE"},
        {"NotAChoice", &schema(), ParameterValue::boolean(true), "SWS_PARAMETER_TYPE"},
        {"UndefinedInTheSchema", &broken_schema(), std::nullopt, "CFG_UNDEFINED_PARAMETER"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TournamentConfiguration configuration;
        if (row.stored) {
            ASSERT_TRUE(configuration.insert(kInitialColour, kTournament, *row.stored, ValueSource::ExternallySupplied).ok());
        }
        SwissAccess access(*row.schema, configuration);
        auto colour = initial_colour(access);
        ASSERT_FALSE(colour.ok());
        EXPECT_EQ(colour.error().code(), row.code);
        if (row.code == "SWS_PARAMETER_TYPE") {
            // The full comparison shows that the error names the initial colour, which the code
            // alone would not tell.
            EXPECT_EQ(colour.error(), SwissError(error::ParameterType{kInitialColour}));
        }
    }
}

TEST(InitialColour, OptionTextsNameTheirColourExactly) {
    EXPECT_EQ(initial_colour_option("white"), ChessColour::White);
    EXPECT_EQ(initial_colour_option("black"), ChessColour::Black);
    // Matching is exact: case is significant and a trailing space is not trimmed.
    for (std::string_view other : {"WHITE", "Black", "", "white "}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(initial_colour_option(other), std::nullopt);
    }
}

TEST(RoundPredicates, DecideWhenTheInitialColourAndTheByeApply) {
    struct Row {
        const char* name;
        std::uint64_t players, without_played_game, pab_eligible;
        bool needs_colour, awards_pab;
    };
    // The bye applies in the rows with an odd number of players: 9, 9 and 1. The colour is needed
    // in neither TenSomeonePlayed, where 9 of 10 have no played game, nor SinglePlayer, where no
    // pair can be formed. The eligible count matters for an odd field: 9 players with 0 eligible
    // give false and with 1 give true, whereas 2 players with 0 eligible still give true.
    const Row rows[] = {
        {"FirstRoundOfTen", 10, 10, 10, true, false},
        {"NineNoneEligible", 9, 9, 0, false, true},
        {"NineOneEligible", 9, 9, 1, true, true},
        {"TenSomeonePlayed", 10, 9, 10, false, false},
        {"SinglePlayer", 1, 1, 1, false, true},
        {"TwoPlayers", 2, 2, 0, true, false},
        {"EmptyRound", 0, 0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The context is filled by position and its first three members are all counts, so
        // swapping two of them would still compile. Keep the order players, without a played game,
        // eligible for the bye.
        SwissRoundContext context{row.players, row.without_played_game, row.pab_eligible, round(1)};
        EXPECT_EQ(needs_initial_colour(context), row.needs_colour);
        EXPECT_EQ(awards_a_pab(context), row.awards_pab);
    }
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::common::parameters
