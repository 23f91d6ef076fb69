/*
 * Checks how a Renderer turns a message id, named arguments and a surface into markup parts, using
 * a small catalog with one message for each way an argument can be formatted. Renderer::make()
 * either gives a renderer or a text listing what is wrong with the catalog; format() either gives
 * the parts or a RenderError. The table of cases covers the parts, and the plain tests after it
 * cover the refusals and the settings a renderer keeps. The tests that format from the small
 * catalog share one renderer.
 */
#include "quorvane_l10n_runtime/render.hpp"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_l10n_runtime::render {
namespace {

using namespace placeholder;
using markup::Close;
using markup::Open;

constexpr std::string_view kRenderCatalog = R"(# Messages that show how each kind of argument arrives.
-brand = Brenmoor
plain = { $v }
int = { INT($v) }
points = { POINTS($v) }
date = { DATE($v) }
list = { LIST($v) }
marked = see )"
                                            "\uE000b\uE002{ $v }\uE001b\uE002"
                                            R"( here
group__item = { -brand } item
)";

const Renderer& test_renderer() {
    // Built on the first call and then reused, so the catalog is parsed once for all the cases.
    static const Renderer renderer =
        Renderer::make("en", kRenderCatalog, profile::FormattingProfile::english()).value();
    return renderer;
}

// Fluent identifiers cannot hold a dot but may hold a hyphen, which is therefore kept. Each dot is
// replaced on its own: the two in "a..b." become four underscores.
TEST(ToFluentId, WritesEachDotAsTwoUnderscores) {
    EXPECT_EQ(to_fluent_id("diag.self-check.ok.line"), "diag__self-check__ok__line");
    EXPECT_EQ(to_fluent_id("plain"), "plain");
    EXPECT_EQ(to_fluent_id("a..b."), "a____b__");
    EXPECT_EQ(to_fluent_id(""), "");
}

struct RenderCase {
    // Also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* id;
    Arguments arguments;
    std::string_view surface;
    std::vector<markup::Part> parts;
};
// GoogleTest finds this by argument-dependent lookup; otherwise it would print a failing case as
// raw bytes.
void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

// In this file a bare Text is the argument kind from placeholder, so the text piece of the result
// has to be written as markup::Text.
markup::Part text_part(std::string text) { return markup::Text{std::move(text)}; }

// Points are a numerator and a denominator: 1/4 gives 0.25, and 333/1000 is cut to two decimals,
// 0.33. INT() takes halves away from zero, so 5/2 gives 3 and -5/2 gives -3. The widest integer
// must keep its last digit, which a double would lose. In the list of every kind the inner list
// leaves nothing between its separators, hence the two blanks before "and". An empty list gives no
// parts at all, not one empty text.
const RenderCase kRenderCases[] = {
    // Texts from outside can neither mark text nor, on the page, reorder it.
    {"TextOnDiag", "plain", {{"v", Text{"a\uE001b"}}}, "diag", {text_part("a\uFFFDb")}},
    {"TextOnPage", "plain", {{"v", Text{"Ann"}}}, "page", {text_part("\u2068Ann\u2069")}},
    {"TextCannotMark", "plain", {{"v", Text{"\uE000b\uE002x"}}}, "diag", {text_part("\uFFFDb\uFFFDx")}},
    {"VerbatimAsGiven", "plain", {{"v", Verbatim{"\uE000b\uE002x"}}}, "page", {Open{"b"}, text_part("x")}},
    // Numbers.
    {"IntegerDefault", "plain", {{"v", Integer{42}}}, "diag", {text_part("42")}},
    {"IntegerWideExact", "plain", {{"v", Integer{std::numeric_limits<std::int64_t>::max()}}}, "diag",
     {text_part("9223372036854775807")}},
    {"IntegerInt", "int", {{"v", Integer{-7}}}, "diag", {text_part("-7")}},
    {"PointsDefault", "plain", {{"v", Points{1, 4}}}, "diag", {text_part("0.25")}},
    {"PointsHalf", "points", {{"v", Points{5, 2}}}, "diag", {text_part("2\u00BD")}},
    {"PointsNegativeHalf", "points", {{"v", Points{-5, 2}}}, "diag", {text_part("-2\u00BD")}},
    {"PointsHundredths", "points", {{"v", Points{333, 1000}}}, "diag", {text_part("0.33")}},
    {"IntOfHalf", "int", {{"v", Points{5, 2}}}, "diag", {text_part("3")}},
    {"IntOfNegativeHalf", "int", {{"v", Points{-5, 2}}}, "diag", {text_part("-3")}},
    // Dates are texts until DATE() formats them.
    {"DateDefault", "plain", {{"v", Date{"2026-02-01"}}}, "diag", {text_part("2026-02-01")}},
    {"DateDate", "date", {{"v", Date{"2026-02-01"}}}, "diag", {text_part("1 February 2026")}},
    // Lists arrive joined; a date that is none stays as given, a list in a list is empty.
    {"ListOfEveryKind", "list",
     {{"v", List{{Text{"a"}, Integer{2}, Points{7, 2}, Date{"2026-02-01"}, Date{"soon"}, List{{Text{"x"}}},
                  Verbatim{"v"}}}}},
     "diag", {text_part("a, 2, 3\u00BD, 1 February 2026, soon,  and v")}},
    {"ListIsolatesEachText", "list", {{"v", List{{Text{"a"}, Text{"b"}}}}}, "page",
     {text_part("\u2068a\u2069 and \u2068b\u2069")}},
    {"ListEmpty", "list", {{"v", List{}}}, "diag", {}},
    {"MarksOfTheCatalog", "marked", {{"v", Text{"x"}}}, "diag",
     {text_part("see "), Open{"b"}, text_part("x"), Close{"b"}, text_part(" here")}},
    {"DottedId", "group.item", {}, "diag", {text_part("Brenmoor item")}},
    {"ArgumentNotUsed", "plain", {{"v", Text{"a"}}, {"w", Text{"b"}}}, "diag", {text_part("a")}},
};
class RenderCaseTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderCaseTest, GivesTheParts) {
    const RenderCase& c = GetParam();
    auto parts = test_renderer().format(c.id, c.arguments, c.surface);
    // Stops here on a refusal, before value() is asked of a result that holds an error.
    ASSERT_TRUE(parts.ok()) << parts.error().display();
    EXPECT_EQ(parts.value(), c.parts);
}
INSTANTIATE_TEST_SUITE_P(Arguments, RenderCaseTest, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RendererFormat, RefusesWholeMessagesOnly) {
    struct Row {
        const char* id;
        Arguments arguments;
        RenderError error;
        const char* display;
    };
    // A Text of "2" is not read as a number by INT(), and DATE() refuses month 13, though LIST()
    // lets an unreadable date through as it stands.
    const Row rows[] = {
        {"no.such", {}, UnknownMessage{"no.such"}, "unknown message: no.such"},
        // A term is no message, under either name.
        {"brand", {}, UnknownMessage{"brand"}, "unknown message: brand"},
        {"-brand", {}, UnknownMessage{"-brand"}, "unknown message: -brand"},
        {"plain", {}, EngineError{"unknown variable $v"}, "fluent error: unknown variable $v"},
        {"date", {{"v", Date{"2026-13-01"}}}, EngineError{"the function DATE() cannot take the arguments it was given"},
         "fluent error: the function DATE() cannot take the arguments it was given"},
        {"int", {{"v", Text{"2"}}}, EngineError{"the function INT() cannot take the arguments it was given"},
         "fluent error: the function INT() cannot take the arguments it was given"},
        {"points", {{"v", Date{"2026-02-01"}}},
         EngineError{"the function POINTS() cannot take the arguments it was given"},
         "fluent error: the function POINTS() cannot take the arguments it was given"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        auto parts = test_renderer().format(row.id, row.arguments, "diag");
        ASSERT_FALSE(parts.ok());
        // The error is compared both as a value and as shown, because the display adds a prefix of
        // its own, such as "fluent error: ".
        EXPECT_EQ(parts.error(), row.error);
        EXPECT_EQ(parts.error().display(), row.display);
    }
}

TEST(RendererMake, RefusesACatalogWithEveryProblemNamed) {
    auto parse = Renderer::make("en", "a = {\nb = fine\nc = }", profile::FormattingProfile::english());
    ASSERT_FALSE(parse.ok());
    EXPECT_TRUE(parse.error().starts_with("parse errors: line 1, column 5: ")) << parse.error();
    EXPECT_NE(parse.error().find("; line 3, column 5: "), std::string::npos) << parse.error();

    auto twice = Renderer::make("en", "m = a\n-t = x\nm = b", profile::FormattingProfile::english());
    ASSERT_FALSE(twice.ok());
    EXPECT_TRUE(twice.error().starts_with("resource errors: line 3: ")) << twice.error();
}

TEST(RendererMake, KeepsItsLanguageAndProfile) {
    profile::FormattingProfile profile = profile::FormattingProfile::english();
    // With this sign 3/2 is written as "1" followed by " 1/2"; the English profile would give the
    // one character for a half instead.
    profile.half_sign = " 1/2";
    auto renderer = Renderer::make("en-GB", "m = { POINTS($p) }", profile);
    ASSERT_TRUE(renderer.ok()) << renderer.error();
    EXPECT_EQ(renderer.value().language(), "en-GB");
    auto parts = renderer.value().format("m", {{"p", Points{3, 2}}}, "diag");
    ASSERT_TRUE(parts.ok()) << parts.error().display();
    EXPECT_EQ(markup::plain_text(parts.value()), "1 1/2");
    // An empty catalog is a catalog of no messages.
    auto empty = Renderer::make("en", "", profile);
    ASSERT_TRUE(empty.ok()) << empty.error();
    EXPECT_FALSE(empty.value().format("m", {}, "diag").ok());
}

}  // namespace
}  // namespace quorvane_l10n_runtime::render
