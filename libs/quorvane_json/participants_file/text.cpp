#include "quorvane_json/participants_file/text.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::participants_file::text {

namespace {

using error::EncodingInvalid;
using error::EncodingRequired;
using error::NulCharacter;
using quorvane_core::fail;

void append_utf8(std::string& out, char32_t code_point) {
    char bytes[U8_MAX_LENGTH];
    std::int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code_point));
    out.append(bytes, static_cast<std::size_t>(length));
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

const char* converter_name(Encoding encoding) {
    switch (encoding) {
        case Encoding::Windows1250: return "windows-1250";
        case Encoding::Windows1252: return "windows-1252";
        case Encoding::Iso8859_1: return "ISO-8859-1";
        case Encoding::Iso8859_2: return "ISO-8859-2";
        case Encoding::Utf8:
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: break;
    }
    throw quorvane_core::Defect("a UTF encoding has no code page");
}

/// Whether the bytes are whole UTF-32 code units in the byte order, each a code point of Unicode
/// (at most U+10FFFF) and none a surrogate.
bool can_be_utf32(std::span<const std::uint8_t> bytes, ByteOrder order) {
    if (bytes.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto byte = [&](std::size_t k) {
            return static_cast<char32_t>(bytes[i + (order == ByteOrder::LittleEndian ? 3 - k : k)]);
        };
        const char32_t unit = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (unit > 0x10ffff || (unit >= 0xd800 && unit <= 0xdfff)) return false;
    }
    return true;
}

bool is_windows(Encoding encoding) {
    return encoding == Encoding::Windows1250 || encoding == Encoding::Windows1252;
}

}  // namespace

CodePage code_page(Encoding encoding) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(converter_name(encoding), &status));
    if (U_FAILURE(status)) throw quorvane_core::Defect(fmt::format("ICU has no converter {}", converter_name(encoding)));
    // Stop at an unmapped byte instead of substituting U+FFFD or U+001A.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    CodePage table{};
    for (unsigned byte = 0x80; byte <= 0xff; ++byte) {
        const char in = static_cast<char>(byte);
        UChar out[4];
        UErrorCode one = U_ZERO_ERROR;
        ucnv_reset(converter.get());
        const std::int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &one);
        if (U_FAILURE(one) || length < 1) continue;
        std::int32_t at = 0;
        UChar32 code_point = 0;
        U16_NEXT(out, at, length, code_point);
        // ICU's tables behind the Windows names are IBM's, which give the bytes the published
        // Windows tables leave undefined (0x81, 0x8D, 0x8F, 0x90 and 0x9D in windows-1252) the C1
        // control of the same value, for round trips. No Windows code page defines a C1
        // control, so such a byte stays undefined. ISO-8859-1 and -2 do define them.
        if (is_windows(encoding) && byte <= 0x9f && code_point == static_cast<UChar32>(byte)) continue;
        table[byte - 0x80] = static_cast<char32_t>(code_point);
    }
    return table;
}

Result<std::string, FileError> single_byte(std::span<const std::uint8_t> bytes, const CodePage& table,
                                           Encoding encoding, std::uint64_t offset) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == 0) return fail(NulCharacter{encoding, offset + i});
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        const std::optional<char32_t>& code_point = table[byte - 0x80];
        if (!code_point) return fail(EncodingInvalid{encoding, offset + i});
        append_utf8(out, *code_point);
    }
    return out;
}

Result<std::string, FileError> utf16(std::span<const std::uint8_t> bytes, std::uint64_t offset, ByteOrder order,
                                     Encoding encoding) {
    const auto unit_at = [&](std::size_t i) -> char16_t {
        return order == ByteOrder::LittleEndian ? static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8)
                                                : static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
    };
    std::string out;
    out.reserve(bytes.size() / 2 * 3 / 2);
    const std::size_t whole = bytes.size() - bytes.size() % 2;
    for (std::size_t i = 0; i < whole; i += 2) {
        const char16_t unit = unit_at(i);
        if (unit == 0) return fail(NulCharacter{encoding, offset + i});
        if (U16_IS_TRAIL(unit)) return fail(EncodingInvalid{encoding, offset + i});
        if (U16_IS_LEAD(unit)) {
            if (i + 2 >= whole || !U16_IS_TRAIL(unit_at(i + 2))) return fail(EncodingInvalid{encoding, offset + i});
            append_utf8(out, static_cast<char32_t>(U16_GET_SUPPLEMENTARY(unit, unit_at(i + 2))));
            i += 2;
            continue;
        }
        append_utf8(out, unit);
    }
    if (whole != bytes.size()) return fail(EncodingInvalid{encoding, offset + whole});
    return out;
}

std::optional<std::size_t> first_invalid_utf8(std::span<const std::uint8_t> bytes) {
    const std::int32_t length = static_cast<std::int32_t>(bytes.size());
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw quorvane_core::Defect("a text beyond 2 GiB");
    std::int32_t at = 0;
    while (at < length) {
        if (bytes[static_cast<std::size_t>(at)] < 0x80) {
            ++at;
            continue;
        }
        const std::int32_t start = at;
        UChar32 code_point = 0;
        // U8_NEXT refuses overlong forms, surrogates, values above U+10FFFF and truncated
        // sequences alike, with a negative code point.
        U8_NEXT(bytes.data(), at, length, code_point);
        if (code_point < 0) return static_cast<std::size_t>(start);
    }
    return std::nullopt;
}

Result<Decoded, FileError> decode(std::span<const std::uint8_t> bytes, std::optional<Encoding> named) {
    const auto starts_with = [&](std::initializer_list<std::uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    const auto as_utf8 = [&](std::size_t skip, EncodingSource source) -> Result<Decoded, FileError> {
        const std::span<const std::uint8_t> rest = bytes.subspan(skip);
        const std::optional<std::size_t> bad = first_invalid_utf8(rest);
        // A NUL is no character of a name: the text is likely UTF-16 or UTF-32 read as UTF-8.
        const auto valid_end = rest.begin() + static_cast<std::ptrdiff_t>(bad.value_or(rest.size()));
        if (const auto nul = std::find(rest.begin(), valid_end, std::uint8_t{0}); nul != valid_end)
            return fail(NulCharacter{Encoding::Utf8, skip + static_cast<std::size_t>(nul - rest.begin())});
        // Nothing says the file is UTF-8 when nothing named it.
        if (bad && source == EncodingSource::Valid) return fail(EncodingRequired{*bad});
        if (bad) return fail(EncodingInvalid{Encoding::Utf8, skip + *bad});
        return Decoded{std::string(reinterpret_cast<const char*>(rest.data()), rest.size()), Encoding::Utf8, source};
    };
    const auto as_utf16 = [&](std::size_t skip, ByteOrder order, EncodingSource source) -> Result<Decoded, FileError> {
        const Encoding encoding = order == ByteOrder::LittleEndian ? Encoding::Utf16Le : Encoding::Utf16Be;
        return Decoded{TRY(utf16(bytes.subspan(skip), skip, order, encoding)), encoding, source};
    };
    // The mark of UTF-32 little-endian begins with that of UTF-16 little-endian, followed by a NUL:
    // it is UTF-32's only where what follows can be UTF-32.
    if (starts_with({0xff, 0xfe, 0x00, 0x00}) && can_be_utf32(bytes.subspan(4), ByteOrder::LittleEndian))
        return fail(error::EncodingUnsupported{error::WideEncoding::Utf32Le});
    if (starts_with({0x00, 0x00, 0xfe, 0xff}) && can_be_utf32(bytes.subspan(4), ByteOrder::BigEndian))
        return fail(error::EncodingUnsupported{error::WideEncoding::Utf32Be});
    if (starts_with({0xef, 0xbb, 0xbf})) return as_utf8(3, EncodingSource::ByteOrderMark);
    if (starts_with({0xff, 0xfe})) return as_utf16(2, ByteOrder::LittleEndian, EncodingSource::ByteOrderMark);
    if (starts_with({0xfe, 0xff})) return as_utf16(2, ByteOrder::BigEndian, EncodingSource::ByteOrderMark);
    if (!named) return as_utf8(0, EncodingSource::Valid);
    switch (*named) {
        case Encoding::Utf8: return as_utf8(0, EncodingSource::Named);
        case Encoding::Utf16Le: return as_utf16(0, ByteOrder::LittleEndian, EncodingSource::Named);
        case Encoding::Utf16Be: return as_utf16(0, ByteOrder::BigEndian, EncodingSource::Named);
        case Encoding::Windows1250:
        case Encoding::Windows1252:
        case Encoding::Iso8859_1:
        case Encoding::Iso8859_2:
            return Decoded{TRY(single_byte(bytes, code_page(*named), *named)), *named, EncodingSource::Named};
    }
    throw quorvane_core::Defect("an encoding outside its list");
}

namespace {

/// The length of the white space character at `at` that a cell collapses: a byte below 0x20,
/// the space, DELETE, or NO-BREAK SPACE (C2 A0 in UTF-8); 0 for any other character.
std::size_t blank_at(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte <= 0x20 || byte == 0x7f) return 1;
    if (byte == 0xc2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xa0) return 2;
    return 0;
}

/// The position of the double quote that opens the cell beginning at `at`: the cell's first
/// character, as spreadsheets read it; none when the cell is not quoted. A quote after anything
/// else, white space included, is an ordinary character of the cell.
std::optional<std::size_t> opening_quote(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '"') return at;
    return std::nullopt;
}

}  // namespace

Records::Records(std::string_view text) : text_(text) {
    if (!text_.empty() && text_.back() == '\n') text_.remove_suffix(1);
}

std::size_t Records::quotes_at(std::size_t at) const {
    std::size_t end = at;
    while (end < text_.size() && text_[end] == '"') ++end;
    return end - at;
}

std::size_t Records::line_end(std::size_t at) const {
    const std::size_t feed = text_.find('\n', at);
    return feed == std::string_view::npos ? text_.size() : feed;
}

std::optional<Line> Records::line() const {
    if (done_) return std::nullopt;
    std::string_view line = text_.substr(at_, line_end(at_) - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return Line{number_, line};
}

void Records::skip_line() {
    if (done_) return;
    const std::size_t end = line_end(at_);
    if (end == text_.size()) done_ = true;
    else at_ = end + 1;
    ++number_;
}

std::size_t Records::row_end(std::size_t from, std::size_t plain_to, char separator, const RowColumns& columns) {
    bool cell_start = true;
    std::size_t column = 0;
    std::size_t at = from;
    std::uint64_t line = number_;
    while (at < text_.size()) {
        const char c = text_[at];
        if (c == '\n') return at;
        if (c == separator) {
            cell_start = true;
            ++column;
            ++at;
            continue;
        }
        const std::optional<std::size_t> opening = cell_start && at >= plain_to ? opening_quote(text_, at) : std::nullopt;
        cell_start = false;
        if (!opening) {
            ++at;
            continue;
        }
        const bool runs_on = column >= columns.read.size() || !columns.read[column];
        const QuotedCell cell = quoted_cell(*opening, separator, runs_on);
        switch (cell.end) {
            case QuotedEnd::Closed:
                // A note's line breaks: the row goes on on the line of its closing quote.
                line += static_cast<std::uint64_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(at),
                                                              text_.begin() + static_cast<std::ptrdiff_t>(cell.after), '\n'));
                at = cell.after;
                continue;
            case QuotedEnd::Open: remember_open_cell(*opening, line, columns.cell_length); return line_end(*opening);
            case QuotedEnd::OwnLine: return line_end(*opening);
            case QuotedEnd::Broken: return broken_end(*opening);
        }
    }
    return text_.size();
}

void Records::remember_open_cell(std::size_t opening, std::uint64_t line, std::uint64_t cell_length) {
    // The cell's text before a position `p` after the opening run holds p - (opening + 1) - pairs
    // bytes, each pair of quotes standing for one: its closing quote stands no further than
    // opening + 1 + pairs + cell_length. Pairs met on the way move that end on by one each.
    const std::size_t run = quotes_at(opening);
    std::uint64_t pairs = run / 2;
    std::size_t at = opening + run;
    for (;;) {
        const std::uint64_t last = opening + 1 + pairs + cell_length;
        if (at > last) return;
        const std::size_t window = static_cast<std::size_t>(std::min<std::uint64_t>(text_.size(), last + 1));
        const std::size_t quote = text_.substr(0, window).find('"', at);
        if (quote == std::string_view::npos) return;
        const std::size_t later = quotes_at(quote);
        pairs += later / 2;
        if (later % 2 == 0) {
            at = quote + later;
            continue;
        }
        const std::size_t closing = quote + later - 1;
        if (closing > opening + 1 + pairs + cell_length) return;
        const auto breaks = std::count(text_.begin() + static_cast<std::ptrdiff_t>(opening),
                                       text_.begin() + static_cast<std::ptrdiff_t>(closing), '\n');
        open_cell_ = OpenCell{line, closing, line + static_cast<std::uint64_t>(breaks)};
        return;
    }
}

Records::QuotedCell Records::quoted_cell(std::size_t opening, char separator, bool runs_on) {
    // The opening quote begins a run of quotes, the rest of which are pairs standing for one quote
    // each, and an odd rest ends with the closing quote; otherwise the cell is closed by the last
    // quote of the first later run of an odd number of them: on its own line for a cell that ends
    // there, anywhere for a note.
    const std::size_t end = runs_on ? text_.size() : line_end(opening);
    const std::size_t run = quotes_at(opening);
    const std::size_t from = opening + run;
    std::size_t at = from;
    bool closed = run % 2 == 0;
    while (!closed) {
        const std::size_t quote = at >= unclosed_from_ ? std::string_view::npos : text_.substr(0, end).find('"', at);
        if (quote == std::string_view::npos) {
            // Nothing closes a note opened from here on: the next rows need not look again.
            if (runs_on) unclosed_from_ = std::min(unclosed_from_, from);
            return {runs_on ? QuotedEnd::OwnLine : QuotedEnd::Open, 0};
        }
        const std::size_t later = quotes_at(quote);
        at = quote + later;
        closed = later % 2 == 1;
    }
    // The cell ends properly at the separator or the end of its line (it holds the line breaks
    // before); otherwise the row is broken there.
    const std::string_view after = text_.substr(at, 2);
    const bool proper = after.empty() || after[0] == separator || after[0] == '\n' || after == "\r\n" ||
                        (after == "\r" && at + 1 == text_.size());
    if (proper) return {QuotedEnd::Closed, at};
    return {runs_on ? QuotedEnd::Broken : QuotedEnd::OwnLine, 0};
}

std::size_t Records::broken_end(std::size_t opening) {
    const std::size_t own = line_end(opening);
    if (parity_settled_after_ != std::string_view::npos && opening > parity_settled_after_) return own;
    const auto odd_quotes = [&](std::size_t from, std::size_t to) {
        return std::count(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.begin() + static_cast<std::ptrdiff_t>(to),
                          '"') % 2 == 1;
    };
    bool odd = odd_quotes(opening, own);
    std::size_t end = own;
    while (odd && end < text_.size()) {
        const std::size_t next = line_end(end + 1);
        odd = odd != odd_quotes(end + 1, next);
        end = next;
    }
    if (!odd) return end;
    // Every line after this one holds an even number of quotes: a note broken on any of them
    // leaves the same number open at every later line's end as at its own, so it ends there.
    parity_settled_after_ = own;
    return own;
}

std::optional<Record> Records::next(char separator, const RowColumns& columns) {
    if (done_) return std::nullopt;
    Record record{number_, {}, 1};
    // A line within a cell read that an earlier line left open: no quote of the cell's text opens
    // a quoted cell, its closing quote included.
    std::size_t plain_to = at_;
    if (open_cell_) {
        record.left_open_on = open_cell_->line;
        record.closed_on = open_cell_->closing_line;
        plain_to = open_cell_->closing + 1;
        if (open_cell_->closing_line == number_) open_cell_.reset();
    }
    const std::size_t end = row_end(at_, plain_to, separator, columns);
    std::string_view text = text_.substr(at_, end - at_);
    const auto breaks = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    record.text = text;
    record.lines = breaks + 1;
    record.plain = std::min(plain_to - at_, text.size());
    number_ += breaks + 1;
    if (end == text_.size()) done_ = true;
    else at_ = end + 1;
    return record;
}

namespace {

/// The character at `at` of UTF-8 text that ends lines in other files, and its length in bytes;
/// none for any other character.
std::optional<std::pair<LineBreak, std::size_t>> line_break_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    switch (byte(0)) {
        case '\r': return std::pair{LineBreak::CarriageReturn, std::size_t{1}};
        case '\v': return std::pair{LineBreak::VerticalTab, std::size_t{1}};
        case '\f': return std::pair{LineBreak::FormFeed, std::size_t{1}};
        case 0xc2:  // U+0085 is C2 85
            if (byte(1) == 0x85) return std::pair{LineBreak::NextLine, std::size_t{2}};
            break;
        case 0xe2:  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9
            if (byte(1) == 0x80 && byte(2) == 0xa8) return std::pair{LineBreak::LineSeparator, std::size_t{3}};
            if (byte(1) == 0x80 && byte(2) == 0xa9) return std::pair{LineBreak::ParagraphSeparator, std::size_t{3}};
            break;
        default: break;
    }
    return std::nullopt;
}

/// Whether a cell keeps the character as it stands: NEXT LINE, LINE SEPARATOR and PARAGRAPH
/// SEPARATOR are no white space that a cell collapses, unlike carriage return, vertical tab and
/// form feed.
bool stays_in_cell(LineBreak character) {
    return character == LineBreak::NextLine || character == LineBreak::LineSeparator ||
           character == LineBreak::ParagraphSeparator;
}

}  // namespace

std::uint64_t line_at(const Record& record, std::size_t at) {
    const std::string_view before = record.text.substr(0, at);
    return record.line + static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n'));
}

std::vector<LineBreakIn> line_breaks(const Record& record) {
    std::vector<LineBreakIn> runs;
    std::uint64_t line = record.line;
    const std::string_view text = record.text;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\n') ++line;
        const auto first = line_break_at(text, at);
        if (!first) {
            ++at;
            continue;
        }
        // A run that only precedes the line's end ends nothing more, unless it holds a character
        // that a cell keeps: at the end of a line it would stay in the line's last cell, a name
        // among them. The first such character is the one named then.
        std::optional<std::pair<LineBreak, std::size_t>> kept;
        std::size_t after = at;
        for (auto next = first; next; next = line_break_at(text, after)) {
            if (!kept && stays_in_cell(next->first)) kept = std::pair{next->first, after};
            after += next->second;
        }
        const bool line_goes_on = after < text.size() && text[after] != '\n';
        if (line_goes_on) runs.push_back({line, first->first, at});
        else if (kept) runs.push_back({line, kept->first, kept->second});
        at = after;
    }
    return runs;
}

std::vector<LineBreakAt> lines_with_line_break(const Record& record) {
    std::vector<LineBreakAt> lines;
    for (const LineBreakIn& run : line_breaks(record))
        if (lines.empty() || lines.back().line != run.line) lines.push_back({run.line, run.character});
    return lines;
}

std::vector<ControlIn> c1_controls(const Record& record) {
    std::vector<ControlIn> controls;
    std::uint64_t line = record.line;
    const std::string_view text = record.text;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '\n') ++line;
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8; C2 is never a continuation byte.
        const auto second = static_cast<unsigned char>(text[at + 1]);
        if (static_cast<unsigned char>(text[at]) != 0xc2 || second < 0x80 || second > 0x9f) continue;
        controls.push_back({line, static_cast<char32_t>(second), at});
        ++at;
    }
    return controls;
}

namespace {

std::string collapsed(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    bool blank_pending = false;
    for (std::size_t at = 0; at < raw.size();) {
        if (const std::size_t length = blank_at(raw, at)) {
            blank_pending = !out.empty();
            at += length;
            continue;
        }
        if (blank_pending) out.push_back(' ');
        blank_pending = false;
        out.push_back(raw[at++]);
    }
    return out;
}

}  // namespace

Result<std::vector<Cell>, CellError> split(std::string_view record, char separator, std::uint64_t columns,
                                           std::uint64_t cell_length, std::size_t plain) {
    if (columns == 0) return fail(CellError{CellFailure::TooManyCells, 0});
    std::vector<Cell> out;
    if (record.empty()) return out;
    std::string raw;
    std::size_t at = 0;
    for (;;) {
        raw.clear();
        const std::size_t begin = at;
        std::size_t end = 0;
        bool separator_follows = false;
        bool stray_quote = false;
        const std::optional<std::size_t> opening = at >= plain ? opening_quote(record, at) : std::nullopt;
        if (opening) {
            std::size_t i = *opening + 1;
            bool closed = false;
            while (i < record.size()) {
                const std::size_t quote = record.find('"', i);
                if (quote == std::string_view::npos) {
                    i = record.size();
                    break;
                }
                raw.append(record.substr(i, quote - i));
                if (quote + 1 < record.size() && record[quote + 1] == '"') {
                    raw.push_back('"');
                    i = quote + 2;
                    continue;
                }
                closed = true;
                i = quote + 1;
                break;
            }
            if (!closed) return fail(CellError{CellFailure::Quoting, *opening});
            end = i;
            if (i < record.size()) {
                if (record[i] != separator) return fail(CellError{CellFailure::Quoting, *opening});
                separator_follows = true;
                ++i;
            }
            at = i;
        } else {
            const std::size_t next = record.find(separator, at);
            end = next == std::string_view::npos ? record.size() : next;
            const std::string_view cell = record.substr(at, end - at);
            raw.append(cell);
            stray_quote = cell.find('"') != std::string_view::npos;
            at = next == std::string_view::npos ? record.size() : next + 1;
            separator_follows = next != std::string_view::npos;
        }
        if (raw.size() > cell_length)
            return fail(CellError{raw.find('\n') == std::string::npos ? CellFailure::CellTooLong : CellFailure::NoteTooLong,
                                  begin});
        out.push_back({collapsed(raw), stray_quote, begin, end, opening.has_value()});
        if (!separator_follows) break;
        // The separator stands right after the cell.
        if (out.size() >= columns) return fail(CellError{CellFailure::TooManyCells, end});
    }
    return out;
}

std::size_t filled(const std::vector<Cell>& cells) {
    std::size_t count = cells.size();
    while (count > 0 && cells[count - 1].text.empty()) --count;
    return count;
}

Result<std::vector<std::string>, CellFailure> cells(std::string_view line, char separator, std::uint64_t columns,
                                                    std::uint64_t cell_length) {
    auto split_line = split(line, separator, columns, cell_length);
    if (!split_line.ok()) return fail(split_line.error().failure);
    std::vector<Cell> split_cells = std::move(split_line).value();
    split_cells.resize(filled(split_cells));
    std::vector<std::string> out;
    out.reserve(split_cells.size());
    for (Cell& cell : split_cells) out.push_back(std::move(cell.text));
    return out;
}

namespace {

bool prints_visibly(UChar32 code_point) {
    if (code_point == U' ') return true;
    if (u_hasBinaryProperty(code_point, UCHAR_GRAPHEME_EXTEND)) return false;
    switch (u_charType(code_point)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: return false;
        default: return true;
    }
}

}  // namespace

std::string quoted(std::string_view text) {
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    std::int32_t at = 0;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 code_point = 0;
        U8_NEXT(bytes, at, length, code_point);
        if (code_point < 0) {
            // Never in decoded text; a stray byte is shown as U+FFFD would be.
            out += "\\u{fffd}";
            continue;
        }
        switch (code_point) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\t': out += "\\t"; break;
            case U'\r': out += "\\r"; break;
            case U'\n': out += "\\n"; break;
            case U'\0': out += "\\0"; break;
            default:
                if (prints_visibly(code_point))
                    out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
                else
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(code_point));
        }
    }
    out += '"';
    return out;
}

}  // namespace quorvane_json::participants_file::text
