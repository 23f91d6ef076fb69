/*
 * Copies well-formed sequences unchanged and puts U+FFFD for each ill-formed one; a path takes the
 * same route through its native bytes.
 */
#include "app/files/display.hpp"

#include <string_view>

#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_app::files::display {

std::string path_text(const std::filesystem::path& path) { return text(path.native()); }

std::string text(std::string_view bytes) {
    namespace utf8 = quorvane_l10n_runtime::utf8;
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded decoded = utf8::decode(bytes, at);
        if (decoded.well_formed)
            shown.append(bytes.substr(at, decoded.end - at));
        else
            utf8::append(shown, utf8::kReplacement);
        // Must move forward even after an ill-formed sequence, or the loop would not end.
        at = decoded.end;
    }
    return shown;
}

}  // namespace quorvane_app::files::display
