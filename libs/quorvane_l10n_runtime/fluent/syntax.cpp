/*
 * Turns catalog text into messages and terms, one line at a time. parse cuts the text at line
 * feeds, decode_line turns each line into code points, and read_line answers with nothing, an
 * entry or a Refusal. A single LineReader position runs through read_line, pattern and placeable:
 * each starts where the one before stopped and leaves the reader after what it consumed. A Refusal
 * ends only its own line. parse adds the line number, makes the column 1-based and goes on, but
 * one error in the text is enough to withhold the whole resource.
 */
#include "quorvane_l10n_runtime/fluent/syntax.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_l10n_runtime::fluent::syntax {
namespace {

using quorvane_core::fail;
using quorvane_core::Result;

/// A line's problem before its line number is known: the problem and its 0-based code point.
struct Refusal {
    Problem problem;
    std::size_t at;
};

bool is_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool is_identifier_char(char32_t c) {
    return is_letter(c) || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-';
}

// Clamps instead of wrapping: 4294967296 becomes 4294967295, not 0.
std::uint32_t saturating_u32(std::size_t value) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

/// One line's code points, read left to right.
class LineReader {
public:
    explicit LineReader(std::u32string line) : line_(std::move(line)) {}

    bool at_end() const { return at_ == line_.size(); }
    std::size_t at() const { return at_; }
    /// The code point `ahead` places on, or none past the end.
    std::optional<char32_t> peek(std::size_t ahead = 0) const {
        return at_ + ahead < line_.size() ? std::optional<char32_t>(line_[at_ + ahead]) : std::nullopt;
    }
    bool next_is(char32_t c) const { return peek() == c; }
    // Has no bounds check, so callers must have seen a code point first. at_end tests for
    // equality, and a step past the end would make it false again.
    void advance() { ++at_; }
    void skip_spaces() {
        while (next_is(U' ')) ++at_;
    }
    /// [a-zA-Z][a-zA-Z0-9_-]*, or none (reading nothing) when no letter comes next.
    std::optional<std::string> identifier() {
        std::optional<char32_t> first = peek();
        if (!first || !is_letter(*first)) return std::nullopt;
        // is_identifier_char admits ASCII only, so the narrowing to char below loses nothing.
        std::string name;
        while (!at_end() && is_identifier_char(line_[at_])) name += static_cast<char>(line_[at_++]);
        return name;
    }

private:
    std::u32string line_;
    std::size_t at_ = 0;
};

/// The expression of a placeable whose '{' is at `open`, up to and with its '}'.
Result<Element, Refusal> placeable(LineReader& line, std::size_t open) {
    // The reader must stand on the '{' when this is called.
    line.advance();  // '{'
    line.skip_spaces();
    // Two places serve the refusals: `open` for a placeable that runs off the line, and `start` or
    // the current place for an expression of the wrong form.
    const std::size_t start = line.at();
    std::optional<char32_t> c = line.peek();
    if (!c) return fail(Refusal{Problem::UnclosedPlaceable, open});
    Element element;
    if (*c == U'$') {
        line.advance();
        std::optional<std::string> name = line.identifier();
        if (!name) return fail(Refusal{Problem::UnsupportedExpression, start});
        element = VariableReference{std::move(*name)};
    } else if (*c == U'-' && line.peek(1) && is_letter(*line.peek(1))) {
        // The condition has already seen a letter after the '-', so identifier() cannot answer
        // none here. In { -5 } the '-' is followed by a digit, so it falls to the last branch and
        // is refused as a literal.
        line.advance();
        std::string name = *line.identifier();
        // A term's attributes and arguments are left out of the subset.
        if (line.next_is(U'.') || line.next_is(U'(')) return fail(Refusal{Problem::UnsupportedExpression, line.at()});
        element = TermReference{std::move(name)};
    } else if (is_letter(*c)) {
        // The bracket must follow the name directly: { INT ($a) } is refused at the I, just as {
        // INT } is.
        std::string name = *line.identifier();
        // An identifier alone is a message reference, which the subset leaves out.
        if (!line.next_is(U'(')) return fail(Refusal{Problem::UnsupportedExpression, start});
        line.advance();
        FunctionCall call{std::move(name), {}};
        line.skip_spaces();
        if (line.next_is(U')')) {
            line.advance();
        } else {
            // Each turn reads one variable and ends at ',' or ')'. A comma demands another
            // variable, so INT($a,) is refused at the ')'.
            for (;;) {
                if (line.at_end()) return fail(Refusal{Problem::UnclosedPlaceable, open});
                // Only variables: literals and named arguments are left out of the subset.
                if (!line.next_is(U'$')) return fail(Refusal{Problem::UnsupportedExpression, line.at()});
                const std::size_t dollar = line.at();
                line.advance();
                std::optional<std::string> argument = line.identifier();
                if (!argument) return fail(Refusal{Problem::UnsupportedExpression, dollar});
                call.arguments.push_back(VariableReference{std::move(*argument)});
                line.skip_spaces();
                if (line.next_is(U',')) {
                    line.advance();
                    line.skip_spaces();
                    continue;
                }
                if (line.at_end()) return fail(Refusal{Problem::UnclosedPlaceable, open});
                if (!line.next_is(U')')) return fail(Refusal{Problem::UnsupportedExpression, line.at()});
                line.advance();
                break;
            }
        }
        element = std::move(call);
    } else {
        // Literals, nested placeables, an empty placeable.
        return fail(Refusal{Problem::UnsupportedExpression, start});
    }
    line.skip_spaces();
    if (line.at_end()) return fail(Refusal{Problem::UnclosedPlaceable, open});
    // Must come before the '}' test, which would report the same arrow as a mere unsupported
    // expression.
    if (line.next_is(U'-') && line.peek(1) == U'>') return fail(Refusal{Problem::SelectExpression, line.at()});
    if (!line.next_is(U'}')) return fail(Refusal{Problem::UnsupportedExpression, line.at()});
    line.advance();
    return element;
}

/// The pattern from the reader's place to the end of the line, which holds at least one code
/// point that is not a space.
Result<Pattern, Refusal> pattern(LineReader& line) {
    Pattern elements;
    std::string text;
    // Runs before each placeable and once at the end of the line, so a stretch of text becomes
    // exactly one element and an empty stretch none. The clear is needed because a moved-from
    // string has no specified content.
    auto flush = [&] {
        if (!text.empty()) elements.push_back(Text{std::move(text)});
        text.clear();
    };
    while (!line.at_end()) {
        const char32_t c = *line.peek();
        if (c == U'{') {
            flush();
            elements.push_back(TRY(placeable(line, line.at())));
        } else if (c == U'}') {
            // placeable consumes the '}' that matches its '{', so one met here has no partner.
            return fail(Refusal{Problem::UnbalancedBrace, line.at()});
        } else {
            utf8::append(text, c);
            line.advance();
        }
    }
    // Trailing spaces belong to the line, not to the pattern.
    text.erase(text.find_last_not_of(' ') + 1);
    // Text before a placeable was flushed earlier and keeps its spaces; only the tail is trimmed.
    // If the tail is all spaces, as in "{ $a }  ", find_last_not_of gives npos, npos + 1 wraps to
    // 0, the erase empties the text and this flush adds nothing.
    flush();
    return elements;
}

/// What one line holds: nothing (blank or a comment), or an entry and whether it is a term.
struct LineEntry {
    bool term;
    Entry entry;
};

Result<std::optional<LineEntry>, Refusal> read_line(LineReader line, std::uint32_t number) {
    line.skip_spaces();
    // Tested before the indentation, so that a line of spaces counts as blank and is not refused.
    if (line.at_end()) return std::optional<LineEntry>();
    // A place above 0 means that spaces were skipped. "  a = b" is refused at place 2, which is
    // reported as column 3.
    if (line.at() > 0) return fail(Refusal{Problem::IndentedLine, line.at()});
    const char32_t first = *line.peek();
    if (first == U'#') {
        // Takes at most three signs, so "#### x" stops on the fourth '#' and is refused at column
        // 4, while "#x" is refused at column 2.
        for (int sign = 0; sign < 3 && line.next_is(U'#'); ++sign) line.advance();
        if (line.at_end() || line.next_is(U' ')) return std::optional<LineEntry>();
        return fail(Refusal{Problem::BadComment, line.at()});
    }
    const bool term = first == U'-';
    if (term) line.advance();
    std::optional<std::string> id = line.identifier();
    // The reader may already be past a '-', but the refusal names the start of the line, where the
    // entry should have begun.
    if (!id) return fail(Refusal{Problem::ExpectedEntry, 0});
    line.skip_spaces();
    if (!line.next_is(U'=')) return fail(Refusal{Problem::ExpectedEquals, line.at()});
    line.advance();
    line.skip_spaces();
    // With the spaces skipped and the end ruled out, pattern starts on a code point that is not a
    // space, as it requires. This is also why leading spaces never enter the value.
    if (line.at_end()) return fail(Refusal{Problem::MissingValue, line.at()});
    Pattern value = TRY(pattern(line));
    // The id has no '-', because the reader stepped over it; only `term` still tells the two kinds
    // apart.
    return std::optional<LineEntry>(LineEntry{term, Entry{std::move(*id), std::move(value), number}});
}

/// The code points of a line, or the 0-based place of its first ill-formed UTF-8 sequence.
Result<std::u32string, Refusal> decode_line(std::string_view line) {
    std::u32string code_points;
    // `at` counts bytes while the refusal counts code points. For a two-byte "é" followed by a bad
    // byte, `at` is 2 but the refused place is 1, so column 2 is reported.
    for (std::size_t at = 0; at < line.size();) {
        utf8::Decoded decoded = utf8::decode(line, at);
        if (!decoded.well_formed) return fail(Refusal{Problem::InvalidUtf8, code_points.size()});
        code_points.push_back(decoded.code_point);
        at = decoded.end;
    }
    return code_points;
}

// Every Problem has its own case and there is no default, so a compiler that checks switches can
// point out an enumerator added without a sentence.
std::string_view sentence(Problem problem) {
    switch (problem) {
        case Problem::InvalidUtf8: return "the text is not well-formed UTF-8";
        case Problem::ExpectedEntry: return "expected a message, a term or a comment";
        case Problem::BadComment: return "a comment's '#' signs are followed by a space or the end of the line";
        case Problem::ExpectedEquals: return "expected '=' after the identifier";
        case Problem::MissingValue: return "the entry has no value on its line";
        case Problem::IndentedLine:
            return "an indented line: patterns, attributes and variants that span lines are not supported";
        case Problem::UnbalancedBrace: return "'}' closes no placeable";
        case Problem::UnclosedPlaceable: return "the placeable is not closed on its line";
        case Problem::SelectExpression: return "select expressions are not supported";
        case Problem::UnsupportedExpression:
            return "a placeable holds only { $variable }, { -term } or { FUNCTION($variable, ...) }";
    }
    quorvane_core::unreachable("a parse problem without its sentence");
}

}  // namespace

std::string ParseError::message() const { return fmt::format("line {}, column {}: {}", line, column, sentence(problem)); }

Result<Resource, std::vector<ParseError>> parse(std::string_view text) {
    Resource resource;
    std::vector<ParseError> errors;
    std::size_t number = 0;
    // The last line leaves through the break. Text that ends in a line feed gets one more, empty
    // line, and so does empty text; read_line treats it as blank.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only a CR directly before a line feed is part of the line end. On a last line without a
        // line feed it stays in the text.
        if (!last && line.ends_with('\r')) line.remove_suffix(1);
        ++number;
        // The lambda gives TRY a function to return from: a decoding refusal lands in `read` like
        // one from read_line, instead of leaving parse.
        Result<std::optional<LineEntry>, Refusal> read = [&]() -> Result<std::optional<LineEntry>, Refusal> {
            return read_line(LineReader(TRY(decode_line(line))), saturating_u32(number));
        }();
        if (!read.ok()) {
            errors.push_back({read.error().problem, saturating_u32(number), saturating_u32(read.error().at + 1)});
        } else if (read.value()) {
            LineEntry& entry = *read.value();
            (entry.term ? resource.terms : resource.messages).push_back(std::move(entry.entry));
        }
        if (last) break;
        start = end + 1;
    }
    // Entries read from the good lines are dropped here if another line was refused.
    if (!errors.empty()) return fail(std::move(errors));
    return resource;
}

}  // namespace quorvane_l10n_runtime::fluent::syntax
