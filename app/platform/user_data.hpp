#pragma once

// Where the per-user files of the application live: the user's data directory joined with the
// application's identifier "app.brenmoor" (the interface settings, the list of recent documents and
// what the window's page keeps in its web storage), and the user's cache directory joined with it
// (the web view's caches). The user's data directory is $XDG_DATA_HOME when that names an absolute
// directory, else $HOME/.local/share; the cache directory $XDG_CACHE_HOME, else $HOME/.cache.
// Nothing is created here: the writers of the per-user files create the directory, with its
// missing parents, on their first write.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/base/result.hpp"

namespace quorvane_app::platform::user_data {

/// The application's identifier, the name of its directory in the user's data directory.
inline constexpr std::string_view kIdentifier = "app.brenmoor";

/// The value of an environment variable, or none when it is not set.
using Environment = std::function<std::optional<std::string>(std::string_view name)>;

/// The process's own environment.
Environment process_environment();

/// The application's data directory as the environment names it, or why it names none (neither
/// an absolute $XDG_DATA_HOME nor an absolute $HOME).
quorvane_core::Result<std::filesystem::path, std::string> data_directory(const Environment& environment);

/// The application's cache directory as the environment names it, or why it names none (neither
/// an absolute $XDG_CACHE_HOME nor an absolute $HOME).
quorvane_core::Result<std::filesystem::path, std::string> cache_directory(const Environment& environment);

}  // namespace quorvane_app::platform::user_data
