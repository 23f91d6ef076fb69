/*
 * Builds up the standings settings step by step and checks them against a tournament snapshot. The
 * `with_` methods consume the settings they are called on and return them changed, without
 * checking anything. `problems` does the checking afterwards and gathers each finding with the
 * path of the element concerned instead of stopping at the first. It looks at the corrections one
 * by one, then at whether the last of them agrees with the settings in force, and finally at the
 * drawings of lots.
 */
#include "quorvane_application/standings/settings.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/configuration.hpp"

namespace quorvane_application::standings::settings {

namespace {

using errors::StandingsSettingProblem;

ApplicationError invalid(std::string_view message, StandingsSettingProblem problem) {
    return errors::InvalidStandingsSetting{std::string(message), problem};
}

}  // namespace

std::string_view keyword(SequenceSource source) {
    switch (source) {
        case SequenceSource::TournamentDefined: return "TOURNAMENT_DEFINED";
        case SequenceSource::ExternallySupplied: return "EXTERNALLY_SUPPLIED";
    }
    // The switch has no default, so this is reached only by a value that is none of the
    // enumerators.
    quorvane_core::unreachable("a sequence source outside its cases");
}

std::string_view keyword(RemainingTies rule) {
    switch (rule) {
        case RemainingTies::DrawingOfLots: return "DRAWING_OF_LOTS";
        case RemainingTies::Shared: return "SHARED";
    }
    quorvane_core::unreachable("a remaining-ties rule outside its cases");
}

// Callable only on a temporary or moved-from-by-choice object, whose contents are moved into the
// result. `this->` is needed because the parameter hides the member of the same name.
StandingsSettings StandingsSettings::with_sequence(TieBreakSequence sequence, SequenceSource source) && {
    this->sequence = SequenceInForce{std::move(sequence), source};
    return std::move(*this);
}

// Appends to the record only. The sequence and the rule in force stay as they are, so the caller
// has to bring them in line, or `problems` reports that the last correction is not in force.
StandingsSettings StandingsSettings::with_correction(TieBreakCorrection correction) && {
    corrections.push_back(std::move(correction));
    return std::move(*this);
}

StandingsSettings StandingsSettings::with_drawing_of_lots(DrawingOfLots drawing) && {
    drawings_of_lots.push_back(std::move(drawing));
    return std::move(*this);
}

std::vector<PathError> problems(
    const StandingsSettings& settings,
    const quorvane_core::state::snapshot::TournamentSnapshot<quorvane_core::chess::colour::ChessColour>& snapshot,
    std::uint32_t number_of_rounds) {
    std::vector<PathError> found;

    // A correction is made after a round is paired and concerns the rounds from the next one.
    // Every correction raises the bound for the ones after it, also one out of place, so that
    // each correction is judged against the one recorded before it; and every one is checked
    // for changing something.
    const std::uint64_t next_round = snapshot.rounds().empty() ? 1 : snapshot.rounds().back().round().value() + 1ull;
    // With rounds 1 to 3 paired, `next_round` is 4 and a correction may name rounds 2 to 4. With
    // no round paired it is 1, below this bound, so any correction is out of place.
    std::uint64_t lower_bound = 2;
    for (std::size_t i = 0; i < settings.corrections.size(); ++i) {
        const TieBreakCorrection& correction = settings.corrections[i];
        const std::uint64_t before = correction.before_round.value();
        if (before < lower_bound || before > next_round)
            found.push_back({fmt::format("standings.corrections[{}].before_round", i),
                             invalid("a correction is made after the first round is paired, in order",
                                     StandingsSettingProblem::CorrectionOutOfPlace)});
        // Equal rounds are accepted, falling ones are not: after a correction before round 3,
        // another before round 3 passes and one before round 2 is reported.
        lower_bound = std::max(lower_bound, before);
        if (correction.replaced_sequence == correction.sequence &&
            correction.replaced_remaining_ties == correction.remaining_ties)
            found.push_back({fmt::format("standings.corrections[{}]", i),
                             invalid("a correction changes the sequence or the rule for remaining ties",
                                     StandingsSettingProblem::CorrectionChangesNothing)});
    }
    // Settings without corrections have nothing to agree with, so this applies only once one is
    // recorded. An unset sequence is compared as an absent value and matches only a correction
    // that also leaves it absent.
    if (!settings.corrections.empty()) {
        const TieBreakCorrection& last = settings.corrections.back();
        std::optional<TieBreakSequence> in_force;
        if (settings.sequence) in_force = settings.sequence->sequence;
        if (last.sequence != in_force || last.remaining_ties != settings.remaining_ties)
            found.push_back({"standings.corrections", invalid("the last correction gives the settings in force",
                                                              StandingsSettingProblem::LastCorrectionNotInForce)});
    }

    const auto& enrolments = snapshot.enrolments();
    auto enrolled = [&](PlayerId player) {
        return std::ranges::any_of(enrolments, [&](const auto& e) { return e.participant == player; });
    };
    for (std::size_t i = 0; i < settings.drawings_of_lots.size(); ++i) {
        const DrawingOfLots& drawing = settings.drawings_of_lots[i];
        const std::string base = fmt::format("standings.drawings_of_lots[{}]", i);
        // The last scheduled round is still allowed: of 9 rounds, 9 passes and 10 is reported.
        if (drawing.round.value() > number_of_rounds)
            found.push_back({base + ".round", errors::RoundBeyondSchedule{drawing.round, number_of_rounds}});
        for (std::size_t j = 0; j < drawing.order.size(); ++j)
            if (!enrolled(drawing.order[j]))
                found.push_back({fmt::format("{}.order[{}]", base, j), errors::UnknownPlayer{drawing.order[j]}});
        const std::set<PlayerId> members(drawing.order.begin(), drawing.order.end());
        // The set drops repeats, so a differing size reveals them: 5, 5, 7 has three entries but
        // two members. An empty order or a single participant fails the first test.
        if (members.size() < 2 || members.size() != drawing.order.size())
            found.push_back({base + ".order", invalid("a drawing of lots orders two or more participants, each once",
                                                      StandingsSettingProblem::DrawingOfLotsOrder)});
        // A drawing without a method, as recorded for lots drawn outside the system, has nothing
        // to check here.
        if (drawing.method) {
            auto method = quorvane_core::rules::config::configuration::RandomMethod::make(*drawing.method);
            if (!method.ok()) found.push_back({base + ".method", method.error()});
        }
        // Only earlier drawings are searched, so of two for the same group and round the second is
        // reported and the first is not. Members are compared as sets, which makes 4, 7 and 7, 4 a
        // repeat. It matters because the ranking uses the first match and would ignore the later
        // one.
        const bool repeated = std::any_of(
            settings.drawings_of_lots.begin(), settings.drawings_of_lots.begin() + static_cast<std::ptrdiff_t>(i),
            [&](const DrawingOfLots& earlier) {
                return earlier.round == drawing.round &&
                       std::set<PlayerId>(earlier.order.begin(), earlier.order.end()) == members;
            });
        if (repeated)
            found.push_back({base, invalid("one drawing of lots is recorded for a group of a round",
                                           StandingsSettingProblem::DrawingOfLotsRepeated)});
    }
    return found;
}

}  // namespace quorvane_application::standings::settings
