#pragma once

// Text from outside, made safe to insert into a message: it cannot open or close a mark, and on
// the page's surfaces it cannot reorder the text around it (a right-to-left name stays inside its
// own directional isolate).

#include <string>
#include <string_view>

namespace quorvane_l10n_runtime::sanitize {

/// The surface of the native side's own lines, which are plain text for a terminal or a file:
/// no isolation marks there.
inline constexpr std::string_view kDiagSurface = "diag";

/// The text with every code point from U+E000 to U+E0FF (the markup's range) and every
/// sequence that is not UTF-8 replaced by U+FFFD; on any surface but "diag", isolated too.
std::string sanitize_text_argument(std::string_view text, std::string_view surface);

/// U+2068 FIRST STRONG ISOLATE, the text with the same replacements, U+2069 POP DIRECTIONAL
/// ISOLATE.
std::string isolate(std::string_view text);

}  // namespace quorvane_l10n_runtime::sanitize
