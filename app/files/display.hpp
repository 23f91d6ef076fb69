#pragma once

// A path (or any bytes from outside) as the arbiter reads it: its bytes as UTF-8 text, each
// maximal byte sequence that is not well-formed UTF-8 written as U+FFFD.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane_app::files::display {

/// The display form of a path, used in replies and in error messages.
std::string path_text(const std::filesystem::path& path);
/// The display form of any bytes.
std::string text(std::string_view bytes);

}  // namespace quorvane_app::files::display
