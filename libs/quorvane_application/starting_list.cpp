/*
 * Puts a tournament's participants in order, gives them pairing numbers from 1 in that order, and
 * checks stored records of earlier renumberings. An order comes from sorting by a specification or
 * from moving one participant within the present numbers; both routes end in renumber, the one
 * function here that writes to the tournament. It changes a draft, commits it, and once rounds are
 * paired also records the old and new numbers. The check at the end replays such records and
 * compares their outcome with the numbers in force.
 */
#include "quorvane_application/starting_list.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::starting_list {

namespace {

using quorvane_core::fail;
using settings::RenumberingRecord;
using tournament::Enrolment;

/// A correction of the list is allowed only while fewer rounds than this are paired.
constexpr std::uint32_t kCorrectionClosedAfter = 4;

// Clamps at 2^32 - 1 instead of wrapping, so that a larger count cannot turn into a small number.
std::uint32_t saturated(std::size_t count) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t rounds_paired(const Tournament& tournament) { return saturated(tournament.snapshot().rounds().size()); }

// Being enrolled is a precondition here, so a miss is thrown as a defect and not returned as an
// error; moved turns an unknown participant away before changes_of can reach this lookup.
const Enrolment& enrolled(const Tournament& tournament, PlayerId player) {
    const Enrolment* enrolment = tournament.enrolment(player.value());
    if (enrolment == nullptr) throw quorvane_core::Defect("every participant is in the order");
    return *enrolment;
}

/// For each place whose participant has another number now: the participant, its number and
/// the place.
std::vector<TpnChange> changes_of(const Tournament& tournament, const std::vector<PlayerId>& order) {
    // With A, B, C numbered 1, 2, 3 and the order C, A, B, the changes are C from 3 to 1, A from 1
    // to 2 and B from 2 to 3, listed by new place.
    std::vector<TpnChange> changes;
    for (std::size_t index = 0; index < order.size(); ++index) {
        std::uint32_t before = enrolled(tournament, order[index]).pairing_number.value();
        std::uint32_t place = saturated(index + 1);
        if (before != place) changes.push_back({order[index], before, place});
    }
    return changes;
}

/// The participants in ascending pairing number.
std::vector<PlayerId> by_number(const Tournament& tournament) {
    // Sorting pointers avoids copying whole enrolments; they are used only until the identifiers
    // have been copied out below.
    std::vector<const Enrolment*> enrolments;
    enrolments.reserve(tournament.snapshot().enrolments().size());
    for (const Enrolment& enrolment : tournament.snapshot().enrolments()) enrolments.push_back(&enrolment);
    std::sort(enrolments.begin(), enrolments.end(),
              [](const Enrolment* a, const Enrolment* b) { return a->pairing_number < b->pairing_number; });
    std::vector<PlayerId> list;
    list.reserve(enrolments.size());
    for (const Enrolment* enrolment : enrolments) list.push_back(enrolment->participant);
    return list;
}

std::string record_path(std::size_t index, std::string_view field) {
    return fmt::format("starting_list.renumberings[{}].{}", index, field);
}

/// Whether the numbers of one record are sound: known participants in strictly ascending order,
/// no number repeated before or after.
bool sound_numbers(const std::vector<TpnChange>& numbers, const Tournament& tournament) {
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        if (tournament.enrolment(numbers[index].player.value()) == nullptr) return false;
        // Strict order also rules out a participant named twice, because equal neighbours fail the
        // test.
        if (index > 0 && !(numbers[index - 1].player < numbers[index].player)) return false;
    }
    // Takes a pointer to member, so the same test serves the old and the new numbers. Sorting
    // brings equal values together: 2, 1, 2 becomes 1, 2, 2, and unique then ends short of the
    // end.
    auto repeats = [&](auto field) {
        std::vector<std::uint32_t> values;
        values.reserve(numbers.size());
        for (const TpnChange& change : numbers) values.push_back(change.*field);
        std::sort(values.begin(), values.end());
        return std::unique(values.begin(), values.end()) != values.end();
    };
    return !repeats(&TpnChange::before) && !repeats(&TpnChange::after);
}

}  // namespace

std::vector<PlayerInfo> starting_list(const Tournament& tournament) {
    std::vector<PlayerInfo> list;
    for (PlayerId player : by_number(tournament)) list.push_back(tournament.player_info(enrolled(tournament, player)));
    return list;
}

StartingOrder starting_order(const Tournament& tournament, const std::optional<OrderSpecification>& specification) {
    // A specification passed in applies to this call only; the one in the tournament's settings
    // stays as it is.
    const OrderSpecification& applied =
        specification ? *specification : tournament.starting_list_settings().specification;
    std::vector<order::Keys> keys;
    keys.reserve(tournament.snapshot().enrolments().size());
    for (const Enrolment& enrolment : tournament.snapshot().enrolments())
        keys.push_back(order::Keys::of(tournament.player_info(enrolment)));
    // The sort is stable, so participants whose keys compare equal keep the order of the
    // snapshot's enrolments.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const order::Keys& a, const order::Keys& b) { return order::compare(a, b, applied) < 0; });
    StartingOrder result;
    result.order.reserve(keys.size());
    for (const order::Keys& key : keys) result.order.push_back(key.player);
    result.changes = changes_of(tournament, result.order);
    return result;
}

Result<StartingOrder, ApplicationError> number_players(Tournament& tournament,
                                                       const std::optional<OrderSpecification>& specification,
                                                       std::optional<RenumberingReason> reason) {
    // The changes are worked out before renumber runs, since they compare the new places with the
    // numbers still in force; afterwards there would be no difference left to report.
    StartingOrder ordered = starting_order(tournament, specification);
    TRY(renumber(tournament, ordered.order, reason));
    return ordered;
}

Result<std::vector<PlayerId>, ApplicationError> moved(const Tournament& tournament, PlayerId player,
                                                      std::uint32_t place) {
    if (tournament.enrolment(player.value()) == nullptr) return fail(errors::UnknownPlayer{player});
    std::vector<PlayerId> list = by_number(tournament);
    // Places count from 1, so 0 is refused along with anything past the last participant.
    if (place == 0 || place > list.size()) return fail(errors::PlaceOutOfRange{place, list.size()});
    // Removing first makes place the final position in either direction: moving B to 3 in A, B, C,
    // D leaves A, C, D, and inserting at index 2 gives A, C, B, D. For the last place the index
    // equals the shortened list's size, which insert accepts as its end.
    list.erase(std::find(list.begin(), list.end(), player));
    list.insert(list.begin() + (place - 1), player);
    return list;
}

Result<std::vector<TpnChange>, ApplicationError> move_changes(const Tournament& tournament, PlayerId player,
                                                              std::uint32_t place) {
    return changes_of(tournament, TRY(moved(tournament, player, place)));
}

Result<std::vector<TpnChange>, ApplicationError> move_player(Tournament& tournament, PlayerId player,
                                                             std::uint32_t place,
                                                             std::optional<RenumberingReason> reason) {
    std::vector<PlayerId> order = TRY(moved(tournament, player, place));
    // Must come before renumber, which replaces the numbers these changes are measured against.
    std::vector<TpnChange> changes = changes_of(tournament, order);
    TRY(renumber(tournament, order, reason));
    return changes;
}

Result<void, ApplicationError> renumber(Tournament& tournament, const std::vector<PlayerId>& order,
                                        std::optional<RenumberingReason> reason) {
    // An order that matches the present numbers succeeds before the reason is looked at, and
    // neither commits nor records anything.
    if (changes_of(tournament, order).empty()) return {};
    const std::uint32_t paired = rounds_paired(tournament);
    // Before the first pairing no reason is needed. After it one is required, and Correction
    // passes with 1 to 3 rounds paired but is refused from 4.
    if (paired != 0) {
        if (!reason) return fail(errors::RenumberingNeedsReason{paired});
        // C.04.2 Art. 2.3: no correction of a TPN after the fourth round has been paired.
        if (*reason == RenumberingReason::Correction && paired >= kCorrectionClosedAfter)
            return fail(errors::TpnCorrectionClosed{paired});
    }

    // The place of every participant, by identifier.
    std::map<PlayerId, std::uint32_t> places;
    // A repeated participant keeps its first place and adds no entry, so A, B, A gives two places
    // for three positions and fails the size test below.
    for (std::size_t index = 0; index < order.size(); ++index) places.emplace(order[index], saturated(index + 1));
    // The new numbers go into a draft, so a defect or a failed build leaves the tournament with
    // its old ones.
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    if (places.size() != draft.enrolments.size() || order.size() != places.size())
        throw quorvane_core::Defect("every participant is in the order");
    std::vector<TpnChange> numbers;
    numbers.reserve(draft.enrolments.size());
    for (Enrolment& enrolment : draft.enrolments) {
        auto place = places.find(enrolment.participant);
        if (place == places.end()) throw quorvane_core::Defect("every participant is in the order");
        // The old number has to be read before the next statement overwrites it. Every participant
        // is listed, also one whose number stays the same.
        numbers.push_back({enrolment.participant, enrolment.pairing_number.value(), place->second});
        enrolment.pairing_number = types::Tpn::make(place->second).value();
    }
    // A failed build returns here, before any record is added, so a record is only written for
    // numbers that were committed.
    tournament.commit(TRY(std::move(draft).build()));
    // The numbers in the lists of the rounds paired change: kept so that they can be traced.
    if (paired != 0) tournament.add_renumbering(RenumberingRecord{std::move(numbers), paired, *reason});
    return {};
}

std::string_view word(RenumberingProblem problem) {
    switch (problem) {
        case RenumberingProblem::Round: return "round";
        case RenumberingProblem::Reason: return "reason";
        case RenumberingProblem::Numbers: return "numbers";
        case RenumberingProblem::Sequence: return "sequence";
    }
    quorvane_core::unreachable("a renumbering problem outside its cases");
}

std::vector<SettingsProblem> starting_list_problems(const StartingListSettings& settings,
                                                    const Tournament& tournament) {
    // Problems are collected, not returned at the first one, and appear record by record.
    const std::uint32_t paired = rounds_paired(tournament);
    std::vector<SettingsProblem> problems;
    // The number each participant was given by the latest record naming it.
    std::map<PlayerId, std::uint32_t> given;
    const auto& records = settings.renumberings;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const RenumberingRecord& record = records[index];
        // Rounds may repeat but not go back from one record to the next: with 5 rounds paired, 2,
        // 2, 4 passes, while in 4, 2 the second is reported, and so is a 6.
        if (record.after_round > paired || (index > 0 && record.after_round < records[index - 1].after_round))
            problems.push_back({record_path(index, "after_round"), RenumberingProblem::Round});
        // Applies renumber's limit to the round count stored in the record: a correction after
        // round 3 passes, one after round 4 does not.
        if (record.reason == RenumberingReason::Correction && record.after_round >= kCorrectionClosedAfter)
            problems.push_back({record_path(index, "reason"), RenumberingProblem::Reason});
        if (!sound_numbers(record.numbers, tournament)) {
            // Numbers that cannot be read as one renumbering give no numbers to follow on from.
            problems.push_back({record_path(index, "numbers"), RenumberingProblem::Numbers});
            continue;
        }
        // A record must start from the number last given: after a change from 5 to 2, the
        // participant's next record must have 2 as its old number. A participant not named before
        // has nothing to match.
        if (std::any_of(record.numbers.begin(), record.numbers.end(), [&](const TpnChange& change) {
                auto earlier = given.find(change.player);
                return earlier != given.end() && earlier->second != change.before;
            }))
            problems.push_back({record_path(index, "numbers"), RenumberingProblem::Sequence});
        // Also done after a break in the sequence, so later records are compared with this one and
        // the same break is not reported again.
        for (const TpnChange& change : record.numbers) given.insert_or_assign(change.player, change.after);
    }
    // The numbers the sound records gave last must be those in force, whatever else was found:
    // a document is refused with every problem it has.
    bool in_force = std::all_of(given.begin(), given.end(), [&](const auto& entry) {
        // Without any sound record there is nothing to compare and the test holds.
        const Enrolment* enrolment = tournament.enrolment(entry.first.value());
        return enrolment == nullptr || enrolment->pairing_number.value() == entry.second;
    });
    // The path names the whole list, as this compares the combined outcome of the records and not
    // a single one.
    if (!in_force) problems.push_back({"starting_list.renumberings", RenumberingProblem::Sequence});
    return problems;
}

}  // namespace quorvane_application::starting_list
