// Pairs the next round of a TRF file through the tournament service, for comparing this system's
// pairings with another program's on the same file.
//
//   pair_next_round FILE.trf
//
// The next round is the first round without a pairing in the file; the number of rounds is the
// file's record 142. Prints one line per board in board order, "white black" by starting rank,
// then "N 0" for the player given the pairing-allocated bye, then the time taken. Exit status 0;
// 1 when the file is refused or the round cannot be paired (the code and the message on standard
// error); 2 for a bad command line or a file that cannot be read.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "next_round/next_round.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: pair_next_round FILE.trf\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fmt::print(stderr, "pair_next_round: cannot open {}\n", argv[1]);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        fmt::print(stderr, "pair_next_round: cannot read {}\n", argv[1]);
        return 2;
    }
    bench::next_round::Timing timing;
    auto round = bench::next_round::pair_next_round(text, timing);
    if (!round.ok()) {
        fmt::print(stderr, "{}\n", bench::next_round::coded(round.error().code, round.error().message));
        return 1;
    }
    std::fputs(bench::next_round::lines(round.value()).c_str(), stdout);
    std::fputs(bench::next_round::time_line(timing).c_str(), stdout);
    return 0;
}
