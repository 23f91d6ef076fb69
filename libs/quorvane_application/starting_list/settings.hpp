#pragma once

// The tournament's starting-list settings: the order specification used when no other is given,
// and the record of every renumbering made once rounds were paired. Under C.04.2 Art. 2.3 to 2.5
// the pairing numbers change after the first paired round only for a stated reason, so that the
// numbers in the lists of earlier rounds can be traced to those in force.

#include <cstdint>
#include <string_view>
#include <vector>

#include "quorvane_application/starting_list/order.hpp"
#include "quorvane_application/types.hpp"

namespace quorvane_application::starting_list::settings {

using order::OrderSpecification;

/// Why the numbers changed after a round was paired: a correction of the list (closed once the
/// fourth round is paired) or late entries.
enum class RenumberingReason : std::uint8_t { Correction, LateEntries };

/// "CORRECTION" or "LATE_ENTRIES".
std::string_view word(RenumberingReason reason);

/// One participant's pairing number before and after a renumbering.
struct TpnChange {
    types::PlayerId player;
    std::uint32_t before;
    std::uint32_t after;
    bool operator==(const TpnChange&) const = default;
};

/// One renumbering made after at least one round was paired.
struct RenumberingRecord {
    /// Every participant of the tournament at the time, ascending by identifier, changed or not.
    std::vector<TpnChange> numbers;
    /// The number of rounds paired when it was made.
    std::uint32_t after_round;
    RenumberingReason reason;
    bool operator==(const RenumberingRecord&) const = default;
};

struct StartingListSettings {
    OrderSpecification specification = OrderSpecification::standard();
    /// In the order they were made; it only grows.
    std::vector<RenumberingRecord> renumberings;

    StartingListSettings with_specification(OrderSpecification given) &&;
    StartingListSettings with_renumbering(RenumberingRecord record) &&;

    bool operator==(const StartingListSettings&) const = default;
};

}  // namespace quorvane_application::starting_list::settings
