/*
 * Turns JSON text into a Document whose nodes lie in one flat array in text order, a container's
 * node coming before those of its contents. A single cursor, `at_`, moves forward over the
 * document's own copy of the text; `value` drives it with a stack of open containers, while the
 * scalar readers each consume one token and add one node. A reader that fails records the reason
 * through `error` and returns false, which its callers pass up until `run` returns the recorded
 * error. `run` moves the document out, so a Parser serves for one run. `parse` adds to
 * `parse_value` the demand that nothing follows the value.
 */
#include "quorvane_json/syntax/parse.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace quorvane_json::syntax {

using quorvane_core::fail;
using quorvane_core::Result;

namespace {

/// Asks for huge pages behind a buffer of at least 8 MiB about to be written from its start, so
/// that a document of many megabytes takes a few hundred page faults instead of tens of
/// thousands. The system may ignore the request.
void huge_pages(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    if (bytes < 4 * kHuge) return;
    // Rounds the start up and the end down to 2 MiB, so the advice covers only whole huge pages
    // inside the buffer and leaves its neighbours alone. A buffer at 0x2345678 is advised from
    // 0x2400000.
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace

/// One pass over the text with an explicit stack of the open arrays and objects.
class Parser {
public:
    explicit Parser(std::string_view text) {
        document_.source_.assign(text.data(), text.size());
        // Views the copy and not the caller's text: the offsets stored in nodes then refer to
        // bytes the document owns. The view has to be taken after the copy is made, and the copy
        // must not change while parsing goes on.
        text_ = document_.source_;
        // Pretty-printed documents hold about one value per ten bytes; reserving for one per eight
        // spares them a reallocation, and pages never touched cost nothing.
        document_.nodes_.reserve(text.size() / 8 + 16);
        huge_pages(document_.nodes_.data(), document_.nodes_.capacity() * sizeof(Document::Node));
    }

    Result<Document, SyntaxError> run() {
        skip_white_space();
        // Dereferencing is sound because a false from any reader has gone through `error`, or
        // through `hex4`, which calls it too.
        if (!value()) return fail(std::move(*error_));
        skip_white_space();
        // Anything left over is noted and not refused here: `1 x` gives the integer 1 and a
        // trailing offset of 2.
        if (at_ < text_.size()) document_.trailing_ = at_;
        return std::move(document_);
    }

private:
    struct Open {
        // An index and not a pointer, since the node array may reallocate while the container's
        // contents are added.
        std::size_t node;
        // Elements of an array or members of an object begun so far; a key and its value count as
        // one.
        std::size_t count;
        bool object;
    };

    using Node = Document::Node;

    // Records why parsing stopped and returns false, so that a reader can fail with `return
    // error(...)`.
    bool error(std::string description, std::size_t offset) {
        error_ = SyntaxError{std::move(description), offset, document_.position(offset)};
        return false;
    }

    void skip_white_space() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++at_;
        }
    }

    // Returns the new node's index. An index survives later additions, whereas a reference into
    // the array holds only until the next one.
    std::size_t add(Kind kind, std::size_t offset) {
        Node node{};
        node.kind = kind;
        node.offset = offset;
        document_.nodes_.push_back(node);
        return document_.nodes_.size() - 1;
    }

    /// Reads one value and, for a container, everything inside it.
    bool value() {
        // A scalar leaves the stack empty and the loop below is skipped; a bracket pushes the
        // first container, and the loop runs until that one is closed again.
        if (!start_value()) return false;
        while (!open_.empty()) {
            // This reference into the stack dies when `start_value` pushes a nested container, so
            // the count is raised before that call and `top` is not touched after it.
            Open& top = open_.back();
            skip_white_space();
            if (at_ >= text_.size())
                return error(top.object ? "EOF while parsing an object" : "EOF while parsing a list", at_);
            const char c = text_[at_];
            const char close = top.object ? '}' : ']';
            // Tested before the comma, which lets both an empty container and one whose last
            // element has just ended close here.
            if (c == close) {
                finish_container();
                continue;
            }
            // A comma is due only after an earlier element. In `[,1]` the count is still 0, so the
            // comma reaches `start_value` and is refused as "expected value".
            if (top.count > 0) {
                if (c != ',') return error(top.object ? "expected `,` or `}`" : "expected `,` or `]`", at_);
                ++at_;
                skip_white_space();
                // Without this test `[1,]` would still fail, but with the less helpful "expected
                // value".
                if (at_ < text_.size() && text_[at_] == close) return error("trailing comma", at_);
            }
            // The node stores its count in 32 bits; stopping here keeps the cast in
            // `finish_container` from losing anything.
            if (top.count == std::numeric_limits<std::uint32_t>::max())
                return error("more than 4294967295 elements in one array or object", at_);
            ++top.count;
            // The key becomes a String node of its own just before its value: `{"a":1}` yields
            // Object, String, Integer, with a count of 1.
            if (top.object && !member_key()) return false;
            if (!start_value()) return false;
        }
        return true;
    }

    /// A member's key and the colon after it.
    bool member_key() {
        // Reached when the text ends after a comma, as in `{"a":1,`; `value` has checked for the
        // end only before that comma.
        if (at_ >= text_.size()) return error("EOF while parsing an object", at_);
        if (text_[at_] != '"') return error("key must be a string", at_);
        if (!string()) return false;
        skip_white_space();
        if (at_ >= text_.size()) return error("EOF while parsing an object", at_);
        if (text_[at_] != ':') return error("expected `:`", at_);
        ++at_;
        skip_white_space();
        return true;
    }

    /// A scalar whole, or the opening of a container (pushed on the stack).
    bool start_value() {
        if (at_ >= text_.size()) return error("EOF while parsing a value", at_);
        const char c = text_[at_];
        switch (c) {
            case '{':
            case '[': {
                // Tested before the push, so `kMaxDepth` containers may be open at once and the
                // next bracket is refused.
                if (open_.size() >= kMaxDepth) return error("recursion limit exceeded", at_);
                const bool object = c == '{';
                // The container's node is added before its contents, with the offset of the
                // opening bracket; its count and end are filled in by `finish_container`.
                open_.push_back({add(object ? Kind::Object : Kind::Array, at_), 0, object});
                ++at_;
                return true;
            }
            case '"': return string();
            case 't': return literal("true", Kind::Boolean, true);
            case 'f': return literal("false", Kind::Boolean, false);
            case 'n': return literal("null", Kind::Null, false);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return number();
                return error("expected value", at_);
        }
    }

    void finish_container() {
        // A copy, because `pop_back` destroys the entry.
        const Open top = open_.back();
        open_.pop_back();
        Node& node = document_.nodes_[top.node];
        node.count = static_cast<std::uint32_t>(top.count);
        // The index just past the last node inside, which lets a reader step over the whole
        // container at once. In `[1,[2]]` the nodes are outer array 0, 1 at index 1, inner array 2
        // and 2 at index 3; both arrays end at 4, with counts of 2 and 1.
        node.length_or_end = document_.nodes_.size();
        node.close = at_;
        ++at_;
    }

    // Matches only the word itself and leaves what follows to the caller: in `[truex]` the value
    // true is read, and `value` then complains about the `x`. For `trux` the error stands at the
    // `x`, for a text ending in `tru` at the end.
    bool literal(std::string_view word, Kind kind, bool flag) {
        if (text_.substr(at_, word.size()) != word) {
            // Point at the first character that differs.
            std::size_t at = at_;
            while (at < text_.size() && at - at_ < word.size() && text_[at] == word[at - at_]) ++at;
            return error(at >= text_.size() ? "EOF while parsing a value" : "expected value", at);
        }
        document_.nodes_[add(kind, at_)].flag = flag;
        at_ += word.size();
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the grammar by hand before any conversion, since `std::from_chars` also takes forms
    // JSON forbids, such as `01` and `1.`. The result is one of three nodes: an integer in 64
    // bits, an integer kept as text, or a double.
    bool number() {
        const std::size_t start = at_;
        const bool negative = text_[at_] == '-';
        if (negative) ++at_;
        if (at_ >= text_.size()) return error("EOF while parsing a value", at_);
        if (!digit(text_[at_])) return error("invalid number", at_);
        std::uint64_t magnitude = 0;
        bool fits = true;
        if (text_[at_] == '0') {
            ++at_;
            // A leading zero must stand alone: `01` fails at the 1, while `0`, `0.5` and `0e1` go
            // on.
            if (at_ < text_.size() && digit(text_[at_])) return error("invalid number", at_);
        } else {
            while (at_ < text_.size() && digit(text_[at_])) {
                const auto d = static_cast<std::uint64_t>(text_[at_] - '0');
                // Once a step overflows, `magnitude` is meaningless and is not used again, but the
                // remaining digits are still consumed. 18446744073709551615 fits; with a final 6
                // in place of the 5 the addition overflows.
                if (fits && (__builtin_mul_overflow(magnitude, 10, &magnitude) || __builtin_add_overflow(magnitude, d, &magnitude)))
                    fits = false;
                ++at_;
            }
        }
        bool integral = true;
        if (at_ < text_.size() && text_[at_] == '.') {
            integral = false;
            ++at_;
            if (at_ >= text_.size()) return error("EOF while parsing a value", at_);
            if (!digit(text_[at_])) return error("invalid number", at_);
            while (at_ < text_.size() && digit(text_[at_])) ++at_;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            integral = false;
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
            if (at_ >= text_.size()) return error("EOF while parsing a value", at_);
            if (!digit(text_[at_])) return error("invalid number", at_);
            while (at_ < text_.size() && digit(text_[at_])) ++at_;
        }
        constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
        // A negative integer may reach a magnitude of 2^63, so -9223372036854775808 is stored in
        // bits and -9223372036854775809 falls through to the text form.
        if (integral && fits && (!negative || magnitude <= kMostNegative)) {
            Node& node = document_.nodes_[add(Kind::Integer, start)];
            // -0 is the integer 0.
            node.flag = negative && magnitude != 0;
            // Two's complement negation done on unsigned values, which cannot overflow: a
            // magnitude of 1 becomes 0xFFFFFFFFFFFFFFFF. The bits alone do not tell -2^63 from
            // 2^63; `flag` does.
            node.bits = negative ? ~magnitude + 1 : magnitude;
            return true;
        }
        const std::string_view token = text_.substr(start, at_ - start);
        double value = 0;
        const auto [end, status] = std::from_chars(token.data(), token.data() + token.size(), value);
        // `from_chars` gives the same status for too large and too small and leaves `value` unset
        // by it, so the token itself has to decide. A number too small keeps its sign: -1e-400
        // becomes -0.0.
        if (status == std::errc::result_out_of_range) {
            if (overflows(token)) return error("number out of range", start);
            value = negative ? -0.0 : 0.0;
        } else if (status != std::errc() || end != token.data() + token.size()) {
            return error("invalid number", start);
        }
        // Comes after the conversion so that an integer with 400 digits has already been refused
        // as out of range.
        if (integral) {
            // Beyond 64 bits (but within a double's range, as every number): still an integer,
            // kept as its text (which has no leading zeros and is not -0), so that a reader can
            // name it exactly when refusing it.
            Node& node = document_.nodes_[add(Kind::Integer, start)];
            node.flag = negative;
            // Marks the text form, which is the source from `offset` over `length_or_end` bytes;
            // 18446744073709551616 is kept as 20 bytes.
            node.count = 1;
            node.length_or_end = token.size();
            return true;
        }
        document_.nodes_[add(Kind::Float, start)].number = value;
        return true;
    }

    /// Whether a number that no double represents is too large rather than too small: its first
    /// significant digit stands at a positive decimal exponent.
    static bool overflows(std::string_view token) {
        std::int64_t exponent = 0;  // of the first significant digit, counting the units digit as 1
        std::size_t at = token[0] == '-' ? 1 : 0;
        bool seen_significant = false;
        std::int64_t integer_digits = 0;
        std::int64_t leading_fraction_zeros = 0;
        for (; at < token.size() && digit(token[at]); ++at) {
            if (token[at] != '0') seen_significant = true;
            if (seen_significant) ++integer_digits;
        }
        if (at < token.size() && token[at] == '.') {
            for (++at; at < token.size() && digit(token[at]); ++at) {
                // Zeros count only while no other digit has come before them, so the zeros in
                // `1.001` change nothing.
                if (!seen_significant && token[at] == '0') ++leading_fraction_zeros;
                else seen_significant = true;
            }
        }
        exponent = integer_digits > 0 ? integer_digits : -leading_fraction_zeros;
        if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
            ++at;
            bool below = false;
            // Reading here without a bounds check relies on `number` having made sure that a digit
            // follows the `e` and its sign.
            if (token[at] == '+' || token[at] == '-') below = token[at++] == '-';
            std::int64_t written = 0;
            for (; at < token.size(); ++at)
                written = std::min<std::int64_t>(written * 10 + (token[at] - '0'), std::int64_t{1} << 40);
            exponent += below ? -written : written;
        }
        return exponent > 0;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    /// The four hexadecimal digits of an escape \u, the offset at the 'u'.
    std::optional<std::uint32_t> hex4(std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 1; i <= 4; ++i) {
            if (at + i >= text_.size()) {
                error("EOF while parsing a string", text_.size());
                return std::nullopt;
            }
            const int digit = hex(text_[at + i]);
            if (digit < 0) {
                error("invalid escape", at + i);
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    /// The length of the valid UTF-8 sequence at the offset, or 0.
    std::size_t utf8_length(std::size_t at) const {
        const auto byte = [&](std::size_t i) -> unsigned {
            // Past the end this reads as 0, which is no continuation byte, so a sequence cut short
            // by the end of the text counts as invalid.
            return at + i < text_.size() ? static_cast<unsigned char>(text_[at + i]) : 0u;
        };
        const unsigned lead = byte(0);
        const auto continuation = [&](std::size_t i, unsigned low = 0x80, unsigned high = 0xBF) {
            return byte(i) >= low && byte(i) <= high;
        };
        // 0xC0 and 0xC1 are left out, as they could only encode code points below U+0080, which
        // take one byte.
        if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
        // A second byte below 0xA0 would encode something below U+0800, which fits in two bytes.
        if (lead == 0xE0) return continuation(1, 0xA0) && continuation(2) ? 3 : 0;
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) return continuation(1) && continuation(2) ? 3 : 0;
        // Stopping at 0x9F shuts out U+D800 to U+DFFF, the surrogates.
        if (lead == 0xED) return continuation(1, 0x80, 0x9F) && continuation(2) ? 3 : 0;
        // A second byte below 0x90 would encode something below U+10000, which fits in three
        // bytes.
        if (lead == 0xF0) return continuation(1, 0x90) && continuation(2) && continuation(3) ? 4 : 0;
        if (lead >= 0xF1 && lead <= 0xF3) return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
        // 0x8F as the highest second byte puts the limit at U+10FFFF.
        if (lead == 0xF4) return continuation(1, 0x80, 0x8F) && continuation(2) && continuation(3) ? 4 : 0;
        return 0;
    }

    // Expects a code point that is no surrogate and at most U+10FFFF, which `string` ensures.
    // U+00E9 takes two bytes: 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    static void append_utf8(std::string& out, std::uint32_t code_point) {
        if (code_point < 0x80) {
            out.push_back(static_cast<char>(code_point));
        } else if (code_point < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
            out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        } else if (code_point < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        }
    }

    /// A string at the opening quote. A string without escapes is kept as a part of the source;
    /// one with escapes is decoded into the document's second buffer.
    bool string() {
        // Added before the contents are checked. If the string then fails, `run` returns only the
        // error, so the half-filled node and any decoded bytes go away with the parser.
        const std::size_t node = add(Kind::String, at_);
        const std::size_t begin = ++at_;
        // Stays null until the first escape and so also tells at the end which buffer holds the
        // string.
        std::string* decoded = nullptr;
        std::size_t decoded_begin = 0;
        std::size_t copied_to = begin;  // source bytes before this offset are in `decoded`
        while (true) {
            if (at_ >= text_.size()) return error("EOF while parsing a string", at_);
            // Unsigned, because with a signed `char` the bytes from 0x80 up would be negative and
            // pass for control characters.
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') break;
            if (c < 0x20) return error("control character (\\u0000-\\u001F) found while parsing a string", at_);
            if (c < 0x80 && c != '\\') {
                ++at_;
                continue;
            }
            if (c >= 0x80) {
                const std::size_t length = utf8_length(at_);
                if (length == 0) return error("invalid UTF-8", at_);
                at_ += length;
                continue;
            }
            // An escape: from here on the string is decoded.
            if (decoded == nullptr) {
                decoded = &document_.decoded_;
                // Decoded strings lie one after another in the same buffer, so each needs its own
                // start.
                decoded_begin = decoded->size();
            }
            // Copies the plain run since the last escape in one go.
            decoded->append(text_.substr(copied_to, at_ - copied_to));
            const std::size_t escape = at_;
            if (at_ + 1 >= text_.size()) return error("EOF while parsing a string", text_.size());
            const char kind = text_[at_ + 1];
            at_ += 2;
            switch (kind) {
                case '"': decoded->push_back('"'); break;
                case '\\': decoded->push_back('\\'); break;
                case '/': decoded->push_back('/'); break;
                case 'b': decoded->push_back('\b'); break;
                case 'f': decoded->push_back('\f'); break;
                case 'n': decoded->push_back('\n'); break;
                case 'r': decoded->push_back('\r'); break;
                case 't': decoded->push_back('\t'); break;
                case 'u': {
                    const auto unit = hex4(escape + 1);
                    if (!unit) return false;
                    // Past the backslash, the `u` and four digits. `hex4` has seen the last of
                    // them, so `at_` is at most the text's length and `substr` below cannot throw.
                    at_ = escape + 6;
                    std::uint32_t code_point = *unit;
                    if (code_point >= 0xDC00 && code_point <= 0xDFFF)
                        return error("lone trailing surrogate in hex escape", escape);
                    if (code_point >= 0xD800 && code_point <= 0xDBFF) {
                        if (text_.substr(at_, 2) != "\\u") return error("lone leading surrogate in hex escape", escape);
                        const auto low = hex4(at_ + 1);
                        if (!low) return false;
                        if (*low < 0xDC00 || *low > 0xDFFF) return error("lone leading surrogate in hex escape", escape);
                        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
                        at_ += 6;
                    }
                    append_utf8(*decoded, code_point);
                    break;
                }
                default: return error("invalid escape", escape + 1);
            }
            copied_to = at_;
        }
        Node& string_node = document_.nodes_[node];
        if (decoded != nullptr) {
            // The run between the last escape and the closing quote has not been copied yet.
            decoded->append(text_.substr(copied_to, at_ - copied_to));
            // Says that `start` counts in the decoded buffer and not in the source. In `"a\nb"`
            // the four source bytes between the quotes become three decoded ones.
            string_node.flag = true;
            string_node.start = decoded_begin;
            string_node.length_or_end = decoded->size() - decoded_begin;
        } else {
            string_node.start = begin;
            string_node.length_or_end = at_ - begin;
        }
        ++at_;  // the closing quote
        return true;
    }

    Document document_;
    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<Open> open_;
    // Set once a reader has failed; `run` looks at it only then.
    std::optional<SyntaxError> error_;
};

Result<Document, SyntaxError> parse_value(std::string_view text) { return Parser(text).run(); }

Result<Document, SyntaxError> parse(std::string_view text) {
    auto parsed = parse_value(text);
    if (parsed.ok() && parsed.value().trailing()) {
        // For `{} x` the offset is 3. The position is worked out from the parsed document, which
        // is then dropped in favour of the error.
        const std::size_t at = *parsed.value().trailing();
        return fail(SyntaxError{"trailing characters", at, parsed.value().position(at)});
    }
    return parsed;
}

}  // namespace quorvane_json::syntax
