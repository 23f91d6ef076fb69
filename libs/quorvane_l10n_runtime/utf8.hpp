#pragma once

// UTF-8 walked code point by code point, with ICU's decoding macros: a byte sequence that is not
// well-formed UTF-8 reads as U+FFFD (one for each maximal ill-formed part), so nothing built
// from a decoded text can carry broken UTF-8 further.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane_l10n_runtime::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

/// One code point of a text and where it ends.
struct Decoded {
    char32_t code_point;  // U+FFFD for an ill-formed sequence
    bool well_formed;
    std::size_t end;  // the byte offset after it
};

/// The code point starting at byte `at`, which must be before the end of the text.
Decoded decode(std::string_view text, std::size_t at);

/// Appends the UTF-8 form of a code point; a surrogate or a value beyond U+10FFFF appends
/// U+FFFD.
void append(std::string& out, char32_t code_point);

/// Calls `visit(code_point)` for each code point of the text in order.
template <class Visit>
void for_each(std::string_view text, Visit&& visit) {
    for (std::size_t at = 0; at < text.size();) {
        Decoded decoded = decode(text, at);
        visit(decoded.code_point);
        at = decoded.end;
    }
}

}  // namespace quorvane_l10n_runtime::utf8
