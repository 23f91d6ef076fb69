#pragma once

// Games of earlier rounds that still have no result when the next round is to be paired. Under
// C.04.2 Art. 3.1 such a game is read as adjourned for the pairing (it counts as a draw for
// pairing purposes only), but here only once the arbiter has acknowledged exactly which games
// they are and on which facts: the acknowledgement names the round, the games, the players known
// to be absent and the digest of the snapshot, and any change of them makes it stale. The round
// paired under it keeps a record of the games it read as adjourned.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/diagnostics/data.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::missing_results {

using diagnostics::data::Digest;
using errors::ApplicationError;
using facts::MissingResultsFacts;
using facts::ReadAsAdjourned;
using quorvane_core::Result;
using tournament::RoundRecord;
using tournament::Snapshot;
using tournament::Tournament;
using types::GameId;
using types::PlayerId;
using types::Points;
using types::Round;

/// The digest of a snapshot: SHA-256 over 0x01 and its canonical encoding. Any change of its
/// configuration, enrolments or rounds changes it.
Digest digest_of(const Snapshot& snapshot);

/// A game of an earlier round without a result, as seen from the round about to be paired.
struct OutstandingGame {
    GameId game;
    PlayerId white;
    PlayerId black;
    /// Its position among all encounters of its round, from 1.
    std::uint32_t board;
    Round round;
    /// Adjourned, or still scheduled.
    bool adjourned;
    /// Whether white or black is to be paired in the round about to be paired.
    bool affects_pairing;
    bool operator==(const OutstandingGame&) const = default;
};

/// The games of earlier rounds without a result, round by round and in board order within a
/// round, as seen from the round to be paired.
std::vector<OutstandingGame> outstanding_games(const Tournament& tournament, Round round);

/// The arbiter's acknowledgement of the games without a result: it names them, the players known
/// to be absent from the round, the digest of the snapshot and the round to be paired. The games
/// and the players are kept ascending and without repeats, whatever order they were given in.
class MissingResultsAcknowledgement {
public:
    static MissingResultsAcknowledgement from_parts(Round round, std::vector<GameId> games, Digest snapshot,
                                                    std::vector<PlayerId> known_absences);

    const std::vector<GameId>& games() const { return games_; }
    const std::vector<PlayerId>& known_absences() const { return known_absences_; }
    const Digest& snapshot() const { return snapshot_; }
    Round round() const { return round_; }

    bool operator==(const MissingResultsAcknowledgement&) const = default;

private:
    MissingResultsAcknowledgement(std::vector<GameId> games, std::vector<PlayerId> known_absences, Digest snapshot,
                                  Round round)
        : games_(std::move(games)), known_absences_(std::move(known_absences)), snapshot_(snapshot), round_(round) {}

    std::vector<GameId> games_;
    std::vector<PlayerId> known_absences_;
    Digest snapshot_;
    Round round_;
};

/// Refuses an acknowledgement that no longer names the current facts of the round with
/// APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE, naming the first fact that changed (the round, the
/// set of games, the snapshot's digest, the known absences), the outstanding games it does not
/// name and the games it names that have a result now.
Result<void, ApplicationError> check_acknowledgement(const Tournament& tournament,
                                                     const MissingResultsAcknowledgement& acknowledgement,
                                                     Round round, const std::vector<OutstandingGame>& outstanding);

/// The pairing record of a round paired while the outstanding games had no result: each game
/// read as adjourned, the rounds other than the latest recorded one that had such games, and
/// whether the round is the tournament's last.
MissingResultsFacts facts_of(const Tournament& tournament, const std::vector<OutstandingGame>& outstanding,
                             Round round);

/// A copy of the snapshot in which every scheduled game is adjourned; the tournament keeps its
/// own. The forwarded DOM_ error or APP_INCONSISTENT of the rebuild.
Result<Snapshot, ApplicationError> read_as_adjourned(const Tournament& tournament);

/// The round with every scheduled encounter adjourned; everything else unchanged.
Result<RoundRecord, ApplicationError> adjourn_scheduled(const RoundRecord& round);

/// How an adjourned game is treated for a pairing: read as adjourned under the rule, each of its
/// players counted with the points.
struct Treatment {
    std::string rule;
    Points points;
    bool operator==(const Treatment&) const = default;
};

/// What round generation reports when games are missing and no acknowledgement was given: the
/// games, the earlier rounds among theirs, the facts an acknowledgement must repeat, the
/// treatment and whether the round is the last.
struct MissingResults {
    std::vector<OutstandingGame> games;
    std::vector<Round> earlier_rounds;
    MissingResultsAcknowledgement acknowledgement;
    Treatment treatment;
    bool last_round;
    bool operator==(const MissingResults&) const = default;
};

/// What is wrong with a stored pairing record of a reopened document.
enum class PairingRecordProblem : std::uint8_t {
    /// Its round is not after the previous record's.
    RoundOrder = 0,
    /// Its round has not been paired.
    RoundNotPaired = 1,
    /// A game read as adjourned is not a game of the round it names before the record's round,
    /// or is listed twice.
    Game = 2,
    /// The earlier rounds are not those of its games.
    EarlierRounds = 3,
};

struct RecordProblem {
    /// "pairing_records[2].read_as_adjourned[0]" and the like.
    std::string path;
    PairingRecordProblem problem;
    bool operator==(const RecordProblem&) const = default;
};

/// The problems of stored pairing records (in stored order) against the tournament they are
/// reopened with.
std::vector<RecordProblem> document_problems(const std::vector<std::pair<Round, MissingResultsFacts>>& records,
                                             const Tournament& tournament);

/// The state of one paired round for the round history.
struct RoundStatus {
    /// Each later round whose pairing read games of this round as adjourned, with those games.
    struct LaterReading {
        Round round;
        std::vector<GameId> games;
        bool operator==(const LaterReading&) const = default;
    };
    std::vector<LaterReading> later_readings;  // ascending by the later round
    std::uint64_t games;
    std::uint64_t completed;
    std::uint64_t adjourned;
    std::uint64_t scheduled;
    Round round;
    /// The last round recorded.
    bool latest;
    bool operator==(const RoundStatus&) const = default;
};

/// One status per recorded round, in round order.
std::vector<RoundStatus> round_statuses(const Tournament& tournament);

/// The missing-results record of a paired round.
struct MissingResultsRecord {
    /// No pairing record (for example a round that came from an import).
    struct NotRecorded {
        bool operator==(const NotRecorded&) const = default;
    };
    /// Paired with nothing read as adjourned.
    struct NothingReadAsAdjourned {
        bool operator==(const NothingReadAsAdjourned&) const = default;
    };
    std::variant<NotRecorded, NothingReadAsAdjourned, MissingResultsFacts> value;

    static MissingResultsRecord of(const MissingResultsFacts* facts);

    bool operator==(const MissingResultsRecord&) const = default;
};

/// The record of a recorded round; absent for a round not recorded.
std::optional<MissingResultsRecord> missing_results_record(const Tournament& tournament, Round round);

}  // namespace quorvane_application::missing_results
