#pragma once

// The relaxation profile of a decision policy: which departures from the absolute criteria C1
// (a repeated game), C2 (an ineligible bye) and C3 (a colour conflict) a round may make when no
// legal round exists, each with an optional maximum per round.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/rules/error.hpp"

namespace quorvane_core::procedures::relaxation_profile {

/// The three kinds of departure, in the order of the profile's entries and of the counts of a
/// departure measure.
using rules::error::DepartureKind;

inline constexpr std::array<DepartureKind, 3> kDepartureKinds = {
    DepartureKind::RepeatedGame, DepartureKind::IneligibleBye, DepartureKind::ColourConflict};

/// "C1", "C2", "C3": the absolute criterion a kind departs from.
std::string_view criterion_name(DepartureKind kind);

/// The permission for one kind. `maximum` 0 means no maximum, so a present maximum is at least 1.
struct RelaxationEntry {
    bool permitted = false;
    std::uint32_t maximum = 0;

    static constexpr RelaxationEntry forbidden() { return {false, 0}; }
    static constexpr RelaxationEntry unlimited() { return {true, 0}; }
    static constexpr RelaxationEntry at_most(std::uint32_t maximum) { return {true, maximum}; }

    /// The maximum when one is set.
    std::optional<std::uint32_t> limit() const {
        return maximum == 0 ? std::nullopt : std::optional<std::uint32_t>(maximum);
    }

    // A kind not permitted sorts before a permitted one, and two kinds not permitted are equal
    // whatever their maxima; permitted kinds compare by maximum, counts ascending and no maximum
    // after every count. Equality is therefore the agreement of two entries.
    std::strong_ordering operator<=>(const RelaxationEntry& other) const;
    bool operator==(const RelaxationEntry& other) const { return (*this <=> other) == 0; }
};

struct RelaxationProfile {
    RelaxationEntry repeated_game;
    RelaxationEntry ineligible_bye;
    RelaxationEntry colour_conflict;

    const RelaxationEntry& entry(DepartureKind kind) const;
    bool permits(DepartureKind kind) const { return entry(kind).permitted; }

    // Entry by entry in kind order. Two profiles agree exactly when they are equal: every kind
    // permitted in both or in neither, and the same maximum where both permit it.
    std::strong_ordering operator<=>(const RelaxationProfile&) const = default;
    bool operator==(const RelaxationProfile&) const = default;

    /// "RelaxationProfile { C1: permitted, at most 2, C2: not permitted, C3: permitted }".
    std::string debug() const;
};

}  // namespace quorvane_core::procedures::relaxation_profile
