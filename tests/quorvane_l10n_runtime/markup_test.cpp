#include "quorvane_l10n_runtime/markup.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_l10n_runtime/sanitize.hpp"

namespace quorvane_l10n_runtime::markup {
namespace {

TEST(DecodeParts, SplitsTextAndMarks) {
    struct Row {
        const char* text;
        std::vector<Part> parts;
    };
    const Row rows[] = {
        {"", {}},
        {"plain", {Text{"plain"}}},
        {"x\uE000b\uE002y\uE001b\uE002", {Text{"x"}, Open{"b"}, Text{"y"}, Close{"b"}}},
        // Without its end a mark is text, and so is everything after it.
        {"x\uE000b", {Text{"x\uE000b"}}},
        {"x\uE001", {Text{"x\uE001"}}},
        {"a\uE000b\uE002c\uE000d", {Text{"a"}, Open{"b"}, Text{"c\uE000d"}}},
        // A mark's name runs to the first end, whatever it holds; it may be empty.
        {"\uE000\uE002", {Open{""}}},
        {"\uE000a\uE001b\uE002", {Open{"a\uE001b"}}},
        // No empty text between marks; an end outside a mark is text.
        {"\uE000b\uE002\uE001b\uE002", {Open{"b"}, Close{"b"}}},
        {"a\uE002b", {Text{"a\uE002b"}}},
        {"a\xff" "b", {Text{"a\uFFFDb"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(decode_parts(row.text), row.parts);
    }
}

TEST(PlainText, JoinsTheTextPieces) {
    EXPECT_EQ(plain_text({Text{"a "}, Open{"b"}, Text{"bold"}, Close{"b"}, Text{" c"}}), "a bold c");
    EXPECT_EQ(plain_text({}), "");
}

TEST(SanitizeTextArgument, ReplacesMarkupAndIsolatesOffTheDiagSurface) {
    struct Row {
        const char* text;
        const char* surface;
        const char* sanitized;
    };
    const Row rows[] = {
        {"a\uE001b", "diag", "a\uFFFDb"},
        {"a\uE001b", "page", "\u2068a\uFFFDb\u2069"},
        {"\uE000\uE002\uE0FF", "diag", "\uFFFD\uFFFD\uFFFD"},
        // Just outside the markup's range.
        {"\uE100\uF8FF", "diag", "\uE100\uF8FF"},
        {"", "diag", ""},
        {"", "page", "\u2068\u2069"},
        // Only the surface "diag" exactly is left without isolation.
        {"x", "DIAG", "\u2068x\u2069"},
        {"x", "", "\u2068x\u2069"},
        // A surrogate written as bytes is no UTF-8: each of its bytes reads as U+FFFD.
        {"a\xed\xa0\x80" "b", "diag", "a\uFFFD\uFFFD\uFFFDb"},
        {"\u05D0\u05D1", "page", "\u2068\u05D0\u05D1\u2069"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.text << " on " << row.surface);
        EXPECT_EQ(sanitize::sanitize_text_argument(row.text, row.surface), row.sanitized);
    }
    EXPECT_EQ(sanitize::isolate("a\uE001b"), "\u2068a\uFFFDb\u2069");
}

}  // namespace
}  // namespace quorvane_l10n_runtime::markup
