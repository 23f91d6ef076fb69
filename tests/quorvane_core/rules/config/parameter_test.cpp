/*
 * Pins down the syntax of parameter identifiers and choice options, the check of a value against
 * its type, and the order and printed forms of identifiers, scope keys and sources. Several tests
 * walk a table of rows in one loop, and SCOPED_TRACE names the row so that a failure can be
 * placed. In the table of value checks an empty optional stands for acceptance and a code for the
 * expected refusal. Option text is also compared by address, because a choice value refers to text
 * that it does not own.
 */
#include "quorvane_core/rules/config/parameter.hpp"

#include <string>

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/config_support.hpp"
#include "quorvane_core/rules/config/error.hpp"

namespace quorvane_core::rules::config::parameter {
namespace {

using testing::points;

TEST(ParameterIdSyntax, AcceptsDottedLowerCaseSegmentsOnly) {
    // Two bytes of "a." and 126 more make 128, the longest identifier accepted; the row that
    // appends "c" is refused at 129.
    const std::string longest = "a." + std::string(126, 'b');
    struct Row {
        std::string text;
        bool valid;
    };
    // At least one dot is needed, so "a" alone fails. Each segment must start with a lower-case
    // letter: "a1_.b2" passes because its digits and underscore come later, while "1a.b" and
    // "a._b" fail.
    const Row rows[] = {
        {"ab.c", true},           {"a.b", true},        {"a1_.b2", true},     {longest, true},
        {longest + "c", false},   {"a", false},         {".a.b", false},      {"a.b.", false},
        {"a..b", false},          {"A.b", false},       {"1a.b", false},      {"a.b-c", false},
        {"", false},              {"a._b", false},      {"a.b\xc3\xa9", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(is_valid_parameter_id(row.text), row.valid);
    }
    EXPECT_EQ(longest.size(), 128u);
}

TEST(ParameterIdOrder, IsTheTextOrderWithPrefixesFirst) {
    EXPECT_LT(ParameterId("a.b"), ParameterId("a.bc"));
    // Length does not decide: "a.bc" comes before the shorter "a.c" because b sorts before c at
    // the third byte.
    EXPECT_LT(ParameterId("a.bc"), ParameterId("a.c"));
    EXPECT_EQ(ParameterId("a.b"), ParameterId("a.b"));
    EXPECT_EQ(fmt::format("{}", ParameterId("swiss.pab.points")), "swiss.pab.points");
}

TEST(ChoiceType, IsValidOnlyWithDistinctWellFormedOptions) {
    // One letter and 63 more give 64 bytes, the longest option accepted. The rows hold only views
    // of these two strings, so both must outlive the table.
    const std::string option64 = "a" + std::string(63, 'z');
    const std::string option65 = option64 + "z";
    struct Row {
        const char* name;
        std::vector<std::string_view> options;
        bool valid;
    };
    const Row rows[] = {
        {"WhiteAndBlack", {"white", "black"}, true},
        {"SixtyFourBytes", {option64}, true},
        {"NoOptions", {}, false},
        {"UpperCase", {"White"}, false},
        {"LeadingDigit", {"1st"}, false},
        {"EmptyOption", {"white", ""}, false},
        {"SixtyFiveBytes", {option65}, false},
        {"Repeated", {"white", "black", "white"}, false},
        {"NonAscii", {"bl\xc3\xa1nc"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ValueType::choice_of(row.options).is_valid(), row.valid);
    }
    // No integer lies between 5 and 1, yet the type itself passes. The refusal comes when a value
    // is checked against it, as the EmptyRange row of the next test shows.
    EXPECT_TRUE(ValueType::integer(5, 1).is_valid()) << "an empty range is a valid type";
    EXPECT_TRUE(ValueType::boolean().is_valid());
    EXPECT_TRUE(ValueType::points().is_valid());
}

TEST(ValueTypeCheck, RefusesOtherVariantsRangesAndOptions) {
    constexpr ParameterId kParameter{"toy.value"};
    struct Row {
        const char* name;
        ValueType type;
        ParameterValue value;
        std::optional<std::string_view> code;  // empty: accepted
    };
    // Bounds are inclusive: 7 passes integer(7, 7), while 0 and 11 fall outside 1 to 10. Options
    // are compared with their case, so "Black" is unknown where "black" is listed.
    const Row rows[] = {
        {"BelowMinimum", ValueType::integer(1, 10), ParameterValue::integer(0), "CFG_VALUE_OUT_OF_RANGE"},
        {"AboveMaximum", ValueType::integer(1, 10), ParameterValue::integer(11), "CFG_VALUE_OUT_OF_RANGE"},
        {"AtBothBounds", ValueType::integer(7, 7), ParameterValue::integer(7), std::nullopt},
        {"FullRange", ValueType::integer(INT64_MIN, INT64_MAX), ParameterValue::integer(INT64_MIN), std::nullopt},
        {"EmptyRange", ValueType::integer(5, 1), ParameterValue::integer(3), "CFG_VALUE_OUT_OF_RANGE"},
        {"PointsForInteger", ValueType::integer(0, 10), ParameterValue::points(points(1)), "CFG_VALUE_TYPE_MISMATCH"},
        {"BooleanForChoice", ValueType::choice_of({"white"}), ParameterValue::boolean(true), "CFG_VALUE_TYPE_MISMATCH"},
        {"UnknownOption", ValueType::choice_of({"white", "black"}), ParameterValue::choice("grey"), "CFG_UNKNOWN_CHOICE"},
        {"OptionOtherCase", ValueType::choice_of({"white", "black"}), ParameterValue::choice("Black"), "CFG_UNKNOWN_CHOICE"},
        {"KnownOption", ValueType::choice_of({"white", "black"}), ParameterValue::choice("black"), std::nullopt},
        {"AnyPoints", ValueType::points(), ParameterValue::points(points(-7, 3)), std::nullopt},
        {"AnyBoolean", ValueType::boolean(), ParameterValue::boolean(false), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto checked = row.type.check(kParameter, row.value);
        if (!row.code) {
            // The streamed message is evaluated only when the expectation fails, so error() is not
            // called on an accepted result.
            EXPECT_TRUE(checked.ok()) << checked.error().message();
            continue;
        }
        ASSERT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().code(), *row.code);
        // Whichever code a refusal has, its sole argument is the identifier passed to check.
        EXPECT_EQ(checked.error().arguments(),
                  std::vector<arguments::Argument>{arguments::Argument::parameter("parameter", "toy.value")});
    }
}

TEST(ValueTypeChoice, GivesTheSchemasOwnOptionText) {
    // The string below has the same characters at another address. Comparing contents could not
    // tell which text the value refers to, so the test compares data() pointers.
    static constexpr std::string_view kWhite = "white";
    ValueType colours = ValueType::choice_of({kWhite, "black"});
    const std::string outside = "white";  // text read from a file, for example
    auto value = colours.choice(outside);
    ASSERT_TRUE(value.has_value());
    const auto& option = std::get<ParameterValue::Choice>(value->which()).option;
    EXPECT_EQ(option.data(), kWhite.data()) << "the value must not refer to the caller's text";
    EXPECT_FALSE(colours.choice("WHITE").has_value());
    // A type without options answers with an empty optional, just as an unknown option does.
    EXPECT_FALSE(ValueType::points().choice("white").has_value());
}

TEST(ScopeKeyForm, PrintsOrdersAndKnowsItsScope) {
    auto round = ScopeKey::round(domain::round::RoundNumber::make(3).value());
    auto participant = ScopeKey::participant(domain::ids::ParticipantId::make(7).value());
    EXPECT_EQ(ScopeKey::tournament().display(), "tournament");
    EXPECT_EQ(round.display(), "round 3");
    EXPECT_EQ(participant.display(), "participant 7");
    EXPECT_EQ(ScopeKey::group(0).display(), "group 0");
    EXPECT_EQ(ScopeKey::group(0).kind(), Scope::Group);
    EXPECT_EQ(participant.kind(), Scope::Participant);

    // By kind first, whatever the key: round 3 before participant 1, participant 7 before group 0.
    auto participant1 = ScopeKey::participant(domain::ids::ParticipantId::make(1).value());
    EXPECT_LT(ScopeKey::tournament(), round);
    EXPECT_LT(round, participant1);
    EXPECT_LT(participant, ScopeKey::group(0));
    // Within one kind the number decides, so 1 comes before 7.
    EXPECT_LT(participant1, participant);
    EXPECT_LT(ScopeKey::group(0), ScopeKey::group(1));
}

TEST(ValueSourceNames, AreTheUpperAndLowerCaseForms) {
    // The upper-case form is the one error messages use, as in "has scope TOURNAMENT, not ROUND".
    EXPECT_EQ(name(ValueSource::RulesetDerived), "RULESET_DERIVED");
    EXPECT_EQ(name(ValueSource::ImplementationDefault), "IMPLEMENTATION_DEFAULT");
    EXPECT_EQ(keyword(ValueSource::ExternallySupplied), "externally_supplied");
    EXPECT_EQ(name(Scope::Participant), "PARTICIPANT");
    EXPECT_EQ(keyword(Scope::Group), "group");
}

}  // namespace
}  // namespace quorvane_core::rules::config::parameter
