/*
 * Pins what callers see of each configuration error: its code, its message and its structured
 * arguments. A table pairs one value of each listed error with the expected texts and goes to a
 * shared helper for comparison. A second test looks inside the keyword arguments, where the chosen
 * word comes with the full set it was chosen from. Changing a code, a wording or the order of
 * arguments therefore means changing the rows here as well.
 */
#include "quorvane_core/rules/config/error.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/error_table_support.hpp"

namespace quorvane_core::rules::config::error {
namespace {

using arguments::Argument;
using testing_support::ErrorRow;
using testing_support::expect_error_table;
using arguments::KeywordArgument;
using parameter::ScopeKey;

constexpr ParameterId kRounds{"swiss.number_of_rounds"};

// The expected first argument of every row whose error carries a parameter. It spells the
// identifier out again instead of using kRounds, so the text is checked independently of the
// constant.
Argument naming_rounds() { return Argument::parameter("parameter", "swiss.number_of_rounds"); }

TEST(ConfigurationError, EveryCaseHasItsCodeMessageAndArguments) {
    // Errors that carry no parameter expect an empty argument list; the others start with the
    // parameter and add their details after it. Scopes and sources appear in two spellings: the
    // message for ScopeMismatch says TOURNAMENT and ROUND, while its arguments hold the keywords
    // tournament and round, expected scope first. AlreadySet passes its place as plain text,
    // "group 0", in the same words as the message.
    const ErrorRow<ConfigurationError> rows[] = {
        {InvalidParameterId{}, "CFG_INVALID_PARAMETER_ID",
         "parameter identifier must be at least two dot-separated segments of a-z, 0-9 and '_', each "
         "starting with a letter",
         {}},
        {UnknownParameterName{}, "CFG_UNKNOWN_PARAMETER_NAME", "the schema defines no parameter of this name", {}},
        {UndefinedParameter{kRounds}, "CFG_UNDEFINED_PARAMETER",
         "parameter swiss.number_of_rounds is not defined by the schema", {naming_rounds()}},
        {DuplicateParameter{kRounds}, "CFG_DUPLICATE_PARAMETER",
         "parameter swiss.number_of_rounds is defined more than once", {naming_rounds()}},
        {InvalidIntegerRange{}, "CFG_INVALID_INTEGER_RANGE", "integer range minimum exceeds its maximum", {}},
        {InvalidValueType{kRounds}, "CFG_INVALID_VALUE_TYPE",
         "parameter swiss.number_of_rounds has an invalid value type", {naming_rounds()}},
        {InvalidDefault{kRounds}, "CFG_INVALID_DEFAULT", "parameter swiss.number_of_rounds has an invalid default",
         {naming_rounds()}},
        {DefaultCycle{kRounds}, "CFG_DEFAULT_CYCLE",
         "the default of parameter swiss.number_of_rounds depends on itself", {naming_rounds()}},
        {ApplicabilityScopeMismatch{kRounds}, "CFG_APPLICABILITY_SCOPE_MISMATCH",
         "the applicability condition of parameter swiss.number_of_rounds does not fit its scope",
         {naming_rounds()}},
        {ValueTypeMismatch{kRounds}, "CFG_VALUE_TYPE_MISMATCH",
         "value has the wrong type for parameter swiss.number_of_rounds", {naming_rounds()}},
        {ValueOutOfRange{kRounds}, "CFG_VALUE_OUT_OF_RANGE",
         "value is out of range for parameter swiss.number_of_rounds", {naming_rounds()}},
        {UnknownChoice{kRounds}, "CFG_UNKNOWN_CHOICE", "value is not an option of parameter swiss.number_of_rounds",
         {naming_rounds()}},
        {ScopeMismatch{kRounds, Scope::Tournament, Scope::Round}, "CFG_SCOPE_MISMATCH",
         "parameter swiss.number_of_rounds has scope TOURNAMENT, not ROUND",
         {naming_rounds(), Argument::keyword("expected", "tournament", parameter::scope_keywords()),
          Argument::keyword("actual", "round", parameter::scope_keywords())}},
        {SourceNotAllowed{kRounds, ValueSource::RandomlyDetermined}, "CFG_SOURCE_NOT_ALLOWED",
         "parameter swiss.number_of_rounds does not accept values with source RANDOMLY_DETERMINED",
         {naming_rounds(), Argument::keyword("source", "randomly_determined", parameter::source_keywords())}},
        {RandomValueWithoutEvent{kRounds}, "CFG_RANDOM_VALUE_WITHOUT_EVENT",
         "a random value for parameter swiss.number_of_rounds must be recorded as a random event",
         {naming_rounds()}},
        {AlreadySet{kRounds, ScopeKey::group(0)}, "CFG_ALREADY_SET",
         "parameter swiss.number_of_rounds already has a value at group 0",
         {naming_rounds(), Argument::text("at", "group 0")}},
        {InvalidRandomMethod{}, "CFG_INVALID_RANDOM_METHOD",
         "random method must be 1 to 64 characters from a-z, 0-9, '_', '.', ':', '-'", {}},
    };
    expect_error_table(rows);
}

TEST(ConfigurationError, KeywordArgumentsOfferTheLowerCaseNames) {
    // Index 0 is the parameter, 1 the expected scope and 2 the actual one. Two different scopes
    // are used so that swapped arguments would fail the test.
    auto scope = ScopeMismatch{kRounds, Scope::Participant, Scope::Group}.arguments();
    // std::get throws if the argument is of another kind, so this line also checks that the scope
    // is passed as a keyword and not as text.
    const auto& expected = std::get<KeywordArgument>(scope[1].value.value);
    EXPECT_EQ(expected.word, "participant");
    // Copying the set into a vector makes the comparison cover the number and the order of the
    // words, not just their presence. All four scopes must be offered, including those that play
    // no part in this error.
    EXPECT_EQ(std::vector<std::string_view>(expected.set.begin(), expected.set.end()),
              (std::vector<std::string_view>{"tournament", "round", "participant", "group"}));
    EXPECT_EQ(std::get<KeywordArgument>(scope[2].value.value).word, "group");

    // The source follows the parameter, so it sits at index 1.
    auto source = SourceNotAllowed{kRounds, ValueSource::ImplementationDefault}.arguments();
    const auto& word = std::get<KeywordArgument>(source[1].value.value);
    EXPECT_EQ(word.word, "implementation_default");
    // All six sources are expected, although a parameter may accept only some of them: the set
    // describes the vocabulary, not what kRounds allows.
    EXPECT_EQ(std::vector<std::string_view>(word.set.begin(), word.set.end()),
              (std::vector<std::string_view>{"ruleset_derived", "tournament_defined", "organizer_defined",
                                             "randomly_determined", "externally_supplied",
                                             "implementation_default"}));
}

}  // namespace
}  // namespace quorvane_core::rules::config::error
