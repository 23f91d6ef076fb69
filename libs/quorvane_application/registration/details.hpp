#pragma once

// The details of a participant that can be taken from a rating list, and the value taken.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/types.hpp"

namespace quorvane_application::registration::details {

/// The nine details, in the order "surname", "given_name", "international_rating",
/// "national_rating", "federation", "title", "fide_id", "sex", "birth_date"; `word` gives the
/// word.
using Detail = errors::PlayerDetail;
using errors::word;

/// The detail of exactly this word.
std::optional<Detail> detail_from_word(std::string_view text);
/// The two rating details.
bool is_rating(Detail detail);

/// The value of a taken detail: a text, a number or a FIDE title.
struct DetailValue {
    std::variant<std::string, std::uint32_t, types::Title> value;

    /// The text itself, the number in decimal, or the title's code.
    std::string display() const;
    bool operator==(const DetailValue&) const = default;
};

}  // namespace quorvane_application::registration::details
