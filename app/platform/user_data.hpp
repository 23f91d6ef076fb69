#pragma once

// Where the per-user files of the application live (the interface settings and the list of
// recent documents): the user's data directory joined with the application's identifier
// "app.brenmoor". The user's data directory is $XDG_DATA_HOME when that names an absolute
// directory, else $HOME/.local/share. Nothing is created here: the writers of the per-user files
// create the directory, with its missing parents, on their first write.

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

}  // namespace quorvane_app::platform::user_data
