#include "app/platform/user_data.hpp"

#include <cstdlib>

namespace quorvane_app::platform::user_data {

Environment process_environment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

quorvane_core::Result<std::filesystem::path, std::string> data_directory(const Environment& environment) {
    // A relative value is not a place anyone can rely on (it would move with the working
    // directory), so it counts as unset, as the desktop's base-directory rules say.
    const auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        const std::optional<std::string> value = environment(name);
        if (!value || value->empty() || value->front() != '/') return std::nullopt;
        return std::filesystem::path(*value);
    };
    if (const auto data_home = absolute("XDG_DATA_HOME")) return *data_home / kIdentifier;
    if (const auto home = absolute("HOME")) return *home / ".local" / "share" / kIdentifier;
    return quorvane_core::fail(std::string("neither $XDG_DATA_HOME nor $HOME names an absolute directory"));
}

}  // namespace quorvane_app::platform::user_data
