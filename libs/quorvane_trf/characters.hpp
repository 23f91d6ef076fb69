#pragma once

// Characters of TRF text. Every column and position of the format counts characters (Unicode
// scalar values), never bytes. The text is UTF-8; so that any bytes at all can be walked without
// a hole in the column count, a byte that does not begin a well-formed UTF-8 sequence counts as
// one character of its own, read as U+FFFD, and is carried through unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvane_trf::characters {

inline constexpr char32_t kReplacement = 0xFFFD;

/// One character: its scalar value and the number of bytes it takes.
struct Scalar {
    char32_t value;
    std::uint32_t size;
};

/// The character that starts at byte `at` (before the end of the text), when its first byte is
/// not ASCII.
Scalar decode_multibyte(std::string_view text, std::size_t at);

/// The character that starts at byte `at` (before the end of the text).
inline Scalar decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    return lead < 0x80 ? Scalar{lead, 1} : decode_multibyte(text, at);
}

/// Unicode white space (the White_Space property): the ASCII controls 9 to 13, the blank,
/// U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F and U+3000.
bool is_white_space(char32_t c);
/// The general category Cc: U+0000 to U+001F and U+007F to U+009F.
bool is_control(char32_t c);

/// The number of characters of the text.
std::size_t count(std::string_view text);
/// Whether any character of the text is a control character.
bool has_control(std::string_view text);
/// The text without its trailing white space.
std::string_view trim_end(std::string_view text);

/// The text without its leading white space, and how many characters were removed.
struct Trimmed {
    std::string_view text;
    std::size_t removed;
};
Trimmed trim_start(std::string_view text);

/// One line of text indexed by 1-based column. A line of ASCII characters is indexed directly;
/// any other line gets a table of the byte offset of each character, kept between lines so that
/// a parser reading many lines allocates it once.
class Columns {
public:
    void assign(std::string_view line);

    /// The number of characters of the line.
    std::size_t size() const { return size_; }
    /// Whether the line has the given column.
    bool reaches(std::size_t column) const { return column >= 1 && column <= size_; }
    /// The character at a column the line has.
    char32_t at(std::size_t column) const;
    /// The bytes of the columns from `first` on, at most `width` of them: only those the line
    /// has, so fewer or none when the line ends early.
    std::string_view slice(std::size_t first, std::size_t width) const;
    /// The bytes from column `first` to the end of the line.
    std::string_view from(std::size_t first) const;

private:
    std::size_t offset(std::size_t index) const { return ascii_ ? index : starts_[index]; }

    std::string_view line_;
    std::size_t size_ = 0;
    bool ascii_ = true;
    std::vector<std::uint32_t> starts_;  // byte offset of each character, then the line's size
};

}  // namespace quorvane_trf::characters
