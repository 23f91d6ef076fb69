#pragma once

// The shell of an identifier that is program data: a cheap copyable reference to text that lives
// for the whole run, owning nothing. Outside text becomes such an identifier only through a
// lookup that hands back the program's own one.
//
//     class RulesetId : public StaticText<RulesetId> {
//     public:
//         using StaticText::StaticText;
//     };
//
// `Self` keeps each identifier a distinct type. Equality and order are those of the text, byte
// by byte.

#include <compare>
#include <string>
#include <string_view>

namespace quorvane_core {

template <class Self>
class StaticText {
public:
    explicit constexpr StaticText(std::string_view static_text) : text_(static_text) {}

    constexpr std::string_view text() const { return text_; }
    std::string display() const { return std::string(text_); }

    friend constexpr bool operator==(const Self& a, const Self& b) { return a.text_ == b.text_; }
    friend constexpr std::strong_ordering operator<=>(const Self& a, const Self& b) {
        return a.text_.compare(b.text_) <=> 0;
    }

private:
    std::string_view text_;
};

}  // namespace quorvane_core
