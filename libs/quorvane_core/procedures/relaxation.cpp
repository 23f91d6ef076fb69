/*
 * Builds departures in a normal form, adds them up into a measure and tests that measure against a
 * relaxation profile. Departure::with_rule fixes the kind and the participant order, and
 * with_allocation later fills in the colour data of a colour conflict. RoundRelaxation::make
 * recomputes the measure from the list, compares it with the least departure it is given, then
 * asks profile_breaches about the limits. An inconsistent list comes back as a
 * RelaxedRoundCondition, whereas an overflowing count throws Defect.
 */
#include "quorvane_core/procedures/relaxation.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::procedures::relaxation {

namespace {

std::uint64_t checked_sum(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    // The counts are sizes of lists held in memory; their sum cannot reach 2^64.
    if (__builtin_add_overflow(a, b, &sum)) throw Defect("a departure count exceeds 64 bits");
    return sum;
}

// The variant index is taken as the enumerator value, so the alternatives of DepartureDetail must
// stay in the order of DepartureKind; reordering one alone would mislabel departures without a
// compile error.
DepartureKind kind_of(const DepartureDetail& detail) {
    return static_cast<DepartureKind>(detail.index());
}

}  // namespace

Departure Departure::with_rule(RoundNumber round, std::vector<ParticipantId> participants, RuleReference rule,
                               DepartureDetail detail, std::uint32_t maximum) {
    // Comparison treats participants as a list, so sorting makes a departure built from players 7
    // and 3 equal to one built from 3 and 7.
    std::sort(participants.begin(), participants.end());
    // Read before the call below moves from detail; the evaluation order of the arguments there is
    // unspecified.
    DepartureKind kind = kind_of(detail);
    return Departure(kind, std::move(participants), round, rule, std::move(detail), maximum);
}

// Overwrites only the player and the rules of the conflict; kind, participants, round, cited rule,
// shared colour and maximum stay as with_rule set them. Calling it again replaces the earlier
// allocation.
Departure Departure::with_allocation(Departure departure, ParticipantId player, std::vector<RuleReference> rules) {
    auto* conflict = std::get_if<ColourConflict>(&departure.detail_);
    if (conflict == nullptr) return departure;
    // std::unique drops only adjacent duplicates, hence the sort first. The sorted list also makes
    // two conflicts that break the same rules compare equal, whatever order the rules arrived in.
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    conflict->player = player;
    conflict->rules = std::move(rules);
    return departure;
}

std::uint64_t DepartureMeasure::count(DepartureKind kind) const {
    switch (kind) {
        case DepartureKind::RepeatedGame: return repeated_games;
        case DepartureKind::IneligibleBye: return ineligible_byes;
        case DepartureKind::ColourConflict: return colour_conflicts;
    }
    unreachable("a case of the switch on kind");
}

std::string DepartureMeasure::display() const {
    return fmt::format("({}, {}, {}, {}, {})", repeated_games, earlier_meetings, ineligible_byes,
                       ineligibility_reasons, colour_conflicts);
}

// Adds up the list as given, without looking for duplicates: a departure listed twice counts
// twice. One repeated game with two earlier rounds plus one colour conflict gives (1, 2, 0, 0, 1).
DepartureMeasure Departures::measure(std::span<const Departure> departures) {
    DepartureMeasure measure;
    for (const Departure& departure : departures) {
        if (const auto* repeated = std::get_if<RepeatedGame>(&departure.detail())) {
            measure.repeated_games = checked_sum(measure.repeated_games, 1);
            measure.earlier_meetings = checked_sum(measure.earlier_meetings, repeated->rounds.size());
        } else if (const auto* bye = std::get_if<IneligibleBye>(&departure.detail())) {
            measure.ineligible_byes = checked_sum(measure.ineligible_byes, 1);
            measure.ineligibility_reasons = checked_sum(measure.ineligibility_reasons, bye->ineligibilities.size());
        } else {
            // Reached by elimination, so a new alternative in DepartureDetail would be counted as
            // a colour conflict until it gets a branch of its own.
            measure.colour_conflicts = checked_sum(measure.colour_conflicts, 1);
        }
    }
    return measure;
}

std::string_view sentence(RelaxedRoundCondition condition) {
    switch (condition) {
        case RelaxedRoundCondition::NotAdmissible: return "a pair or the bye of the round is not admissible under the profile";
        case RelaxedRoundCondition::NoDeparture: return "a relaxed round departs from nothing";
        case RelaxedRoundCondition::MixedRounds: return "the departures are not all of one round";
        case RelaxedRoundCondition::NotPermitted: return "a departure is not permitted by the profile's entry for its kind";
        case RelaxedRoundCondition::NotLeast: return "the departures' measure is not the round's least departure";
        case RelaxedRoundCondition::BeyondMaximum: return "the least departure exceeds a maximum of the profile";
    }
    unreachable("a case of the switch on condition");
}

std::span<const std::string_view> condition_keywords() {
    static constexpr std::array<std::string_view, 6> keywords = {
        "not_admissible", "no_departure", "mixed_rounds", "not_permitted", "not_least", "beyond_maximum"};
    return keywords;
}

// Indexes the table by the enumerator's value, so the array must change in step with the enum:
// MixedRounds has value 2 and yields "mixed_rounds".
std::string_view keyword(RelaxedRoundCondition condition) {
    return condition_keywords()[static_cast<std::size_t>(condition)];
}

Result<RoundRelaxation, RelaxedRoundCondition> RoundRelaxation::make(const RelaxationProfile& profile,
                                                                     DepartureMeasure least,
                                                                     std::vector<Departure> departures) {
    // Must come first, since front() below needs at least one element.
    if (departures.empty()) return fail(RelaxedRoundCondition::NoDeparture);
    RoundNumber round = departures.front().round();
    for (const Departure& departure : departures)
        if (departure.round() != round) return fail(RelaxedRoundCondition::MixedRounds);
    for (const Departure& departure : departures) {
        const auto& entry = profile.entry(departure.kind());
        // The maximum stored in the departure has to match too, which rejects departures admitted
        // under a profile with another limit for that kind.
        if (!entry.permitted || departure.maximum() != entry.maximum) return fail(RelaxedRoundCondition::NotPermitted);
    }
    // Compares all five counts, so the right number of repeated games with a different total of
    // earlier rounds still fails.
    if (Departures::measure(departures) != least) return fail(RelaxedRoundCondition::NotLeast);
    // By now the kinds present are known to be permitted, so only the size of a count can fail
    // here. Three repeated games under a maximum of 2 pass the checks above and stop at this one.
    if (!profile_breaches(profile, least).empty()) return fail(RelaxedRoundCondition::BeyondMaximum);
    return RoundRelaxation(std::move(departures), profile, least);
}

std::vector<ProfileBreach> profile_breaches(const RelaxationProfile& profile, const DepartureMeasure& measure) {
    std::vector<ProfileBreach> breaches;
    for (DepartureKind kind : procedures::relaxation_profile::kDepartureKinds) {
        std::uint64_t count = measure.count(kind);
        // A forbidden kind that does not occur is no breach.
        if (count == 0) continue;
        const auto& entry = profile.entry(kind);
        // The 32-bit bound applies even to a kind without a maximum. With a maximum of 2, a count
        // of 2 passes and a count of 3 is recorded as a breach.
        if (count > std::numeric_limits<std::uint32_t>::max() || !entry.permitted ||
            (entry.maximum != 0 && count > entry.maximum))
            breaches.push_back({count, kind, entry.permitted, entry.maximum});
    }
    return breaches;
}

// Gathers the lists of all departures, then sorts so that std::unique can remove a player who
// takes part in several of them.
std::vector<ParticipantId> RoundRelaxation::participants() const {
    std::vector<ParticipantId> all;
    for (const Departure& departure : departures_)
        all.insert(all.end(), departure.participants().begin(), departure.participants().end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

}  // namespace quorvane_core::procedures::relaxation
