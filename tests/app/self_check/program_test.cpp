// The brenmoor program run as a user runs it, without a display: the self-check's exit statuses,
// its lines and files, and the window path's failure to start.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/documents.hpp"
#include "app/bridge/players.hpp"
#include "app/lib.hpp"
#include "app/files/files_support.hpp"

// POSIX leaves this declaration to the program. brenmoor() walks the array up to its null entry to
// build the child's environment.
extern char** environ;

namespace quorvane_app {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::ScratchDirectory;

// What one run of the program left behind. A status of -1 stands for a child that did not exit by
// itself, such as one ended by a signal, and the pid is kept because the name of the self-check's
// fresh folder ends in it.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
    pid_t pid = 0;
};

// Reads until no process holds the write end any more, which is why brenmoor() closes its own
// copies first: with one left open the last read would wait for ever. A failed read ends the text
// just as the end of the pipe does. The descriptor is closed here, so the caller must not use it
// again.
std::string drain(int descriptor) {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    ::close(descriptor);
    return text;
}

/// Runs brenmoor with the arguments in `directory`, with DISPLAY and WAYLAND_DISPLAY removed from
/// its environment and TMPDIR set to `temporary` when given.
Ran brenmoor(const std::vector<std::string>& arguments, const fs::path& directory,
             const std::optional<fs::path>& temporary = std::nullopt) {
    // The strings own the text that envp points into. The vector is therefore complete before the
    // first pointer is taken, since a later push_back could move the strings and leave the
    // pointers dangling; words and argv keep the same order.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=")) continue;
        // The inherited value is dropped only when a new one follows, so the child never sees
        // both. Without `temporary` the child shares this process's temporary folder.
        if (temporary && variable.starts_with("TMPDIR=")) continue;
        environment.emplace_back(variable);
    }
    if (temporary) environment.push_back("TMPDIR=" + temporary->string());
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = QUORVANE_BRENMOOR;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    // The flag closes all four ends in the child when the program starts. The copies that adddup2
    // makes on descriptors 1 and 2 do not carry it, so they alone stay open there.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::system_error(errno, std::system_category());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The folder changes in the child only, so relative arguments such as "line.txt" resolve in
    // `directory` while the test's own working folder stays as it was.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    Ran ran;
    const int spawned = ::posix_spawn(&ran.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // posix_spawn returns its error number instead of setting errno, so the exception is built
    // from the returned value.
    if (spawned != 0) throw std::system_error(spawned, std::system_category(), "posix_spawn " + program);
    // The lines are short: reading one pipe to its end before the other cannot block the child.
    ran.out = drain(out[0]);
    ran.err = drain(err[0]);
    // Both pipes have reached their end by now; waiting collects the exit status and leaves no
    // zombie process.
    int status = 0;
    ::waitpid(ran.pid, &status, 0);
    // A crash gives -1, which matches none of the statuses the tests expect.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

constexpr std::string_view kOkLine =
    "Brenmoor self-check OK: engine native (fide:dutch:2026-02-01), 4 players, round 1 paired and accepted, "
    "document written and read back\n";

TEST(BrenmoorProgram, SelfCheckInAFreshFolderLeavesNothingBehindUnlessAsked) {
    // The same run twice: without the option the document and its folder must both be gone
    // afterwards, with it both must remain.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ScratchDirectory scratch;
        fs::create_directory(scratch / "tmp");
        std::vector<std::string> arguments{"--self-check"};
        if (keep) arguments.push_back("--keep-document");
        const Ran ran = brenmoor(arguments, scratch.path(), scratch / "tmp");
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(ran.out, kOkLine);
        EXPECT_EQ(ran.err, "");
        // The child makes its folder under the TMPDIR it was given and names it after its own
        // process, so a child with pid 4711 uses tmp/brenmoor-self-check-4711.
        const fs::path fresh = scratch / "tmp" / fmt::format("brenmoor-self-check-{}", ran.pid);
        EXPECT_EQ(fs::exists(fresh / "self-check.brenmoor"), keep);
        EXPECT_EQ(fs::exists(fresh), keep);
        if (keep) {
            EXPECT_TRUE(file_bytes(fresh / "self-check.brenmoor").starts_with("{"));
        }
    }
}

TEST(BrenmoorProgram, SelfCheckInADataDirectoryWithAReport) {
    ScratchDirectory scratch;
    // Neither "a" nor "b" exists yet, so the check has to create the whole path. The document
    // argument and "--unknown" around the options must not disturb it.
    const fs::path data = scratch / "a" / "b";
    const Ran ran = brenmoor({"doc.brenmoor", "--data-dir", data.string(), "--self-check", "--report", "line.txt",
                              "--unknown"},
                             scratch.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, kOkLine);
    EXPECT_EQ(file_bytes(scratch / "line.txt"), kOkLine);
    EXPECT_TRUE(fs::is_directory(data));
    // The directory the user named stays, but the self-check's document in it does not.
    EXPECT_TRUE(fs::is_empty(data));

    // "--report" takes "--self-check" as its file, and the check still runs.
    const Ran second = brenmoor({"--data-dir", data.string(), "--report", "--self-check"}, scratch.path());
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, kOkLine);
    EXPECT_EQ(file_bytes(scratch / "--self-check"), kOkLine);
}

TEST(BrenmoorProgram, AnOptionWithoutItsValueFailsWithoutRunningTheCheck) {
    ScratchDirectory scratch;
    for (const char* option : {"--report", "--data-dir"}) {
        SCOPED_TRACE(option);
        // The option stands last and so has no value. "--keep-document" is there to make a check
        // that ran after all leave its folder behind, where the last expectation in the loop would
        // find it.
        const Ran ran = brenmoor({"--self-check", "--keep-document", option}, scratch.path());
        EXPECT_EQ(ran.status, 1);
        EXPECT_EQ(ran.out, fmt::format("Brenmoor self-check FAILED: {} needs a value\n", option));
        EXPECT_EQ(ran.err, "");
        // No TMPDIR was passed, so the child's temporary folder is the one this process sees.
        EXPECT_FALSE(fs::exists(fs::temp_directory_path() / fmt::format("brenmoor-self-check-{}", ran.pid)));
    }
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(BrenmoorProgram, AReportInAMissingFolderPrintsNothing) {
    ScratchDirectory scratch;
    // The check itself could succeed here; it is the report that cannot be written, and that alone
    // must give status 1 and keep the line from standard output.
    const Ran ran = brenmoor({"--self-check", "--report", (scratch / "missing" / "report.txt").string()}, scratch.path());
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_FALSE(fs::exists(scratch / "missing"));
}

TEST(BrenmoorProgram, WithoutADisplayTheWindowPathFailsToStart) {
    ScratchDirectory scratch;
    // The second row has "--report r" but no "--self-check": the option alone does not start the
    // check, and the empty folder at the end shows that no file "r" was written.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"notes.txt", "--report", "r"}}) {
        const Ran ran = brenmoor(arguments, scratch.path());
        EXPECT_EQ(ran.status, 101);
        EXPECT_EQ(ran.out, "");
        EXPECT_TRUE(ran.err.starts_with("the application failed to start: ")) << ran.err;
    }
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// The rows fix the rule: "brenmoor" or "quorvane" in any letter case, taken from the file name
// only, so the dot in "a.b/c" does not count. A name that is nothing but ".brenmoor" has no
// extension, while "..brenmoor" has one. Whether the file exists plays no part.
TEST(LaunchDocument, IsTheFirstArgumentWithTheDocumentsExtension) {
    struct Row {
        std::vector<std::string> arguments;
        std::optional<std::string> document;
    };
    const Row rows[] = {
        {{}, std::nullopt},
        {{"notes.txt", "b.BRENMOOR", "c.quorvane"}, "b.BRENMOOR"},
        {{"missing.brenmoor", "good.brenmoor"}, "missing.brenmoor"},
        {{"dir/.brenmoor", "x.brenmoor.bak", "y.brenmoorx", "z.Quorvane"}, "z.Quorvane"},
        {{".brenmoor"}, std::nullopt},
        {{"a.b/c"}, std::nullopt},
        {{"/t/..brenmoor"}, "/t/..brenmoor"},
        {{"--self-check", "t.brenmoor"}, "t.brenmoor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{}", row.arguments.empty() ? "" : row.arguments.front()));
        EXPECT_EQ(launch_document(row.arguments), row.document);
    }
}

TEST(LaunchSession, OpensTheFirstDocumentArgumentOnly) {
    ScratchDirectory scratch;
    const fs::path good = scratch / "good.brenmoor";
    {
        // This session ends with the block, so the launches below can find the tournament only
        // through the saved file.
        bridge::session::Session session;
        arguments::setup::NewTournament setup;
        setup.number_of_rounds = 5;
        ASSERT_TRUE(bridge::players::create_tournament(session, setup).ok());
        ASSERT_TRUE(bridge::documents::save_to(session, good).ok());
    }
    // Gives the path of the open document, or nothing when the session holds no tournament.
    const auto opened = [](bridge::shared_session::SharedSession& shared) {
        return shared
            .frame([](bridge::session::Session& session) -> quorvane_core::Result<std::optional<fs::path>,
                                                                                   bridge::error::BridgeError> {
                if (!session.tournament) return std::optional<fs::path>();
                return session.document_path;
            })
            .value();
    };
    // "notes.txt" is passed over for its extension, and "c.quorvane", which does not exist, comes
    // too late to matter.
    EXPECT_EQ(opened(*session_for_launch({"notes.txt", good.string(), (scratch / "c.quorvane").string()})), good);
    // The first document argument names no file: nothing is open, the next is not tried.
    EXPECT_EQ(opened(*session_for_launch({(scratch / "missing.brenmoor").string(), good.string()})), std::nullopt);
    EXPECT_EQ(opened(*session_for_launch({})), std::nullopt);
}

}  // namespace
}  // namespace quorvane_app
