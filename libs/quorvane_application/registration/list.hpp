#pragma once

// The rating lists a registration section names: who publishes a list, the kinds of rating it
// carries, where its date and kinds came from, the format it was read in and the rating period
// it belongs to. Every word reader is exact (byte-equal, letter case included, nothing trimmed)
// and yields nothing for any other text; its caller chooses the message.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::registration::list {

using errors::ApplicationError;
using quorvane_core::Result;

/// The kinds of rating, in this order.
enum class RatingKind : std::uint8_t { Standard, Rapid, Blitz };
/// "standard", "rapid", "blitz".
std::string_view word(RatingKind kind);
std::optional<RatingKind> rating_kind_from_word(std::string_view text);

/// Where a list's kinds of rating came from.
enum class KindSource : std::uint8_t { Declared, Name };
/// "declared", "name".
std::string_view word(KindSource source);
std::optional<KindSource> kind_source_from_word(std::string_view text);

/// Where a list's date came from.
enum class DateSource : std::uint8_t { File, Declared, Archive };
/// "file", "declared", "archive".
std::string_view word(DateSource source);
std::optional<DateSource> date_source_from_word(std::string_view text);

/// The format a list was read in.
enum class ListFormat : std::uint8_t { FideText, FideXml, BrenmoorRatingList1 };
/// "fide-text", "fide-xml", "brenmoor-rating-list/1".
std::string_view word(ListFormat format);
std::optional<ListFormat> list_format_from_word(std::string_view text);

/// A rating period: a year 1 to 9999 and a month 1 to 12.
class Period {
public:
    /// Exactly "YYYY-MM": four ASCII digits, "-", two ASCII digits, year 1 to 9999, month 1 to
    /// 12; REG_LIST_VALUE_INVALID (`period`) for any other text.
    static Result<Period, ApplicationError> parse(std::string_view text);

    std::uint16_t year() const { return year_; }
    std::uint8_t month() const { return month_; }
    /// "YYYY-MM", both parts zero-padded.
    std::string display() const;

    bool operator==(const Period&) const = default;
    auto operator<=>(const Period&) const = default;

private:
    Period(std::uint16_t year, std::uint8_t month) : year_(year), month_(month) {}
    std::uint16_t year_;
    std::uint8_t month_;
};

/// The publisher of a rating list: its name and the kind of identifier it gives its entries.
/// Two publishers are the same when both texts are byte-equal.
class Publisher {
public:
    /// The identifier kind whose entries are identified by their FIDE ID.
    static constexpr std::string_view kFideId = "fide_id";

    /// The name has 1 to 100 characters; the identifier kind 1 to 32 bytes, a lower-case ASCII
    /// letter and then lower-case ASCII letters, digits and "_". REG_LIST_VALUE_INVALID with
    /// `publisher` for the name, checked first, or `id_kind`.
    static Result<Publisher, ApplicationError> make(std::string name, std::string id_kind);

    const std::string& name() const { return name_; }
    const std::string& id_kind() const { return id_kind_; }
    /// Whether the identifier kind is exactly "fide_id".
    bool identifies_by_fide_id() const { return id_kind_ == kFideId; }

    bool operator==(const Publisher&) const = default;

private:
    Publisher(std::string name, std::string id_kind) : name_(std::move(name)), id_kind_(std::move(id_kind)) {}
    std::string name_;
    std::string id_kind_;
};

}  // namespace quorvane_application::registration::list
