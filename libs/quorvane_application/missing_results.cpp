/*
 * Lists the games still without a result before a round is paired, checks an acknowledgement
 * against them, and turns them into the facts kept with the pairing. outstanding_games yields the
 * list that check_acknowledgement and facts_of take as input, so one list should serve both for
 * the same tournament and round. read_as_adjourned separately rebuilds the snapshot with scheduled
 * games adjourned. The remaining functions work on stored pairing records: document_problems
 * compares them with the tournament, while round_statuses and missing_results_record report from
 * them. State is read from the tournament passed in, and nothing is kept between calls.
 */
#include "quorvane_application/missing_results.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_application::missing_results {

namespace {

using facts::kReadAsAdjournedRule;
using facts::ReadState;
using quorvane_core::fail;
using quorvane_core::domain::encounter::State;
using quorvane_core::domain::encounter::StateKind;
using tournament::Encounter;
using tournament::Enrolment;

/// The values sorted ascending without repeats.
template <class T>
std::vector<T> as_set(std::vector<T> values) {
    // std::unique drops only adjacent repeats, so the sort has to come first: 3, 1, 3 becomes 1,
    // 3, 3 and then 1, 3.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

/// The values of `a` that `b` lacks; both ascending without repeats.
std::vector<GameId> missing_from(const std::vector<GameId>& a, const std::vector<GameId>& b) {
    std::vector<GameId> difference;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(difference));
    return difference;
}

/// The number of the last recorded round; 0 when none is recorded.
std::uint32_t last_recorded(const Snapshot& snapshot) {
    // The emptiness test guards back(), which is undefined on an empty sequence.
    return snapshot.rounds().empty() ? 0 : snapshot.rounds().back().round().value();
}

/// Whether the round `number` (from 1) has a round record.
bool recorded(const Snapshot& snapshot, std::uint32_t number) {
    // Zero is ruled out first because the unsigned `number - 1` would wrap. With three rounds
    // recorded, 1 to 3 pass and 4 does not; the test relies on rounds being numbered from 1
    // without gaps.
    return number >= 1 && number - 1 < snapshot.rounds().size();
}

}  // namespace

// check_acknowledgement compares this value with the one an acknowledgement carries, so a change
// to the encoding makes acknowledgements taken before it stale.
Digest digest_of(const Snapshot& snapshot) {
    return Digest(quorvane_core::encoding::canonical::CandidateDigest::of(snapshot).bytes());
}

std::vector<OutstandingGame> outstanding_games(const Tournament& tournament, Round round) {
    const std::vector<PlayerId> absent = commands::attendance::known_absences(tournament, round);
    // A player is due from the entry round up to, but not including, the withdrawal round: entry 3
    // and withdrawal 5 means due in rounds 3 and 4. Unknown players are not due. The binary search
    // needs `absent` in ascending order.
    auto due = [&](PlayerId player) {
        const Enrolment* enrolment = tournament.enrolment(player.value());
        return enrolment != nullptr && enrolment->entry_round <= round &&
               (!enrolment->withdrawal_round || round < *enrolment->withdrawal_round) &&
               !std::binary_search(absent.begin(), absent.end(), player);
    };
    std::vector<OutstandingGame> games;
    for (const tournament::RoundRecord& record : tournament.snapshot().rounds()) {
        std::uint32_t board = 0;
        for (const Encounter& encounter : record.encounters()) {
            // Counted before completed games are skipped, so the number stays the board's real
            // position: if board 1 is completed and board 2 is not, the listed game has board 2.
            // The count stops at the maximum instead of wrapping to 0.
            if (board < std::numeric_limits<std::uint32_t>::max()) ++board;
            StateKind state = encounter.state().kind();
            if (state == StateKind::Completed) continue;
            tournament::Game game = tournament::Game::of(record.round(), encounter);
            // The fields are filled by position; white and black share a type, as do the two
            // flags, so a swap would still compile.
            games.push_back({game.game, game.white, game.black, board, record.round(), state == StateKind::Adjourned,
                             due(game.white) || due(game.black)});
        }
    }
    return games;
}

MissingResultsAcknowledgement MissingResultsAcknowledgement::from_parts(Round round, std::vector<GameId> games,
                                                                        Digest snapshot,
                                                                        std::vector<PlayerId> known_absences) {
    // Compared as sets: the order or a repetition in what the page sends back cannot make a
    // faithful acknowledgement stale.
    return MissingResultsAcknowledgement(as_set(std::move(games)), as_set(std::move(known_absences)), snapshot,
                                         round);
}

Result<void, ApplicationError> check_acknowledgement(const Tournament& tournament,
                                                     const MissingResultsAcknowledgement& acknowledgement,
                                                     Round round, const std::vector<OutstandingGame>& outstanding) {
    std::vector<GameId> current;
    current.reserve(outstanding.size());
    for (const OutstandingGame& game : outstanding) current.push_back(game.game);
    // Brought into the same form as the acknowledged games, which both the equality test and
    // missing_from depend on.
    current = as_set(std::move(current));

    // Only the first difference is reported. A newly entered result changes the digest as well as
    // the list of games, so testing the games earlier names the more specific cause; the digest is
    // computed only once round and games agree.
    std::optional<errors::StaleFact> changed;
    if (acknowledgement.round() != round) changed = errors::StaleFact::Round;
    else if (acknowledgement.games() != current) changed = errors::StaleFact::Games;
    else if (acknowledgement.snapshot() != digest_of(tournament.snapshot())) changed = errors::StaleFact::Facts;
    else if (acknowledgement.known_absences() != commands::attendance::known_absences(tournament, round))
        changed = errors::StaleFact::Announcements;
    if (!changed) return {};
    // With 1, 2, 4 outstanding and 1, 2, 3 acknowledged, the lists are 4 and then 3. Both are
    // empty when the games agree and something else changed.
    return fail(errors::MissingResultsAcknowledgementStale{acknowledgement.round(), *changed,
                                                           missing_from(current, acknowledgement.games()),
                                                           missing_from(acknowledgement.games(), current)});
}

MissingResultsFacts facts_of(const Tournament& tournament, const std::vector<OutstandingGame>& outstanding,
                             Round round) {
    const std::uint32_t latest = last_recorded(tournament.snapshot());
    std::vector<ReadAsAdjourned> read;
    std::vector<Round> earlier;
    for (const OutstandingGame& game : outstanding) {
        read.push_back({game.round, game.game, game.adjourned ? ReadState::Adjourned : ReadState::NoResultYet,
                        std::string(kReadAsAdjournedRule)});
        // With round 5 the latest, a game of round 3 adds its round here and a game of round 5
        // does not.
        if (game.round.value() != latest) earlier.push_back(game.round);
    }
    // `number_of_rounds` is 0 when the value cannot be read, which no round equals.
    return MissingResultsFacts(std::move(read), std::move(earlier), tournament.number_of_rounds() == round.value());
}

Result<Snapshot, ApplicationError> read_as_adjourned(const Tournament& tournament) {
    tournament::Draft draft = tournament::Draft::of(tournament.snapshot());
    // The first round that fails to rebuild ends the function with its error, and no snapshot is
    // built.
    for (RoundRecord& round : draft.rounds) round = TRY(adjourn_scheduled(round));
    return std::move(draft).build();
}

Result<RoundRecord, ApplicationError> adjourn_scheduled(const RoundRecord& round) {
    // The round is rebuilt from an empty record, so whatever is not copied below is lost; a part
    // added to RoundRecord must be carried over here too.
    RoundRecord adjourned = RoundRecord::make(round.round(), round.provenance());
    for (const Encounter& encounter : round.encounters()) {
        // Completed and already adjourned encounters are copied as they are. A scheduled one keeps
        // its id and seats, and its place in the order.
        if (encounter.state().kind() == StateKind::Scheduled)
            adjourned = std::move(adjourned).encounter(
                TRY(Encounter::without_result(encounter.id(), encounter.seats(), State::adjourned())));
        else adjourned = std::move(adjourned).encounter(encounter);
    }
    for (const auto& participation : round.participations()) adjourned = std::move(adjourned).participation(participation);
    return adjourned;
}

std::vector<RecordProblem> document_problems(const std::vector<std::pair<Round, MissingResultsFacts>>& records,
                                             const Tournament& tournament) {
    const Snapshot& snapshot = tournament.snapshot();
    std::vector<RecordProblem> problems;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const auto& [paired, facts] = records[index];
        const std::string path = fmt::format("pairing_records[{}]", index);
        // Equal rounds count as out of order too: for 3, 5, 5 the third record is reported. Its
        // other checks still run.
        if (index > 0 && records[index - 1].first >= paired)
            problems.push_back({path + ".round", PairingRecordProblem::RoundOrder});
        // Leaving here also protects the subtraction further down, since a round of 0 never
        // reaches it.
        if (!recorded(snapshot, paired.value())) {
            problems.push_back({path + ".round", PairingRecordProblem::RoundNotPaired});
            continue;
        }
        std::set<GameId> seen;
        std::vector<Round> rounds;
        const auto& games = facts.read_as_adjourned();
        for (std::size_t at = 0; at < games.size(); ++at) {
            const ReadAsAdjourned& game = games[at];
            // Every occurrence after the first is refused at its own place, whatever became of the
            // first: a record that names a game twice says two things of it.
            const bool first = seen.insert(game.game).second;
            // The place found is tested before it is dereferenced. For a record of round 4, a game
            // must lie in the round it names, and that round must be 3 or less.
            std::optional<Tournament::GamePlace> place = tournament.locate(game.game);
            const bool accepted =
                first && place && snapshot.rounds()[place->round].round() == game.round && game.round < paired;
            if (!accepted)
                problems.push_back({fmt::format("{}.read_as_adjourned[{}]", path, at), PairingRecordProblem::Game});
            // The round before the paired one was the latest when it was paired.
            if (game.round.value() != paired.value() - 1) rounds.push_back(game.round);
        }
        // For a record of round 5 with games of rounds 2, 4 and 2, the earlier rounds must be
        // exactly 2.
        if (facts.earlier_rounds() != as_set(std::move(rounds)))
            problems.push_back({path + ".earlier_rounds", PairingRecordProblem::EarlierRounds});
    }
    return problems;
}

std::vector<RoundStatus> round_statuses(const Tournament& tournament) {
    // The games of each round read as adjourned, by the later round that read them.
    std::map<Round, std::map<Round, std::vector<GameId>>> readings;
    // Turns the records around, from pairing round to game round. The ordered inner map is what
    // puts later_readings in ascending order.
    for (const auto& [paired, facts] : tournament.pairing_records())
        for (const ReadAsAdjourned& game : facts.read_as_adjourned()) readings[game.round][paired].push_back(game.game);

    const Snapshot& snapshot = tournament.snapshot();
    const std::uint32_t latest = last_recorded(snapshot);
    std::vector<RoundStatus> statuses;
    statuses.reserve(snapshot.rounds().size());
    for (const RoundRecord& record : snapshot.rounds()) {
        RoundStatus status{{}, record.encounters().size(), 0, 0, 0, record.round(), record.round().value() == latest};
        if (auto found = readings.find(record.round()); found != readings.end())
            for (auto& [later, games] : found->second) status.later_readings.push_back({later, std::move(games)});
        for (const Encounter& encounter : record.encounters()) {
            // There is no default branch: a further kind of state would count in `games` but in
            // none of the three counters.
            switch (encounter.state().kind()) {
                case StateKind::Completed: ++status.completed; break;
                case StateKind::Adjourned: ++status.adjourned; break;
                case StateKind::Scheduled: ++status.scheduled; break;
            }
        }
        statuses.push_back(std::move(status));
    }
    return statuses;
}

MissingResultsRecord MissingResultsRecord::of(const MissingResultsFacts* facts) {
    // Null must be handled before the facts are read. Facts that list no games become their own
    // case, so the third alternative always holds at least one game.
    if (facts == nullptr) return {NotRecorded{}};
    if (facts->read_as_adjourned().empty()) return {NothingReadAsAdjourned{}};
    return {*facts};
}

std::optional<MissingResultsRecord> missing_results_record(const Tournament& tournament, Round round) {
    // An absent result means the round itself is not recorded; a recorded round without a pairing
    // record gives NotRecorded instead.
    if (!recorded(tournament.snapshot(), round.value())) return std::nullopt;
    auto found = tournament.pairing_records().find(round);
    return MissingResultsRecord::of(found == tournament.pairing_records().end() ? nullptr : &found->second);
}

}  // namespace quorvane_application::missing_results
