/*
 * Checks and assembles one rating-list entry. `Entry::make` comes first and records in
 * `id_is_fide_id_` which of two identifier grammars applied, and `with_fide_id` later depends on
 * that flag. The builders that can refuse test their argument before they assign it, then move the
 * whole entry into the result, so a chain goes on from the returned value.
 */
#include "quorvane_application/registration/entry.hpp"

#include "quorvane_application/text.hpp"

namespace quorvane_application::registration::entry {

namespace {

using errors::ListField;
using quorvane_core::fail;

// Plain range tests do not depend on the locale and are defined for a negative `char`, which
// `std::isdigit` is not.
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

ApplicationError invalid(ListField field) { return errors::InvalidListValue{field}; }

/// 1 to 11 ASCII digits, the first not 0.
bool fide_number(std::string_view text) {
    // The empty test must come before `front()`. Refusing a leading 0 leaves each number one
    // spelling: "7" passes, "07" and "0" do not.
    if (text.empty() || text.size() > 11 || text.front() == '0') return false;
    for (char c : text)
        if (!ascii_digit(c)) return false;
    return true;
}

bool other_identifier(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    if (!ascii_letter(text.front()) && !ascii_digit(text.front())) return false;
    for (char c : text)
        if (!ascii_letter(c) && !ascii_digit(c) && c != '-' && c != '.' && c != '/' && c != '_') return false;
    return true;
}

bool entry_name(std::string_view name) {
    // The limit counts characters, not bytes, and its lower bound keeps an empty name from
    // reaching `front()` and `back()` below.
    const std::size_t characters = text::characters(name);
    if (characters < 1 || characters > 255) return false;
    if (text::contains_control(name)) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    return name.find("  ") == std::string_view::npos;
}

/// `min` to `max` bytes, each accepted by `accept`.
template <class Accept>
bool short_word(std::string_view text, std::size_t max, Accept accept) {
    // The lower bound is fixed at one byte; a caller that needs an exact length tests it itself.
    if (text.empty() || text.size() > max) return false;
    for (char c : text)
        if (!accept(c)) return false;
    return true;
}

// A title value not listed here counts as no women's title, so `with_women_title` refuses it.
bool is_women_title(Title title) {
    switch (title.value()) {
        case Title::Value::WGM:
        case Title::Value::WIM:
        case Title::Value::WFM:
        case Title::Value::WCM: return true;
        default: return false;
    }
}

}  // namespace

std::string_view word(Sex sex) { return sex == Sex::Male ? "male" : "female"; }

std::optional<Sex> sex_from_word(std::string_view text) {
    if (text == "male") return Sex::Male;
    if (text == "female") return Sex::Female;
    return std::nullopt;
}

Result<Entry, ApplicationError> Entry::make(const Publisher& publisher, std::string id, std::string name) {
    const bool by_fide_id = publisher.identifies_by_fide_id();
    if (by_fide_id ? !fide_number(id) : !other_identifier(id)) return fail(invalid(ListField::Id));
    if (!entry_name(name)) return fail(invalid(ListField::Name));
    Entry entry;
    entry.id_is_fide_id_ = by_fide_id;
    // Copies the identifier before the next line moves it away; in the other order the FIDE ID
    // would be taken from a moved-from string.
    if (by_fide_id) entry.fide_id_ = id;
    entry.id_ = std::move(id);
    entry.name_ = std::move(name);
    return entry;
}

Result<Entry, ApplicationError> Entry::with_fide_id(std::optional<std::string> fide_id) && {
    if (fide_id && !fide_number(*fide_id)) return fail(invalid(ListField::FideId));
    // Keeps `fide_id_` equal to `id_` when the identifier is a FIDE ID: for "1234567", both
    // "1234568" and none are refused.
    if (id_is_fide_id_ && (!fide_id || *fide_id != id_)) return fail(invalid(ListField::FideId));
    fide_id_ = std::move(fide_id);
    // `*this` is an lvalue even in an rvalue-qualified method, so without the move the entry would
    // be copied.
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_federation(std::string federation) && {
    // The size test makes the length exact, since `short_word` alone would let "AB" through.
    if (federation.size() != 3 || !short_word(federation, 3, ascii_letter)) return fail(invalid(ListField::Federation));
    federation_ = std::move(federation);
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_title(std::optional<Title> title) && {
    title_ = title;
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_women_title(std::optional<Title> title) && {
    if (title && !is_women_title(*title)) return fail(invalid(ListField::WomenTitle));
    women_title_ = title;
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_other_titles(std::vector<std::string> titles) && {
    // Every title is checked before the list is stored, so one bad title refuses them all; an
    // empty list passes, and order and duplicates are kept.
    for (const std::string& title : titles)
        if (!short_word(title, 4, [](char c) { return ascii_letter(c) || ascii_digit(c); }))
            return fail(invalid(ListField::OtherTitles));
    other_titles_ = std::move(titles);
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_foa_title(std::optional<std::string> title) && {
    if (title && !short_word(*title, 4, ascii_letter)) return fail(invalid(ListField::FoaTitle));
    foa_title_ = std::move(title);
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_birth_year(std::optional<std::uint16_t> year) && {
    if (year && (*year < 1000 || *year > 9999)) return fail(invalid(ListField::BirthYear));
    birth_year_ = year;
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_rating(RatingKind kind, std::optional<std::uint16_t> rating) && {
    if (rating && (*rating < 1 || *rating > 9999)) return fail(invalid(ListField::Rating));
    // The enumerator's value is the index into `kinds_`, so the array's size and order must follow
    // `RatingKind`.
    kinds_[static_cast<std::size_t>(kind)].rating = rating;
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_games(RatingKind kind, std::optional<std::uint16_t> games) && {
    // Zero games is a valid count, unlike a rating or `k` of 0, so only the upper bound is tested.
    if (games && *games > 9999) return fail(invalid(ListField::Games));
    kinds_[static_cast<std::size_t>(kind)].games = games;
    return std::move(*this);
}

Result<Entry, ApplicationError> Entry::with_k(RatingKind kind, std::optional<std::uint16_t> k) && {
    if (k && (*k < 1 || *k > 999)) return fail(invalid(ListField::K));
    kinds_[static_cast<std::size_t>(kind)].k = k;
    return std::move(*this);
}

Entry Entry::with_inactive(RatingKind kind, std::optional<bool> inactive) && {
    // None and false stay distinct: a stored false already makes `EntryKind::empty` return false.
    kinds_[static_cast<std::size_t>(kind)].inactive = inactive;
    return std::move(*this);
}

Entry Entry::with_sex(std::optional<Sex> sex) && {
    sex_ = sex;
    return std::move(*this);
}

}  // namespace quorvane_application::registration::entry
