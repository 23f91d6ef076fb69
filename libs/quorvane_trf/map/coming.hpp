#pragma once

// The rounds to come as a TRF file writes them: the bye records (240) of every round from the next
// one on. A round's records name its announcements, a requested bye by its value (F, H or Z) and
// an absence by its points as a recorded round writes them (the first of Z, H, F worth as much;
// Z when none is), so that a file read back gives the absence its points; the next round's also
// name, while it is within the number of rounds, the withdrawn (Z), and the records of every
// round before a late entrant's entry name the entrant, by the missed-round points as a recorded
// round writes them, as far as the number of rounds and round 999, the last a 240 record names,
// go. A file has no absence worth points, no zero-point bye and no late entry: beside the records
// come the absences it writes as byes or cannot give their points, the zero-point byes it writes
// as Z (which reads back as an absence), and the rounds it shows each late entrant without a game
// with the missed-round points Z cannot give, for the export's notices.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/map/rounds.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::map::coming {

using error::MapError;
using quorvane_application::tournament::Tournament;
using quorvane_core::Result;
using quorvane_core::domain::points::Points;
using record::ByeType;
using rounds::TrfScoring;

/// An announced absence whose points a program reading the file does not get back as an
/// absence's: written as the bye worth as much (F or H), which reads back as a requested bye, or
/// as Z when no bye letter is worth as much, which reads back worth the Z points.
struct AbsenceWritten {
    std::uint64_t participant;
    std::uint32_t round;
    Points points;    // of the absence
    ByeType written;  // F, H or Z
    Points read;      // what the letter written is worth
    bool operator==(const AbsenceWritten&) const = default;
};

/// A zero-point bye requested for a coming round, written as Z, which reads back as an absence.
struct ZeroByeWritten {
    std::uint64_t participant;
    std::uint32_t round;
    bool operator==(const ZeroByeWritten&) const = default;
};

/// The coming rounds before a late entrant's entry, `first` to the entry's `last`, written as Z
/// although a missed round is worth other points: no bye letter is worth as much, and a program
/// reading the file takes them as absences worth the Z points.
struct MissedWritten {
    std::uint32_t first;
    Points points;  // of a missed round
    Points read;    // what Z is worth
    bool operator==(const MissedWritten&) const = default;
};

/// What the file shows of a participant who enters after round 1: no game in rounds 1 to
/// `last`, recorded rounds and coming ones together. `last` is the round before the entry unless
/// the number of rounds or round 999 comes first.
struct EntryWritten {
    std::uint32_t entry;
    std::uint32_t last;
    std::optional<MissedWritten> missed;
    bool operator==(const EntryWritten&) const = default;
};

struct ComingRounds {
    /// By round, then type F, H, Z: the starting ranks of the round's bye record, ascending, each
    /// once; a type without starting ranks has no record.
    std::map<std::uint32_t, std::array<std::vector<std::uint32_t>, 3>> byes;
    /// The absences written otherwise than as absences of their points, by round, then
    /// participant.
    std::vector<AbsenceWritten> absences;
    /// The zero-point byes, by round, then participant.
    std::vector<ZeroByeWritten> zero_byes;
    /// By participant, each that enters after round 1.
    std::map<std::uint64_t, EntryWritten> entries;
};

/// The coming rounds of the tournament with the scoring and number of rounds the file states.
/// Refused where a participant would be named in a round after 999, the last a 240 record names
/// (TRF_PLAYER_NOT_WRITABLE, naming the participant and the round): the first announcement in the
/// order of the rounds, then of the participants, then the first participant not taking part in
/// the next round, by starting rank; and missed-round points that cannot be read when a late
/// entrant is named (TRF_CONFIGURATION_UNREADABLE naming the parameter).
Result<ComingRounds, MapError> of_tournament(const Tournament& tournament, const TrfScoring& scoring,
                                             std::optional<std::uint32_t> number_of_rounds);

}  // namespace quorvane_trf::map::coming
