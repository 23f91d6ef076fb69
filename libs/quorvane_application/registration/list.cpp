/*
 * Converts the fixed words, periods and publisher texts of rating lists to typed values, and the
 * words and periods back to text. Each enum has one word table that `from` searches and `of`
 * indexes, so both directions always agree. `Period::parse` and `Publisher::make` check raw text
 * before they call the private constructors, and report a refusal by its field.
 */
#include "quorvane_application/registration/list.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::registration::list {

namespace {

// A word's position is its enumerator's value, so "rapid" at index 1 is `RatingKind::Rapid`;
// reorder or extend a table only together with its enum.
constexpr std::array<std::string_view, 3> kRatingKinds = {"standard", "rapid", "blitz"};
constexpr std::array<std::string_view, 2> kKindSources = {"declared", "name"};
constexpr std::array<std::string_view, 3> kDateSources = {"file", "declared", "archive"};
constexpr std::array<std::string_view, 3> kFormats = {"fide-text", "fide-xml", "brenmoor-rating-list/1"};

// `E` appears only in the return type, so callers must name it, while `N` is deduced from the
// table.
template <class E, std::size_t N>
std::optional<E> from(const std::array<std::string_view, N>& words, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

template <class E, std::size_t N>
std::string_view of(const std::array<std::string_view, N>& words, E value) {
    const auto index = static_cast<std::size_t>(value);
    // An enum can hold a value outside its enumerators through a cast, and `operator[]` does not
    // check the index.
    if (index >= N) quorvane_core::unreachable("a registration word outside its cases");
    return words[index];
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

ApplicationError invalid(errors::ListField field) { return errors::InvalidListValue{field}; }

}  // namespace

std::string_view word(RatingKind kind) { return of(kRatingKinds, kind); }
std::optional<RatingKind> rating_kind_from_word(std::string_view text) { return from<RatingKind>(kRatingKinds, text); }
std::string_view word(KindSource source) { return of(kKindSources, source); }
std::optional<KindSource> kind_source_from_word(std::string_view text) { return from<KindSource>(kKindSources, text); }
std::string_view word(DateSource source) { return of(kDateSources, source); }
std::optional<DateSource> date_source_from_word(std::string_view text) { return from<DateSource>(kDateSources, text); }
std::string_view word(ListFormat format) { return of(kFormats, format); }
std::optional<ListFormat> list_format_from_word(std::string_view text) { return from<ListFormat>(kFormats, text); }

Result<Period, ApplicationError> Period::parse(std::string_view text) {
    // The size test comes first, so the short-circuit keeps the indexing within the text.
    const bool shape = text.size() == 7 && ascii_digit(text[0]) && ascii_digit(text[1]) && ascii_digit(text[2]) &&
                       ascii_digit(text[3]) && text[4] == '-' && ascii_digit(text[5]) && ascii_digit(text[6]);
    if (!shape) return quorvane_core::fail(invalid(errors::ListField::Period));
    // For "2024-03" this gives 2000 + 0 + 20 + 4 = 2024 and month 0 + 3 = 3.
    const int year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    // Four digits cannot exceed 9999, so the year needs only a lower bound, which refuses
    // "0000-05".
    if (year < 1 || month < 1 || month > 12) return quorvane_core::fail(invalid(errors::ListField::Period));
    return Period(static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month));
}

// The padding makes the text readable by `parse` again: year 987, month 3 gives "0987-03".
std::string Period::display() const { return fmt::format("{:04}-{:02}", year_, month_); }

Result<Publisher, ApplicationError> Publisher::make(std::string name, std::string id_kind) {
    const std::size_t characters = text::characters(name);
    if (characters < 1 || characters > 100) return quorvane_core::fail(invalid(errors::ListField::Publisher));
    // The empty test guards `front()`. The loop below can only turn the result false, so "fide_id"
    // stays accepted while "fide-id" fails at the hyphen.
    bool kind_ok = !id_kind.empty() && id_kind.size() <= 32 && ascii_lower(id_kind.front());
    for (char c : id_kind) kind_ok = kind_ok && (ascii_lower(c) || ascii_digit(c) || c == '_');
    if (!kind_ok) return quorvane_core::fail(invalid(errors::ListField::IdKind));
    return Publisher(std::move(name), std::move(id_kind));
}

}  // namespace quorvane_application::registration::list
