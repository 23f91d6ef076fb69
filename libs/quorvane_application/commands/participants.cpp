/*
 * Adds participants, edits their details and withdraws them by editing a draft of the tournament's
 * snapshot, building it and committing only what the build accepts. Single entries, late entries
 * and players read from a file all end in `enter_all`, which hands out identifiers and pairing
 * numbers and fills in the rounds already recorded. Details are stored beside the snapshot, so
 * they are written separately, after the commit. A refusal on any path returns before the caller's
 * tournament is changed.
 */
#include "quorvane_application/commands/participants.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "quorvane_application/starting_list.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::commands::participants {

namespace {

using quorvane_core::fail;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using tournament::Enrolment;

// The top of the 32-bit range, used both to stop automatic numbering from wrapping to 0 and to cap
// a count reported in an error.
constexpr std::uint32_t kLargestNumber = std::numeric_limits<std::uint32_t>::max();

/// A participant to be entered: its details and the pairing number it is given, 0 for none.
struct Entrant {
    PlayerDetails details;
    std::uint32_t given;
};

/// Enters the participants one after another, as `enter` enters one, in a single rebuild of
/// the snapshot: all of them or, at the first refusal, none.
Result<std::vector<PlayerId>, ApplicationError> enter_all(Tournament& tournament, std::vector<Entrant> entrants,
                                                          Round entry) {
    // Checked first, so a refused entry round costs no draft and wins over every later error.
    TRY(tournament.check_future_round(entry));
    // A late entrant scores these points for every round paired before it entered.
    types::Points missed = TRY(tournament.points_parameter(
        quorvane_core::systems::swiss::common::parameters::kLateEntryMissedRoundPoints));

    // The draft is worked on apart from the tournament, so each early return below leaves the
    // tournament as it was.
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    // Enrolments are ordered by identifier and not by pairing number, so finding the largest
    // number takes a full scan. It stays 0 for an empty field, which makes the first automatic
    // number 1.
    std::uint32_t largest = 0;
    for (const Enrolment& enrolment : draft.enrolments) largest = std::max(largest, enrolment.pairing_number.value());
    // Enrolments are sorted by identifier: the last holds the largest.
    std::uint64_t last = draft.enrolments.empty() ? 0 : draft.enrolments.back().participant.value();

    std::vector<PlayerId> added;
    added.reserve(entrants.size());
    for (const Entrant& entrant : entrants) {
        // With 1, 2 and 5 in use, two entrants given 0 get 6 and 7; the gap at 3 is not filled. At
        // the top of the range the largest number is repeated instead of wrapping to 0, and the
        // build is left to judge the repeat.
        std::uint32_t number = entrant.given != 0 ? entrant.given : (largest == kLargestNumber ? largest : largest + 1);
        // A given number raises the mark too, so a later entrant of the same call is numbered
        // above it.
        largest = std::max(largest, number);
        // Tested before the increment, which would otherwise wrap to 0, a value that is no
        // identifier.
        if (last == std::numeric_limits<std::uint64_t>::max()) return fail(errors::ZeroNumber{"player"});
        PlayerId player = PlayerId::make(++last).value();
        // The new identifier is above all earlier ones, so appending keeps the enrolments sorted,
        // which the binary search in `withdraw` depends on.
        draft.enrolments.push_back({player, Tpn::make(number).value(), entry, std::nullopt});
        added.push_back(player);
    }
    // One record copied for every entrant (its kind holds no code), rather than a kind built per
    // entrant and moved from.
    ParticipationRecord absent{PlayerId::make(1).value(), ParticipationKind::not_yet_entered(), missed};
    // Each recorded round gets one record per entrant: 2 rounds and 3 entrants make 6 records.
    // Before round 1 is paired there are no rounds and the loop does nothing.
    for (tournament::RoundRecord& round : draft.rounds)
        for (PlayerId player : added) {
            absent.participant = player;
            round = std::move(round).participation(absent);
        }
    // The last step that can refuse. Details are stored only after it, so none are left behind for
    // a participant that was not entered.
    tournament.commit(TRY(std::move(draft).build()));
    // `added` and `entrants` run in parallel, one identifier per entrant in the same order, so one
    // index serves both. The entrants are not read again and can be moved from.
    for (std::size_t index = 0; index < added.size(); ++index)
        tournament.put_details(added[index], std::move(entrants[index].details));
    return added;
}

}  // namespace

Result<PlayerId, ApplicationError> add_player(Tournament& tournament, const Player& player) {
    return add_late_entry(tournament, player, tournament.next_round());
}

Result<PlayerId, ApplicationError> add_late_entry(Tournament& tournament, const Player& player, Round entry) {
    // The parts are checked before the tournament is consulted. A player without a requested
    // number is passed on as 0, which asks `enter_all` to choose one.
    Player::Parts parts = TRY(player.into_parts());
    return enter(tournament, std::move(parts.details), parts.tpn ? parts.tpn->value() : 0, entry);
}

Result<std::vector<PlayerId>, ApplicationError> add_read_players(Tournament& tournament,
                                                                 const std::vector<PlayerDetails>& players,
                                                                 const AddedNumbering& numbering) {
    // Returns before the numbering is looked at, so an empty list succeeds even with numbers from
    // a file and a tournament that has participants.
    if (players.empty()) return std::vector<PlayerId>();
    std::vector<Entrant> entrants;
    entrants.reserve(players.size());
    if (const auto* from_file = std::get_if<AddedNumbering::FromFile>(&numbering.value)) {
        std::size_t existing = tournament.snapshot().enrolments().size();
        if (existing != 0) return fail(errors::GivenNumbersNotAllowed{existing});
        // Success guarantees one number per player, which the indexing in the loop below needs.
        std::vector<Tpn> numbers = TRY(check_given(from_file->numbers, players.size()));
        for (std::size_t index = 0; index < players.size(); ++index)
            entrants.push_back({players[index], numbers[index].value()});
    } else {
        // Serves both remaining numberings: by order, these numbers only hold until the
        // renumbering.
        for (const PlayerDetails& details : players) entrants.push_back({details, 0});
    }

    // The entries are made in one rebuild, all or none; only a renumbering after them needs a
    // copy to fall back on.
    const auto* by_order = std::get_if<AddedNumbering::ByOrder>(&numbering.value);
    if (!by_order) return enter_all(tournament, std::move(entrants), tournament.next_round());
    // Renumbering covers the whole field, so the entries must be in place first. If it refuses,
    // only the copy holds them and it is dropped; the tournament is replaced once both steps have
    // succeeded.
    Tournament copy = tournament;
    std::vector<PlayerId> added = TRY(enter_all(copy, std::move(entrants), copy.next_round()));
    TRY(starting_list::number_players(copy, by_order->specification, by_order->reason));
    tournament = std::move(copy);
    return added;
}

Result<void, ApplicationError> set_player_details(Tournament& tournament, PlayerId player, PlayerDetails details) {
    if (tournament.enrolment(player.value()) == nullptr) return fail(errors::UnknownPlayer{player});
    if (details.title_text) {
        // The comparison is with this participant's own stored details; the same word stored for
        // another participant does not count.
        auto stored = tournament.player_details().find(player);
        bool kept = stored != tournament.player_details().end() && stored->second.title_text == details.title_text;
        if (!kept) return fail(errors::UnrecognizedTitle{player, *details.title_text});
    }
    tournament.put_details(player, std::move(details));
    return {};
}

Result<void, ApplicationError> withdraw(Tournament& tournament, PlayerId player) {
    const Enrolment* enrolment = tournament.enrolment(player.value());
    if (enrolment == nullptr) return fail(errors::UnknownPlayer{player});
    if (enrolment->withdrawal_round) return fail(errors::AlreadyWithdrawn{player});
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    // The enrolment found above belongs to the snapshot, so the draft's own counterpart has to be
    // located for the change. The draft was taken from that same snapshot, so the search finds it.
    auto withdrawn = std::ranges::lower_bound(draft.enrolments, player, {}, &Enrolment::participant);
    withdrawn->withdrawal_round = tournament.next_round();
    // The snapshot refuses a withdrawal that does not come after the entry.
    tournament.commit(TRY(std::move(draft).build()));
    // Done after the commit, so a refused withdrawal keeps the announcements.
    tournament.remove_announcements_of(player);
    return {};
}

Result<PlayerId, ApplicationError> enter(Tournament& tournament, PlayerDetails details, std::uint32_t given,
                                         Round entry) {
    std::vector<Entrant> entrants;
    entrants.push_back({std::move(details), given});
    // One entrant gives exactly one identifier on success, so `front()` has an element to return.
    return TRY(enter_all(tournament, std::move(entrants), entry)).front();
}

Result<std::vector<Tpn>, ApplicationError> check_given(const std::vector<std::uint32_t>& numbers,
                                                       std::uint64_t players) {
    using errors::GivenNumbersProblem;
    if (numbers.size() != players) {
        // Capped before narrowing, since a plain cast of a larger size would wrap to a misleading
        // small count.
        auto count = static_cast<std::uint32_t>(std::min<std::size_t>(numbers.size(), kLargestNumber));
        return fail(errors::GivenNumbersInvalid{GivenNumbersProblem::Count, count, players});
    }
    // Slot n - 1 marks number n. Once the count matches, numbers in range without repeats must be
    // exactly 1 to `players`. For 3 players, 2, 4, 1 stops at 4 as out of range, and 2, 3, 2 stops
    // at the second 2 as repeated.
    std::vector<bool> taken(numbers.size(), false);
    std::vector<Tpn> checked;
    checked.reserve(numbers.size());
    for (std::uint32_t number : numbers) {
        // Must come before the lookup: for 0, `number - 1` would wrap and index far outside the
        // vector.
        if (number == 0 || number > players)
            return fail(errors::GivenNumbersInvalid{GivenNumbersProblem::OutOfRange, number, players});
        if (taken[number - 1]) return fail(errors::GivenNumbersInvalid{GivenNumbersProblem::Repeated, number, players});
        taken[number - 1] = true;
        checked.push_back(Tpn::make(number).value());
    }
    return checked;
}

}  // namespace quorvane_application::commands::participants
