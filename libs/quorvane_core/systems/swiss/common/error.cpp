/*
 * Turns each error case into two parallel forms: an English sentence for people and a list of
 * named arguments for code that needs the values. Both are built on demand from the fields of the
 * case, and the arguments follow the order in which the sentence mentions them. The sentences
 * leave out the code, because SwissError::message puts it in front of whichever case is held.
 */
#include "quorvane_core/systems/swiss/common/error.hpp"

#include <fmt/format.h>

namespace quorvane_core::systems::swiss::common::error {

namespace {

// The cases that name a participant or a round take their argument from these helpers, so its name
// is the same in all of them.
Argument participant_argument(ParticipantId participant) {
    return Argument::participant("participant", participant.value());
}

Argument round_argument(RoundNumber round) { return Argument::integer("round", round.value()); }

// Takes the name from the caller because one case carries two point values. The fraction is passed
// as numerator and denominator, so a half goes through exactly as 1 and 2.
Argument points_argument(std::string_view name, Points points) {
    return Argument::points(name, points.numerator(), points.denominator());
}

}  // namespace

std::string ParameterType::sentence() const {
    return fmt::format("parameter {} has a value of another type", parameter.text());
}
std::vector<Argument> ParameterType::arguments() const {
    return {Argument::parameter("parameter", parameter.text())};
}

std::string MissingParameter::sentence() const { return fmt::format("parameter {} has no value", parameter.text()); }
std::vector<Argument> MissingParameter::arguments() const {
    return {Argument::parameter("parameter", parameter.text())};
}

std::string ResultMissing::sentence() const {
    return fmt::format("the game of participant {} in round {} has no result", participant.value(), round.value());
}
std::vector<Argument> ResultMissing::arguments() const {
    return {participant_argument(participant), round_argument(round)};
}

std::string UnknownParticipant::sentence() const {
    return fmt::format("participant {} is not in the tournament", participant.value());
}
std::vector<Argument> UnknownParticipant::arguments() const { return {participant_argument(participant)}; }

std::string RoundBeyondDeclared::sentence() const {
    return fmt::format("round {} is after the declared number of rounds, {}", round.value(), number_of_rounds);
}
// The limit is a plain integer, not a RoundNumber, so it goes in directly and not through
// round_argument.
std::vector<Argument> RoundBeyondDeclared::arguments() const {
    return {round_argument(round), Argument::integer("number_of_rounds", number_of_rounds)};
}

std::string ScoreOverflow::sentence() const {
    return fmt::format("the pairing score of participant {} overflows", participant.value());
}
std::vector<Argument> ScoreOverflow::arguments() const { return {participant_argument(participant)}; }

// Names the number that is shared, not the participants that share it; ConflictingTpn does the
// reverse and names the participant but neither of its numbers.
std::string DuplicateTpn::sentence() const { return fmt::format("TPN {} is used more than once", tpn.value()); }
std::vector<Argument> DuplicateTpn::arguments() const { return {Argument::integer("tpn", tpn.value())}; }

std::string ConflictingTpn::sentence() const {
    return fmt::format("participant {} is given with two different TPNs", participant.value());
}
std::vector<Argument> ConflictingTpn::arguments() const { return {participant_argument(participant)}; }

std::string PabAwardMismatch::sentence() const {
    return fmt::format("the pairing-allocated bye of participant {} in round {} awarded {} points instead of {}",
                       participant.value(), round.value(), awarded.display(), expected.display());
}
// Awarded and expected need distinct names here, as both are points and nothing else tells them
// apart.
std::vector<Argument> PabAwardMismatch::arguments() const {
    return {participant_argument(participant), round_argument(round), points_argument("awarded", awarded),
            points_argument("expected", expected)};
}

// The generic visitor needs code() and sentence() on every case, so a new case without them does
// not compile. A missing result for participant 7 in round 3 gives "SWS_RESULT_MISSING: the game
// of participant 7 in round 3 has no result".
std::string SwissError::message() const {
    return std::visit([](const auto& c) { return fmt::format("{}: {}", c.code(), c.sentence()); }, which());
}

}  // namespace quorvane_core::systems::swiss::common::error
