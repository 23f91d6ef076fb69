#pragma once

// Whole-file reads with a bound. The file is opened without blocking and its type checked on the
// open descriptor before a byte is read, so a directory, a device, a named pipe or a socket is
// refused at once (a named pipe with no writer would otherwise wait for ever); a regular file
// larger than the bound is refused before its contents are read into memory, and the reading
// stops one byte past the bound all the same, in case the file grows meanwhile.

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/files/error.hpp"
#include "app/files/system.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::files::read {

using error::FileError;
using quorvane_core::Result;

/// The most bytes a tournament document may hold: a larger file is refused before it is read.
inline constexpr std::uint64_t kDocumentLimit = std::uint64_t{64} << 20;

/// The file's whole contents. A file of more than `limit` bytes is refused (`TooLarge`) without
/// being read whole, as is anything but a regular file (`NotRegularFile`); a failed system call
/// gives its errno and the system's text (`System`; `FileError::missing` for a file that is not
/// there).
Result<std::string, FileError> whole_file(const std::filesystem::path& path, std::uint64_t limit);
Result<std::string, FileError> whole_file(const std::filesystem::path& path, std::uint64_t limit,
                                          system::System& system);

/// As `whole_file`, and refused (`NotUtf8`, naming the offset of the first bad byte) unless the
/// contents are well-formed UTF-8. A byte order mark is kept.
Result<std::string, FileError> text_file(const std::filesystem::path& path, std::uint64_t limit);
Result<std::string, FileError> text_file(const std::filesystem::path& path, std::uint64_t limit,
                                         system::System& system);

/// At most the first `count` bytes of the file: a longer file is cut there, without an error.
/// Anything but a regular file is refused as by `whole_file`.
Result<std::string, FileError> file_start(const std::filesystem::path& path, std::uint64_t count);
Result<std::string, FileError> file_start(const std::filesystem::path& path, std::uint64_t count,
                                          system::System& system);

/// The offset of the first byte that does not belong to well-formed UTF-8, or none.
std::optional<std::size_t> first_ill_formed(std::string_view bytes);

}  // namespace quorvane_app::files::read
