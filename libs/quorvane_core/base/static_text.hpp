#pragma once

// The shell of an identifier that is program data: a cheap copyable reference to text that lives
// for the whole run, owning nothing. Its public constructor takes a string literal (a character
// array), never a string or a view, so text read at run time or a temporary string cannot become
// one: outside text becomes such an identifier only through a lookup that hands back the
// program's own one.
//
//     class RulesetId : public StaticText<RulesetId> {
//     public:
//         using StaticText::StaticText;
//     };
//     constexpr RulesetId kFideDutch("fide:dutch:2026-02-01");
//
// `Self` keeps each identifier a distinct type. Equality and order are those of the text, byte
// by byte.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane_core {

template <class Self>
class StaticText {
public:
    template <std::size_t N>
    explicit constexpr StaticText(const char (&literal)[N]) : text_(literal, N - 1) {}

    constexpr std::string_view text() const { return text_; }
    std::string display() const { return std::string(text_); }

    friend constexpr bool operator==(const Self& a, const Self& b) { return a.text_ == b.text_; }
    friend constexpr std::strong_ordering operator<=>(const Self& a, const Self& b) {
        return a.text_.compare(b.text_) <=> 0;
    }

protected:
    /// A part of text that already lives for the whole run (a part of another identifier's
    /// text); for the identifier types themselves.
    struct ProgramText {
        std::string_view text;
    };
    explicit constexpr StaticText(ProgramText part) : text_(part.text) {}

private:
    std::string_view text_;
};

}  // namespace quorvane_core
