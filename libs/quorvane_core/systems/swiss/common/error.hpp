#pragma once

// The error of a Swiss round's inputs: an unknown participant, pairing numbers that are not
// one-to-one, a game without result, a score that cannot be represented, a round after the
// declared number of rounds, a missing or mistyped configuration parameter, or a configuration
// error passed through whole. Its message is the code, ": " and the sentence, as every Swiss and
// Dutch error prints; `without_code` recovers the sentence.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::systems::swiss::common::error {

using arguments::Argument;
using domain::ids::PairingNumber;
using domain::ids::ParticipantId;
using domain::points::Points;
using domain::round::RoundNumber;
using rules::config::error::ConfigurationError;
using rules::config::parameter::ParameterId;

// Each case gives its code, its sentence (without the code) and its arguments.

/// A configuration error met while reading a parameter; keeps its code, sentence and arguments.
struct Configuration {
    ConfigurationError error;
    std::string_view code() const { return error.code(); }
    std::string sentence() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const Configuration&) const = default;
};

struct ParameterType {
    ParameterId parameter;
    std::string_view code() const { return "SWS_PARAMETER_TYPE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ParameterType&) const = default;
};

struct MissingParameter {
    ParameterId parameter;
    std::string_view code() const { return "SWS_MISSING_PARAMETER"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MissingParameter&) const = default;
};

struct ResultMissing {
    ParticipantId participant;
    RoundNumber round;
    std::string_view code() const { return "SWS_RESULT_MISSING"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ResultMissing&) const = default;
};

struct UnknownParticipant {
    ParticipantId participant;
    std::string_view code() const { return "SWS_UNKNOWN_PARTICIPANT"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const UnknownParticipant&) const = default;
};

struct RoundBeyondDeclared {
    RoundNumber round;
    std::uint32_t number_of_rounds;
    std::string_view code() const { return "SWS_ROUND_BEYOND_DECLARED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RoundBeyondDeclared&) const = default;
};

struct ScoreOverflow {
    ParticipantId participant;
    std::string_view code() const { return "SWS_SCORE_OVERFLOW"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ScoreOverflow&) const = default;
};

struct DuplicateTpn {
    PairingNumber tpn;
    std::string_view code() const { return "SWS_DUPLICATE_TPN"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DuplicateTpn&) const = default;
};

struct ConflictingTpn {
    ParticipantId participant;
    std::string_view code() const { return "SWS_CONFLICTING_TPN"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ConflictingTpn&) const = default;
};

struct PabAwardMismatch {
    ParticipantId participant;
    RoundNumber round;
    Points awarded;
    Points expected;
    std::string_view code() const { return "SWS_PAB_AWARD_MISMATCH"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PabAwardMismatch&) const = default;
};

/// The code of a configuration case is the configuration error's own CFG_ code. The cases give
/// sentences, so the error writes its message itself.
class SwissError : public ErrorCases<Configuration, ParameterType, MissingParameter, ResultMissing,
                                      UnknownParticipant, RoundBeyondDeclared, ScoreOverflow, DuplicateTpn,
                                      ConflictingTpn, PabAwardMismatch> {
public:
    using ErrorCases::ErrorCases;
    /// A configuration error passes through whole, so `TRY` over a configuration read works.
    SwissError(ConfigurationError error) : ErrorCases(Configuration{std::move(error)}) {}

    /// The code, ": " and the sentence.
    std::string message() const;
    /// The printed form is the message: code, ": ", sentence.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::systems::swiss::common::error
