/*
 * Builds read and write failures and renders them as messages and arguments. The factories turn
 * the path into display form at once and take the detail either from an errno or from the caller's
 * text, so the later accessors need only the stored fields.
 */
#include "app/files/error.hpp"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/files/display.hpp"

namespace quorvane_app::files::error {

namespace {

constexpr std::array<std::string_view, 2> kReadReasons = {"gone", "failed"};

}  // namespace

std::string ReadFailed::message() const { return fmt::format("Could not read {}: {}", path, detail); }

std::vector<Argument> ReadFailed::arguments() const {
    return {Argument::path("path", path), Argument::keyword("reason", "failed", kReadReasons),
            Argument::text("detail", detail)};
}

std::string WriteFailed::message() const { return fmt::format("Could not write {}: {}", path, detail); }

std::vector<Argument> WriteFailed::arguments() const {
    return {Argument::path("path", path), Argument::text("detail", detail)};
}

// Only ENOENT from a failed read counts: a write that fails with ENOENT gives false, and so does a
// read that fails with ENOTDIR.
bool FileError::missing() const {
    const auto* read = std::get_if<ReadFailed>(&which());
    return read != nullptr && read->problem == ReadProblem::System && read->system_error == ENOENT;
}

const std::string& FileError::detail() const {
    // The lambda's spelled-out return type keeps this a reference into the stored case; a deduced
    // one would return a copy that dies here.
    return std::visit([](const auto& c) -> const std::string& { return c.detail; }, which());
}

std::string system_text(int system_error) { return std::system_category().message(system_error); }

std::string not_regular_text(unsigned mode) {
    if (S_ISDIR(mode)) return system_text(EISDIR);
    if (S_ISFIFO(mode)) return "Is a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device, not a regular file";
    if (S_ISSOCK(mode)) return "Is a socket, not a regular file";
    return "Not a regular file";
}

FileError read_failed(const std::filesystem::path& path, int system_error) {
    return ReadFailed{display::path_text(path), ReadProblem::System, system_error, system_text(system_error)};
}

FileError read_refused(const std::filesystem::path& path, ReadProblem problem, std::string detail) {
    return ReadFailed{display::path_text(path), problem, 0, std::move(detail)};
}

FileError write_failed(const std::filesystem::path& path, WriteStep step, int system_error) {
    return WriteFailed{display::path_text(path), step, system_error, system_text(system_error)};
}

// The errno stays 0 even when the detail is a system text: write_file refuses a path ending in
// ".." with the text of EISDIR, yet system_error is 0.
FileError write_refused(const std::filesystem::path& path, WriteStep step, std::string detail) {
    return WriteFailed{display::path_text(path), step, 0, std::move(detail)};
}

}  // namespace quorvane_app::files::error
