/*
 * Checks how a bundle turns a parsed pattern and its arguments into text, or into the list of
 * errors that prevented it. Each case builds a new bundle from a small catalog, looks up the
 * message m and formats its value, so cases share nothing but the constant table. The remaining
 * tests cover what the bundle refuses to take in, and which ids a message lookup answers. They
 * compare whole error lists, so the order of errors counts too.
 */
#include "quorvane_l10n_runtime/fluent/bundle.hpp"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_l10n_runtime::fluent::bundle {
namespace {

using value::Number;
using value::Value;

/// A bundle of the catalog with one function, ECHO, that gives back its one argument and refuses
/// any other number of them.
Bundle bundle_of(std::string_view catalog) {
    auto resource = syntax::parse(catalog);
    // A catalog that fails to parse throws with its errors, so a mistake in a test's own setup is
    // not taken for a resolution result.
    if (!resource.ok()) throw std::runtime_error(describe(resource.error()));
    Bundle bundle;
    if (!bundle.add_resource(std::move(resource).value()).ok()) throw std::runtime_error("resource refused");
    auto echo = [](std::span<const Value> positional) -> value::FunctionResult {
        // An empty result is how a function refuses its arguments; formatting then reports
        // FunctionRefused with the function's name.
        if (positional.size() != 1) return std::nullopt;
        return positional[0];
    };
    // ECHO is taken in each bundle made here, which RefusesAFunctionNameTaken relies on.
    if (!bundle.add_function("ECHO", echo).ok()) throw std::runtime_error("ECHO refused");
    return bundle;
}

// text decides which outcome is expected. With a text the errors are not looked at, so such rows
// leave them empty.
struct ResolutionCase {
    const char* name;
    std::string catalog;  // resolves the message m
    Arguments arguments;
    std::optional<std::string> text;  // empty: refused with `errors`
    std::vector<FormatError> errors;
};
// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const ResolutionCase& c, std::ostream* out) { *out << c.name; }

std::string placeables(int count, std::string_view placeable) {
    std::string text;
    for (int i = 0; i < count; ++i) text += placeable;
    return text;
}

// Ten terms, each referring twice to the next: 2^11 - 1 placeables in all.
std::string doubling_terms() {
    // Term -t0 is resolved once, -t1 twice, -t2 four times, and each of the ten holds two
    // placeables: 2 + 4 + ... + 1024 = 2046, plus the one in m gives 2047. No term is cyclic, so
    // only the placeable limit can stop it.
    std::string text = "m = { -t0 }\n";
    // Doubled braces are fmt's way to write one: for i = 0 this gives "-t0 = { -t1 }{ -t1 }".
    for (int i = 0; i < 10; ++i) text += fmt::format("-t{} = {{ -t{} }}{{ -t{} }}\n", i, i + 1, i + 1);
    return text + "-t10 = x\n";
}

// 9007199254740993 is 2^53 + 1, which no double holds, so it shows that integers keep their own
// path. TermTwiceIsNoCycle and TermCycle belong together: a term may come again once it is
// finished, but not while it is still being resolved. In the cycle m, -a, -b, -a the term reported
// is the one met again, "a". DoublingTerms expects one TooManyPlaceables, not one for each
// placeable over the limit.
const ResolutionCase kResolutions[] = {
    {"Variable", "m = Hi { $name }!", {{"name", Value("Ann")}}, "Hi Ann!", {}},
    // Numbers in their default form.
    {"WideIntegerExact", "m = { $n }", {{"n", Value(Number::of(std::int64_t{9007199254740993}))}}, "9007199254740993", {}},
    {"NegativeInteger", "m = { $n }", {{"n", Value(Number::of(std::int64_t{-42}))}}, "-42", {}},
    {"WholeDouble", "m = { $n }", {{"n", Value(Number::of(3.0))}}, "3", {}},
    {"ShortestDouble", "m = { $n }", {{"n", Value(Number::of(0.1))}}, "0.1", {}},
    {"NegativeFraction", "m = { $n }", {{"n", Value(Number::of(-0.25))}}, "-0.25", {}},
    {"LargeDoubleWithoutExponent", "m = { $n }", {{"n", Value(Number::of(1e21))}}, "1000000000000000000000", {}},
    // Terms.
    {"Term", "-t = Brenmoor\nm = { -t } OK", {}, "Brenmoor OK", {}},
    {"TermInTerm", "-a = A{ -b }\n-b = B\nm = { -a }", {}, "AB", {}},
    {"TermTwiceIsNoCycle", "-a = A\nm = { -a }{ -a }", {}, "AA", {}},
    {"MessageAndTermOfOneName", "-m = T\nm = { -m }", {}, "T", {}},
    // Functions.
    {"FunctionGetsTheValue", "m = <{ ECHO($a) }>", {{"a", Value("x")}}, "<x>", {}},
    {"FunctionRefuses", "m = { ECHO() }", {}, std::nullopt, {FunctionRefused{"ECHO"}}},
    {"UnknownFunction", "m = { NOPE($a) }", {{"a", Value("x")}}, std::nullopt, {UnknownFunction{"NOPE"}}},
    // An argument that is missing is reported, not the function that never saw it.
    {"FunctionArgumentMissing", "m = { ECHO($zz) }", {}, std::nullopt, {UnknownVariable{"zz"}}},
    // Errors, every one of them.
    {"UnknownVariable", "m = a { $x } b", {{"y", Value("y")}}, std::nullopt, {UnknownVariable{"x"}}},
    {"UnknownTerm", "m = { -nope }", {}, std::nullopt, {UnknownTerm{"nope"}}},
    {"TermSeesNoArguments", "-t = { $x }\nm = { -t }", {{"x", Value("x")}}, std::nullopt, {UnknownVariable{"x"}}},
    {"AllErrorsInOrder", "m = { $a }{ -b }{ C() }", {}, std::nullopt,
     {UnknownVariable{"a"}, UnknownTerm{"b"}, UnknownFunction{"C"}}},
    {"TermCycle", "-a = { -b }\n-b = { -a }\nm = { -a }", {}, std::nullopt, {CyclicTerm{"a"}}},
    {"TermRefersToItself", "-a = x{ -a }\nm = { -a }", {}, std::nullopt, {CyclicTerm{"a"}}},
    // The placeable limit: reached exactly is fine, beyond it the text would grow without end.
    {"PlaceablesAtTheLimit", "m = " + placeables(100, "{ $a }"), {{"a", Value("a")}}, std::string(100, 'a'), {}},
    {"PlaceablesBeyondTheLimit", "m = " + placeables(101, "{ $a }"), {{"a", Value("a")}}, std::nullopt,
     {TooManyPlaceables{}}},
    {"DoublingTerms", doubling_terms(), {}, std::nullopt, {TooManyPlaceables{}}},
};
class ResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionTest, GivesTheTextOrEveryError) {
    const ResolutionCase& c = GetParam();
    Bundle bundle = bundle_of(c.catalog);
    const syntax::Entry* message = bundle.message("m");
    // The pointer is null for an unknown id and is dereferenced next, so the test has to stop
    // here.
    ASSERT_NE(message, nullptr);
    auto text = bundle.format_pattern(message->value, c.arguments);
    if (!c.text) {
        ASSERT_FALSE(text.ok()) << text.value();
        // Compares the whole list, so an extra, repeated or reordered error fails as well.
        EXPECT_EQ(text.error(), c.errors) << describe(text.error());
        return;
    }
    ASSERT_TRUE(text.ok()) << describe(text.error());
    EXPECT_EQ(text.value(), *c.text);
}
// The row names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Patterns, ResolutionTest, ::testing::ValuesIn(kResolutions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BundleResource, RefusesIdentifiersDefinedTwiceAndAddsNothing) {
    Bundle bundle = bundle_of("m = first\n-t = term");
    auto again = bundle.add_resource(syntax::parse("n = new\nm = second\n-t = again\nn = twice").value());
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), (std::vector<ResourceError>{DuplicateMessage{"m", 2}, DuplicateMessage{"n", 4},
                                                         DuplicateTerm{"t", 3}}))
        << describe(again.error());
    // Even the first n, which clashes with nothing in the bundle, is not added: a resource goes in
    // whole or not at all. The old m keeps its value.
    EXPECT_EQ(bundle.message("n"), nullptr);
    ASSERT_NE(bundle.message("m"), nullptr);
    EXPECT_EQ(bundle.format_pattern(bundle.message("m")->value, {}).value(), "first");
}

TEST(BundleResource, RefusesAFunctionNameTaken) {
    Bundle bundle = bundle_of("m = x");
    auto again = bundle.add_function("ECHO", [](std::span<const Value>) { return value::FunctionResult(); });
    EXPECT_FALSE(again.ok());
}

TEST(BundleResource, NoMessageOfAnUnknownIdOrATermsId) {
    Bundle bundle = bundle_of("-t = x\nm = y");
    // A term's id answers neither with its dash nor without it; message lookup covers messages
    // alone.
    EXPECT_EQ(bundle.message("t"), nullptr);
    EXPECT_EQ(bundle.message("-t"), nullptr);
    EXPECT_EQ(bundle.message("nope"), nullptr);
}

}  // namespace
}  // namespace quorvane_l10n_runtime::fluent::bundle
