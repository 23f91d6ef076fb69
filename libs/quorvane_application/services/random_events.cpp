/*
 * Draws a tournament's first colour by lot and keeps it in the configuration as a random event. A
 * draw is refused when a value is stored already; otherwise the pick is checked, recorded in a
 * separate copy of the configuration and committed through a rebuilt draft. Each step that can
 * refuse comes before the commit, so a refusal changes nothing.
 */
#include "quorvane_application/services/random_events.hpp"

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::services::random_events {

namespace {

using quorvane_core::fail;
using quorvane_core::rules::config::configuration::RandomEvent;
using quorvane_core::rules::config::configuration::RandomMethod;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::systems::swiss::common::parameters::initial_colour_option;
using quorvane_core::systems::swiss::common::parameters::kInitialColour;

/// The number of outcomes of the draw: white or black.
constexpr std::uint64_t kColours = 2;

std::optional<ChessColour> configured_colour(const TournamentConfiguration& configuration) {
    auto stored = configuration.value(kInitialColour, ScopeKey::tournament());
    if (!stored) return std::nullopt;
    const auto* choice = std::get_if<ParameterValue::Choice>(&stored->value.which());
    return choice ? initial_colour_option(choice->option) : std::nullopt;
}

}  // namespace

Result<ChessColour, ApplicationError> draw_initial_colour(Tournament& tournament, RandomSource& source) {
    // Comes before the source is asked, so a refused call uses up no pick.
    TRY(check_undetermined(tournament));
    RandomMethod method = TRY(RandomMethod::make(kSystemRandomMethod));
    std::uint64_t picked = source.pick(kColours);
    // With bound 2 only 0 and 1 pass; without this check a 2 would count as black below.
    if (picked >= kColours) return fail(errors::InvalidDraw{kColours, picked});
    ParameterValue value =
        TRY(tournament::choice(tournament.schema(), kInitialColour.text(), picked == 0 ? "white" : "black"));
    TournamentConfiguration configuration = tournament.snapshot().configuration();
    TRY(configuration.record_random_event(
        tournament.schema(),
        RandomEvent{kInitialColour, ScopeKey::tournament(), value, std::move(method), tournament.next_round()}));
    return store_configuration(tournament, std::move(configuration));
}

std::optional<ChessColour> initial_colour(const Tournament& tournament) {
    return configured_colour(tournament.snapshot().configuration());
}

Result<void, ApplicationError> check_undetermined(const Tournament& tournament) {
    // Tests for any stored value, not for a readable colour, so a value for which initial_colour
    // gives nothing still blocks the draw.
    if (tournament.snapshot().configuration().value(kInitialColour, ScopeKey::tournament()))
        return fail(errors::AlreadyDetermined{kInitialColour});
    return {};
}

Result<ChessColour, ApplicationError> store_configuration(Tournament& tournament,
                                                          TournamentConfiguration configuration) {
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    draft.configuration = std::move(configuration);
    // A failed build returns from here before commit is called.
    tournament.commit(TRY(std::move(draft).build()));
    // Read back from the committed snapshot, so the result is what later readers will see.
    std::optional<ChessColour> colour = initial_colour(tournament);
    if (!colour) quorvane_core::unreachable("the initial colour was just stored");
    return *colour;
}

}  // namespace quorvane_application::services::random_events
