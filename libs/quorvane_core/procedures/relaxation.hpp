#pragma once

// The vocabulary of a round paired under a relaxation profile. A departure is one pair or bye
// that breaks an absolute criterion (C1 a repeated game, C2 an ineligible bye, C3 a colour
// conflict, C.04.3 Art. 2.1.1 to 2.1.3) and is nevertheless admitted because the profile permits
// it. A departure measure sums departures into five counts, compared lexicographically, so
// "least departure" means least in that order. A round relaxation records the departures a
// relaxed round really holds; a relaxation refusal says why no relaxed round exists.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/relaxation_profile.hpp"

namespace quorvane_core::procedures::relaxation {

using chess::colour::ChessColour;
using domain::ids::ParticipantId;
using domain::round::RoundNumber;
using decision::RuleReference;
using relaxation_profile::DepartureKind;
using relaxation_profile::RelaxationProfile;

/// One round that bars a player from the pairing-allocated bye (C.04.1 Art. 4), kept apart from
/// the rest of the bye record so that an ineligible bye can name it: he received that bye in the
/// round (scored false), or he scored at least a win's points there without playing (scored
/// true). Ordered by scored (false first), then round.
struct PabIneligibility {
    bool scored;
    RoundNumber round;

    auto operator<=>(const PabIneligibility&) const = default;
};

/// What a departure breaks, by kind.
struct RepeatedGame {
    /// The rounds of the earlier games between the two players.
    std::vector<RoundNumber> rounds;
    auto operator<=>(const RepeatedGame&) const = default;
};

struct IneligibleBye {
    /// The player's bye ineligibilities, sorted and without repetition.
    std::vector<PabIneligibility> ineligibilities;
    auto operator<=>(const IneligibleBye&) const = default;
};

struct ColourConflict {
    /// The colour rules the allocated colours break; empty until the colours are allocated.
    std::vector<RuleReference> rules;
    /// The player who received the colour the two did not prefer; unset until then.
    std::optional<ParticipantId> player;
    /// The absolute colour preference the two players share.
    ChessColour colour;
    auto operator<=>(const ColourConflict&) const = default;
};

/// Ordered by variant, then field by field.
using DepartureDetail = std::variant<RepeatedGame, IneligibleBye, ColourConflict>;

/// One departure admitted under relaxation. Departures are totally ordered by kind, then
/// participants (as lists), round, rule document, rule article, detail and maximum.
class Departure {
public:
    /// The departure with the participants sorted ascending and the kind given by the detail.
    static Departure with_rule(RoundNumber round, std::vector<ParticipantId> participants, RuleReference rule,
                               DepartureDetail detail, std::uint32_t maximum);
    /// A colour conflict once the pair's colours are allocated: `player` received the colour the
    /// two did not prefer, `rules` are the colour rules that allocation breaks (kept sorted, each
    /// once). Any other departure is returned unchanged and `rules` dropped.
    static Departure with_allocation(Departure departure, ParticipantId player, std::vector<RuleReference> rules);

    DepartureKind kind() const { return kind_; }
    /// Ascending: two for a pair, one for a bye.
    const std::vector<ParticipantId>& participants() const { return participants_; }
    RoundNumber round() const { return round_; }
    const RuleReference& rule() const { return rule_; }
    const DepartureDetail& detail() const { return detail_; }
    /// The maximum of the profile's entry for the kind when it was admitted; 0 for none.
    std::uint32_t maximum() const { return maximum_; }

    auto operator<=>(const Departure&) const = default;
    bool operator==(const Departure&) const = default;

private:
    Departure(DepartureKind kind, std::vector<ParticipantId> participants, RoundNumber round, RuleReference rule,
              DepartureDetail detail, std::uint32_t maximum)
        : kind_(kind),
          participants_(std::move(participants)),
          round_(round),
          rule_(rule),
          detail_(std::move(detail)),
          maximum_(maximum) {}

    // Declared in the order of comparison.
    DepartureKind kind_;
    std::vector<ParticipantId> participants_;
    RoundNumber round_;
    RuleReference rule_;
    DepartureDetail detail_;
    std::uint32_t maximum_;
};

/// Five counts in order of significance, compared lexicographically.
struct DepartureMeasure {
    std::uint64_t repeated_games = 0;
    /// The earlier rounds over all repeated games.
    std::uint64_t earlier_meetings = 0;
    std::uint64_t ineligible_byes = 0;
    /// The ineligibilities over all ineligible byes.
    std::uint64_t ineligibility_reasons = 0;
    std::uint64_t colour_conflicts = 0;

    /// The count of departures of a kind: the first, third or fifth count.
    std::uint64_t count(DepartureKind kind) const;
    /// "(2, 3, 0, 0, 0)".
    std::string display() const;

    auto operator<=>(const DepartureMeasure&) const = default;
};

struct Departures {
    /// Each repeated game adds 1 to the first count and its rounds to the second, each
    /// ineligible bye 1 to the third and its ineligibilities to the fourth, each colour conflict
    /// 1 to the fifth. No departures: all zeros.
    static DepartureMeasure measure(std::span<const Departure> departures);
};

/// Why the departures of a round do not form a consistent relaxed round.
enum class RelaxedRoundCondition : std::uint8_t {
    NotAdmissible,
    NoDeparture,
    MixedRounds,
    NotPermitted,
    NotLeast,
    BeyondMaximum,
};

/// The sentence that ends the inconsistency message, e.g. "a relaxed round departs from nothing".
std::string_view sentence(RelaxedRoundCondition condition);
/// "not_admissible", "no_departure", ...
std::string_view keyword(RelaxedRoundCondition condition);
/// The six keywords in declaration order.
std::span<const std::string_view> condition_keywords();

/// The relaxation a relaxed round applied: its departures (in the order given), the profile
/// under which they were found and the round's least departure, which they add up to.
class RoundRelaxation {
public:
    /// Checked in this order, the first failure giving its condition: NoDeparture; MixedRounds
    /// (a departure of another round than the first's); NotPermitted (a departure whose kind the
    /// profile does not permit, or whose maximum is not the entry's); NotLeast (the departures do
    /// not measure `least`); BeyondMaximum (a count of `least` above 0 that does not fit 32 bits,
    /// or whose kind is not permitted, or exceeds the entry's maximum).
    static Result<RoundRelaxation, RelaxedRoundCondition> make(const RelaxationProfile& profile,
                                                               DepartureMeasure least,
                                                               std::vector<Departure> departures);

    const std::vector<Departure>& departures() const { return departures_; }
    const RelaxationProfile& profile() const { return profile_; }
    const DepartureMeasure& measure() const { return measure_; }
    /// The participants of all departures, ascending, each once.
    std::vector<ParticipantId> participants() const;

    bool operator==(const RoundRelaxation&) const = default;

private:
    RoundRelaxation(std::vector<Departure> departures, RelaxationProfile profile, DepartureMeasure measure)
        : departures_(std::move(departures)), profile_(profile), measure_(measure) {}

    std::vector<Departure> departures_;
    RelaxationProfile profile_;
    DepartureMeasure measure_;
};

/// One departure kind whose count in the least departure the profile does not allow.
struct ProfileBreach {
    std::uint64_t count;
    DepartureKind kind;
    bool permitted;
    /// The profile's maximum for the kind; 0 for none.
    std::uint32_t maximum;
    bool operator==(const ProfileBreach&) const = default;
};

/// The kinds, in kind order, whose count of departures in `measure` the profile does not allow: a
/// count above 0 that does not fit 32 bits, whose kind is not permitted, or that exceeds the
/// kind's maximum. The earlier meetings and the ineligibility entries are not limited.
std::vector<ProfileBreach> profile_breaches(const RelaxationProfile& profile, const DepartureMeasure& measure);

/// Why a round cannot be paired even under relaxation.
class RelaxationRefusal {
public:
    /// Even with every departure the profile permits, the players cannot all be paired.
    struct NoCompletion {
        bool operator==(const NoCompletion&) const = default;
    };
    /// The least departure and the kinds of it the profile does not allow (never empty).
    struct ProfileExceeded {
        DepartureMeasure least;
        std::vector<ProfileBreach> breaches;
        bool operator==(const ProfileExceeded&) const = default;
    };
    using Case = std::variant<NoCompletion, ProfileExceeded>;

    template <class C>
        requires std::constructible_from<Case, C>
    RelaxationRefusal(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const RelaxationRefusal&) const = default;

private:
    Case case_;
};

}  // namespace quorvane_core::procedures::relaxation
