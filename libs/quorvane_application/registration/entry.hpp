#pragma once

// One entry of a rating list as the list gave it. An entry is built by `Entry::make` and a chain
// of builders, each of which takes the entry by value and gives it back changed or refuses the
// value with REG_LIST_VALUE_INVALID naming the field; a refused builder consumes the entry, so a
// caller that goes on after a refusal builds from a copy.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/registration/list.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::registration::entry {

using errors::ApplicationError;
using list::Publisher;
using list::RatingKind;
using quorvane_core::Result;
using types::Title;

enum class Sex : std::uint8_t { Male, Female };
/// "male", "female".
std::string_view word(Sex sex);
std::optional<Sex> sex_from_word(std::string_view text);

/// What an entry gives for one kind of rating; all absent in a new entry.
struct EntryKind {
    std::optional<std::uint16_t> rating;  // 1 to 9999
    std::optional<std::uint16_t> games;   // 0 to 9999
    std::optional<std::uint16_t> k;       // 1 to 999
    std::optional<bool> inactive;

    /// Whether no figure is present.
    bool empty() const { return !rating && !games && !k && !inactive; }
    bool operator==(const EntryKind&) const = default;
};

class Entry {
public:
    /// A new entry with every optional field absent. The identifier, for a publisher whose
    /// identifier kind is "fide_id", is 1 to 11 ASCII digits not starting with 0, and becomes the
    /// entry's FIDE ID too; otherwise 1 to 32 bytes of ASCII letters, digits, "-", ".", "/" and
    /// "_", the first a letter or digit. The name has 1 to 255 characters, no control
    /// character, no space at either end and no two spaces in a row. REG_LIST_VALUE_INVALID
    /// with `id`, checked first, or `name`.
    static Result<Entry, ApplicationError> make(const Publisher& publisher, std::string id, std::string name);

    /// 1 to 11 ASCII digits not starting with 0, or none to clear; for an entry identified by
    /// its FIDE ID only the identifier itself. `fide_id` otherwise.
    Result<Entry, ApplicationError> with_fide_id(std::optional<std::string> fide_id) &&;
    /// Exactly three ASCII letters of either case, kept as given; `federation` otherwise.
    Result<Entry, ApplicationError> with_federation(std::string federation) &&;
    /// Any FIDE title, or none; never refused here, since the no-title value cannot be given.
    Result<Entry, ApplicationError> with_title(std::optional<Title> title) &&;
    /// WGM, WIM, WFM or WCM, or none; `women_title` otherwise.
    Result<Entry, ApplicationError> with_women_title(std::optional<Title> title) &&;
    /// Each 1 to 4 ASCII letters or digits; `other_titles` otherwise.
    Result<Entry, ApplicationError> with_other_titles(std::vector<std::string> titles) &&;
    /// 1 to 4 ASCII letters of either case, or none; `foa_title` otherwise.
    Result<Entry, ApplicationError> with_foa_title(std::optional<std::string> title) &&;
    /// 1000 to 9999, or none; `birth_year` otherwise.
    Result<Entry, ApplicationError> with_birth_year(std::optional<std::uint16_t> year) &&;
    /// 1 to 9999, or none; `rating` otherwise.
    Result<Entry, ApplicationError> with_rating(RatingKind kind, std::optional<std::uint16_t> rating) &&;
    /// 0 to 9999, or none; `games` otherwise.
    Result<Entry, ApplicationError> with_games(RatingKind kind, std::optional<std::uint16_t> games) &&;
    /// 1 to 999, or none; `k` otherwise.
    Result<Entry, ApplicationError> with_k(RatingKind kind, std::optional<std::uint16_t> k) &&;
    Entry with_inactive(RatingKind kind, std::optional<bool> inactive) &&;
    Entry with_sex(std::optional<Sex> sex) &&;

    const std::string& id() const { return id_; }
    const std::string& name() const { return name_; }
    const std::vector<std::string>& other_titles() const { return other_titles_; }
    const std::optional<std::string>& fide_id() const { return fide_id_; }
    const std::optional<std::string>& federation() const { return federation_; }
    const std::optional<std::string>& foa_title() const { return foa_title_; }
    const std::optional<std::uint16_t>& birth_year() const { return birth_year_; }
    const EntryKind& kind(RatingKind kind) const { return kinds_[static_cast<std::size_t>(kind)]; }
    /// Set when the publisher identifies its entries by FIDE ID; then the FIDE ID is the
    /// identifier.
    bool id_is_fide_id() const { return id_is_fide_id_; }
    const std::optional<Sex>& sex() const { return sex_; }
    const std::optional<Title>& title() const { return title_; }
    const std::optional<Title>& women_title() const { return women_title_; }

    bool operator==(const Entry&) const = default;

private:
    Entry() = default;

    std::string id_;
    std::string name_;
    std::vector<std::string> other_titles_;
    std::optional<std::string> fide_id_;
    std::optional<std::string> federation_;
    std::optional<std::string> foa_title_;
    std::optional<std::uint16_t> birth_year_;
    std::array<EntryKind, 3> kinds_{};  // standard, rapid, blitz
    bool id_is_fide_id_ = false;
    std::optional<Sex> sex_;
    std::optional<Title> title_;
    std::optional<Title> women_title_;
};

}  // namespace quorvane_application::registration::entry
