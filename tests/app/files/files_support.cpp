/*
 * Makes scratch directories, reads and writes files in them with direct calls, and wraps the real
 * system so that chosen calls fail first. A counter for each kind of call is compared with the
 * planned fault, and reads, writes and flushes can be interrupted before they reach it. Opening a
 * directory records its descriptor, by which later flushes and closes are told apart from those of
 * files.
 */
#include "app/files/files_support.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace quorvane_app::files::testing {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "quorvane-files-XXXXXX").native();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and path_ is taken only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::system_category(), "mkdtemp");
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void put_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.native());
}

std::string file_bytes(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw std::system_error(errno, std::system_category(), "cannot read " + path.native());
    std::string bytes;
    char chunk[65536];
    for (ssize_t got; (got = ::read(descriptor, chunk, sizeof chunk)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(descriptor);
            throw std::system_error(errno, std::system_category(), "cannot read " + path.native());
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return bytes;
}

std::set<std::string> entries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().native());
    return names;
}

mode_t permissions(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) throw std::system_error(errno, std::system_category(), "lstat");
    return status.st_mode & 07777;
}

bool InjectedSystem::fails(Call call) {
    // Counted even while no fault is set, so nth counts from the object's creation. Equality makes
    // a fault strike once: with nth 2, calls 1 and 3 go through.
    const int count = ++counts_[static_cast<int>(call)];
    if (!fault || fault->call != call || fault->nth != count) return false;
    errno = fault->error;
    return true;
}

bool InjectedSystem::interrupted() {
    if (!interrupt) return false;
    // The flag starts true, so the first call flips it to false and is interrupted; the second
    // flips it back and runs. Reads, writes and flushes share this one alternation.
    next_interrupted_ = !next_interrupted_;
    if (next_interrupted_) return false;
    errno = EINTR;
    return true;
}

int InjectedSystem::open(const char* path, int flags, mode_t mode) {
    if (fails((flags & O_DIRECTORY) != 0 ? Call::OpenDirectory : Call::OpenFile)) return -1;
    const int descriptor = System::open(path, flags, mode);
    if (descriptor >= 0 && (flags & O_DIRECTORY) != 0) directories_.insert(descriptor);
    return descriptor;
}

int InjectedSystem::fstat(int descriptor, struct stat* status) {
    if (fails(Call::Fstat)) return -1;
    return System::fstat(descriptor, status);
}

ssize_t InjectedSystem::read(int descriptor, void* data, std::size_t size) {
    // An interrupted attempt returns before fails and is not counted, so nth numbers only the
    // attempts that got past the interruption.
    if (interrupted() || fails(Call::Read)) return -1;
    const ssize_t got = System::read(descriptor, data, size);
    if (got > 0) bytes_read += static_cast<std::uint64_t>(got);
    return got;
}

ssize_t InjectedSystem::write(int descriptor, const void* data, std::size_t size) {
    if (interrupted() || fails(Call::Write)) return -1;
    return System::write(descriptor, data, std::min(size, most_per_write));
}

int InjectedSystem::fsync(int descriptor) {
    if (interrupted() || fails(directories_.contains(descriptor) ? Call::FlushDirectory : Call::FlushFile)) return -1;
    return System::fsync(descriptor);
}

int InjectedSystem::close(int descriptor) {
    // Forgotten before the close, because the system may give the same number to a file next.
    // Directory closes are neither counted nor failed.
    const bool directory = directories_.erase(descriptor) > 0;
    if (!directory && fails(Call::CloseFile)) {
        System::close(descriptor);
        // The real close may have changed errno, so the planned error is set again.
        errno = fault->error;
        return -1;
    }
    return System::close(descriptor);
}

int InjectedSystem::rename(const char* from, const char* to) {
    if (fails(Call::Rename)) return -1;
    return System::rename(from, to);
}

}  // namespace quorvane_app::files::testing
