#pragma once

// The pairing record of one round: which games of earlier rounds had no result when the round
// was paired and were therefore read as adjourned (C.04.2 Art. 3.1), kept beside the round so
// that standings, reports and later readers can tell how the round was paired even after those
// results were recorded.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/types.hpp"

namespace quorvane_application::missing_results::facts {

/// The rule under which games without a result are read as adjourned for a pairing.
inline constexpr std::string_view kReadAsAdjournedRule = "C.04.2 Art. 3.1; ledger DQ-27";

/// What state a game read as adjourned was in.
enum class ReadState : std::uint8_t { Adjourned, NoResultYet };

/// "ADJOURNED" or "NO_RESULT_YET".
std::string_view word(ReadState state);

/// One game read as adjourned for a round's pairing. Ordered by round, game, state, then rule.
struct ReadAsAdjourned {
    types::Round round;  // the game's own round
    types::GameId game;
    ReadState state;
    std::string rule;

    bool operator==(const ReadAsAdjourned&) const = default;
    auto operator<=>(const ReadAsAdjourned&) const = default;
};

/// The pairing record of one round; the empty record (nothing read as adjourned) is the default.
class MissingResultsFacts {
public:
    MissingResultsFacts() = default;
    /// The games sorted by their order (stably) and the rounds made ascending and distinct.
    MissingResultsFacts(std::vector<ReadAsAdjourned> read_as_adjourned, std::vector<types::Round> earlier_rounds,
                        bool last_round);

    const std::vector<ReadAsAdjourned>& read_as_adjourned() const { return read_as_adjourned_; }
    /// The rounds other than the latest one at the time of pairing that had games without a
    /// result; ascending, each once.
    const std::vector<types::Round>& earlier_rounds() const { return earlier_rounds_; }
    /// Whether the round paired was the tournament's last.
    bool last_round() const { return last_round_; }

    bool operator==(const MissingResultsFacts&) const = default;

private:
    std::vector<ReadAsAdjourned> read_as_adjourned_;
    std::vector<types::Round> earlier_rounds_;
    bool last_round_ = false;
};

}  // namespace quorvane_application::missing_results::facts
