/*
 * Pins down what callers see of the Dutch system's errors: the code, the full message and the
 * typed arguments. A table covers the error cases one by one, and the later tests look closer at
 * what a single row can't show: wrapped Swiss errors, the full sets of keywords, and empty or bare
 * arguments. Codes, sentences and keywords are written out literally, so changing any of them in
 * the code means changing it here as well.
 */
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/error_table_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::error {
namespace {

using testing_support::ErrorRow;
using testing_support::expect_error_table;
using arguments::KeywordArgument;
using arguments::ScalarKind;
using procedures::relaxation::condition_keywords;

// Both helpers unwrap the result of make() at once, so they are meant for numbers that make()
// accepts.
ParticipantId participant(std::uint64_t id) { return ParticipantId::make(id).value(); }
RoundNumber round(std::uint32_t number) { return RoundNumber::make(number).value(); }

TEST(DutchError, EveryCaseHasItsCodeMessageAndArguments) {
    constexpr rules::config::parameter::ParameterId kWin{"scoring.points.win"};
    // Each row holds an error, its code, its complete message and its arguments in order. The
    // message begins with the code and a colon, so a renamed code has to be changed in two places
    // of its row. Keyword arguments also carry the set of words they are drawn from, which is why
    // those rows call element_keywords() or condition_keywords().
    const ErrorRow<DutchError> rows[] = {
        // A wrapped Swiss error adds nothing of its own.
        {SwissError(common::error::MissingParameter{kWin}), "SWS_MISSING_PARAMETER",
         "SWS_MISSING_PARAMETER: parameter scoring.points.win has no value",
         {Argument::parameter("parameter", "scoring.points.win")}},
        {MaximumScoreOverflow{4294967295u}, "DUT_MAXIMUM_SCORE_OVERFLOW",
         "DUT_MAXIMUM_SCORE_OVERFLOW: the maximum possible score of a tournament of 4294967295 rounds overflows",
         {Argument::integer("number_of_rounds", 4294967295)}},
        {NotATwoPlayerGame{participant(3), round(2)}, "DUT_NOT_A_TWO_PLAYER_GAME",
         "DUT_NOT_A_TWO_PLAYER_GAME: the played game of participant 3 in round 2 does not have exactly one opponent",
         {Argument::participant("participant", 3), Argument::integer("round", 2)}},
        {PlayerNotToBePaired{participant(8)}, "DUT_PLAYER_NOT_TO_BE_PAIRED",
         "DUT_PLAYER_NOT_TO_BE_PAIRED: participant 8 is not to be paired in this round",
         {Argument::participant("participant", 8)}},
        {DuplicatePlayer{participant(5)}, "DUT_DUPLICATE_PLAYER",
         "DUT_DUPLICATE_PLAYER: participant 5 is named more than once", {Argument::participant("participant", 5)}},
        {NotInBracket{participant(11)}, "DUT_NOT_IN_BRACKET",
         "DUT_NOT_IN_BRACKET: participant 11 is not a player of the bracket",
         {Argument::participant("participant", 11)}},
        // The sentence shows the exact count; the int argument stops at 2^63 - 1.
        {ParameterWeightOverflow{std::numeric_limits<std::uint64_t>::max(), 3}, "DUT_PARAMETER_WEIGHT_OVERFLOW",
         "DUT_PARAMETER_WEIGHT_OVERFLOW: the bracket parameters of 18446744073709551615 moved-down players with 3 "
         "distinct scores exceed the exact weight range of the matching",
         {Argument::integer("moved_down", 9223372036854775807), Argument::integer("scores", 3)}},
        {DepartureWeightOverflow{40}, "DUT_DEPARTURE_WEIGHT_OVERFLOW",
         "DUT_DEPARTURE_WEIGHT_OVERFLOW: the departure measure of 40 players exceeds the exact weight range of the "
         "matching",
         {Argument::integer("players", 40)}},
        {NotABsn{9, 8}, "DUT_NOT_A_BSN", "DUT_NOT_A_BSN: BSN 9 is not one of the 8 players",
         {Argument::integer("bsn", 9), Argument::integer("players", 8)}},
        {ParametersOfAnotherBracket{}, "DUT_PARAMETERS_OF_ANOTHER_BRACKET",
         "DUT_PARAMETERS_OF_ANOTHER_BRACKET: the bracket parameters describe another bracket", {}},
        {NotInSequence{SequenceElement::Exchange}, "DUT_NOT_IN_SEQUENCE",
         "DUT_NOT_IN_SEQUENCE: the resident exchange is not an element of the bracket's candidate sequence",
         {Argument::keyword("element", "exchange", element_keywords())}},
        {BracketOfOtherScoreGroups{}, "DUT_BRACKET_OF_OTHER_SCOREGROUPS",
         "DUT_BRACKET_OF_OTHER_SCOREGROUPS: the bracket is not one of the scoregroups it is evaluated with", {}},
        {NoBracketParameters{4}, "DUT_NO_BRACKET_PARAMETERS",
         "DUT_NO_BRACKET_PARAMETERS: bracket 4 has no bracket pairing that keeps the round completable, although "
         "the round-start check succeeded",
         {Argument::integer("bracket", 4)}},
        {NoAcceptableCandidate{2}, "DUT_NO_ACCEPTABLE_CANDIDATE",
         "DUT_NO_ACCEPTABLE_CANDIDATE: bracket 2 has no acceptable candidate, although the round-start check "
         "succeeded",
         {Argument::integer("bracket", 2)}},
        {PlayersLeftUnpaired{{participant(3), participant(7), participant(12)}}, "DUT_PLAYERS_LEFT_UNPAIRED",
         "DUT_PLAYERS_LEFT_UNPAIRED: players left unpaired after the last bracket: 3 7 12",
         {Argument::participants("players", std::vector<std::uint64_t>{3, 7, 12})}},
        {RelaxedRoundInconsistent{RelaxedRoundCondition::NotLeast}, "DUT_RELAXED_ROUND_INCONSISTENT",
         "DUT_RELAXED_ROUND_INCONSISTENT: the round paired under the relaxation profile is inconsistent: the "
         "departures' measure is not the round's least departure",
         {Argument::keyword("condition", "not_least", condition_keywords())}},
        {SearchMismatch{6}, "DUT_SEARCH_MISMATCH",
         "DUT_SEARCH_MISMATCH: the accelerated search of bracket 6 contradicts its own optimum",
         {Argument::integer("bracket", 6)}},
        {EnginePairingOfOtherPlayers{round(5)}, "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS",
         "DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS: the engine's pairing is not a pairing of the players to be paired "
         "in round 5",
         {Argument::integer("round", 5)}},
        {EnginePairingNotSelected{1}, "DUT_ENGINE_PAIRING_NOT_SELECTED",
         "DUT_ENGINE_PAIRING_NOT_SELECTED: the engine's pairing of bracket 1 is not the candidate the procedure "
         "selects",
         {Argument::integer("bracket", 1)}},
        {PlaceMismatch{3}, "DUT_PLACE_MISMATCH",
         "DUT_PLACE_MISMATCH: the place computed for a pairing of bracket 3 does not prepare to it",
         {Argument::integer("bracket", 3)}},
    };
    expect_error_table(rows);
}

TEST(DutchError, SwissErrorsPassThroughWhole) {
    using rules::config::parameter::ParameterId;
    using rules::config::parameter::Scope;
    // This one starts as a configuration error and is wrapped twice, first as a Swiss error and
    // then as a Dutch one. Its code, message and arguments must survive both steps.
    const rules::config::error::ConfigurationError scope(
        rules::config::error::ScopeMismatch{ParameterId("swiss.pab.points"), Scope::Tournament, Scope::Round});
    const SwissError swiss[] = {
        scope,
        common::error::RoundBeyondDeclared{round(10), 9},
        common::error::PabAwardMismatch{participant(7), round(2), domain::points::Points::make(1, 2).value(),
                                        domain::points::Points::integer(1)},
    };
    // Wrapping must add no prefix and lose no argument. The last check takes the Swiss error back
    // out of the variant and compares it whole, so a caller can still handle the original case.
    for (const SwissError& inner : swiss) {
        SCOPED_TRACE(inner.message());
        DutchError outer = inner;
        EXPECT_EQ(outer.code(), inner.code());
        EXPECT_EQ(outer.message(), inner.message());
        EXPECT_EQ(outer.arguments(), inner.arguments());
        EXPECT_EQ(std::get<Swiss>(outer.which()).error, inner);
    }
    // A Swiss case converts straight into the Dutch error, as `TRY` over a Swiss reader needs.
    DutchError direct = common::error::UnknownParticipant{participant(4)};
    // The line above allows just one user-defined conversion, so DutchError has to accept the
    // Swiss case itself; going through SwissError would take two. The result must equal the one
    // wrapped explicitly in both steps.
    EXPECT_EQ(direct, DutchError(SwissError(common::error::UnknownParticipant{participant(4)})));
    EXPECT_EQ(direct.code(), "SWS_UNKNOWN_PARTICIPANT");
}

TEST(DutchError, EveryElementAndConditionHasItsPhraseAndKeyword) {
    struct ElementRow {
        SequenceElement element;
        std::string_view phrase, keyword;
    };
    // The phrase is what a person reads in the message, while the keyword is the stable word in
    // the argument. They may differ a lot: the set of pairable MDPs is "mdp_set". The two
    // transposition elements need distinct phrases and keywords, or their errors could not be told
    // apart.
    const ElementRow elements[] = {
        {SequenceElement::MdpSet, "set of pairable MDPs", "mdp_set"},
        {SequenceElement::MdpTransposition, "transposition forming the MDP-pairing", "mdp_transposition"},
        {SequenceElement::Exchange, "resident exchange", "exchange"},
        {SequenceElement::Transposition, "transposition", "transposition"},
    };
    for (const ElementRow& row : elements) {
        SCOPED_TRACE(row.keyword);
        DutchError error = NotInSequence{row.element};
        EXPECT_EQ(error.message(), fmt::format("DUT_NOT_IN_SEQUENCE: the {} is not an element of the bracket's "
                                               "candidate sequence",
                                               row.phrase));
        // The list is kept in a local variable because value below is a reference into it.
        const auto arguments = error.arguments();
        ASSERT_EQ(arguments.size(), 1u);
        EXPECT_EQ(arguments[0].name, "element");
        const auto& value = std::get<KeywordArgument>(arguments[0].value.value);
        EXPECT_EQ(value.word, row.keyword);
        // Every error carries all four words, not just its own, and their order is checked too. A
        // new element therefore changes this list as well as the rows above.
        EXPECT_EQ(std::vector<std::string_view>(value.set.begin(), value.set.end()),
                  (std::vector<std::string_view>{"mdp_set", "mdp_transposition", "exchange", "transposition"}));
    }

    const RelaxedRoundCondition conditions[] = {
        RelaxedRoundCondition::NotAdmissible, RelaxedRoundCondition::NoDeparture,
        RelaxedRoundCondition::MixedRounds,   RelaxedRoundCondition::NotPermitted,
        RelaxedRoundCondition::NotLeast,      RelaxedRoundCondition::BeyondMaximum,
    };
    // The keywords stand in the same order as the conditions above, because the loop reads both
    // arrays with one index. The list also serves as the expected keyword set of every error, so a
    // new condition must be added to both arrays at the same position.
    const std::vector<std::string_view> keywords = {"not_admissible", "no_departure",  "mixed_rounds",
                                                    "not_permitted",  "not_least",     "beyond_maximum"};
    for (std::size_t i = 0; i < std::size(conditions); ++i) {
        SCOPED_TRACE(keywords[i]);
        DutchError error = RelaxedRoundInconsistent{conditions[i]};
        // Only the end of the message is compared, since the table already fixes the full text for
        // NotLeast. The sentence comes from the relaxation code, so this checks that it is passed
        // on unchanged after the last colon, not how it is worded.
        EXPECT_TRUE(error.message().ends_with(std::string(": ") +
                                              std::string(procedures::relaxation::sentence(conditions[i]))));
        const auto arguments = error.arguments();
        // Here at(0) throws if the argument is missing, and std::get throws if it isn't a keyword.
        // Either way the test fails instead of reading something invalid.
        const auto& value = std::get<KeywordArgument>(arguments.at(0).value.value);
        EXPECT_EQ(value.word, keywords[i]);
        EXPECT_EQ(std::vector<std::string_view>(value.set.begin(), value.set.end()), keywords);
    }
}

TEST(DutchError, ListAndParticipantArgumentsCarryIdentifiersOnly) {
    DutchError nobody = PlayersLeftUnpaired{{}};
    // Each identifier is written with a space before it, as in ": 3 7 12", so an empty list ends
    // right at the colon with no trailing space.
    EXPECT_TRUE(nobody.message().ends_with("players left unpaired after the last bracket:"));
    const auto list = nobody.arguments();
    ASSERT_EQ(list.size(), 1u);
    // An empty list must still say that it is a list of participants. The kind can't be worked out
    // from the items here, because there are none.
    EXPECT_EQ(list[0].value.kind(), (arguments::ArgumentKind{true, ScalarKind::Participant}));
    EXPECT_TRUE(std::get<arguments::ListArgument>(list[0].value.value).items.empty());

    // The error knows a participant only by identifier, so the argument's TPN and name stay unset.
    // They must not be filled with placeholders that could be mistaken for real values.
    const auto duplicate = DutchError(DuplicatePlayer{participant(9)}).arguments();
    ASSERT_EQ(duplicate.size(), 1u);
    const auto& named = std::get<arguments::ParticipantArgument>(duplicate[0].value.value);
    EXPECT_EQ(named.id, 9u);
    EXPECT_FALSE(named.tpn);
    EXPECT_FALSE(named.name);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::error
