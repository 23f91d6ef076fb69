/*
 * Walks UTF-8 text character by character and gives access to a line by column. The walks advance
 * by the size that `decode` reports, which is at least 1, so they end on any bytes.
 * `Columns::assign` decides between plain byte offsets and a table of character starts, and the
 * reading methods then go through `offset` without caring which is in use. Views returned here
 * point into the text passed in, which has to outlive them.
 */
#include "quorvane_trf/characters.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_trf::characters {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Each following byte adds six bits: for C2 BD the lead leaves 0x02, and (0x02 << 6) | 0x3D gives
// U+00BD with size 2. Every failure takes one byte only, so the byte after it is examined afresh
// and may begin a character.
Scalar decode_multibyte(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const std::size_t available = text.size() - at;
    const unsigned char lead = byte(0);
    // The well-formed sequences of the Unicode standard (table 3-7): no overlong forms, no
    // surrogates, nothing above U+10FFFF. The second byte's range depends on the lead byte.
    std::uint32_t size = 0;
    // The usual range of a second byte, narrowed for four leads: E0 below A0 and F0 below 90 would
    // be overlong, ED above 9F would be a surrogate, and F4 above 8F would exceed U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1};
    }
    // Has to come before the following bytes are read, since a sequence cut off by the end of the
    // text would otherwise be read past it.
    if (available < size) return {kReplacement, 1};
    if (byte(1) < low || byte(1) > high) return {kReplacement, 1};
    for (std::uint32_t i = 1; i < size; ++i) {
        if (!is_continuation(byte(i))) return {kReplacement, 1};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return {value, size};
}

bool is_white_space(char32_t c) {
    if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

std::size_t count(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) at += decode(text, at).size;
    return characters;
}

bool has_control(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Scalar c = decode(text, at);
        if (is_control(c.value)) return true;
        at += c.size;
    }
    return false;
}

std::string_view trim_end(std::string_view text) {
    // Most texts end in ASCII: drop ASCII white space from the end and stop at the first other
    // ASCII character.
    std::size_t end = text.size();
    for (; end > 0; --end) {
        const auto last = static_cast<unsigned char>(text[end - 1]);
        if (last >= 0x80) break;
        if (!is_white_space(last)) return text.substr(0, end);
    }
    // Otherwise walk forward and remember the end of the last character that is not white
    // space: white space is ASCII or a well-formed sequence, so no decoding backwards is needed.
    std::size_t kept = 0;
    // For "é" followed by a blank and a tab, the loop above leaves `end` at 2 and this walk sets
    // `kept` to 2. If only white space is found, `kept` stays 0 and the result is empty.
    for (std::size_t at = 0; at < end;) {
        const Scalar c = decode(text, at);
        at += c.size;
        if (!is_white_space(c.value)) kept = at;
    }
    return text.substr(0, kept);
}

Trimmed trim_start(std::string_view text) {
    std::size_t at = 0, removed = 0;
    while (at < text.size()) {
        const Scalar c = decode(text, at);
        if (!is_white_space(c.value)) break;
        at += c.size;
        // Counts characters, as columns do: a leading U+3000 takes three bytes but adds 1.
        ++removed;
    }
    return {text.substr(at), removed};
}

void Columns::assign(std::string_view line) {
    line_ = line;
    ascii_ = true;
    for (char byte : line)
        if (static_cast<unsigned char>(byte) >= 0x80) {
            ascii_ = false;
            break;
        }
    // The table of an earlier line may remain in `starts_`; `offset` does not look at it while
    // `ascii_` is true.
    if (ascii_) {
        size_ = line.size();
        return;
    }
    starts_.clear();
    for (std::size_t at = 0; at < line.size(); at += decode(line, at).size)
        starts_.push_back(static_cast<std::uint32_t>(at));
    size_ = starts_.size();
    // The extra entry makes `offset(size_)` valid, which `slice` needs for a range reaching the
    // end of the line. "aé" gives the table 0, 1, 3 with a size of 2.
    starts_.push_back(static_cast<std::uint32_t>(line.size()));
}

char32_t Columns::at(std::size_t column) const {
    if (!reaches(column)) throw quorvane_core::Defect("column read past the end of the line");
    return decode(line_, offset(column - 1)).value;
}

std::string_view Columns::slice(std::size_t first, std::size_t width) const {
    if (first < 1) throw quorvane_core::Defect("columns start at 1");
    // Both ends are clamped to the line. With five characters, slice(4, 10) covers indexes 3 to 5,
    // the last two characters, and slice(9, 2) is empty.
    const std::size_t begin = std::min(first - 1, size_);
    const std::size_t end = std::min(first - 1 + width, size_);
    return line_.substr(offset(begin), offset(end) - offset(begin));
}

// A width of the whole line always reaches its end from any valid column, and `slice` cuts off the
// excess.
std::string_view Columns::from(std::size_t first) const { return slice(first, size_); }

}  // namespace quorvane_trf::characters
