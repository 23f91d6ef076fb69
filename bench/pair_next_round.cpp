// Pairs the next round of a TRF file through the tournament service, for comparing this system's
// pairings with another program's on the same file.
//
//   pair_next_round FILE.trf
//
// The next round is the first round without a pairing in the file; the number of rounds is the
// file's record 142. Prints one line per board in board order, "white black" by starting rank,
// then "N 0" for the player given the pairing-allocated bye, then the time taken. Exit status 0;
// 1 when the file is refused or the round cannot be paired (the code and the message on standard
// error); 2 for a bad command line or a path that cannot be read as a file (none, a folder, no
// permission), with its message.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "next_round/next_round.hpp"
#include "quorvane_trf/layout.hpp"

namespace {

/// The bytes of the file, or none after saying on standard error why they cannot be read (no
/// such file, a folder or other thing that is not a file, no permission, a read error).
std::optional<std::string> read_file(const char* path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error) {
        fmt::print(stderr, "pair_next_round: cannot open {}: {}\n", path, error.message());
        return std::nullopt;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        fmt::print(stderr, "pair_next_round: cannot read {}: not a file\n", path);
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) {
        fmt::print(stderr, "pair_next_round: cannot open {}: {}\n", path, std::strerror(errno));
        return std::nullopt;
    }
    // One byte past the largest TRF text is enough for the parser to refuse a larger file, with
    // the same error as the whole of it: a huge file is never read into memory.
    constexpr std::size_t kEnough = quorvane_trf::layout::kMaxTextBytes + 1;
    std::string text;
    char buffer[1 << 16];
    while (text.size() < kEnough) {
        const std::size_t read = std::fread(buffer, 1, std::min(sizeof buffer, kEnough - text.size()), file.get());
        if (read == 0) break;
        text.append(buffer, read);
    }
    if (std::ferror(file.get())) {
        fmt::print(stderr, "pair_next_round: cannot read {}\n", path);
        return std::nullopt;
    }
    return text;
}

int run(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pair_next_round FILE.trf\n", stderr);
        return 2;
    }
    const std::optional<std::string> text = read_file(argv[1]);
    if (!text) return 2;
    bench::next_round::Timing timing;
    auto round = bench::next_round::pair_next_round(*text, timing);
    if (!round.ok()) {
        fmt::print(stderr, "{}\n", bench::next_round::coded(round.error().code, round.error().message));
        return 1;
    }
    std::fputs(bench::next_round::lines(round.value()).c_str(), stdout);
    std::fputs(bench::next_round::time_line(timing).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& defect) {
        fmt::print(stderr, "pair_next_round: internal error: {}\n", defect.what());
        return 1;
    }
}
