/*
 * Words the two reasons for refusing to derive a state, as messages and as named arguments.
 */
#include "quorvane_core/state/derive.hpp"

#include <fmt/format.h>

namespace quorvane_core::state::derive {

// With three recorded rounds latest is 4, since round 4 needs only rounds 1 to 3; asking for round
// 6 is refused.
std::string RoundBeyondHistory::message() const {
    return fmt::format("round {} needs the history of the rounds before it, but the snapshot allows at most round {}",
                       round.value(), latest.value());
}

std::vector<Argument> RoundBeyondHistory::arguments() const {
    return {Argument::integer("round", round.value()), Argument::integer("latest", latest.value())};
}

std::string ScoreOverflow::message() const {
    return fmt::format("the score of participant {} overflows", participant.value());
}

std::vector<Argument> ScoreOverflow::arguments() const {
    return {Argument::participant("participant", participant.value())};
}

// Puts the code first, unlike SnapshotError, whose printed form is the message alone.
std::string StateError::display() const { return fmt::format("{}: {}", code(), message()); }

}  // namespace quorvane_core::state::derive
