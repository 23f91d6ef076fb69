#include "app/files/display.hpp"

#include <string_view>

#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_app::files::display {

std::string path_text(const std::filesystem::path& path) {
    namespace utf8 = quorvane_l10n_runtime::utf8;
    const std::string_view bytes = path.native();
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8::Decoded decoded = utf8::decode(bytes, at);
        if (decoded.well_formed)
            text.append(bytes.substr(at, decoded.end - at));
        else
            utf8::append(text, utf8::kReplacement);
        at = decoded.end;
    }
    return text;
}

}  // namespace quorvane_app::files::display
