#pragma once

// Directories a writer needs before it writes: created with every missing parent, each with
// permissions 0777 less the process's file-creation mask. An existing directory is fine.

#include <filesystem>

#include "app/files/error.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::files::directories {

using error::FileError;
using quorvane_core::Result;

/// Creates the directory and its missing parents. A failure (a file in the way, no permission,
/// a read-only file system) is a `WriteFailed` at step `CreateDirectory` naming the directory.
Result<void, FileError> create_all(const std::filesystem::path& directory);

/// Creates the directory that will hold `file`, and its missing parents, as `create_all`; a
/// failure names the file, which is what its writer reports.
Result<void, FileError> create_parent(const std::filesystem::path& file);

}  // namespace quorvane_app::files::directories
