#pragma once

// A file that could not be read or written, as the arbiter is told: "Could not read PATH: DETAIL"
// or "Could not write PATH: DETAIL", the path in its display form and the detail the system's
// own reason (or the reader's, for a file it refuses), with the step that failed kept for tests
// and logs. The codes and arguments are those of the error record the page receives, so the
// bridge passes the error on as it is.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/error_cases.hpp"

namespace quorvane_app::files::error {

using quorvane_core::arguments::Argument;

/// What stopped a read.
enum class ReadProblem : std::uint8_t {
    System,          // a system call failed; `system_error` holds its errno
    NotRegularFile,  // a directory, a device, a named pipe or a socket
    TooLarge,        // more bytes than the reader's limit
    NotUtf8,         // read as text, but not well-formed UTF-8
};

/// The step of a write that failed.
enum class WriteStep : std::uint8_t {
    Inspect,          // finding what is at the path (and following its symbolic links)
    NotRegularFile,   // a directory, a device, a named pipe or a socket is at the path
    CreateDirectory,  // creating a directory and its missing parents
    CreateTemporary,  // creating the temporary file beside the target
    Write,            // writing the bytes
    Flush,            // flushing the temporary file to disk
    Rename,           // moving it over the target
    Close,            // closing it once renamed (some file systems report late write errors here)
    FlushDirectory,   // flushing the directory, so that the rename itself is on disk
};

struct ReadFailed {
    std::string path;  // display form
    ReadProblem problem;
    int system_error;  // errno, 0 unless the problem is System
    std::string detail;

    std::string_view code() const { return "BRIDGE_DOCUMENT_READ"; }
    std::string message() const;
    /// "path", "reason" (keyword "gone" or "failed"; a failed read is always "failed"), "detail".
    std::vector<Argument> arguments() const;
    bool operator==(const ReadFailed&) const = default;
};

struct WriteFailed {
    std::string path;  // display form
    WriteStep step;
    int system_error;  // errno, 0 when the writer itself refused the path
    std::string detail;

    std::string_view code() const { return "BRIDGE_DOCUMENT_WRITE"; }
    std::string message() const;
    /// "path", "detail".
    std::vector<Argument> arguments() const;
    bool operator==(const WriteFailed&) const = default;
};

class FileError : public quorvane_core::ErrorCases<ReadFailed, WriteFailed> {
public:
    using ErrorCases::ErrorCases;

    /// A read that failed because nothing is at the path (no such file, or a missing directory
    /// on the way), which a reader of an optional file takes as "not written yet".
    bool missing() const;
    /// The system's reason, or the reader's own for a file it refuses.
    const std::string& detail() const;
};

/// A read refused by the system with `system_error` (an errno).
FileError read_failed(const std::filesystem::path& path, int system_error);
/// A read refused by the reader itself.
FileError read_refused(const std::filesystem::path& path, ReadProblem problem, std::string detail);
/// A write step refused by the system with `system_error` (an errno).
FileError write_failed(const std::filesystem::path& path, WriteStep step, int system_error);
/// A write refused by the writer itself.
FileError write_refused(const std::filesystem::path& path, WriteStep step, std::string detail);

/// The system's text for an errno ("No space left on device").
std::string system_text(int system_error);
/// Why a file of this type (the `st_mode` of its status) is refused where a regular file is
/// needed: "Is a directory", "Is a named pipe, not a regular file", ...
std::string not_regular_text(unsigned mode);

}  // namespace quorvane_app::files::error
