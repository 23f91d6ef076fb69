/*
 * Shows that settings, page, TRF and document writes keep the old file when the disk is full. The
 * test forks a child that mounts a tiny tmpfs over the scratch directory, writes each file once,
 * fills the space and writes again. The child reports line by line through a pipe and gives its
 * stage by its exit status. The parent reads until the pipe closes, waits for the child and
 * compares the whole report, or skips the test if no such file system can be made.
 */
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/documents.hpp"
#include "app/bridge/exchange_files.hpp"
#include "app/bridge/settings.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::bridge {
namespace {

namespace fs = std::filesystem;

// The exit status of a child that could not make a small file system of its own.
constexpr int kNoRoomHere = 77;

// Leaves the child with status 2 if the pipe cannot be written, as there is then no other way to
// tell the parent.
void report_line(int report, const std::string& line) {
    const std::string whole = line + "\n";
    if (::write(report, whole.data(), whole.size()) < 0) std::_Exit(2);
}

bool write_proc(const char* path, const std::string& text) {
    const int descriptor = ::open(path, O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    // The text goes out in a single write, because the kernel takes an id map in one piece; a
    // shorter count is treated as failure.
    const bool wrote = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(descriptor);
    return wrote;
}

/// A private mount namespace and a 256 KiB file system on the directory, for this process alone.
std::string small_file_system(const fs::path& directory) {
    // Read before unshare: inside a new user namespace without a mapping these calls would return
    // the overflow id instead.
    const uid_t user = ::getuid();
    const gid_t group = ::getgid();
    // Needs privilege, so an ordinary user falls through to the second attempt, which adds a user
    // namespace where the process may mount.
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
        // setgroups must be denied before gid_map is written, or the kernel refuses the map to an
        // unprivileged process. With user 1000 the line is "0 1000 1": one id, seen as root
        // inside.
        if (!write_proc("/proc/self/setgroups", "deny") || !write_proc("/proc/self/uid_map", fmt::format("0 {} 1", user)) ||
            !write_proc("/proc/self/gid_map", fmt::format("0 {} 1", group)))
            return "no user namespace mapping";
    }
    // Without this, mounts could propagate from the new namespace back to the one the rest of the
    // system uses.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts not private: ") + std::strerror(errno);
    if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, "size=256k") != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    return "";
}

/// In the child: writes each file once, fills the file system, writes each again; tells what
/// each command answered and whether the old file is whole.
int write_on_a_full_disk(const fs::path& directory, int report) {
    if (const std::string why = small_file_system(directory); !why.empty()) {
        report_line(report, why);
        return kNoRoomHere;
    }
    platform::app_handle::FixedAppHandle app(directory / "data");
    session::Session session;
    session.install(testing_support::field_of(40, 5));
    const arguments::files::DialogText dialog{"Files", "x"};

    // The first round of writes must succeed. Statuses 3 to 6 tell which one did not, and the
    // parent then fails rather than skips.
    if (!settings::set_interface_settings(app, R"({"language":"de"})").ok()) return 3;
    app.dialogs().answer(directory / "page.html");
    if (!exchange_files::export_page_file(app, "<p>old page</p>", dialog).ok()) return 4;
    app.dialogs().answer(directory / "club.trf");
    if (!exchange_files::export_trf(session, app, dialog).ok()) return 5;
    if (!documents::save_to(session, directory / "club.brenmoor").ok()) return 6;
    // Read before the disk is filled and while the files are known to be whole, for the comparison
    // at the end.
    const std::string old_document = files::testing::file_bytes(directory / "club.brenmoor");
    const std::string old_settings = files::testing::file_bytes(directory / "data" / "settings.json");
    const std::string old_trf = files::testing::file_bytes(directory / "club.trf");
    {
        const int filler = ::open((directory / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'f');
        // Writes blocks of 4096 bytes until write no longer returns a positive count, that is,
        // until no space is left.
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    const auto tell = [&](std::string_view what, const auto& result) {
        report_line(report, fmt::format("{}: {}", what, result.ok() ? "written" : result.error().message()));
    };
    // The new contents are far larger than the old, 64 KiB here, so they cannot fit into whatever
    // room an old file might give up.
    tell("settings", settings::set_interface_settings(app, R"({"language":")" + std::string(64 * 1024, 'n') + "\"}"));
    app.dialogs().answer(directory / "page.html");
    tell("page", exchange_files::export_page_file(app, std::string(64 * 1024, 'p'), dialog));
    // Ten times the players make the TRF and the document larger than the first time as well.
    session.install(testing_support::field_of(400, 5));
    app.dialogs().answer(directory / "club.trf");
    tell("trf", exchange_files::export_trf(session, app, dialog));
    // Set again for the newly installed tournament, so that the save below is one over its own
    // document with changes pending.
    session.document_path = directory / "club.brenmoor";
    session.unsaved = true;
    tell("document", documents::save_to(session, directory / "club.brenmoor"));
    // A failed save must not clear the mark, or the user could close the tournament and lose the
    // changes.
    report_line(report, session.unsaved ? "still unsaved" : "marked saved");

    report_line(report, files::testing::file_bytes(directory / "data" / "settings.json") == old_settings
                            ? "settings intact" : "settings damaged");
    report_line(report, files::testing::file_bytes(directory / "page.html") == "<p>old page</p>" ? "page intact"
                                                                                                   : "page damaged");
    report_line(report, files::testing::file_bytes(directory / "club.trf") == old_trf ? "trf intact" : "trf damaged");
    report_line(report, files::testing::file_bytes(directory / "club.brenmoor") == old_document ? "document intact"
                                                                                              : "document damaged");
    // Lists the directory so that a partial or temporary file left by a failed write would appear
    // as an extra name.
    std::string names;
    for (const std::string& name : files::testing::entries(directory)) names += " " + name;
    report_line(report, "entries:" + names);
    return 0;
}

TEST(FullDiskFiles, EveryFileCommandKeepsTheOldFileAndSaysWhy) {
    files::testing::ScratchDirectory scratch;
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        // _Exit skips destructors and exit handlers, which the child inherited by the fork but
        // which are the parent's to run.
        std::_Exit(write_on_a_full_disk(scratch.path(), report[1]));
    }
    ::close(report[1]);
    std::string told;
    char chunk[1024];
    // read returns 0 only when no write end is open, which is why the parent closes its own first.
    // Reading before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t got; (got = ::read(report[0], chunk, sizeof chunk)) > 0;) told.append(chunk, static_cast<std::size_t>(got));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoRoomHere) GTEST_SKIP() << "no small file system here: " << told;
    ASSERT_EQ(WEXITSTATUS(status), 0) << told;
    const std::string full = ": No space left on device";
    // Compared as one string, so the order of the reports, the path in each message and the reason
    // after it all have to match.
    EXPECT_EQ(told, "settings: Could not write " + (scratch / "data" / "settings.json").native() + full + "\n" +
                        "page: Could not write " + (scratch / "page.html").native() + full + "\n" +
                        "trf: Could not write " + (scratch / "club.trf").native() + full + "\n" +
                        "document: Could not write " + (scratch / "club.brenmoor").native() + full + "\n" +
                        "still unsaved\n"
                        "settings intact\npage intact\ntrf intact\ndocument intact\n"
                        "entries: club.brenmoor club.trf data filler page.html\n");
}

}  // namespace
}  // namespace quorvane_app::bridge
