/*
 * Turns the round blocks of a file's player records into round records and announced byes, and
 * turns points back into bye letters and record 162 for writing. `read_rounds` runs first: it
 * finds the last round in which somebody was paired, then visits each round player by player,
 * sending a block with an opponent to `game_of` and any other to `check_without_opponent`.
 * `read_byes` needs its result, since the number of records decides whether a 240 record is
 * checked against a block or added to the announcements. Points come from one `TrfScoring`, whose
 * methods fill in the defaults. The first problem found ends the import with a `MapError`, and no
 * partial result is returned.
 */
#include "quorvane_trf/map/rounds.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::map::rounds {

namespace {

using quorvane_core::fail;
using quorvane_core::chess::result::ChessPairing;
using quorvane_core::domain::ids::EncounterId;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::domain::result::NominalOutcome;
using quorvane_core::domain::result::ResultCode;
using quorvane_core::domain::result::ResultRealization;
using record::RoundBlock;
namespace map_case = error::map_case;
namespace reason = error::reason;

// Lives as long as the program because `block_of` returns a reference; a temporary in its place
// would dangle.
const RoundBlock kEmptyBlock{};

/// The player's block of round `round` (from 1); the empty block when the player has fewer.
const RoundBlock& block_of(const PlayerRecord& player, std::uint32_t round) {
    // `round` must be at least 1: 0 would pass the comparison and index far outside the vector.
    // The loops here start at 1, and `read_byes` refuses round 0 before it looks up a block.
    return round <= player.rounds.size() ? player.rounds[round - 1] : kEmptyBlock;
}

bool is_bye_code(EntryResult code) {
    return code == EntryResult::H || code == EntryResult::F || code == EntryResult::U || code == EntryResult::Z;
}

ParticipantId participant(std::uint32_t rank) { return positive<ParticipantId>(rank); }

/// A block without an opponent, checked: a colour or a game result needs an opponent.
Result<void, MapError> check_without_opponent(const RoundBlock& block, std::uint32_t player, std::uint32_t round) {
    // The colour is tested first, so a block with both a colour and a game result but no opponent
    // is reported for its colour.
    if (block.colour) return fail(map_case::InvalidRoundEntry{player, round, reason::kColourWithoutOpponent});
    if (block.result != EntryResult::None && !is_bye_code(block.result))
        return fail(map_case::InvalidRoundEntry{player, round, reason::kGameResultWithoutOpponent});
    return {};
}

/// The participation record of a checked block without an opponent.
ParticipationRecord participation_of(const RoundBlock& block, std::uint32_t player, const TrfScoring& scoring) {
    // `check_without_opponent` has to run before this: a game code such as "1" would otherwise
    // fall into the default and silently become an absence. After the check, the default sees just
    // Z and an empty result.
    switch (block.result) {
        case EntryResult::H: return {participant(player), ParticipationKind::requested_bye(), scoring.draw()};
        case EntryResult::F: return {participant(player), ParticipationKind::requested_bye(), scoring.win()};
        case EntryResult::U:
            return {participant(player), ParticipationKind::pairing_allocated_bye(), scoring.pairing_allocated_bye()};
        default: return {participant(player), ParticipationKind::absence(), scoring.absent()};
    }
}

/// The game of a block with an opponent, made when its White player comes; nothing for Black.
Result<std::optional<ChessPairing::Encounter>, MapError> game_of(const Players& players, const RoundBlock& block,
                                                                 std::uint32_t player, std::uint32_t round,
                                                                 const TrfScoring& scoring,
                                                                 std::uint64_t& next_encounter) {
    // The caller must have seen that the block has an opponent; the optional is read here without
    // a test.
    const std::uint32_t opponent = *block.opponent;
    if (!block.colour) return fail(map_case::InvalidRoundEntry{player, round, reason::kScheduledOpponentNeedsColour});
    if (is_bye_code(block.result))
        return fail(map_case::InvalidRoundEntry{player, round, reason::kByeCodeWithOpponent});
    // Tested before the lookup, because a player who names himself would find his own block, with
    // the same colour, and be reported as an unreciprocated pairing instead.
    if (opponent == player) return fail(map_case::SelfPairing{player, round});
    auto found = players.find(opponent);
    if (found == players.end()) return fail(map_case::UnknownOpponent{player, round, opponent});
    const RoundBlock& other = block_of(*found->second, round);
    // The two blocks must mirror each other: if 3 has White against 7, then 7 must name 3 and have
    // Black. An opponent whose blocks stop before this round yields the empty block, which has no
    // opponent, and so fails here too.
    if (other.opponent != player || !other.colour || *other.colour == *block.colour)
        return fail(map_case::UnreciprocatedPairing{player, round, opponent});
    // A game is either still scheduled on both sides or has a result on both; a result on one side
    // alone is refused.
    if ((block.result == EntryResult::None) != (other.result == EntryResult::None))
        return fail(map_case::PartialResult{player, round});
    // Both players of a game pass through here, so building it for White alone keeps it from being
    // recorded twice and uses one encounter number per game. Black's visit still runs the checks
    // above. With White 7 and Black 3, the visit to 3 returns nothing and the visit to 7 makes the
    // game.
    if (*block.colour == ChessColour::Black) return std::optional<ChessPairing::Encounter>();

    const ChessPairing pairing{positive<EncounterId>(next_encounter++), participant(player), participant(opponent)};
    auto rejected = [&](const DomainError& cause) -> MapError {
        return map_case::DomainRejected{player, round, cause};
    };
    auto white = outcome_of(block.result, scoring);
    auto black = outcome_of(other.result, scoring);
    // No outcome for White means an empty result here, as bye codes were refused above, and the
    // `PartialResult` check then makes Black's empty as well: the game is paired but not yet
    // played.
    if (!white) {
        if (black) return fail(map_case::InvalidRoundEntry{player, round, reason::kResultWithoutGame});
        auto scheduled = pairing.scheduled();
        if (!scheduled.ok()) return fail(rejected(scheduled.error()));
        return std::optional(std::move(scheduled).value());
    }
    // The bye code check above looked at this player's block alone. If White has the lower
    // starting rank, Black's block has not been visited yet and may still hold an H, say; it is
    // refused here under White's rank.
    if (!black) return fail(map_case::InvalidRoundEntry{player, round, reason::kResultWithoutGame});
    if (!white->ok()) return fail(rejected(white->error()));
    if (!black->ok()) return fail(rejected(black->error()));
    auto completed = pairing.completed(std::move(*white).value(), std::move(*black).value());
    if (!completed.ok()) return fail(rejected(completed.error()));
    return std::optional(std::move(completed).value());
}

/// Whether some block of the round has an opponent or the pairing-allocated bye: the round was
/// paired, so it is a recorded round.
bool was_paired(const Players& players, std::uint32_t round) {
    return std::ranges::any_of(players, [&](const auto& entry) {
        const RoundBlock& block = block_of(*entry.second, round);
        // A pairing-allocated bye is enough on its own, since it comes out of a pairing. H, F and
        // Z do not count, as they can be written ahead of the round.
        return block.opponent || block.result == EntryResult::U;
    });
}

/// Whether a block of a recorded round says what a 240 record of the type says: no opponent, and
/// the code F for F, H for H, Z or none for Z.
bool agrees(const RoundBlock& block, ByeType type) {
    // The 240 record types have no counterpart for U, so a block with the pairing-allocated bye
    // disagrees with F even where both are worth the same points.
    if (block.opponent) return false;
    switch (type) {
        case ByeType::F: return block.result == EntryResult::F;
        case ByeType::H: return block.result == EntryResult::H;
        case ByeType::Z: return block.result == EntryResult::Z || block.result == EntryResult::None;
    }
    quorvane_core::unreachable("a bye type outside its cases");
}

}  // namespace

Points TrfScoring::win() const { return w.value_or(Points::integer(1)); }
Points TrfScoring::draw() const { return d.value_or(Points::make(1, 2).value()); }
Points TrfScoring::loss() const { return l.value_or(Points::zero()); }
Points TrfScoring::absent() const { return a.value_or(Points::zero()); }
// Falls back on `win()`, not on 1: with W given as 3 and no P, the bye is worth 3.
Points TrfScoring::pairing_allocated_bye() const { return p.value_or(win()); }

Result<std::optional<record::TournamentRecord>, MapError> TrfScoring::to_record() const {
    const std::pair<char, const std::optional<Points>*> letters[] = {{'W', &w}, {'D', &d}, {'L', &l},
                                                                     {'A', &a}, {'P', &p}, {'X', &x}};
    std::string text;
    for (const auto& [letter, points] : letters) {
        // Letters the file was silent about stay out, so their defaults are not written as if they
        // had been given.
        if (!*points) continue;
        std::optional<std::string> written = text::format_points((*points)->numerator(), (*points)->denominator());
        if (!written)
            return fail(map_case::ConfigurationUnreadable{"162", reason::kPointsNotWritable});
        // A letter, four characters of points and four blanks make nine columns, so with the first
        // letter in column 6 the second stands in column 15.
        text += text.empty() ? " " : "    ";
        text += letter;
        text += *written;
    }
    if (text.empty()) return std::optional<record::TournamentRecord>();
    return std::optional(record::TournamentRecord{*record::TournamentTag::from_code("162"), std::move(text)});
}

std::optional<ByeType> bye_type_of(EntryResult code) {
    switch (code) {
        case EntryResult::F: return ByeType::F;
        case EntryResult::H: return ByeType::H;
        case EntryResult::Z: return ByeType::Z;
        default: return std::nullopt;
    }
}

std::optional<EntryResult> bye_code(Points points, ByeOrder order, const TrfScoring& scoring) {
    const std::array<std::pair<EntryResult, Points>, 3> letters = {
        {{EntryResult::F, scoring.win()}, {EntryResult::H, scoring.draw()}, {EntryResult::Z, scoring.absent()}}};
    // The order matters when letters are worth the same. With D and A both 1/2, points of 1/2 give
    // H for `Requested` (F is 1, then H matches) and Z for `WithoutPlay`, which tries Z first.
    const std::array<std::size_t, 3> tried = order == ByeOrder::Requested ? std::array<std::size_t, 3>{0, 1, 2}
                                                                          : std::array<std::size_t, 3>{2, 1, 0};
    for (std::size_t at : tried)
        if (letters[at].second == points) return letters[at].first;
    return std::nullopt;
}

// Two layers: an empty optional says the code is no game result, while a failed `Result` inside it
// says the kernel refused the outcome. Callers must test them in that order.
std::optional<Result<ParticipantOutcome, DomainError>> outcome_of(EntryResult code, const TrfScoring& scoring) {
    auto make = [](NominalOutcome nominal, Points points, ResultRealization realization) {
        return std::optional(ParticipantOutcome::make(std::move(nominal), points, std::move(realization)));
    };
    // W, D and L are games that were decided at the board but are not rated (a game shorter
    // than the rating rules ask for); they count as played.
    auto short_game = [] {
        auto code = ResultCode::make("trf:short_game");
        if (!code.ok()) throw quorvane_core::Defect("trf:short_game is a valid result code");
        return ResultRealization::other(std::move(code).value(), true);
    };
    switch (code) {
        case EntryResult::One: return make(NominalOutcome::win(), scoring.win(), ResultRealization::played());
        case EntryResult::Equal: return make(NominalOutcome::draw(), scoring.draw(), ResultRealization::played());
        case EntryResult::Zero: return make(NominalOutcome::loss(), scoring.loss(), ResultRealization::played());
        case EntryResult::Plus: return make(NominalOutcome::win(), scoring.win(), ResultRealization::forfeit_win());
        case EntryResult::Minus:
            // A forfeit loss takes the points of A, not of L: with L 1/2 and A 0, "0" earns 1/2
            // and "-" earns nothing.
            return make(NominalOutcome::loss(), scoring.absent(), ResultRealization::forfeit_loss());
        case EntryResult::W: return make(NominalOutcome::win(), scoring.win(), short_game());
        case EntryResult::D: return make(NominalOutcome::draw(), scoring.draw(), short_game());
        case EntryResult::L: return make(NominalOutcome::loss(), scoring.loss(), short_game());
        case EntryResult::H:
        case EntryResult::F:
        case EntryResult::U:
        case EntryResult::Z:
        case EntryResult::None: return std::nullopt;
    }
    quorvane_core::unreachable("a result code outside its cases");
}

Result<Rounds, MapError> read_rounds(const Players& players, const TrfScoring& scoring,
                                     std::optional<std::uint32_t> number_of_rounds, Provenance provenance) {
    std::uint32_t blocks = 0;
    for (const auto& [rank, player] : players) {
        // Refused before anything is built for the rounds, so that a long line cannot make the
        // import allocate a round record for every player in a thousand rounds.
        if (player->rounds.size() > kMaxRounds)
            return fail(map_case::InvalidRoundEntry{rank, kMaxRounds + 1, "more rounds than a tournament can have"});
        // A round after the last one the tournament has cannot have been played in it.
        if (number_of_rounds && player->rounds.size() > *number_of_rounds) {
            // Blocks past the last round are tolerated while they are empty. With 7 rounds, index
            // 7 is the first one looked at and is reported as round 8.
            for (std::size_t index = *number_of_rounds; index < player->rounds.size(); ++index)
                if (!player->rounds[index].empty())
                    return fail(map_case::InvalidRoundEntry{rank, static_cast<std::uint32_t>(index + 1),
                                                            reason::kAfterLastRound});
        }
        blocks = std::max(blocks, static_cast<std::uint32_t>(player->rounds.size()));
    }
    // Only trailing rounds are dropped. With five blocks, a game in round 4 and just an H in round
    // 5, `recorded` becomes 4 and round 5 is announced; an unpaired round 2 before them stays
    // recorded.
    std::uint32_t recorded = blocks;
    while (recorded > 0 && !was_paired(players, recorded)) --recorded;

    Rounds rounds;
    rounds.records.reserve(recorded);
    // Shared by every call of `game_of`, so that encounter numbers run on across rounds rather
    // than starting again in each.
    std::uint64_t next_encounter = 1;
    for (std::uint32_t round = 1; round <= blocks; ++round) {
        const bool announced = round > recorded;
        std::optional<RoundRecord> record;
        if (!announced) record = RoundRecord::make(positive<quorvane_core::domain::round::RoundNumber>(round), provenance);
        for (const auto& [rank, player] : players) {
            const RoundBlock& block = block_of(*player, round);
            if (block.opponent) {
                // Only a recorded round has opponents.
                auto game = TRY(game_of(players, block, rank, round, scoring, next_encounter));
                // `record` holds a value here, because a block with an opponent makes `was_paired`
                // true and so its round cannot lie beyond `recorded`.
                if (game) record = std::move(*record).encounter(std::move(*game));
                continue;
            }
            TRY(check_without_opponent(block, rank, round));
            if (!announced) {
                // Every player without a game gets a participation, also one with an empty block,
                // so that nobody is left out of a recorded round.
                record = std::move(*record).participation(participation_of(block, rank, scoring));
            } else if (auto type = bye_type_of(block.result)) {
                // In an announced round just H, F, Z or nothing can get this far: the check
                // refuses game results, and a U would have made the round a recorded one.
                rounds.announcements.emplace(std::pair{round, rank}, *type);
            }
        }
        if (announced) rounds.announced_rounds.push_back(round);
        else rounds.records.push_back(std::move(*record));
    }
    return rounds;
}

Result<std::vector<FutureBye>, MapError> read_byes(const Players& players, const Rounds& rounds,
                                                   std::span<const record::ByeRecord* const> byes) {
    const auto recorded = static_cast<std::uint32_t>(rounds.records.size());
    // A copy, so the caller's `rounds` stays as it was. Starting from the blocks' announcements
    // lets a 240 record be compared with them as well as with other 240 records.
    std::map<std::pair<std::uint32_t, std::uint32_t>, ByeType> future = rounds.announcements;
    for (const record::ByeRecord* bye : byes) {
        if (bye->round == 0) return fail(map_case::InvalidByeRound{0});
        for (std::uint32_t rank : bye->starting_ranks) {
            auto found = players.find(rank);
            if (found == players.end()) return fail(map_case::UnknownByePlayer{rank, bye->round});
            if (bye->round <= recorded) {
                if (!agrees(block_of(*found->second, bye->round), bye->type))
                    return fail(map_case::ByeRecordMismatch{rank, bye->round});
                continue;
            }
            // `emplace` leaves an existing entry alone, so `at` then points to the earlier type.
            // Listing player 4 for round 6 twice as H is harmless; H and then F is refused.
            auto [at, inserted] = future.emplace(std::pair{bye->round, rank}, bye->type);
            if (!inserted && at->second != bye->type) return fail(map_case::ByeRecordMismatch{rank, bye->round});
        }
    }
    std::vector<FutureBye> list;
    list.reserve(future.size());
    // The key is round, then starting rank, which gives the list its order; `FutureBye` takes the
    // player first, hence the swap.
    for (const auto& [key, type] : future) list.push_back({key.second, key.first, type});
    return list;
}

}  // namespace quorvane_trf::map::rounds
