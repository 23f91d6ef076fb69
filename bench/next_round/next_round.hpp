#pragma once

// The developer's tool that pairs the next round of a TRF file through the tournament service:
// the file is parsed and imported, and the service pairs the round after the last one the file
// records, as it would for the arbiter. The result names the players by their TRF starting
// ranks, so that it can be compared with the pairing another program gives for the same file.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"

namespace bench::next_round {

/// One board: White and Black by starting rank.
struct Board {
    std::uint32_t white;
    std::uint32_t black;
    bool operator==(const Board&) const = default;
};

/// The paired round, boards in board order.
struct NextRound {
    std::uint32_t round;
    std::vector<Board> boards;
    /// The starting rank of the player given the pairing-allocated bye.
    std::optional<std::uint32_t> bye;
    bool operator==(const NextRound&) const = default;
};

/// Why no round was paired: the code and message of the refusal of the file, or of the service;
/// for a round the service could not pair, its status ("NO_FIDE_PAIRING",
/// "CONFIGURATION_INCOMPLETE", "INVALID_INPUT", "RESULTS_MISSING") and what it reported.
struct Failure {
    std::string code;
    std::string message;
    bool operator==(const Failure&) const = default;
};

/// The wall-clock time of each step.
struct Timing {
    std::chrono::nanoseconds import{0};   // parsing and importing the file
    std::chrono::nanoseconds pairing{0};  // pairing through the service
};

/// "code: message", unless the message begins so already (the service's messages do).
std::string coded(std::string_view code, std::string message);

/// The next round of the tournament, paired by the service.
quorvane_core::Result<NextRound, Failure> pair_next_round(const quorvane_application::tournament::Tournament& tournament);

/// The next round of the tournament of the TRF text: the first round without a pairing in the
/// file, within the number of rounds of its record 142.
quorvane_core::Result<NextRound, Failure> pair_next_round(std::string_view text, Timing& timing);

/// One line per board, "white black", then "N 0" for the bye when there is one; each line ends
/// with a line feed.
std::string lines(const NextRound& round);

/// "time " and the whole time in milliseconds, then the import's and the pairing's.
std::string time_line(const Timing& timing);

}  // namespace bench::next_round
