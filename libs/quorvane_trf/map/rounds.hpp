#pragma once

// The games, byes and absences of a TRF file: the round blocks of the player records become the
// kernel's round records, one per round, and the bye records (240) either confirm what the
// blocks say or announce byes and absences of rounds the file has not reached yet.
//
// What a result code means, for a block with an opponent (the points from record 162):
//   "1" "=" "0"   win, draw, loss, played                   W, D, L
//   "+" "-"       forfeit win, forfeit loss                  W, A
//   "W" "D" "L"   win, draw, loss of a short game, played   W, D, L
// and for a block without an opponent:
//   "H" a requested bye (D), "F" a requested bye (W), "U" the pairing-allocated bye (P),
//   "Z" or nothing an absence (A).
// A letter that record 162 does not give counts W 1, D 1/2, L 0, A 0, and P as much as W.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::map::rounds {

using error::MapError;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::error::DomainError;
using quorvane_core::domain::points::Points;
using quorvane_core::domain::result::ParticipantOutcome;
using quorvane_core::state::snapshot::Provenance;
using record::ByeType;
using record::EntryResult;
using record::PlayerRecord;
using RoundRecord = quorvane_core::state::snapshot::RoundRecord<ChessColour>;

/// A number the file's reading guarantees positive (a starting rank, a round, a game counted
/// from 1) as the kernel's identifier of it; 0 here is a defect.
template <class Id, class Value>
Id positive(Value value) {
    auto id = Id::make(value);
    if (!id.ok()) throw quorvane_core::Defect("a starting rank, round or game of 0 reached the import");
    return id.value();
}

/// The largest round a TRF file can name (a 240 record writes the round in three digits). A file
/// with more round blocks than this is refused before any round is built.
inline constexpr std::uint32_t kMaxRounds = 999;

/// Record 162 as the file gives it: the points of each letter, absent where the file is silent.
struct TrfScoring {
    std::optional<Points> w;
    std::optional<Points> d;
    std::optional<Points> l;
    std::optional<Points> a;
    std::optional<Points> p;
    std::optional<Points> x;  // read and kept; nothing of the import uses it

    // The points the import gives, the defaults standing in for absent letters.
    Points win() const;
    Points draw() const;
    Points loss() const;
    Points absent() const;
    Points pairing_allocated_bye() const;

    /// Record 162 of the letters that have points, in the order W, D, L, A, P, X: a blank, then
    /// each letter followed by its points in four characters, four blanks between them, so that
    /// the letters stand nine columns apart from column 6. None when no letter has points;
    /// TRF_CONFIGURATION_UNREADABLE for "162" when some points cannot be written in four
    /// characters.
    Result<std::optional<record::TournamentRecord>, MapError> to_record() const;

    bool operator==(const TrfScoring&) const = default;
};

/// The order in which the bye letters are tried: F, H, Z for a requested bye; Z, H, F for a
/// round without play, so that where two letters are worth the same the first one wins.
enum class ByeOrder : std::uint8_t { Requested, WithoutPlay };

/// The first letter of the order whose points equal `points`: F the W points, H the D points,
/// Z the A points (defaults 1, 1/2, 0); none when no letter matches.
std::optional<EntryResult> bye_code(Points points, ByeOrder order, const TrfScoring& scoring);

/// The bye type of a letter a block without an opponent or a 240 record has in common: F, H
/// and Z; none for the other codes.
std::optional<ByeType> bye_type_of(EntryResult code);

/// The outcome a result code gives the side of a game that has it; none for the codes that are
/// no game result ("H", "F", "U", "Z" and none), or the kernel's refusal of the outcome.
std::optional<Result<ParticipantOutcome, DomainError>> outcome_of(EntryResult code, const TrfScoring& scoring);

/// The players of a file by starting rank.
using Players = std::map<std::uint32_t, const PlayerRecord*>;

/// A bye or absence announced for a round the file has not recorded.
struct FutureBye {
    std::uint32_t player;  // the starting rank
    std::uint32_t round;
    ByeType type;
    bool operator==(const FutureBye&) const = default;
};

/// What the round blocks hold.
struct Rounds {
    /// Rounds 1 to the last recorded round, in order.
    std::vector<RoundRecord> records;
    /// The trailing rounds in which nobody was paired, read as announcements (below), in
    /// ascending order.
    std::vector<std::uint32_t> announced_rounds;
    /// The byes and absences those rounds announce, by round, then starting rank.
    std::map<std::pair<std::uint32_t, std::uint32_t>, ByeType> announcements;
};

/// The round records of the players' blocks, each round with every player once: in a game, or
/// in a bye or absence (a player whose blocks stop early is absent in the later rounds). Games
/// are numbered from 1 by round and, within a round, by White's starting rank.
///
/// Many programs write a bye requested for the coming round, or an absence announced for it,
/// as a block of that round ("0000 - H"); read literally, the file's last round would become a
/// round in which every other player was absent. So trailing rounds with no game and no
/// pairing-allocated bye are not recorded: their "H", "F" and "Z" blocks are read as the
/// announcements a 240 record of that round would make, and their other blocks as nothing.
///
/// The first problem in round order, then starting-rank order, is refused: more than
/// `kMaxRounds` blocks, or a block after the number of rounds when the file gives one (by
/// starting rank, before any round is read), a block that contradicts itself or its
/// opponent's, or an outcome the kernel refuses.
Result<Rounds, MapError> read_rounds(const Players& players, const TrfScoring& scoring,
                                     std::optional<std::uint32_t> number_of_rounds, Provenance provenance);

/// The byes and absences of the 240 records, checked against the blocks: a record of a recorded
/// round must agree with the player's block, a record of a later round is an announcement, and
/// the same player and round listed again must have the same type. `rounds` gives the recorded
/// rounds and the announcements the blocks made. The announcements by round, then starting rank.
Result<std::vector<FutureBye>, MapError> read_byes(const Players& players, const Rounds& rounds,
                                                   std::span<const record::ByeRecord* const> byes);

}  // namespace quorvane_trf::map::rounds
