#include "app/files/atomic_write.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace quorvane_app::files::atomic_write {

namespace {

namespace fs = std::filesystem;
using error::WriteStep;
using quorvane_core::fail;

constexpr std::size_t kKeptNameBytes = 200;
constexpr std::size_t kTagDigits = 16;
constexpr std::string_view kTemporarySuffix = ".brenmoor-tmp";
// As many links as the system itself follows in one path before it gives ELOOP.
constexpr int kMostLinks = 40;
// Attempts at a temporary name that is not taken: 64 random bits make a second one rare.
constexpr int kNameAttempts = 16;
// One write call never asks for more than this, as the system never writes more in one call.
constexpr std::size_t kMostPerWrite = 0x7ffff000;

std::string_view kept_name(std::string_view file_name) {
    return file_name.substr(0, std::min(file_name.size(), kKeptNameBytes));
}

/// Whether a directory entry is a temporary file of the file named `file_name`.
bool is_temporary_of(std::string_view entry, std::string_view file_name) {
    const std::string_view kept = kept_name(file_name);
    if (entry.size() != 1 + kept.size() + 1 + kTagDigits + kTemporarySuffix.size()) return false;
    if (entry[0] != '.' || entry.substr(1, kept.size()) != kept || entry[1 + kept.size()] != '.') return false;
    if (!entry.ends_with(kTemporarySuffix)) return false;
    const std::string_view tag = entry.substr(2 + kept.size(), kTagDigits);
    return std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::uint64_t random_tag() {
    std::uint64_t tag = 0;
    if (getrandom(&tag, sizeof tag, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof tag)) return tag;
    // Without random bytes the clock will do: the name is created exclusively all the same.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 40);
}

/// What is at the path once its symbolic links are followed: the final target, and its status
/// when something is there.
struct Target {
    fs::path path;
    std::optional<struct stat> status;
};

Result<Target, FileError> final_target(const fs::path& path) {
    fs::path at = path;
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) return Target{at, std::nullopt};
            return fail(error::write_failed(path, WriteStep::Inspect, errno));
        }
        if (!S_ISLNK(status.st_mode)) return Target{at, status};
        if (followed == kMostLinks) return fail(error::write_failed(path, WriteStep::Inspect, ELOOP));
        std::error_code code;
        const fs::path link = fs::read_symlink(at, code);
        if (code) return fail(error::write_failed(path, WriteStep::Inspect, code.value()));
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
}

/// Removes a leftover temporary file unless its writer still holds it. The lock is taken on the
/// file opened here, and the name is removed only while it still names that file.
void remove_if_abandoned(const fs::path& leftover) {
    // Opened for writing where it may be, as a file system that emulates these locks with
    // record locks grants an exclusive one only on a file open for writing.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    int descriptor = ::open(leftover.c_str(), O_RDWR | kFlags);
    if (descriptor < 0) descriptor = ::open(leftover.c_str(), O_RDONLY | kFlags);
    if (descriptor < 0) return;
    struct stat held {};
    struct stat named {};
    if (::fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(leftover.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(leftover.c_str());
    ::close(descriptor);
}

void remove_leftovers(const fs::path& directory, std::string_view file_name) {
    std::error_code code;
    for (fs::directory_iterator entry(directory, code), end; !code && entry != end; entry.increment(code))
        if (is_temporary_of(entry->path().filename().native(), file_name)) remove_if_abandoned(entry->path());
}

/// The temporary file while it is written: removed (and closed) unless it was renamed.
class Temporary {
public:
    Temporary(system::System& system, fs::path path, int descriptor)
        : system_(system), path_(std::move(path)), descriptor_(descriptor) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    Temporary(Temporary&& other) noexcept
        : system_(other.system_), path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)),
          renamed_(std::exchange(other.renamed_, true)) {}
    ~Temporary() {
        // Removed before it is closed, so that its lock covers it until its name is gone.
        if (!renamed_) ::unlink(path_.c_str());
        if (descriptor_ >= 0) system_.close(descriptor_);
    }

    const fs::path& path() const { return path_; }
    int descriptor() const { return descriptor_; }
    /// Closes the file; the errno of a failed close is left for the caller.
    int close() { return system_.close(std::exchange(descriptor_, -1)); }
    void renamed() { renamed_ = true; }

private:
    system::System& system_;
    fs::path path_;
    int descriptor_;
    bool renamed_ = false;
};

Result<Temporary, FileError> create_temporary(const fs::path& path, const fs::path& directory,
                                              std::string_view file_name, mode_t mode, system::System& system) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        fs::path candidate = directory / temporary_name(file_name, random_tag());
        const int descriptor =
            system.open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, mode);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            return fail(error::write_failed(path, WriteStep::CreateTemporary, errno));
        }
        Temporary temporary(system, std::move(candidate), descriptor);
        // Held until the file is renamed or removed, and dropped by the system when this process
        // dies: the clean-up of a later write leaves a locked temporary file alone. A file system
        // without locks leaves the file unlocked, and the clean-up, which cannot lock it either,
        // alone too.
        while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
        }
        // A clean-up that took the lock between the creation and the lock above has removed the
        // name: start again with another.
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && status.st_nlink == 0) {
            temporary.renamed();  // nothing left to remove
            continue;
        }
        return temporary;
    }
    return fail(error::write_failed(path, WriteStep::CreateTemporary, EEXIST));
}

/// Gives the temporary file the owner, group and permissions of the file it replaces. A system
/// that refuses (a file of another user, a file system without owners) leaves the temporary
/// file's own: the contents matter more than the permissions.
void keep_ownership(int descriptor, const struct stat& old) {
    struct stat now {};
    if (::fstat(descriptor, &now) != 0) return;
    // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
        // the temporary file's own owner stays
    }
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) {
        // the temporary file's own permissions stay
    }
}

Result<void, FileError> write_all(const fs::path& path, int descriptor, std::string_view bytes,
                                  system::System& system) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = system.write(descriptor, bytes.data() + done, std::min(bytes.size() - done, kMostPerWrite));
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return fail(error::write_failed(path, WriteStep::Write, errno));
        }
        // A regular file that takes no byte of a non-empty write will take none on the next try.
        if (wrote == 0) return fail(error::write_failed(path, WriteStep::Write, EIO));
        done += static_cast<std::size_t>(wrote);
    }
    return {};
}

Result<void, FileError> flush(const fs::path& path, int descriptor, WriteStep step, system::System& system) {
    while (system.fsync(descriptor) != 0) {
        if (errno == EINTR) continue;
        // A directory on a file system that cannot flush one (some network and user-space file
        // systems) has nothing more to offer: the rename is as safe as that file system makes it.
        if (step == WriteStep::FlushDirectory && (errno == EINVAL || errno == EOPNOTSUPP)) return {};
        return fail(error::write_failed(path, step, errno));
    }
    return {};
}

Result<void, FileError> flush_directory(const fs::path& path, const fs::path& directory, system::System& system) {
    const int descriptor = system.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (descriptor < 0) return fail(error::write_failed(path, WriteStep::FlushDirectory, errno));
    auto flushed = flush(path, descriptor, WriteStep::FlushDirectory, system);
    system.close(descriptor);
    return flushed;
}

}  // namespace

std::string temporary_name(std::string_view file_name, std::uint64_t tag) {
    return fmt::format(".{}.{:016x}{}", kept_name(file_name), tag, kTemporarySuffix);
}

Result<void, FileError> write_file(const fs::path& path, std::string_view bytes, system::System& system) {
    const Target target = TRY(final_target(path));
    const std::string file_name = target.path.filename().native();
    if (file_name.empty() || file_name == "." || file_name == "..")
        return fail(error::write_refused(path, WriteStep::NotRegularFile, error::system_text(EISDIR)));
    if (target.status && !S_ISREG(target.status->st_mode))
        return fail(
            error::write_refused(path, WriteStep::NotRegularFile, error::not_regular_text(target.status->st_mode)));
    const fs::path directory = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");

    remove_leftovers(directory, file_name);
    // A file that replaces another is made private until it has the old one's permissions.
    Temporary temporary = TRY(create_temporary(path, directory, file_name, target.status ? 0600 : 0666, system));
    if (target.status) keep_ownership(temporary.descriptor(), *target.status);
    TRY(write_all(path, temporary.descriptor(), bytes, system));
    TRY(flush(path, temporary.descriptor(), WriteStep::Flush, system));
    // Renamed while still open, so that its lock keeps a clean-up away until it has its final
    // name.
    if (system.rename(temporary.path().c_str(), target.path.c_str()) != 0)
        return fail(error::write_failed(path, WriteStep::Rename, errno));
    temporary.renamed();
    // The flush above has written everything, so a late error here is all but impossible; it is
    // reported all the same, although the file already holds the new contents. On Linux the
    // descriptor is released even when close reports EINTR.
    if (temporary.close() != 0 && errno != EINTR) return fail(error::write_failed(path, WriteStep::Close, errno));
    return flush_directory(path, directory, system);
}

Result<void, FileError> write_file(const fs::path& path, std::string_view bytes) {
    system::System system;
    return write_file(path, bytes, system);
}

}  // namespace quorvane_app::files::atomic_write
