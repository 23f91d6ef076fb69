#pragma once

// Inline markup in a rendered message, written with three private-use characters:
// U+E000 name U+E002 opens the mark `name`, U+E001 name U+E002 closes it. Text arguments never
// carry these characters (see sanitize), so only the catalog's own patterns can mark text.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane_l10n_runtime::markup {

inline constexpr char32_t kOpen = U'\uE000';
inline constexpr char32_t kClose = U'\uE001';
inline constexpr char32_t kEnd = U'\uE002';

struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
struct Open {
    std::string name;
    bool operator==(const Open&) const = default;
};
struct Close {
    std::string name;
    bool operator==(const Close&) const = default;
};

/// One piece of a rendered message.
using Part = std::variant<Text, Open, Close>;

/// The pieces of a rendered text in order. A mark's name runs to the next U+E002 and may be
/// empty; a mark character with no U+E002 after it stays ordinary text with everything after
/// it, and so does a U+E002 outside a mark. Text pieces are never empty and never stand side
/// by side; an empty text gives no pieces. A sequence that is not UTF-8 reads as U+FFFD.
std::vector<Part> decode_parts(std::string_view rendered);

/// The text pieces joined in order, the marks left out.
std::string plain_text(const std::vector<Part>& parts);

}  // namespace quorvane_l10n_runtime::markup
