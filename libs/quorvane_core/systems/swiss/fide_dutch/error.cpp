/*
 * Gives each error kind of the system two forms of the same facts: a sentence for people and
 * named, typed arguments for programs. `DutchError::message` picks the kind held and puts its code
 * before the sentence. Kinds that name a step of the candidate sequence take their wording from
 * `phrase` and their argument from `keyword`.
 */
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

#include <array>
#include <iterator>
#include <type_traits>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::error {

namespace {

// Fixes the argument's name in one place, so the errors about a single player all report him under
// "participant".
Argument participant_argument(ParticipantId participant) {
    return Argument::participant("participant", participant.value());
}

Argument bracket_argument(std::uint32_t bracket) { return Argument::integer("bracket", bracket); }

}  // namespace

// The switch has no default, so a fifth kind needs its own case here; without one its value would
// run into `unreachable`.
std::string_view phrase(SequenceElement element) {
    switch (element) {
        case SequenceElement::MdpSet: return "set of pairable MDPs";
        case SequenceElement::MdpTransposition: return "transposition forming the MDP-pairing";
        case SequenceElement::Exchange: return "resident exchange";
        case SequenceElement::Transposition: return "transposition";
    }
    unreachable("a sequence element outside its four kinds");
}

// The enumerator's number is the index into the list and is not checked, so the element must be
// one of the four kinds.
std::string_view keyword(SequenceElement element) {
    return element_keywords()[static_cast<std::size_t>(element)];
}

std::span<const std::string_view> element_keywords() {
    // The order must follow the numbering of `SequenceElement`, because `keyword` indexes by it.
    // The array is static because the returned span only points at it; a local array would be gone
    // after the return.
    static constexpr std::array<std::string_view, 4> keywords = {"mdp_set", "mdp_transposition", "exchange",
                                                                 "transposition"};
    return keywords;
}

std::string MaximumScoreOverflow::sentence() const {
    return fmt::format("the maximum possible score of a tournament of {} rounds overflows", number_of_rounds);
}
std::vector<Argument> MaximumScoreOverflow::arguments() const {
    return {Argument::integer("number_of_rounds", number_of_rounds)};
}

// The sentence and the arguments carry the same two values, player and round, so a program need
// not parse the text.
std::string NotATwoPlayerGame::sentence() const {
    return fmt::format("the played game of participant {} in round {} does not have exactly one opponent",
                       participant.value(), round.value());
}
std::vector<Argument> NotATwoPlayerGame::arguments() const {
    return {participant_argument(participant), Argument::integer("round", round.value())};
}

std::string PlayerNotToBePaired::sentence() const {
    return fmt::format("participant {} is not to be paired in this round", participant.value());
}
std::vector<Argument> PlayerNotToBePaired::arguments() const { return {participant_argument(participant)}; }

std::string DuplicatePlayer::sentence() const {
    return fmt::format("participant {} is named more than once", participant.value());
}
std::vector<Argument> DuplicatePlayer::arguments() const { return {participant_argument(participant)}; }

std::string NotInBracket::sentence() const {
    return fmt::format("participant {} is not a player of the bracket", participant.value());
}
std::vector<Argument> NotInBracket::arguments() const { return {participant_argument(participant)}; }

// Machine-word counts print exactly in the sentence; their int arguments saturate at 2^63 - 1.

std::string ParameterWeightOverflow::sentence() const {
    // Both factors are printed: 12 moved-down players on 5 scores read "of 12 moved-down players
    // with 5 distinct scores".
    return fmt::format(
        "the bracket parameters of {} moved-down players with {} distinct scores exceed the exact weight range of "
        "the matching",
        moved_down, scores);
}
std::vector<Argument> ParameterWeightOverflow::arguments() const {
    return {Argument::count("moved_down", moved_down), Argument::count("scores", scores)};
}

std::string DepartureWeightOverflow::sentence() const {
    return fmt::format("the departure measure of {} players exceeds the exact weight range of the matching", players);
}
std::vector<Argument> DepartureWeightOverflow::arguments() const { return {Argument::count("players", players)}; }

// With `bsn` 9 and `players` 8 the sentence is "BSN 9 is not one of the 8 players".
std::string NotABsn::sentence() const { return fmt::format("BSN {} is not one of the {} players", bsn, players); }
std::vector<Argument> NotABsn::arguments() const {
    return {Argument::count("bsn", bsn), Argument::count("players", players)};
}

std::string NotInSequence::sentence() const {
    // An `Exchange` reads "the resident exchange is not an element ..." here, while its argument
    // below carries the keyword "exchange".
    return fmt::format("the {} is not an element of the bracket's candidate sequence", phrase(element));
}
std::vector<Argument> NotInSequence::arguments() const {
    // The whole keyword list goes along with the value, so the argument also tells which other
    // values it could have had.
    return {Argument::keyword("element", keyword(element), element_keywords())};
}

std::string NoBracketParameters::sentence() const {
    return fmt::format(
        "bracket {} has no bracket pairing that keeps the round completable, although the round-start check "
        "succeeded",
        bracket);
}
std::vector<Argument> NoBracketParameters::arguments() const { return {bracket_argument(bracket)}; }

std::string NoAcceptableCandidate::sentence() const {
    return fmt::format("bracket {} has no acceptable candidate, although the round-start check succeeded", bracket);
}
std::vector<Argument> NoAcceptableCandidate::arguments() const { return {bracket_argument(bracket)}; }

std::string PlayersLeftUnpaired::sentence() const {
    std::string sentence = "players left unpaired after the last bracket:";
    // Each id is appended with its own leading space, so players 4 and 9 end the sentence with ":
    // 4 9". An empty list leaves it ending at the colon.
    for (ParticipantId player : players) fmt::format_to(std::back_inserter(sentence), " {}", player.value());
    return sentence;
}
std::vector<Argument> PlayersLeftUnpaired::arguments() const {
    std::vector<std::uint64_t> ids;
    ids.reserve(players.size());
    // The ids keep the order of `players`, so the argument lists them as the sentence does.
    for (ParticipantId player : players) ids.push_back(player.value());
    return {Argument::participants("players", ids)};
}

std::string RelaxedRoundInconsistent::sentence() const {
    // The wording of the condition comes from the relaxation module, as do the keyword and the
    // list of keywords in the arguments below.
    return fmt::format("the round paired under the relaxation profile is inconsistent: {}",
                       procedures::relaxation::sentence(condition));
}
std::vector<Argument> RelaxedRoundInconsistent::arguments() const {
    return {Argument::keyword("condition", procedures::relaxation::keyword(condition),
                              procedures::relaxation::condition_keywords())};
}

// This and the bracket errors after it differ in their sentences only; their single argument is
// the bracket number under the same name.
std::string SearchMismatch::sentence() const {
    return fmt::format("the accelerated search of bracket {} contradicts its own optimum", bracket);
}
std::vector<Argument> SearchMismatch::arguments() const { return {bracket_argument(bracket)}; }

std::string EnginePairingOfOtherPlayers::sentence() const {
    // Names the round and not a bracket, since the pairing is measured against all players to be
    // paired in it.
    return fmt::format("the engine's pairing is not a pairing of the players to be paired in round {}", round.value());
}
std::vector<Argument> EnginePairingOfOtherPlayers::arguments() const {
    return {Argument::integer("round", round.value())};
}

std::string EnginePairingNotSelected::sentence() const {
    return fmt::format("the engine's pairing of bracket {} is not the candidate the procedure selects", bracket);
}
std::vector<Argument> EnginePairingNotSelected::arguments() const { return {bracket_argument(bracket)}; }

std::string PlaceMismatch::sentence() const {
    return fmt::format("the place computed for a pairing of bracket {} does not prepare to it", bracket);
}
std::vector<Argument> PlaceMismatch::arguments() const { return {bracket_argument(bracket)}; }

std::string DutchError::message() const {
    // The explicit return type gives the visitor the same result type for every kind, which
    // `std::visit` requires.
    return std::visit(
        [](const auto& c) -> std::string {
            // A `Swiss` error supplies its complete message, so no code is put before it here.
            // `decay_t` strips the const reference, without which the comparison would never hold.
            // The branch not taken is not instantiated for a kind, so `Swiss` needs no
            // `sentence()` for this call, while every other kind must offer `code()` and
            // `sentence()` to compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Swiss>) return c.message();
            else return fmt::format("{}: {}", c.code(), c.sentence());
        },
        which());
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::error
