#pragma once

// What the tests of the file layer share: a scratch directory of their own, small file helpers,
// and a system whose calls can be made to fail, come back short or be interrupted.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/files/system.hpp"

namespace quorvane_app::files::testing {

/// A fresh directory under the system's temporary directory, removed with all it holds.
class ScratchDirectory {
public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Writes the file directly (not through the layer under test); throws on a failure.
void put_file(const std::filesystem::path& path, std::string_view bytes);
/// The file's bytes, read directly; throws when it cannot be read.
std::string file_bytes(const std::filesystem::path& path);
/// The names in a directory.
std::set<std::string> entries(const std::filesystem::path& directory);
/// The permission bits of a file (not following a link).
mode_t permissions(const std::filesystem::path& path);

/// The calls a test can aim at; a file's calls and a directory's are told apart.
enum class Call { OpenFile, OpenDirectory, Fstat, Read, Write, FlushFile, FlushDirectory, CloseFile, Rename };

/// The real system, except that the `nth` call (from 1) of the chosen kind fails with `error`,
/// that writes can be made to take at most `most_per_write` bytes, and that every other call can
/// be interrupted once (EINTR) before it runs. A failed close still closes, as on Linux.
class InjectedSystem : public system::System {
public:
    struct Fault {
        Call call;
        int nth;
        int error;
    };

    std::optional<Fault> fault;
    std::size_t most_per_write = SIZE_MAX;
    bool interrupt = false;
    std::uint64_t bytes_read = 0;  // the bytes all reads returned

    int open(const char* path, int flags, mode_t mode) override;
    int fstat(int descriptor, struct stat* status) override;
    ssize_t read(int descriptor, void* data, std::size_t size) override;
    ssize_t write(int descriptor, const void* data, std::size_t size) override;
    int fsync(int descriptor) override;
    int close(int descriptor) override;
    int rename(const char* from, const char* to) override;

private:
    /// Whether this call fails now, counting it (errno is set when it does).
    bool fails(Call call);
    bool interrupted();

    int counts_[9] = {};
    bool next_interrupted_ = true;
    std::set<int> directories_;
};

}  // namespace quorvane_app::files::testing
