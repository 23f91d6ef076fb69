#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/files/atomic_write.hpp"
#include "app/files/files_support.hpp"
#include "app/files/kill_content.hpp"
#include "app/time_limit_support.hpp"

extern char** environ;

namespace quorvane_app::files::atomic_write {
namespace {

namespace fs = std::filesystem;
using kill_content::version;
using kill_content::which_version;

constexpr int kKills = 200;

/// What one writer said before it was killed: the versions it began and finished, in order, and
/// any other line.
struct WriterLines {
    pid_t writer = 0;
    std::vector<std::uint64_t> begun;
    std::vector<std::uint64_t> done;
    std::string ended;
    std::string other;
};

/// The helper program that forks the writers, with a pipe to its input and one from its output.
class KillWriter {
public:
    explicit KillWriter(const fs::path& path) {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::system_category(), "pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const std::string program = QUORVANE_KILL_WRITER;
        char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
        const int spawned = ::posix_spawn(&helper_, program.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        input_ = input[1];
        output_ = output[0];
        if (spawned != 0) throw std::system_error(spawned, std::system_category(), "posix_spawn " + program);
    }
    KillWriter(const KillWriter&) = delete;
    KillWriter& operator=(const KillWriter&) = delete;
    ~KillWriter() {
        if (writer_ > 0) ::kill(writer_, SIGKILL);
        ::close(input_);  // the helper ends at the end of its input
        ::waitpid(helper_, nullptr, 0);
        ::close(output_);
    }

    /// Starts a writer of the versions from `first` on and waits until it begins the first.
    bool start(std::uint64_t first) {
        const std::string line = fmt::format("{}\n", first);
        if (::write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
        while (writer_ == 0 || said_.find("begin ") == std::string::npos) {
            if (!read_line()) return false;
        }
        return true;
    }

    /// Kills the writer and returns what it said, once the helper has seen it end.
    std::optional<WriterLines> kill() {
        ::kill(writer_, SIGKILL);
        while (said_.find("ended ") == std::string::npos)
            if (!read_line()) return std::nullopt;
        WriterLines lines;
        lines.writer = writer_;
        std::istringstream in(said_);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string word;
            std::uint64_t number = 0;
            fields >> word;
            if (word == "begin" && fields >> number) lines.begun.push_back(number);
            else if (word == "done" && fields >> number) lines.done.push_back(number);
            else if (word == "ended") lines.ended = line;
            else if (word != "writer") lines.other += line + "\n";
        }
        writer_ = 0;
        said_.clear();
        return lines;
    }

private:
    /// Reads one line more into what the writer and the helper said.
    bool read_line() {
        for (;;) {
            if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
                const std::string line = pending_.substr(0, end + 1);
                pending_.erase(0, end + 1);
                if (line.starts_with("writer ")) writer_ = std::stoi(line.substr(7));
                said_ += line;
                return true;
            }
            // A line comes unless the helper or its writer is stuck: only the test's own time limit
            // bounds the wait for it.
            const auto left = testing_support::time_left();
            const int milliseconds =
                left ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*left).count()) : -1;
            pollfd ready{output_, POLLIN, 0};
            if (::poll(&ready, 1, milliseconds) <= 0) return false;
            char chunk[4096];
            const ssize_t got = ::read(output_, chunk, sizeof chunk);
            if (got <= 0) return false;
            pending_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    pid_t helper_ = 0;
    pid_t writer_ = 0;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::string said_;
};

std::size_t temporary_files(const fs::path& directory) {
    const auto names = testing::entries(directory);
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".brenmoor-tmp"); }));
}

TEST(AtomicWriteKill, AWriterKilledAtAnyMomentLeavesTheOldVersionOrTheNewOne) {
    testing::ScratchDirectory scratch;
    const fs::path path = scratch / "doc.brenmoor";
    ASSERT_TRUE(write_file(path, version(0)).ok());
    KillWriter helper(path);
    std::uint64_t on_disk = 0;
    std::uint64_t next = 1;
    std::mt19937_64 random(20260201);
    int old_kept = 0;
    int new_found = 0;
    std::size_t most_leftovers = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(fmt::format("kill {}, writing from version {}", kill, next));
        // Killed only once it writes: before that there is nothing to catch. The wait, up to
        // 20 ms, is as long as a write or longer, so that the kill comes at every step of one.
        ASSERT_TRUE(helper.start(next)) << "the writer never began";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        const std::optional<WriterLines> said = helper.kill();
        ASSERT_TRUE(said.has_value()) << "the writer was not seen to end";
        ASSERT_EQ(said->ended, fmt::format("ended {} by signal {}", said->writer, SIGKILL)) << said->other;
        ASSERT_EQ(said->other, "");
        ASSERT_FALSE(said->begun.empty());

        // The file holds the last version written whole, or the one being written when the
        // kill came (renamed, but not yet reported).
        const std::uint64_t old = said->done.empty() ? on_disk : said->done.back();
        const std::uint64_t being_written = said->begun.back();
        const std::optional<std::uint64_t> found = which_version(testing::file_bytes(path));
        ASSERT_TRUE(found.has_value()) << "the file is no version at all";
        ASSERT_TRUE(*found == old || *found == being_written)
            << "the file is version " << *found << ", not " << old << " or " << being_written;
        (*found == being_written && being_written != old ? new_found : old_kept) += 1;
        on_disk = *found;
        next = being_written + 1;

        // Each write removes the leftovers of the writers killed before it.
        const std::size_t leftovers = temporary_files(scratch.path());
        most_leftovers = std::max(most_leftovers, leftovers);
        ASSERT_LE(leftovers, 2u);
    }
    ASSERT_TRUE(write_file(path, version(next)).ok());
    EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{"doc.brenmoor"});
    std::printf("%d kills: the last whole version %d times, the one being written %d times; at most %zu leftover(s)\n",
                kKills, old_kept, new_found, most_leftovers);
}

}  // namespace
}  // namespace quorvane_app::files::atomic_write
