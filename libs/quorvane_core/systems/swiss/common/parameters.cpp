/*
 * Defines the schema of the Swiss parameters, reads typed values back through it, and computes the
 * round context that its conditional parameters depend on. The schema is built once from a fixed
 * list of definitions, and the readers ask the access for a value at the tournament key and then
 * check its type. SwissRoundContext::of counts players from the derived state and the eligibility,
 * and the two predicates at the end judge those counts. It needs the points of a win, so the
 * scoring points have to be known before a context can be made.
 */
#include "quorvane_core/systems/swiss/common/parameters.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/colour_history.hpp"
#include "quorvane_core/systems/swiss/common/pab.hpp"

namespace quorvane_core::systems::swiss::common::parameters {

namespace {

using rules::config::parameter::ConfiguredValue;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::Scope;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using rules::config::parameter::ValueType;
using rules::config::schema::ConfigurationSchema;
using rules::config::schema::DefaultValue;
using rules::config::schema::ParameterDefinition;
using Applicability = rules::config::schema::Applicability<SwissRoundContext>;
using Definition = ParameterDefinition<SwissRoundContext>;

// Used both for the options the schema offers and for reading them back, so that an option the
// schema accepts is also one that initial_colour_option recognises.
constexpr std::string_view kWhite = "white";
constexpr std::string_view kBlack = "black";

// The number of rounds and the initial colour have no default, so their readers must cope with an
// absent value. The default of the bye points refers to the win parameter and not to a number:
// with a win configured as 3 and no bye points given, the bye is worth 3 as well.
std::vector<Definition> definitions() {
    // The result of make is unwrapped without a test, so pass only constants that form valid
    // points, such as 1 and 2 for a half.
    const auto points_default = [](std::int64_t numerator, std::uint64_t denominator, ValueSource source) {
        return DefaultValue::value(ParameterValue::points(Points::make(numerator, denominator).value()), source);
    };
    const std::vector<ValueSource> tournament_defined = {ValueSource::TournamentDefined};
    return {
        {kNumberOfRounds,
         "The number of rounds to be played, declared beforehand (C.04.1 Art. 1). It defines the final round, in "
         "which topscorers exist (C.04.3 Art. 1.8). Required. Interpretation ledger §10.",
         ValueType::integer(1, 4294967295), Scope::Tournament, tournament_defined, DefaultValue::none(),
         Applicability::always(), true},
        {kInitialColour,
         "The colour determined by drawing of lots before the pairing of the first round (C.04.3 Art. 5.1). It "
         "decides the colours of every pair of two players without played games, in any round (C.04.3 Art. "
         "5.2.5). Recorded as a random event or supplied from outside; never defaulted or generated. "
         "Interpretation ledger §10, DQ-23 (determinant).",
         ValueType::choice_of({kWhite, kBlack}), Scope::Tournament,
         {ValueSource::RandomlyDetermined, ValueSource::ExternallySupplied}, DefaultValue::none(),
         Applicability::when(needs_initial_colour), false},
        {kPabPoints,
         "The points of a pairing-allocated bye: as many as a win unless the rules of the tournament state "
         "otherwise, the same for all pairing-allocated byes (C.04.1 Art. 3). Interpretation ledger §10; awards "
         "above a win: DQ-24.",
         ValueType::points(), Scope::Tournament, tournament_defined,
         DefaultValue::parameter(kWinPoints, ValueSource::RulesetDerived), Applicability::when(awards_a_pab), true},
        {kWinPoints,
         "The points of a win: the threshold of PAB eligibility (C.04.1 Art. 4; ledger DQ-14), the unit of the "
         "maximum possible score for topscorers (C.04.3 Art. 1.8; ledger DQ-08) and the default of the PAB "
         "(C.04.1 Art. 3). The default 1 is the chess convention (TEC glossary 'Bye': 'usually one full point'). "
         "Interpretation ledger §10.",
         ValueType::points(), Scope::Tournament, tournament_defined,
         points_default(1, 1, ValueSource::ImplementationDefault), Applicability::always(), true},
        {kDrawPoints,
         "The points of a draw: an adjourned game counts as a draw for pairing purposes only (C.04.2 Art. 3.1). "
         "The default ½ is the chess convention (TEC glossary 'Bye': 'usually half point'). Interpretation "
         "ledger §10.",
         ValueType::points(), Scope::Tournament, tournament_defined,
         points_default(1, 2, ValueSource::ImplementationDefault), Applicability::always(), true},
        {kLossPoints,
         "The points of a loss: scoring more without playing gives a downfloat (C.04.3 Art. 1.4.3; ledger "
         "DQ-07). The default 0 is the chess convention (TEC glossary 'Bye': a zero-point bye 'represents the "
         "points (zero)'). Interpretation ledger §10.",
         ValueType::points(), Scope::Tournament, tournament_defined,
         points_default(0, 1, ValueSource::ImplementationDefault), Applicability::always(), true},
        {kAbsencePoints,
         "The points of a round a participant was known in advance not to play: zero unless the rules of the "
         "tournament say otherwise (C.04.2 Art. 3.3). Recorded with the absence by the application layer; the "
         "pairing reads the recorded award. Interpretation ledger §10.",
         ValueType::points(), Scope::Tournament, tournament_defined, points_default(0, 1, ValueSource::RulesetDerived),
         Applicability::always(), true},
        {kLateEntryMissedRoundPoints,
         "The points of each round a late entry missed: none unless the rules of the tournament say otherwise "
         "(C.04.2 Art. 2.4). Recorded when the late entry is admitted; the pairing reads the recorded awards. "
         "Interpretation ledger §10.",
         ValueType::points(), Scope::Tournament, tournament_defined, points_default(0, 1, ValueSource::RulesetDerived),
         Applicability::always(), true},
    };
}

ConfigurationSchema<SwissRoundContext> build() {
    auto built = ConfigurationSchema<SwissRoundContext>::make(definitions());
    // The definitions are constants of the program, so a schema that fails to build is a
    // programming error and not something a caller could handle; it is therefore not returned as a
    // SwissError.
    if (!built.ok()) unreachable("invalid FIDE Swiss schema: " + built.error().message());
    return std::move(built).value();
}

/// The points a parameter resolves to at the tournament key.
Result<Points, SwissError> read_points(const SwissAccess& access, ParameterId parameter) {
    // TRY returns early with the configuration error, which SwissError's converting constructor
    // wraps whole.
    std::optional<ConfiguredValue> resolved = TRY(access.get_at(parameter, ScopeKey::tournament()));
    // Here an absent value is an error, unlike in initial_colour and number_of_rounds, which
    // report it as a success holding nothing.
    if (!resolved) return fail(error::MissingParameter{parameter});
    std::optional<Points> points = resolved->value.as_points();
    if (!points) return fail(error::ParameterType{parameter});
    return *points;
}

}  // namespace

const ConfigurationSchema<SwissRoundContext>& schema() {
    // A local static is initialised on the first call, and C++ makes concurrent first calls wait
    // for it. The returned reference stays valid until the statics are destroyed at program exit.
    static const ConfigurationSchema<SwissRoundContext> built = build();
    return built;
}

Result<ScoringPoints, SwissError> ScoringPoints::read(const SwissAccess& access) {
    // Each TRY leaves on failure, so the order of these lines decides which error is reported when
    // several parameters are bad.
    Points win = TRY(read_points(access, kWinPoints));
    Points draw = TRY(read_points(access, kDrawPoints));
    Points loss = TRY(read_points(access, kLossPoints));
    return ScoringPoints{win, draw, loss};
}

std::optional<ChessColour> initial_colour_option(std::string_view option) {
    if (option == kWhite) return ChessColour::White;
    if (option == kBlack) return ChessColour::Black;
    return std::nullopt;
}

Result<std::optional<ChessColour>, SwissError> initial_colour(const SwissAccess& access) {
    std::optional<ConfiguredValue> resolved = TRY(access.get_at(kInitialColour, ScopeKey::tournament()));
    // No colour yet is a valid state, so the caller gets an empty optional and must decide whether
    // the round needs one, as needs_initial_colour tells.
    if (!resolved) return std::optional<ChessColour>();
    // A value that is not a choice and a choice with an unknown option both fall through to the
    // same type error below.
    if (const auto* choice = std::get_if<ParameterValue::Choice>(&resolved->value.which()))
        if (auto colour = initial_colour_option(choice->option)) return colour;
    return fail(error::ParameterType{kInitialColour});
}

Result<std::optional<std::uint32_t>, SwissError> number_of_rounds(const SwissAccess& access) {
    std::optional<ConfiguredValue> resolved = TRY(access.get_at(kNumberOfRounds, ScopeKey::tournament()));
    if (!resolved) return std::optional<std::uint32_t>();
    const auto* integer = std::get_if<ParameterValue::Integer>(&resolved->value.which());
    // The null test must come first, as the others read through the pointer. The range is checked
    // before the narrowing cast, because 4294967296 would otherwise wrap to 0.
    if (integer == nullptr || integer->value < 1 || integer->value > std::numeric_limits<std::uint32_t>::max())
        return fail(error::ParameterType{kNumberOfRounds});
    return std::optional<std::uint32_t>(static_cast<std::uint32_t>(integer->value));
}

// Four players without a played game need the colour, and so do five if at least one may still
// receive the bye. Five with no such player do not, nor does a field in which a single player has
// already played.
bool needs_initial_colour(const SwissRoundContext& context) {
    return context.players >= 2 && context.players_without_played_game == context.players &&
           (context.players % 2 == 0 || context.pab_eligible_players != 0);
}

bool awards_a_pab(const SwissRoundContext& context) { return context.players % 2 == 1; }

// Stops at the first player that fails, in list order. The round comes from the state and the
// eligibility's own round is not compared, so both must belong to the same round.
Result<SwissRoundContext, SwissError> SwissRoundContext::of(const state::derive::DerivedState<ChessColour>& state,
                                                           const eligibility::RoundEligibility& eligibility,
                                                           const ScoringPoints& scoring) {
    // The two zeros are the counters that the loop raises; they are independent, and one player
    // can raise both.
    SwissRoundContext context{eligibility.players.size(), 0, 0, state.round};
    for (const auto participant : eligibility.players) {
        const auto* player = state.find(participant);
        if (player == nullptr) return fail(error::UnknownParticipant{participant});

        // Only a played game gives a colour.
        const auto colours = TRY(colour_history::ColourHistory::of(*player)).colours;
        // none_of is true for an empty list, so a player without any history counts as not having
        // played.
        if (std::none_of(colours.begin(), colours.end(), [](const auto& colour) { return colour.has_value(); }))
            ++context.players_without_played_game;

        // Only an empty list counts as eligible, the same test by which admit_bye admits a player
        // without a departure. A missing result has already been reported by the colour history
        // above, which reads the same entries.
        if (TRY(pab::pab_ineligibilities(*player, scoring.win)).empty()) ++context.pab_eligible_players;
    }
    return context;
}

}  // namespace quorvane_core::systems::swiss::common::parameters
