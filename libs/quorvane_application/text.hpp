#pragma once

// Small text helpers of the service: the quoted form of a text in messages, Unicode white space
// for names and title words typed by a person, and the hexadecimal form of byte strings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane_application::text {

/// The text in double quotes, with a backslash before an inner double quote or backslash; tab,
/// carriage return, line feed and NUL as \t, \r, \n and \0; other control characters as
/// \u{hex}; a byte that is not UTF-8 as \x and two hexadecimal digits.
std::string quoted(std::string_view text);

/// Whether the code point has the Unicode White_Space property.
bool is_white_space(char32_t code_point);

/// The text without its leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

/// Whether some character of the text has the Unicode White_Space property.
bool contains_white_space(std::string_view text);

/// The words of the text: its parts between runs of Unicode white space, none of them empty.
std::vector<std::string_view> split_white_space(std::string_view text);

/// Whether some character of the text is a control character (Unicode general category Cc:
/// U+0000 to U+001F and U+007F to U+009F). A byte that is not UTF-8 is no character.
bool contains_control(std::string_view text);

/// The number of characters of the text: its code points, each byte that is not UTF-8 counting
/// as one.
std::size_t characters(std::string_view text);

/// The bytes of the first character of the text with the Unicode Alphabetic property; none when
/// no character has it.
std::optional<std::string_view> first_alphabetic(std::string_view text);

/// Whether the text is exactly three ASCII capital letters A to Z, as a FIDE federation is
/// written.
bool three_capitals(std::string_view text);

/// Each byte, byte 0 first, as two lower-case hexadecimal digits, high nibble first.
std::string to_hex(std::span<const std::uint8_t> bytes);

/// Which letters a hexadecimal reader accepts besides 0-9.
enum class HexLetters : std::uint8_t { LowerCase, EitherCase };

/// Reads exactly `bytes.size()` bytes written as pairs of hexadecimal digits, high nibble first;
/// false, with `bytes` in an unspecified state, for any other length or character.
bool from_hex(std::string_view text, std::span<std::uint8_t> bytes, HexLetters letters);

}  // namespace quorvane_application::text
