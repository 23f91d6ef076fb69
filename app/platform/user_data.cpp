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

namespace {

/// The application's directory in the user's directory that VARIABLE names, else in the one at
/// HOME_RELATIVE under $HOME.
quorvane_core::Result<std::filesystem::path, std::string> user_directory(const Environment& environment,
                                                                         std::string_view variable,
                                                                         std::string_view home_relative) {
    // A relative value is not a place anyone can rely on (it would move with the working
    // directory), so it counts as unset, as the desktop's base-directory rules say.
    const auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        const std::optional<std::string> value = environment(name);
        if (!value || value->empty() || value->front() != '/') return std::nullopt;
        return std::filesystem::path(*value);
    };
    if (const auto named = absolute(variable)) return *named / kIdentifier;
    if (const auto home = absolute("HOME")) return *home / home_relative / kIdentifier;
    return quorvane_core::fail("neither $" + std::string(variable) + " nor $HOME names an absolute directory");
}

}  // namespace

quorvane_core::Result<std::filesystem::path, std::string> data_directory(const Environment& environment) {
    return user_directory(environment, "XDG_DATA_HOME", ".local/share");
}

quorvane_core::Result<std::filesystem::path, std::string> cache_directory(const Environment& environment) {
    return user_directory(environment, "XDG_CACHE_HOME", ".cache");
}

}  // namespace quorvane_app::platform::user_data
