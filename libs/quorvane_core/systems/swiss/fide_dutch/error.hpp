#pragma once

// The one error of the FIDE Dutch engine. A Swiss input error travels inside it unchanged (its
// code, message and arguments); every other case is the engine's own, with a DUT_ code. Some
// cases describe a problem of the facts a round is paired from, most a state the engine's own
// checks rule out: where the error arises tells the round driver which of the two it is.
// Like every Swiss error its message is the code, ": " and the sentence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/systems/swiss/common/error.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::error {

using arguments::Argument;
using common::error::SwissError;
using procedures::relaxation::RelaxedRoundCondition;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;

/// The kinds of element of a bracket's rule-order candidate sequence, in sequence order.
enum class SequenceElement : std::uint8_t { MdpSet, MdpTransposition, Exchange, Transposition };

/// "set of pairable MDPs", "transposition forming the MDP-pairing", "resident exchange",
/// "transposition".
std::string_view phrase(SequenceElement element);
/// "mdp_set", "mdp_transposition", "exchange", "transposition".
std::string_view keyword(SequenceElement element);
/// The four keywords in declaration order.
std::span<const std::string_view> element_keywords();

// Each case gives its code, its sentence (without the code) and its arguments.

/// A Swiss input error, passed through whole.
struct Swiss {
    SwissError error;
    std::string_view code() const { return error.code(); }
    std::string message() const { return error.message(); }
    std::vector<Argument> arguments() const { return error.arguments(); }
    bool operator==(const Swiss&) const = default;
};

struct MaximumScoreOverflow {
    std::uint32_t number_of_rounds;
    std::string_view code() const { return "DUT_MAXIMUM_SCORE_OVERFLOW"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const MaximumScoreOverflow&) const = default;
};

struct NotATwoPlayerGame {
    ParticipantId participant;
    RoundNumber round;
    std::string_view code() const { return "DUT_NOT_A_TWO_PLAYER_GAME"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotATwoPlayerGame&) const = default;
};

struct PlayerNotToBePaired {
    ParticipantId participant;
    std::string_view code() const { return "DUT_PLAYER_NOT_TO_BE_PAIRED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlayerNotToBePaired&) const = default;
};

struct DuplicatePlayer {
    ParticipantId participant;
    std::string_view code() const { return "DUT_DUPLICATE_PLAYER"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DuplicatePlayer&) const = default;
};

struct NotInBracket {
    ParticipantId participant;
    std::string_view code() const { return "DUT_NOT_IN_BRACKET"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotInBracket&) const = default;
};

struct ParameterWeightOverflow {
    std::size_t moved_down;
    std::size_t scores;
    std::string_view code() const { return "DUT_PARAMETER_WEIGHT_OVERFLOW"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const ParameterWeightOverflow&) const = default;
};

struct DepartureWeightOverflow {
    std::size_t players;
    std::string_view code() const { return "DUT_DEPARTURE_WEIGHT_OVERFLOW"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const DepartureWeightOverflow&) const = default;
};

struct NotABsn {
    std::size_t bsn;
    std::size_t players;
    std::string_view code() const { return "DUT_NOT_A_BSN"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotABsn&) const = default;
};

struct ParametersOfAnotherBracket {
    std::string_view code() const { return "DUT_PARAMETERS_OF_ANOTHER_BRACKET"; }
    std::string sentence() const { return "the bracket parameters describe another bracket"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const ParametersOfAnotherBracket&) const = default;
};

struct NotInSequence {
    SequenceElement element;
    std::string_view code() const { return "DUT_NOT_IN_SEQUENCE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NotInSequence&) const = default;
};

struct BracketOfOtherScoreGroups {
    std::string_view code() const { return "DUT_BRACKET_OF_OTHER_SCOREGROUPS"; }
    std::string sentence() const { return "the bracket is not one of the scoregroups it is evaluated with"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const BracketOfOtherScoreGroups&) const = default;
};

struct NoBracketParameters {
    std::uint32_t bracket;
    std::string_view code() const { return "DUT_NO_BRACKET_PARAMETERS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NoBracketParameters&) const = default;
};

struct NoAcceptableCandidate {
    std::uint32_t bracket;
    std::string_view code() const { return "DUT_NO_ACCEPTABLE_CANDIDATE"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const NoAcceptableCandidate&) const = default;
};

struct PlayersLeftUnpaired {
    std::vector<ParticipantId> players;  // in the order the raiser lists them
    std::string_view code() const { return "DUT_PLAYERS_LEFT_UNPAIRED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlayersLeftUnpaired&) const = default;
};

struct RelaxedRoundInconsistent {
    RelaxedRoundCondition condition;
    std::string_view code() const { return "DUT_RELAXED_ROUND_INCONSISTENT"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const RelaxedRoundInconsistent&) const = default;
};

struct SearchMismatch {
    std::uint32_t bracket;
    std::string_view code() const { return "DUT_SEARCH_MISMATCH"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const SearchMismatch&) const = default;
};

struct EnginePairingOfOtherPlayers {
    RoundNumber round;
    std::string_view code() const { return "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EnginePairingOfOtherPlayers&) const = default;
};

struct EnginePairingNotSelected {
    std::uint32_t bracket;
    std::string_view code() const { return "DUT_ENGINE_PAIRING_NOT_SELECTED"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const EnginePairingNotSelected&) const = default;
};

struct PlaceMismatch {
    std::uint32_t bracket;
    std::string_view code() const { return "DUT_PLACE_MISMATCH"; }
    std::string sentence() const;
    std::vector<Argument> arguments() const;
    bool operator==(const PlaceMismatch&) const = default;
};

/// The code of a Swiss case is the Swiss error's own SWS_ (or CFG_) code. The engine's own cases
/// give sentences, so the error writes its message itself.
class DutchError
    : public ErrorCases<Swiss, MaximumScoreOverflow, NotATwoPlayerGame, PlayerNotToBePaired, DuplicatePlayer,
                        NotInBracket, ParameterWeightOverflow, DepartureWeightOverflow, NotABsn,
                        ParametersOfAnotherBracket, NotInSequence, BracketOfOtherScoreGroups, NoBracketParameters,
                        NoAcceptableCandidate, PlayersLeftUnpaired, RelaxedRoundInconsistent, SearchMismatch,
                        EnginePairingOfOtherPlayers, EnginePairingNotSelected, PlaceMismatch> {
public:
    using ErrorCases::ErrorCases;
    /// A Swiss error (or any of its cases) passes through whole, so `TRY` over a Swiss input
    /// reader works in an engine function.
    DutchError(SwissError error) : ErrorCases(Swiss{std::move(error)}) {}
    template <class C>
        requires(!std::constructible_from<Case, C> && !std::same_as<std::decay_t<C>, SwissError> &&
                 std::constructible_from<SwissError, C>)
    DutchError(C c) : ErrorCases(Swiss{SwissError(std::move(c))}) {}

    /// The code, ": " and the sentence; a Swiss error's own message unchanged.
    std::string message() const;
    /// The printed form is the message.
    std::string display() const { return message(); }
};

}  // namespace quorvane_core::systems::swiss::fide_dutch::error
