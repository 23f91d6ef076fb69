/*
 * Tests the rules for a single participant's result, before any other seat is considered. One
 * table feeds texts to ResultCode::make to fix its alphabet and length limit, and another combines
 * a nominal outcome, points and a realization to see which rule refuses them. Both are run by
 * parameterized tests, and a refusal is recognised by its error code.
 */
#include "quorvane_core/domain/result.hpp"

#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_core::domain::result {
namespace {

struct CodeCase {
    const char* name;
    std::string text;
    bool accepted;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
// The length limit is tested on both sides, 64 accepted and 65 refused. The accented letter is the
// two bytes 0xc3 0xa9, neither of them in the alphabet. A code needs no letter or digit: signs
// alone are enough.
const CodeCase kCodes[] = {
    {"Empty", "", false},
    {"SixtyFiveBytes", std::string(65, 'a'), false},
    {"SixtyFourBytes", std::string(64, 'a'), true},
    {"UpperCase", "forfeit_A", false},
    {"Blank", "half point", false},
    {"NonAscii", "r\xc3\xa9sultat", false},
    {"EveryAllowedSign", "z-9.a:0_", true},
    {"SignsOnly", ":-._", true},
};
class ResultCodeMake : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ResultCodeMake, AcceptsOnlyTheCodeAlphabet) {
    const CodeCase& c = GetParam();
    auto made = ResultCode::make(c.text);
    // Must be an ASSERT, because the lines below read value() or error() according to c.accepted
    // and need the result to match it.
    ASSERT_EQ(made.ok(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(made.value().text(), c.text);
    } else {
        EXPECT_EQ(made.error().code(), "DOM_INVALID_RESULT_CODE");
    }
}
INSTANTIATE_TEST_SUITE_P(Edges, ResultCodeMake, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

ResultCode code(std::string_view text) { return ResultCode::make(text).value(); }

TEST(ResultCode, ComparesBytewise) {
    // A code that is a prefix of another comes first.
    EXPECT_LT(code("a"), code("ab"));
    EXPECT_LT(code("a-"), code("a."));  // '-' is 0x2d, '.' is 0x2e
    // Digits sort before letters, 0x39 for '9' against 0x61 for 'a'.
    EXPECT_LT(code("z9"), code("za"));
}

struct OutcomeCase {
    const char* name;
    NominalOutcome nominal;
    std::int64_t numerator;
    std::uint64_t denominator;
    ResultRealization realization;
    std::optional<std::string_view> refusal;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
// A win by withdrawal with one point breaks two rules, and the nominal outcome is reported first.
// An absent side may receive zero or negative points, but even 1/2 is refused. A forfeit win ties
// only the nominal outcome, so -3 points pass, and an unplayed draw with 7 points meets no rule at
// all.
const OutcomeCase kOutcomes[] = {
    {"ForfeitWinMustBeWin", NominalOutcome::draw(), 0, 1, ResultRealization::forfeit_win(), "DOM_RESULT_FORFEIT_WIN_NOT_WIN"},
    {"ForfeitLossMustBeLoss", NominalOutcome::win(), 0, 1, ResultRealization::forfeit_loss(), "DOM_RESULT_ABSENT_SIDE_NOT_LOSS"},
    {"NominalCheckedBeforePoints", NominalOutcome::win(), 1, 1, ResultRealization::withdrew(), "DOM_RESULT_ABSENT_SIDE_NOT_LOSS"},
    {"WithdrawalWithHalfPoint", NominalOutcome::loss(), 1, 2, ResultRealization::withdrew(), "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD"},
    {"NegativeForfeitLossAccepted", NominalOutcome::loss(), -1, 1, ResultRealization::forfeit_loss(), std::nullopt},
    {"ZeroWithdrawalAccepted", NominalOutcome::loss(), 0, 1, ResultRealization::withdrew(), std::nullopt},
    {"ForfeitWinAnyPoints", NominalOutcome::win(), -3, 1, ResultRealization::forfeit_win(), std::nullopt},
    {"SpecialPlayedAccepted", NominalOutcome::special(code("half_bye")), 1, 1, ResultRealization::played(), std::nullopt},
    {"UnplayedWithoutRule", NominalOutcome::draw(), 7, 1, ResultRealization::unplayed(), std::nullopt},
};
class ParticipantOutcomeMake : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ParticipantOutcomeMake, AppliesTheRulesInOrder) {
    const OutcomeCase& c = GetParam();
    // The points are valid in each row, so a refusal can come only from ParticipantOutcome::make.
    auto made = ParticipantOutcome::make(c.nominal, points::Points::make(c.numerator, c.denominator).value(),
                                         c.realization);
    if (c.refusal) {
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code(), *c.refusal);
        return;
    }
    ASSERT_TRUE(made.ok()) << made.error().message();
    EXPECT_EQ(made.value().nominal(), c.nominal);
    EXPECT_EQ(made.value().realization(), c.realization);
}
// The generator turns the case name into part of the test name, so names must be unique in the
// table and contain no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Rules, ParticipantOutcomeMake, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_core::domain::result
