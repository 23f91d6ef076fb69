/*
 * Prepares text from outside for insertion: both functions share one replacement step, and the
 * surface decides whether isolation marks are put around the result.
 */
#include "quorvane_l10n_runtime/sanitize.hpp"

#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_l10n_runtime::sanitize {
namespace {

void append_replaced(std::string& out, std::string_view text) {
    // Ill-formed bytes need no test here, because for_each already hands them over as U+FFFD.
    utf8::for_each(text, [&](char32_t c) { utf8::append(out, c >= 0xE000 && c <= 0xE0FF ? utf8::kReplacement : c); });
}

}  // namespace

std::string sanitize_text_argument(std::string_view text, std::string_view surface) {
    if (surface != kDiagSurface) return isolate(text);
    std::string out;
    append_replaced(out, text);
    return out;
}

std::string isolate(std::string_view text) {
    std::string out = "\u2068";
    append_replaced(out, text);
    out += "\u2069";
    return out;
}

}  // namespace quorvane_l10n_runtime::sanitize
