#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/files/atomic_write.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::files::atomic_write {
namespace {

namespace fs = std::filesystem;

// The exit status of a child that could not make a small file system of its own.
constexpr int kNoSmallFileSystem = 77;

void tell(int report, const std::string& line) {
    const std::string whole = line + "\n";
    if (::write(report, whole.data(), whole.size()) < 0) std::_Exit(2);
}

bool write_text(const char* path, const std::string& text) {
    const int descriptor = ::open(path, O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool wrote = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    return wrote;
}

/// A private mount namespace (with a user namespace of its own when the process may not make
/// one otherwise), and a file system of 256 KiB mounted on the directory, seen by this process
/// alone.
std::string mount_small_file_system(const fs::path& directory) {
    const uid_t user = ::getuid();
    const gid_t group = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        if (!write_text("/proc/self/setgroups", "deny") ||
            !write_text("/proc/self/uid_map", fmt::format("0 {} 1", user)) ||
            !write_text("/proc/self/gid_map", fmt::format("0 {} 1", group)))
            return "no user namespace mapping";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts not private: ") + std::strerror(errno);
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=256k") != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    return "";
}

/// In the child: fills the small file system and saves over the document; tells what happened.
int save_on_a_full_disk(const fs::path& directory, int report) {
    if (const std::string why = mount_small_file_system(directory); !why.empty()) {
        tell(report, why);
        return kNoSmallFileSystem;
    }
    const fs::path document = directory / "doc.brenmoor";
    const std::string old = "{\"name\": \"the old document\"}\n";
    if (!write_file(document, old).ok()) return 3;
    {
        // Every byte the file system has left goes to another file.
        const int filler = ::open((directory / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    const std::string document_text(64 * 1024, 'n');
    const auto refused = write_file(document, document_text);
    tell(report, refused.ok() ? "written" : refused.error().message());
    tell(report, testing::file_bytes(document) == old ? "old document intact" : "old document damaged");
    std::string names;
    for (const std::string& name : testing::entries(directory)) names += " " + name;
    tell(report, "entries:" + names);

    // With room again, the same save goes through.
    fs::remove(directory / "filler");
    const auto saved = write_file(document, document_text);
    tell(report, saved.ok() && testing::file_bytes(document) == document_text ? "saved once there is room"
                                                                               : "not saved");
    return 0;
}

TEST(AtomicWriteFullDisk, AFullFileSystemKeepsTheOldDocumentAndSaysSo) {
    testing::ScratchDirectory scratch;
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        std::_Exit(save_on_a_full_disk(scratch.path(), report[1]));
    }
    ::close(report[1]);
    std::string told;
    char chunk[1024];
    for (ssize_t got; (got = ::read(report[0], chunk, sizeof chunk)) > 0;) told.append(chunk, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoSmallFileSystem) GTEST_SKIP() << "no small file system here: " << told;
    ASSERT_EQ(WEXITSTATUS(status), 0) << told;
    EXPECT_EQ(told, "Could not write " + (scratch / "doc.brenmoor").native() +
                        ": No space left on device\n"
                        "old document intact\n"
                        "entries: doc.brenmoor filler\n"
                        "saved once there is room\n");
}

}  // namespace
}  // namespace quorvane_app::files::atomic_write
