#pragma once

// The two records that travel both ways on the command channel: the page sends them as
// arguments and the replies carry them in the same form. A starting-list order key, and the
// acknowledgement of earlier games still without result, which the page sends back exactly as
// the pairing reply gave it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane_app::arguments::both_ways {

/// "ascending", "descending".
enum class DirectionChoice : std::uint8_t { Ascending, Descending };

/// "ascending" or "descending".
std::string_view word(DirectionChoice direction);

/// One key of a starting-list order: its name, judged by the operation, and its direction.
struct OrderKeyView {
    std::string key;
    DirectionChoice direction = DirectionChoice::Ascending;
    bool operator==(const OrderKeyView&) const = default;
};

/// The arbiter's acknowledgement of games without result.
struct MissingResultsAcknowledgementView {
    std::uint32_t round = 0;
    std::vector<std::uint64_t> games;
    std::string snapshot;  // any text when read; the operation wants 64 hexadecimal digits
    std::vector<std::uint64_t> known_absences;
    bool operator==(const MissingResultsAcknowledgementView&) const = default;
};

}  // namespace quorvane_app::arguments::both_ways
