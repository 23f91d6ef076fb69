/*
 * Turns the read options into their keywords and back, and caps the limits of a read. Each enum
 * has a table whose positions are the enumerators' values, so one pair of templates serves them
 * all: `entry` indexes a table by value, `lookup` searches it and casts the position back. The
 * tables are constant and nothing here keeps state, so calls may come in any order.
 */
#include "quorvane_json/participants_file/options.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::participants_file::options {

namespace {

constexpr std::array<std::string_view, kEncodings> kEncodingKeywords = {
    "utf-8", "utf-16le", "utf-16be", "windows-1250", "windows-1252", "iso-8859-1", "iso-8859-2"};
// Same order as `kEncodingKeywords`, but `encoding_of` searches only that table: "utf_8" names no
// encoding there.
constexpr std::array<std::string_view, kEncodings> kEncodingArgumentKeywords = {
    "utf_8", "utf_16le", "utf_16be", "windows_1250", "windows_1252", "iso_8859_1", "iso_8859_2"};
constexpr std::array<std::string_view, 3> kSeparatorKeywords = {"semicolon", "comma", "tab"};
constexpr std::array<std::string_view, 3> kEncodingSources = {"byte_order_mark", "named", "valid"};
constexpr std::array<std::string_view, 3> kSeparatorSources = {"detected", "named", "rating_list_format"};
// Must follow the order of `Field`. A missing keyword would still compile, shifting the later ones
// and leaving an empty last entry.
constexpr std::array<std::string_view, kFields> kFieldKeywords = {
    "surname",       "given_name", "name",    "title",      "women_title", "international_rating",
    "national_rating", "federation", "fide_id", "birth_date", "sex",         "tpn"};

template <class Enum, std::size_t N>
std::string_view entry(const std::array<std::string_view, N>& words, Enum value) {
    const auto index = static_cast<std::size_t>(value);
    if (index >= N) throw quorvane_core::Defect("a participants-file option outside its list");
    return words[index];
}

// Compares exactly, case included: "tab" is found at position 2 and gives `Separator::Tab`, "Tab"
// gives none.
template <class Enum, std::size_t N>
std::optional<Enum> lookup(const std::array<std::string_view, N>& words, std::string_view text) {
    const auto found = std::ranges::find(words, text);
    if (found == words.end()) return std::nullopt;
    return static_cast<Enum>(found - words.begin());
}

}  // namespace

std::string_view keyword(Encoding encoding) { return entry(kEncodingKeywords, encoding); }
std::string_view argument_keyword(Encoding encoding) { return entry(kEncodingArgumentKeywords, encoding); }
std::span<const std::string_view> encoding_argument_keywords() { return kEncodingArgumentKeywords; }
std::optional<Encoding> encoding_of(std::string_view text) { return lookup<Encoding>(kEncodingKeywords, text); }

std::string_view word(EncodingSource source) { return entry(kEncodingSources, source); }
std::string_view word(SeparatorSource source) { return entry(kSeparatorSources, source); }

std::string_view keyword(Separator separator) { return entry(kSeparatorKeywords, separator); }
std::optional<Separator> separator_of(std::string_view text) { return lookup<Separator>(kSeparatorKeywords, text); }

char character(Separator separator) {
    switch (separator) {
        case Separator::Semicolon: return ';';
        case Separator::Comma: return ',';
        case Separator::Tab: return '\t';
    }
    // Reached only by a value cast from outside the enumerators.
    throw quorvane_core::Defect("a separator outside its list");
}

std::string_view keyword(Field field) { return entry(kFieldKeywords, field); }
std::span<const std::string_view> field_keywords() { return kFieldKeywords; }
std::optional<Field> field_of(std::string_view text) { return lookup<Field>(kFieldKeywords, text); }

// The values are positional and of one type, so they must keep the order in which `Bounds`
// declares its members. Given 20'000 rows it returns 10'000; 500 stays 500.
Bounds Bounds::used() const {
    return {std::min(file_size, kMaxFileSize), std::min(rows, kMaxRows), std::min(columns, kMaxColumns),
            std::min(cell_length, kMaxCellLength)};
}

}  // namespace quorvane_json::participants_file::options
