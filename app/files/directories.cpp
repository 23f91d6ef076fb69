#include "app/files/directories.hpp"

#include <cerrno>
#include <system_error>

namespace quorvane_app::files::directories {

namespace {

namespace fs = std::filesystem;

/// Creates the directory, naming `named` in a failure.
Result<void, FileError> create(const fs::path& directory, const fs::path& named) {
    if (directory.empty()) return {};
    std::error_code code;
    // std::filesystem creates each directory with permissions 0777, which the mask reduces.
    fs::create_directories(directory, code);
    if (code) return quorvane_core::fail(error::write_failed(named, error::WriteStep::CreateDirectory, code.value()));
    return {};
}

}  // namespace

Result<void, FileError> create_all(const fs::path& directory) { return create(directory, directory); }

Result<void, FileError> create_parent(const fs::path& file) { return create(file.parent_path(), file); }

}  // namespace quorvane_app::files::directories
