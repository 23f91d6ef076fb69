#pragma once

// A path as the arbiter reads it: the path's bytes as UTF-8 text, each maximal byte sequence that
// is not well-formed UTF-8 written as U+FFFD.

#include <filesystem>
#include <string>

namespace quorvane_app::files::display {

/// The display form of a path, used in replies and in error messages.
std::string path_text(const std::filesystem::path& path);

}  // namespace quorvane_app::files::display
