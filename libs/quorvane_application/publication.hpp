#pragma once

// The published view of a tournament: the event, the participants as the publication settings
// allow them to be shown, and the released rounds with their boards, results, rounds without a
// game and the running totals. The view is a plain value made for a publication time the caller
// gives; nothing here reads a clock, sends anything or changes the tournament.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::publication {

using errors::ApplicationError;
using quorvane_core::Result;
using types::Outcome;
using types::PlayerId;
using types::Points;
using types::Round;
using types::Tpn;

struct PublishedEvent {
    // Copied from the tournament's information.
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::uint32_t number_of_rounds;  // 0 when it cannot be read
    std::vector<std::pair<Round, std::string>> schedule;  // in round order
    std::string published_at;
    bool operator==(const PublishedEvent&) const = default;
};

/// A participant: always its number; the rest only when the settings show it and the
/// participant is not withheld.
struct PublishedParticipant {
    Tpn number;
    std::optional<std::string> name;
    std::optional<std::uint32_t> rating;  // the international rating
    std::optional<std::string> title;     // "GM", "IM", "WGM", "FM", "WIM", "CM", "WFM", "WCM"
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    bool operator==(const PublishedParticipant&) const = default;
};

struct PublishedResult {
    Outcome white;
    Outcome black;
    bool operator==(const PublishedResult&) const = default;
};

struct PublishedBoard {
    std::uint32_t board;  // 1 for the round's first game
    Tpn white;
    Tpn black;
    std::optional<PublishedResult> result;  // none while the game is scheduled or adjourned
    bool operator==(const PublishedBoard&) const = default;
};

/// Why a participant has no game: the pairing-allocated bye, a requested bye, or any other
/// absence (announced, not yet entered, withdrawn, another code).
enum class UnpairedKind : std::uint8_t { PairingAllocatedBye, Bye, Absent };
/// "PAIRING_ALLOCATED_BYE", "BYE", "ABSENT".
std::string_view keyword(UnpairedKind kind);

struct PublishedUnpaired {
    Tpn number;
    UnpairedKind kind;
    Points points;
    bool operator==(const PublishedUnpaired&) const = default;
};

struct PublishedPoints {
    Tpn number;
    Points points;  // the total after the round
    bool operator==(const PublishedPoints&) const = default;
};

struct PublishedRound {
    Round round;
    std::vector<PublishedBoard> boards;        // in board order
    std::vector<PublishedUnpaired> unpaired;   // by pairing number
    /// Highest total first, then by pairing number; present only while every earlier round was
    /// released, since totals would otherwise reveal results not yet published.
    std::optional<std::vector<PublishedPoints>> points;
    bool operator==(const PublishedRound&) const = default;
};

struct Publication {
    PublishedEvent event;
    std::vector<PublishedParticipant> participants;  // by pairing number
    std::vector<PublishedRound> rounds;              // the released rounds, in round order
    bool operator==(const Publication&) const = default;
};

/// Exactly "YYYY-MM-DDThh:mm:ssZ": any four-digit year, month 01 to 12, day 01 to 31 (not
/// checked against the month), hour 00 to 23, minute and second 00 to 59.
bool is_publication_time(std::string_view text);

/// The short name: "Smith, A." from the first alphabetic character of the given name, its letter
/// case kept; "A." without a surname; the surname alone when the given name has no letter.
std::string initial_and_surname(std::string_view surname, std::string_view given_name);

/// Adds the points to the participant's total, a missing total counting as zero; the points
/// error (DOM_POINTS_OVERFLOW) when the sum does not fit.
Result<void, ApplicationError> award(std::map<PlayerId, Points>& totals, PlayerId participant, Points points);

/// The published view at the given time: APP_INVALID_PUBLICATION_TIME for a text that is not a
/// publication time; the points error when a running total does not fit. Every recorded round
/// counts in the totals; only released rounds are shown.
Result<Publication, ApplicationError> publication(const tournament::Tournament& tournament,
                                                  std::string_view published_at);

}  // namespace quorvane_application::publication
