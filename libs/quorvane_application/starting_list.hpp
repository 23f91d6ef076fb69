#pragma once

// The starting list: every participant in pairing-number order, the numbering of the list in
// a given order (its keys and directions), moving a player to another place, and the renumbering rules of
// C.04.2 Art. 2.3 to 2.5. Before the first round is paired the numbers change freely; from then
// on only for a stated reason, which is recorded with every number before and after; and once
// four rounds are paired a correction of the list is closed, leaving only late entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/starting_list/order.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::starting_list {

using errors::ApplicationError;
using order::OrderSpecification;
using quorvane_core::Result;
using settings::RenumberingReason;
using settings::StartingListSettings;
using settings::TpnChange;
using tournament::Tournament;
using types::PlayerId;
using types::PlayerInfo;

/// The participants in an order, and the numbers that order would change.
struct StartingOrder {
    /// From the first place to the last.
    std::vector<PlayerId> order;
    /// For each participant whose place differs from its pairing number, in the order of the
    /// places: its number now and its place.
    std::vector<TpnChange> changes;
    bool operator==(const StartingOrder&) const = default;
};

/// Every participant, in ascending pairing number.
std::vector<PlayerInfo> starting_list(const Tournament& tournament);

/// The participants sorted stably by the given order of keys (the tournament's own when none
/// is given), each participant's keys made once; nothing changes.
StartingOrder starting_order(const Tournament& tournament, const std::optional<OrderSpecification>& specification);

/// `starting_order`, then `renumber` with it and the reason; the order is returned.
Result<StartingOrder, ApplicationError> number_players(Tournament& tournament,
                                                       const std::optional<OrderSpecification>& specification,
                                                       std::optional<RenumberingReason> reason);

/// The starting list with the player taken out and put back at the place (from 1):
/// APP_UNKNOWN_PLAYER for a participant not enrolled, APP_PLACE_OUT_OF_RANGE for place 0 or a
/// place after the last.
Result<std::vector<PlayerId>, ApplicationError> moved(const Tournament& tournament, PlayerId player,
                                                      std::uint32_t place);

/// The numbers `moved` would change; nothing changes.
Result<std::vector<TpnChange>, ApplicationError> move_changes(const Tournament& tournament, PlayerId player,
                                                              std::uint32_t place);

/// `moved`, then `renumber` with it and the reason; the changes are returned.
Result<std::vector<TpnChange>, ApplicationError> move_player(Tournament& tournament, PlayerId player,
                                                             std::uint32_t place,
                                                             std::optional<RenumberingReason> reason);

/// Gives every participant the number of its place in the order, which must hold every
/// participant once (anything else is a defect of the caller). An order that changes no number
/// does nothing, whatever the reason. Once a round is paired a reason is needed
/// (APP_RENUMBERING_NEEDS_REASON), a correction only while fewer than four rounds are paired
/// (APP_TPN_CORRECTION_CLOSED), and the renumbering is recorded with the numbers before and after;
/// APP_INCONSISTENT when the snapshot refuses the numbers. A refusal changes nothing.
Result<void, ApplicationError> renumber(Tournament& tournament, const std::vector<PlayerId>& order,
                                        std::optional<RenumberingReason> reason);

/// What a renumbering record of a reopened document gets wrong.
enum class RenumberingProblem : std::uint8_t {
    /// After a round not paired, or before the previous record's round.
    Round,
    /// A correction after the fourth round was paired.
    Reason,
    /// An unknown participant, participants out of ascending order or named twice, or a number
    /// given twice before or after.
    Numbers,
    /// The numbers do not follow on from the previous record naming the participant, or the
    /// last records do not end at the numbers in force.
    Sequence,
};

/// "round", "reason", "numbers", "sequence".
std::string_view word(RenumberingProblem problem);

struct SettingsProblem {
    /// In the document's notation, e.g. "starting_list.renumberings[2].after_round".
    std::string path;
    RenumberingProblem problem;
    bool operator==(const SettingsProblem&) const = default;
};

/// Every problem of the renumbering records against the tournament they are reopened with, in
/// record order (a record whose numbers are refused gives no numbers for the later records to
/// follow on from), then one sequence problem at "starting_list.renumberings" when the numbers
/// in force are not those the last sound records gave, whatever else was found.
std::vector<SettingsProblem> starting_list_problems(const StartingListSettings& settings,
                                                    const Tournament& tournament);

}  // namespace quorvane_application::starting_list
