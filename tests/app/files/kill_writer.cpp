// The writer that the kill test kills. Started once with the file's path, it reads version
// numbers from standard input, one a line; for each it forks a writer that writes the versions
// N, N + 1, ... of the file with the atomic writer, one after the other, until it is killed, and
// says on standard output "begin N" before version N and "done N" after it. The parent says
// "writer P" with the writer's process identifier, waits for it to end and says "ended P" then
// (the test kills the writer with SIGKILL, and reads the file only after that line). Forking
// spares the test a program start-up for each of its kills. Each line is one write, so that the
// lines reach the test whole, whenever the writer is killed.
//
//   files_kill_writer PATH

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "app/files/atomic_write.hpp"
#include "app/files/kill_content.hpp"

namespace {

void say(const std::string& line) {
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t wrote = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (wrote <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(wrote);
    }
}

[[noreturn]] void write_versions(const std::string& path, std::uint64_t first) {
    for (std::uint64_t number = first;; ++number) {
        const std::string contents = quorvane_app::files::kill_content::version(number);
        say(fmt::format("begin {}\n", number));
        const auto written = quorvane_app::files::atomic_write::write_file(path, contents);
        if (!written.ok()) {
            say(fmt::format("error {}\n", written.error().message()));
            std::_Exit(1);
        }
        say(fmt::format("done {}\n", number));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: files_kill_writer PATH\n");
        return 2;
    }
    const std::string path = argv[1];
    for (std::uint64_t first = 0; std::cin >> first;) {
        const pid_t writer = ::fork();
        if (writer < 0) return 1;
        if (writer == 0) write_versions(path, first);
        say(fmt::format("writer {}\n", writer));
        int status = 0;
        if (::waitpid(writer, &status, 0) != writer) return 1;
        say(WIFSIGNALED(status) ? fmt::format("ended {} by signal {}\n", writer, WTERMSIG(status))
                                : fmt::format("ended {} with status {}\n", writer, WEXITSTATUS(status)));
    }
    return 0;
}
