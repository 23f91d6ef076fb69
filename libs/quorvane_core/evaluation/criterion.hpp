#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace quorvane_core::evaluation::criterion {

/// The identifier of a quality criterion ("c5" ... "c21" for the Dutch system). Criteria are
/// program data, so the identifier refers to static text and copies freely.
class CriterionId {
public:
    explicit constexpr CriterionId(std::string_view text) : text_(text) {}

    constexpr std::string_view text() const { return text_; }
    std::string display() const { return std::string(text_); }

    // Identifiers compare as their texts, byte for byte.
    constexpr bool operator==(const CriterionId& other) const { return text_ == other.text_; }
    constexpr std::strong_ordering operator<=>(const CriterionId& other) const {
        return text_.compare(other.text_) <=> 0;
    }

private:
    std::string_view text_;
};

}  // namespace quorvane_core::evaluation::criterion
