/*
 * Pins how codec errors are built, moved under another path, shown, ordered and gathered. A
 * FieldError carries path, code, message and arguments; a CodecError holds a list of them and
 * passes changes on to its members. The last test covers the step that turns the position, field
 * and words of a ReadFailure into such arguments. Most checks compare whole values, so the order
 * of arguments matters as much as their content.
 */
#include "quorvane_json/error.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/domain/error.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_error_test {

using namespace quorvane_json::error;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::TextArgument;

Argument text_argument(std::string_view name, std::string text) { return {name, {TextArgument{std::move(text)}}}; }

TEST(FieldError, DropsOnlyItsOwnCodeBeforeTheMessage) {
    struct Case {
        const char* code;
        const char* message;
        const char* stored;
    };
    // The prefix is the error's own code, a colon and one space, at the very start. Another code,
    // a missing space or a code further inside leaves the message whole, and a message that is
    // nothing but the prefix becomes empty.
    const Case cases[] = {
        {"JSN_SYNTAX", "JSN_SYNTAX: expected value", "expected value"},
        {"JSN_SYNTAX", "JSN_INVALID_TYPE: expected value", "JSN_INVALID_TYPE: expected value"},
        {"JSN_SYNTAX", "JSN_SYNTAX:expected value", "JSN_SYNTAX:expected value"},
        {"JSN_SYNTAX", "JSN_SYNTAX: ", ""},
        {"JSN_SYNTAX", "see JSN_SYNTAX: x", "see JSN_SYNTAX: x"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        const FieldError error("a", row.code, row.message);
        EXPECT_EQ(error.message(), row.stored);
        EXPECT_TRUE(error.arguments().empty());
        // Moving it under another path strips nothing more.
        EXPECT_EQ(FieldError::of("b", error).message(), row.stored);
    }
}

TEST(FieldError, MissingFieldNamesTheLastMemberOfItsPath) {
    // The name is what follows the last dot, without its index: "participants[3]" gives
    // "participants", and "rounds[2].encounters[0].seats" gives "seats". An empty path still
    // yields one argument, with empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"players[4].details.fide_id", "fide_id"},
        {"rounds[2].encounters[0].seats", "seats"},
        {"participants[3]", "participants"},
        {"snapshot", "snapshot"},
        {"", ""},
    };
    for (const auto& [path, name] : cases) {
        SCOPED_TRACE(path);
        const FieldError error = FieldError::missing_field(path, "missing field");
        EXPECT_EQ(error.code(), "JSN_MISSING_FIELD");
        EXPECT_EQ(error.path(), path);
        ASSERT_EQ(error.arguments().size(), 1u);
        EXPECT_EQ(error.arguments()[0].name, "field");
        EXPECT_EQ(error.arguments()[0].value.kind().display(), "text");
        EXPECT_EQ(error.arguments()[0], text_argument("field", name));
    }
}

TEST(FieldError, OfARefusalCopiesCodeMessageAndArguments) {
    // The expected code, message and arguments are taken from the refusal itself, so a change of
    // its wording does not break this test; only the path comes from the caller.
    const quorvane_core::domain::error::DomainError refusal = quorvane_core::domain::error::DuplicateEncounterParticipant{7};
    const FieldError error = FieldError::of("rounds[0].encounters[1]", refusal);
    EXPECT_EQ(error.path(), "rounds[0].encounters[1]");
    EXPECT_EQ(error.code(), refusal.code());
    EXPECT_EQ(error.message(), refusal.message());
    EXPECT_EQ(error.arguments(), refusal.arguments());
}

TEST(FieldError, DisplaysPathMessageAndCode) {
    // An empty path means the text as a whole and is shown as "(document)". The code appears once,
    // in brackets at the end.
    EXPECT_EQ(FieldError("", "JSN_SYNTAX", "expected value").display(), "(document): expected value [JSN_SYNTAX]");
    EXPECT_EQ(FieldError("rounds[0].number", "DOM_INVALID_ROUND_NUMBER", "round numbers start at 1").display(),
              "rounds[0].number: round numbers start at 1 [DOM_INVALID_ROUND_NUMBER]");
}

TEST(FieldError, OrdersByPathCodeMessageThenArguments) {
    const FieldError plain("a", "B", "c");
    const std::vector<FieldError> sorted = {
        FieldError("", "Z", "z"),
        FieldError("a", "A", "z"),
        plain,
        plain.with_arguments({Argument::integer("line", 1), Argument::integer("column", 2)}),
        plain.with_arguments({Argument::integer("line", 1), Argument::integer("column", 3)}),
        plain.with_arguments({Argument::integer("line", 1), Argument::integer("column", 3), Argument::integer("x", 0)}),
        plain.with_arguments({Argument::integer("line", 2)}),
        FieldError("a", "B", "d"),
        FieldError("a.b", "A", "a"),
        // Bytewise: "[" sorts before "]" and digits compare as characters.
        FieldError("sequence[10]", "A", "a"),
        FieldError("sequence[2]", "A", "a"),
    };
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    // is_sorted also accepts equal neighbours, so this loop checks that each entry is strictly
    // less than the next and unequal to it.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        SCOPED_TRACE(sorted[i].display());
        EXPECT_LT(sorted[i - 1], sorted[i]);
        EXPECT_NE(sorted[i - 1], sorted[i]);
    }
    EXPECT_EQ(plain, FieldError("a", "B", "c"));
}

TEST(CodecError, DisplaysOneLinePerError) {
    // No errors give an empty text; several are joined by a newline, with none after the last.
    EXPECT_EQ(CodecError().display(), "");
    const CodecError three({FieldError("a", "X", "one"), FieldError("", "Y", "two"), FieldError("c[1]", "Z", "three")});
    EXPECT_EQ(three.display(), "a: one [X]\n(document): two [Y]\nc[1]: three [Z]");
}

TEST(CodecError, ReplacesArgumentsOnlyOfASingleError) {
    const std::vector<Argument> line{Argument::integer("line", 3)};
    const FieldError first = FieldError("a", "X", "one").with_arguments(line);
    const FieldError second("b", "Y", "two");

    CodecError two({first, second});
    EXPECT_EQ(std::move(two).with_arguments({Argument::integer("column", 1)}), CodecError({first, second}));

    CodecError one(first);
    EXPECT_EQ(std::move(one).with_arguments({}).errors()[0].arguments(), std::vector<Argument>{});
    EXPECT_EQ(CodecError().with_arguments(line), CodecError());
}

TEST(CodecError, MovesErrorsUnderASection) {
    // The message loses its "X: " here, on construction, and the move must not alter it again. A
    // section is joined to a path with a dot, but an error with an empty path takes the section
    // name alone, without a trailing dot.
    const FieldError nested = FieldError("rounds[0].number", "X", "X: bad").with_arguments({Argument::integer("line", 1)});
    const CodecError moved = CodecError({nested, FieldError("", "Y", "whole")}).under("snapshot");
    ASSERT_EQ(moved.errors().size(), 2u);
    EXPECT_EQ(moved.errors()[0].path(), "snapshot.rounds[0].number");
    EXPECT_EQ(moved.errors()[0].message(), "bad");
    EXPECT_EQ(moved.errors()[0].arguments(), nested.arguments());
    EXPECT_EQ(moved.errors()[1].path(), "snapshot");
}

TEST(ParseArguments, GivesPositionFieldAndWordsInOrder) {
    using Situation = ReadFailure::Situation;
    // The field argument comes from "win", the word that was read, and not from the path "p". The
    // two allowed words become one list argument named expected, after line, column and field.
    const ReadFailure variant{Situation::UnknownVariant, "p", "unknown variant", quorvane_json::syntax::Position{4, 9},
                              "win", {"WIN", "DRAW"}};
    const std::vector<Argument> arguments = parse_arguments(variant);
    ASSERT_EQ(arguments.size(), 4u);
    EXPECT_EQ(arguments[0], Argument::integer("line", 4));
    EXPECT_EQ(arguments[1], Argument::integer("column", 9));
    EXPECT_EQ(arguments[2], text_argument("field", "win"));
    EXPECT_EQ(arguments[3].name, "expected");
    EXPECT_EQ(arguments[3].value.kind().display(), "list<text>");

    // A column of 0 becomes 1, and both numbers stop at 4294967295.
    const ReadFailure edges{Situation::Syntax, "", "x", quorvane_json::syntax::Position{1ull << 40, 0}, std::nullopt, {}};
    // The line is 2 to the power 40, whose low 32 bits are all 0, so a plain cast would give 0
    // instead of the limit. Comparing the whole vector also shows that a failure without field and
    // words adds nothing after the position.
    EXPECT_EQ(parse_arguments(edges),
              (std::vector<Argument>{Argument::integer("line", 4294967295), Argument::integer("column", 1)}));
    // The column needs its own case above the limit, since the one before only tests its lower
    // end. The ull suffix is needed because shifting a 32-bit int by 33 is undefined.
    const ReadFailure wide{Situation::Syntax, "", "x", quorvane_json::syntax::Position{1, 1ull << 33}, std::nullopt, {}};
    EXPECT_EQ(parse_arguments(wide)[1], Argument::integer("column", 4294967295));

    // Without a position, without a field, without words: nothing.
    EXPECT_TRUE(parse_arguments({Situation::InvalidValue, "", "x", std::nullopt, std::nullopt, {}}).empty());
}

}  // namespace json_error_test
