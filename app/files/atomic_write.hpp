#pragma once

// Writing a user's file so that a failure or a crash never leaves it damaged: the new contents
// go to a temporary file beside the target, which is written whole, flushed to disk and then
// renamed over the target, after which the directory is flushed too, so that the rename itself
// is on disk. Until the rename the old file is untouched; the rename replaces it in one step, so
// that a reader (or the arbiter after a crash or a power cut) finds the old contents or the new
// ones, never a mixture. On any failure the temporary file is removed and the old file stays.
//
// The temporary file is named "." + the file's name + "." + 16 hexadecimal digits +
// ".brenmoor-tmp" (the name cut to 200 bytes, so that the whole fits the 255 bytes of a file
// name). Its writer holds a lock on it until it is renamed or removed; a writer killed on the way
// leaves it behind, unlocked (the system drops a dead process's locks), and the next write of the
// same file removes every such unlocked leftover of it. The leftovers of one file therefore never
// pile up, and a leftover still being written by another process is left alone.
//
// A symbolic link at the path is followed (through a chain of links, to the final target, which
// is created when the link dangles): the target's contents are replaced and the link stays a link,
// pointing where it pointed. A directory, a device, a named pipe or a socket at the path is
// refused. The new file keeps the permissions of the file it replaces and, where the system
// allows it, its owner and group; a new file gets 0666 less the process's file-creation mask.
// A replaced file that had several hard links is replaced for this path only, as any rename does.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/files/error.hpp"
#include "app/files/system.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::files::atomic_write {

using error::FileError;
using quorvane_core::Result;

/// Replaces the contents of the file at `path` with `bytes`, creating the file when it does not
/// exist (its directory must exist). A failure is a `WriteFailed` naming the path and the step
/// that failed, with the system's reason; the file is then as it was before.
Result<void, FileError> write_file(const std::filesystem::path& path, std::string_view bytes);
Result<void, FileError> write_file(const std::filesystem::path& path, std::string_view bytes,
                                   system::System& system);

/// The name of a temporary file of the file named `file_name`, told apart by `tag`.
std::string temporary_name(std::string_view file_name, std::uint64_t tag);

}  // namespace quorvane_app::files::atomic_write
