/*
 * Checks the parser for a subset of Fluent in which an entry takes one line. It gives either the
 * entries, sorted into messages and terms with their line numbers, or a list of problems with line
 * and column, both counted from one. One table holds lines that must parse to an exact pattern,
 * the other holds texts that must be refused with an exact list of errors. Two further tests cover
 * a text of several lines and an empty one.
 */
#include "quorvane_l10n_runtime/fluent/syntax.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_l10n_runtime::fluent::syntax {
namespace {

// Puts each error's message on its own line, for the output of a failed check.
std::string describe_errors(const std::vector<ParseError>& errors) {
    std::string text;
    for (const ParseError& error : errors) text += error.message() + "\n";
    return text;
}

struct AcceptedLine {
    const char* name;
    std::string line;
    Pattern value;
};
void PrintTo(const AcceptedLine& c, std::ostream* out) { *out << c.name; }

// Names are stored without their sign: $x gives "x" and -t gives "t", while inner dashes stay, as
// in "c-d". Placeables that touch have no empty text between them, so {$x}{-t}{F($a,$b)} is three
// elements and not five. A call keeps just the names of its variables.
const AcceptedLine kAcceptedLines[] = {
    {"PlainText", "m = Hello", {Text{"Hello"}}},
    {"NoSpacesAroundEquals", "m=Hello", {Text{"Hello"}}},
    // Spaces before and after the pattern belong to the line; spaces inside it are kept.
    {"OuterSpacesDropped", "m =    Hello   ", {Text{"Hello"}}},
    {"InnerSpacesKept", "m = a  { $x }  b", {Text{"a  "}, VariableReference{"x"}, Text{"  b"}}},
    {"TrailingSpacesAfterPlaceable", "m = { $x }   ", {VariableReference{"x"}}},
    {"PlaceablesWithoutSpaces", "m = {$x}{-t}{F($a,$b)}",
     {VariableReference{"x"}, TermReference{"t"}, FunctionCall{"F", {{"a"}, {"b"}}}}},
    {"CallWithSpaces", "m = { F( $a , $b ) }", {FunctionCall{"F", {{"a"}, {"b"}}}}},
    {"CallWithoutArguments", "m = { F() }", {FunctionCall{"F", {}}}},
    {"IdentifiersWithDashesAndDigits", "m = { $a-b_9 }{ -c-d }", {VariableReference{"a-b_9"}, TermReference{"c-d"}}},
    {"NonAsciiText", "m = 3\u00BD \u2014 \u00D6zt\u00FCrk", {Text{"3\u00BD \u2014 \u00D6zt\u00FCrk"}}},
    // Characters Fluent has no use for are text (the markup characters among them).
    {"MarkupCharactersAreText", "m = \uE000b\uE002x", {Text{"\uE000b\uE002x"}}},
    {"TabInText", "m = a\tb", {Text{"a\tb"}}},
};
class AcceptedLineTest : public ::testing::TestWithParam<AcceptedLine> {};

TEST_P(AcceptedLineTest, GivesItsPattern) {
    const AcceptedLine& c = GetParam();
    auto resource = parse(c.line);
    ASSERT_TRUE(resource.ok()) << describe_errors(resource.error());
    // Must hold before the first message is read by its index below.
    ASSERT_EQ(resource.value().messages.size(), 1u);
    // The comparison takes in the line number as well as the id and the pattern.
    EXPECT_EQ(resource.value().messages[0], (Entry{"m", c.value, 1}));
}
INSTANTIATE_TEST_SUITE_P(Subset, AcceptedLineTest, ::testing::ValuesIn(kAcceptedLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyntaxResource, SortsEntriesAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "### resource\r\n## group\n# comment\n#\n\n    \n-term = T\r\nfirst = a { -term }\r\nsecond = b\n# end";
    auto resource = parse(text);
    ASSERT_TRUE(resource.ok()) << describe_errors(resource.error());
    EXPECT_EQ(resource.value().terms, (std::vector<Entry>{{"term", {Text{"T"}}, 7}}));
    // CR LF ends a line as LF does: no carriage return is left in a value.
    EXPECT_EQ(resource.value().messages,
              (std::vector<Entry>{{"first", {Text{"a "}, TermReference{"term"}}, 8}, {"second", {Text{"b"}}, 9}}));
}

// A text without entries is a success with two empty lists, not an error.
TEST(SyntaxResource, EmptyTextHasNoEntries) {
    auto resource = parse("");
    ASSERT_TRUE(resource.ok());
    EXPECT_TRUE(resource.value().messages.empty());
    EXPECT_TRUE(resource.value().terms.empty());
}

// Each error is the problem, the line and the column, listed in the order of the lines.
struct RefusedText {
    const char* name;
    std::string text;
    std::vector<ParseError> errors;
};
void PrintTo(const RefusedText& c, std::ostream* out) { *out << c.name; }

// A column names the first character that does not fit, or one past the end when something is
// missing: "m =" has three characters, so its missing value is at 4. An unclosed placeable is
// placed at its opening brace instead. Columns count code points: in ColumnsCountCodePoints the
// brace is the 8th character but the 10th byte. An indented line gives one IndentedLine at its
// first character that is no space and is not looked at further, so the closing brace of Selector
// is not reported as unbalanced too.
const RefusedText kRefusedTexts[] = {
    // Lines that start no entry.
    {"StartsWithDigit", "1m = x", {{Problem::ExpectedEntry, 1, 1}}},
    {"DashWithoutName", "- = x", {{Problem::ExpectedEntry, 1, 1}}},
    {"TabIsNoIndent", "\tm = x", {{Problem::ExpectedEntry, 1, 1}}},
    {"ByteOrderMark", "\uFEFFm = x", {{Problem::ExpectedEntry, 1, 1}}},
    {"CommentWithoutSpace", "#note", {{Problem::BadComment, 1, 2}}},
    {"FourSigns", "#### x", {{Problem::BadComment, 1, 4}}},
    {"DottedIdentifier", "diag.self = x", {{Problem::ExpectedEquals, 1, 5}}},
    {"NoEquals", "m x", {{Problem::ExpectedEquals, 1, 3}}},
    {"NoValue", "m =", {{Problem::MissingValue, 1, 4}}},
    {"OnlySpacesAfterEquals", "m =   ", {{Problem::MissingValue, 1, 7}}},
    {"InvalidUtf8", "m = a\xff", {{Problem::InvalidUtf8, 1, 6}}},
    {"ColumnsCountCodePoints", "m = \u00BD\u00BD }", {{Problem::UnbalancedBrace, 1, 8}}},
    // What Fluent writes on more than one line.
    {"ValueOnNextLine", "m =\n    value", {{Problem::MissingValue, 1, 4}, {Problem::IndentedLine, 2, 5}}},
    {"ContinuedPattern", "m = one\n  two", {{Problem::IndentedLine, 2, 3}}},
    {"Attribute", "m = x\n    .title = y", {{Problem::IndentedLine, 2, 5}}},
    {"Selector",
     "m = { $n ->\n   [one] a\n  *[other] b\n }",
     {{Problem::SelectExpression, 1, 10}, {Problem::IndentedLine, 2, 4}, {Problem::IndentedLine, 3, 3},
      {Problem::IndentedLine, 4, 2}}},
    {"SelectorOnTerm", "m = { -t -> }", {{Problem::SelectExpression, 1, 10}}},
    // Placeables outside the subset.
    {"MessageReference", "m = { other }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"StringLiteral", "m = { \"x\" }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"NumberLiteral", "m = { 5 }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"NegativeNumber", "m = { -5 }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"NestedPlaceable", "m = { { $x } }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"EmptyPlaceable", "m = { }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"DollarWithoutName", "m = { $ }", {{Problem::UnsupportedExpression, 1, 7}}},
    {"TwoExpressions", "m = { $a $b }", {{Problem::UnsupportedExpression, 1, 10}}},
    {"TermAttribute", "m = { -t.attr }", {{Problem::UnsupportedExpression, 1, 9}}},
    {"TermArguments", "m = { -t(a: 1) }", {{Problem::UnsupportedExpression, 1, 9}}},
    {"NamedArgument", "m = { F($x, style: 1) }", {{Problem::UnsupportedExpression, 1, 13}}},
    {"LiteralArgument", "m = { F(1) }", {{Problem::UnsupportedExpression, 1, 9}}},
    {"NestedCall", "m = { F(G($x)) }", {{Problem::UnsupportedExpression, 1, 9}}},
    {"ArgumentsWithoutComma", "m = { F($a $b) }", {{Problem::UnsupportedExpression, 1, 12}}},
    // Braces that do not pair on their line.
    {"UnclosedPlaceable", "m = { $x", {{Problem::UnclosedPlaceable, 1, 5}}},
    {"UnclosedCall", "m = { F($x", {{Problem::UnclosedPlaceable, 1, 5}}},
    {"OpenBraceAtEnd", "m = a {", {{Problem::UnclosedPlaceable, 1, 7}}},
    {"ClosingBraceInText", "m = a } b", {{Problem::UnbalancedBrace, 1, 7}}},
    // A refused line does not hide the problems of the lines after it.
    {"EveryLineReported",
     "a = {\nb = fine\nc = }\n",
     {{Problem::UnclosedPlaceable, 1, 5}, {Problem::UnbalancedBrace, 3, 5}}},
};
class RefusedTextTest : public ::testing::TestWithParam<RefusedText> {};

TEST_P(RefusedTextTest, ReportsEachLinesProblem) {
    const RefusedText& c = GetParam();
    auto resource = parse(c.text);
    ASSERT_FALSE(resource.ok());
    EXPECT_EQ(resource.error(), c.errors) << describe_errors(resource.error());
}
// The names run as test names, so a new row needs one that is unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Subset, RefusedTextTest, ::testing::ValuesIn(kRefusedTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_l10n_runtime::fluent::syntax
