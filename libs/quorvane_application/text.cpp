/*
 * Examines UTF-8 text one code point at a time, to quote, trim, split, count and classify it, and
 * converts bytes to and from hexadecimal. The scans rest on decode, which yields a code point with
 * its length in bytes, or nothing where the bytes are malformed; the scan then moves on by a
 * single byte and picks up again at the next character. Trimming, splitting and first_alphabetic
 * return views into the caller's text, which must outlive them.
 */
#include "quorvane_application/text.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <unicode/uchar.h>

namespace quorvane_application::text {

namespace {

/// One decoded code point and the bytes it took.
struct Decoded {
    char32_t code_point;
    std::size_t length;
};

/// The code point starting at `at`, or nothing for a byte that does not start well-formed UTF-8
/// there (overlong forms, surrogates and values above U+10FFFF are not well-formed).
std::optional<Decoded> decode(std::string_view text, std::size_t at) {
    // A plain char may be signed, in which case bytes from 0x80 up would be negative and the range
    // tests would fail.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2, value = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, value = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // the view.
    if (at + length > text.size()) return std::nullopt;
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives
    // 0xE9, é.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return std::nullopt;
        value = (value << 6) | (byte(at + i) & 0x3f);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return std::nullopt;
    return Decoded{value, length};
}

bool is_control(char32_t code_point) {
    return code_point < 0x20 || (code_point >= 0x7f && code_point <= 0x9f);
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        std::optional<Decoded> decoded = decode(text, at);
        if (!decoded) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        switch (decoded->code_point) {
            case U'"': out += "\\\""; break;
            // Escaping the backslash itself keeps a literal backslash followed by n apart from an
            // escaped line feed.
            case U'\\': out += "\\\\"; break;
            case U'\t': out += "\\t"; break;
            case U'\r': out += "\\r"; break;
            case U'\n': out += "\\n"; break;
            case U'\0': out += "\\0"; break;
            default:
                if (is_control(decoded->code_point))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(decoded->code_point));
                else
                    out += text.substr(at, decoded->length);
        }
        at += decoded->length;
    }
    out += '"';
    return out;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f ||
           c == 0x3000;
}

namespace {

/// The length of the white space character starting at `at`; 0 when there is none.
std::size_t white_space_at(std::string_view text, std::size_t at) {
    std::optional<Decoded> decoded = decode(text, at);
    return decoded && is_white_space(decoded->code_point) ? decoded->length : 0;
}

/// The length of the white space character ending at `end`; 0 when there is none. Every white
/// space character is at most three bytes long.
std::size_t white_space_before(std::string_view text, std::size_t end) {
    // Tries ever longer endings until one decodes to exactly its own length. For E3 80 80 (U+3000)
    // lengths 1 and 2 start on a continuation byte and fail, and length 3 matches. The last three
    // bytes of a four-byte character never decode, which gives 0.
    for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
        std::optional<Decoded> decoded = decode(text, end - length);
        if (decoded && decoded->length == length) return is_white_space(decoded->code_point) ? length : 0;
    }
    return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = white_space_at(text, begin);
        if (length == 0) break;
        begin += length;
    }
    std::size_t end = text.size();
    // Stopping at begin keeps text made up only of white space from being trimmed twice; it yields
    // an empty view.
    while (end > begin) {
        std::size_t length = white_space_before(text, end);
        if (length == 0) break;
        end -= length;
    }
    return text.substr(begin, end - begin);
}

bool contains_white_space(std::string_view text) {
    // Stepping by single bytes cannot give a false match, since a continuation byte does not
    // decode as the start of a character.
    for (std::size_t at = 0; at < text.size(); ++at)
        if (white_space_at(text, at) != 0) return true;
    return false;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t word_start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = white_space_at(text, at);
        if (length == 0) {
            ++at;
            continue;
        }
        // The test skips empty words. In " a  b" the space at 0 adds nothing, the one at 2 adds
        // "a", the one at 3 adds nothing, and "b" is added after the loop.
        if (at > word_start) words.push_back(text.substr(word_start, at - word_start));
        at += length;
        word_start = at;
    }
    if (at > word_start) words.push_back(text.substr(word_start, at - word_start));
    return words;
}

bool contains_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::optional<Decoded> decoded = decode(text, at);
        if (decoded && is_control(decoded->code_point)) return true;
        at += decoded ? decoded->length : 1;
    }
    return false;
}

std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    // Counts code points, so a combining mark counts separately, and each malformed byte counts as
    // one.
    for (std::size_t at = 0; at < text.size(); ++count) {
        std::optional<Decoded> decoded = decode(text, at);
        at += decoded ? decoded->length : 1;
    }
    return count;
}

bool three_capitals(std::string_view text) {
    return text.size() == 3 && std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::string_view> first_alphabetic(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::optional<Decoded> decoded = decode(text, at);
        if (!decoded) {
            ++at;
            continue;
        }
        if (u_hasBinaryProperty(static_cast<UChar32>(decoded->code_point), UCHAR_ALPHABETIC))
            return text.substr(at, decoded->length);
        at += decoded->length;
    }
    return std::nullopt;
}

std::string to_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

namespace {

std::optional<std::uint8_t> nibble(char c, HexLetters letters) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (letters == HexLetters::EitherCase && c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

bool from_hex(std::string_view text, std::span<std::uint8_t> bytes, HexLetters letters) {
    // The exact length test refuses an odd number of digits and keeps both indexes below within
    // the text.
    if (text.size() != 2 * bytes.size()) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::optional<std::uint8_t> high = nibble(text[2 * i], letters);
        std::optional<std::uint8_t> low = nibble(text[2 * i + 1], letters);
        // Bytes before the bad digit have already been written, so the span is meaningful only
        // when the result is true.
        if (!high || !low) return false;
        // The first digit is the high half: "2f" gives 2 << 4 | 15, which is 47.
        bytes[i] = static_cast<std::uint8_t>(*high << 4 | *low);
    }
    return true;
}

}  // namespace quorvane_application::text
