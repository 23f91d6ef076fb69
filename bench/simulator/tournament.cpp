/*
 * Plays the part of the arbiter and the players around an unseen pairing engine. The constructor
 * fixes the field and the configuration from the seed; after that each round runs through plan(),
 * snapshot() and record(), in that order. plan() settles who plays, snapshot() turns the recorded
 * rounds into the engine's input, and record() draws the results and appends the round, which
 * moves the round number on. All chance comes from the one generator random_, so adding, dropping
 * or reordering a draw changes everything drawn after it. Alongside the records, histories_ keeps
 * a separate tally of scores, colours and opponents.
 */
#include "simulator/tournament.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace bench::simulator {

namespace {

using quorvane_core::cant_fail;
using quorvane_core::Defect;
using quorvane_core::chess::result::ChessPairing;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::chess::result::PlayedResult;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::participation::ParticipationRecord;
using quorvane_core::domain::round::RoundNumber;
using quorvane_core::rules::config::configuration::RandomEvent;
using quorvane_core::rules::config::configuration::RandomMethod;
using quorvane_core::rules::config::parameter::ParameterId;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

// Withdrawals and absences stop short of thinning the round below this.
constexpr std::size_t kFewestPaired = 6;

// The denominator defaults to 1, so points(3) is three points and points(1, 2) is half a point.
Points points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return cant_fail(Points::make(numerator, denominator), "a positive denominator");
}

RoundNumber round_number(std::uint32_t round) { return cant_fail(RoundNumber::make(round), "rounds count from 1"); }

/// The played result of White rated `white` against Black rated `black`. The expected score
/// grows linearly with the rating difference (plus a small edge for White), 5/8 per mille a
/// point, kept between 3% and 97%; draws are likeliest between equals (a third of the games)
/// and rarer as the difference grows, never below 6%.
PlayedResult played_result(std::int32_t white, std::int32_t black, std::uint64_t roll) {
    // Two equal players give a difference of 30, so expected is 500 + 18 = 518 and draws is 330 -
    // 12 = 318. White then wins on rolls 0 to 358, the game is drawn on 359 to 676, and Black wins
    // on the remaining 323 rolls. The roll must lie in 0 to 999.
    const std::int64_t difference = std::int64_t{white} - black + 30;
    const std::int64_t expected = std::clamp<std::int64_t>(500 + difference * 5 / 8, 30, 970);
    // The floor of 60 and the clamp to 30 and 970 belong together: at expected 30, white_wins is
    // 30 - 30 = 0, and at 970 wins and draws together reach exactly 1000. A higher floor, or a
    // wider clamp, would push the bands outside the range of the roll.
    const std::int64_t draws = std::max<std::int64_t>(60, 330 - std::abs(expected - 500) * 2 / 3);
    // A draw is worth half a win, so taking half the draws off the expected score leaves the wins,
    // and wins plus half the draws give the expected score back.
    const std::int64_t white_wins = expected - draws / 2;
    const auto at = static_cast<std::int64_t>(roll);
    if (at < white_wins) return PlayedResult::WhiteWins;
    if (at < white_wins + draws) return PlayedResult::Draw;
    return PlayedResult::BlackWins;
}

}  // namespace

std::string_view name(Events events) {
    switch (events) {
        case Events::Rare: return "rare";
        case Events::Everyday: return "everyday";
    }
    quorvane_core::unreachable("a field's events are rare or everyday");
}

// The values follow the field order of Rates: late entry, withdrawal, absence, requested bye,
// forfeit. They are parts per thousand, so the last 40 means a forfeit on one board in 25.
Tournament::Rates Tournament::rates(Events events) {
    switch (events) {
        case Events::Rare: return {60, 12, 15, 15, 20};
        case Events::Everyday: return {80, 10, 30, 40, 40};
    }
    quorvane_core::unreachable("a field's events are rare or everyday");
}

std::string_view name(Scoring scoring) {
    switch (scoring) {
        case Scoring::Standard: return "1-0.5-0";
        case Scoring::ThreeOneZero: return "3-1-0";
    }
    quorvane_core::unreachable("a scoring is 1-0.5-0 or 3-1-0");
}

Tournament::Tournament(const TournamentSpec& spec) : spec_(spec), random_(spec.seed) {
    // The upper bound keeps board numbers below 10000, which record() relies on when it numbers
    // encounters.
    if (spec.players < 2 || spec.players > kMostPlayers || spec.rounds < 1)
        throw Defect("a tournament has two to 9999 players and a round");
    // Each parameter goes in at tournament scope, and a refused insertion is thrown as a defect
    // because the constructor has no result to return.
    auto set = [this](ParameterId parameter, ParameterValue value, ValueSource source) {
        if (!configuration_.insert(parameter, ScopeKey::tournament(), std::move(value), source).ok())
            throw Defect("each parameter is configured once");
    };
    const ValueSource defined = ValueSource::TournamentDefined;

    // The scoring; the standard one is left to the schema's defaults in half the tournaments.
    const bool standard = spec.scoring == Scoring::Standard;
    awards_.win = standard ? points(1) : points(3);
    awards_.draw = standard ? points(1, 2) : points(1);
    awards_.loss = points(0);
    // The short circuit matters to the sequence of draws: a 3-1-0 tournament takes no draw here, a
    // standard one takes one.
    if (!standard || draw(2) == 1) {
        set(parameters::kWinPoints, ParameterValue::points(awards_.win), defined);
        set(parameters::kDrawPoints, ParameterValue::points(awards_.draw), defined);
        set(parameters::kLossPoints, ParameterValue::points(awards_.loss), defined);
    }
    // The bye is worth a win by default, a draw in half the tournaments; a late entry's missed
    // rounds nothing by default, a draw in half; an absence nothing, configured.
    awards_.pab = awards_.win;
    if (draw(2) == 1) {
        awards_.pab = awards_.draw;
        set(parameters::kPabPoints, ParameterValue::points(awards_.pab), defined);
    }
    awards_.late_entry = points(0);
    if (draw(2) == 1) {
        awards_.late_entry = awards_.draw;
        set(parameters::kLateEntryMissedRoundPoints, ParameterValue::points(awards_.late_entry), defined);
    }
    awards_.absence = points(0);
    set(parameters::kAbsencePoints, ParameterValue::points(awards_.absence), defined);
    // No parameter is set for this award; record() writes it directly into each requested bye's
    // participation.
    awards_.requested_bye = awards_.draw;
    set(parameters::kNumberOfRounds, ParameterValue::integer(spec.rounds), defined);
    // The initial colour is drawn by lot before the first round (C.04.3 Art. 5.1), and kept as
    // the service keeps it: as a random event, which stores the value with its source.
    const RandomEvent initial_colour{parameters::kInitialColour, ScopeKey::tournament(),
                                     ParameterValue::choice(draw(2) == 0 ? "white" : "black"),
                                     cant_fail(RandomMethod::make("simulator:mt19937_64"), "a well-formed method"),
                                     RoundNumber::first()};
    if (!configuration_.record_random_event(parameters::schema(), initial_colour).ok())
        throw Defect("the initial colour is drawn once");

    // The field: ratings 1000 to 2599; a few players enter in round 2 or 3 of a longer event, in
    // an everyday field of five rounds or more up to round 4.
    const std::uint32_t entry_rounds = spec.events == Events::Everyday && spec.rounds >= 5 ? 3 : 2;
    // Identifiers run from 1 without gaps in the order of players_, so a player's index is his
    // identifier less one. record() looks up ratings that way.
    for (std::uint32_t k = 1; k <= spec.players; ++k) {
        Player player{cant_fail(ParticipantId::make(k), "identifiers count from 1"), 0,
                      static_cast<std::int32_t>(1000 + draw(1600)), 1, std::nullopt};
        // Short events and small fields skip the late-entry draw altogether. Otherwise the entry
        // round is 2 or 3, or 2 to 4 when entry_rounds is 3.
        if (spec.rounds >= 4 && spec.players >= 8 && chance(rates(spec.events).late_entry))
            player.entry_round = 2 + static_cast<std::uint32_t>(draw(entry_rounds));
        players_.push_back(player);
        histories_.emplace(player.id, History{});
    }
    // Pairing numbers by rating, highest first; equal ratings by identifier.
    std::vector<Player*> ranked;
    // Only pointers are sorted, so players_ keeps its identifier order. The vector must not grow
    // while these pointers are in use.
    for (Player& player : players_) ranked.push_back(&player);
    // The comparison looks at ratings alone; the stable sort is what keeps equal ratings in
    // identifier order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Player* a, const Player* b) { return a->rating > b->rating; });
    for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i]->pairing_number = static_cast<std::uint32_t>(i + 1);
}

// Each call advances the generator and may withdraw players for good, so it is to be called once
// per round, before record() takes the plan.
RoundPlan Tournament::plan() {
    RoundPlan plan{recorded() + 1, {}, {}, {}, {}};
    const Rates rate = rates(spec_.events);
    const std::uint32_t round = plan.round;
    // The withdrawal round is the first one missed: a player with withdrawal round 5 is active in
    // round 4 and not in round 5.
    auto active = [round](const Player& player) {
        return player.entry_round <= round && (!player.withdrawal_round || *player.withdrawal_round > round);
    };
    std::size_t paired = static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), active));
    // A player withdraws after his first round at the earliest.
    if (round >= 3)
        for (Player& player : players_)
            if (active(player) && player.entry_round < round && paired > kFewestPaired && chance(rate.withdrawal)) {
                // Setting the current round makes the player inactive at once, so the loop below
                // neither draws for him nor lists him.
                player.withdrawal_round = round;
                --paired;
            }
    for (const Player& player : players_) {
        if (!active(player)) continue;
        // One roll decides between both kinds of absence. With the rare rates, 0 to 14 is an
        // absence, 15 to 29 a requested bye, and the rest play. The roll is taken even when the
        // field is at its minimum and the player stays in regardless.
        const std::uint64_t roll = draw(1000);
        if (paired > kFewestPaired && roll < rate.absence + rate.requested_bye) {
            (roll < rate.absence ? plan.absences : plan.requested_byes).insert(player.id);
            plan.absent.insert(player.id);
            --paired;
        } else {
            plan.players.insert(player.id);
        }
    }
    return plan;
}

// Rebuilds the whole tournament from the stored facts on each call and changes nothing, so it
// draws no random numbers and can be repeated.
quorvane_core::Result<ChessSnapshot, SimulationError> Tournament::snapshot() const {
    using namespace quorvane_core::state::snapshot;
    // The whole field is enrolled, including players who have withdrawn or not yet entered; their
    // entry and withdrawal rounds tell them apart.
    std::vector<Enrolment> enrolments;
    for (const Player& player : players_) {
        std::optional<RoundNumber> withdrawal;
        if (player.withdrawal_round) withdrawal = round_number(*player.withdrawal_round);
        enrolments.push_back({player.id,
                              cant_fail(quorvane_core::domain::ids::PairingNumber::make(player.pairing_number),
                                        "pairing numbers count from 1"),
                              round_number(player.entry_round), withdrawal});
    }
    auto builder = SnapshotBuilder<ChessColour>::make(cant_fail(quorvane_core::domain::ids::TournamentId::make(1),
                                                                "a positive tournament identifier"),
                                                      quorvane_core::rules::ruleset::RulesetId("fide:dutch:2026-02-01"),
                                                      quorvane_core::chess::snapshot::chess_layout())
                       .participants(std::move(enrolments))
                       .configuration(configuration_);
    for (const auto& round : rounds_) builder = std::move(builder).round(round);
    auto built = std::move(builder).build();
    // The refusal carries the number of the round that was about to be paired, not of the last one
    // recorded.
    if (!built.ok()) return quorvane_core::fail(SnapshotRefused{recorded() + 1, built.error().display()});
    return std::move(built).value();
}

// Histories are updated board by board, while the round itself is appended only at the end. After
// a refused result the two no longer match, so the tournament must not be continued.
quorvane_core::Result<void, SimulationError> Tournament::record(const RoundPlan& plan, const RoundPairing& pairing) {
    using quorvane_core::state::snapshot::Provenance;
    using quorvane_core::state::snapshot::RoundRecord;
    const std::uint32_t round = plan.round;
    if (round != recorded() + 1) throw Defect("rounds are recorded in order");
    auto refused = [round](const auto& error) { return SimulationError(ResultRefused{round, error.message()}); };
    const ChessScoring scoring{awards_.win, awards_.draw, awards_.loss, awards_.loss};
    // Credits points gained without a game, leaving colours and opponents alone. Under 1-0.5-0 an
    // award of 1 bars the player from a later pairing-allocated bye, while an award of a half does
    // not.
    auto unplayed = [this](ParticipantId participant, Points award) {
        History& history = histories_.at(participant);
        history.score = cant_fail(history.score.checked_add(award), "a simulated score fits");
        if (award >= awards_.win) history.bye_barred = true;
    };

    auto recorded_round = RoundRecord<ChessColour>::make(round_number(round), Provenance::Generated);
    for (const auto& board : pairing.boards) {
        // The identifier joins round and board: board 12 of round 3 becomes 30012. The ull suffix
        // makes the product 64 bits wide.
        const ChessPairing game{cant_fail(quorvane_core::domain::ids::EncounterId::make(round * 10000ull + board.board),
                                          "a positive encounter identifier"),
                                board.white, board.black};
        if (chance(rates(spec_.events).forfeit)) {
            // One side did not appear: no game was played, the winner scores a win without playing.
            const ChessColour winner = draw(2) == 0 ? ChessColour::White : ChessColour::Black;
            auto forfeit = game.forfeit(winner, scoring);
            if (!forfeit.ok()) return quorvane_core::fail(refused(forfeit.error()));
            recorded_round = std::move(recorded_round).encounter(std::move(forfeit).value());
            const bool white_won = winner == ChessColour::White;
            // Both sides go through unplayed, so this pairing does not count as a game met and the
            // winner is barred from the bye.
            unplayed(white_won ? board.white : board.black, awards_.win);
            unplayed(white_won ? board.black : board.white, awards_.loss);
            continue;
        }
        // The ratings are found by identifier less one, which holds because players_ is never
        // reordered.
        const PlayedResult result = played_result(players_.at(board.white.value() - 1).rating,
                                                  players_.at(board.black.value() - 1).rating, draw(1000));
        auto played = game.played(result, scoring);
        if (!played.ok()) return quorvane_core::fail(refused(played.error()));
        recorded_round = std::move(recorded_round).encounter(std::move(played).value());
        History& white = histories_.at(board.white);
        History& black = histories_.at(board.black);
        white.colours.push_back(ChessColour::White);
        black.colours.push_back(ChessColour::Black);
        white.opponents.insert(board.black);
        black.opponents.insert(board.white);
        const Points white_points = result == PlayedResult::WhiteWins ? awards_.win
                                    : result == PlayedResult::Draw    ? awards_.draw
                                                                      : awards_.loss;
        const Points black_points = result == PlayedResult::BlackWins ? awards_.win
                                    : result == PlayedResult::Draw    ? awards_.draw
                                                                      : awards_.loss;
        white.score = cant_fail(white.score.checked_add(white_points), "a simulated score fits");
        black.score = cant_fail(black.score.checked_add(black_points), "a simulated score fits");
    }

    // Writes the participation and credits the same award to the history in one step, so the
    // record and the tally agree.
    auto participation = [&](ParticipantId participant, ParticipationKind kind, Points award) {
        recorded_round =
            std::move(recorded_round).participation(ParticipationRecord{participant, std::move(kind), award});
        unplayed(participant, award);
    };
    if (pairing.bye) {
        participation(pairing.bye->participant, ParticipationKind::pairing_allocated_bye(), pairing.bye->points);
        // Needed besides the check in unplayed: when the bye is worth only a draw, its award stays
        // below a win and would not bar the player.
        histories_.at(pairing.bye->participant).bye_barred = true;
    }
    for (const ParticipantId participant : plan.absences)
        participation(participant, ParticipationKind::absence(), awards_.absence);
    for (const ParticipantId participant : plan.requested_byes)
        participation(participant, ParticipationKind::requested_bye(), awards_.requested_bye);
    // A late entrant gets one such entry for each round he misses: entering in round 3 means
    // entries in rounds 1 and 2.
    for (const Player& player : players_)
        if (player.entry_round > round)
            participation(player.id, ParticipationKind::not_yet_entered(), awards_.late_entry);
    // Appending raises recorded(), so the next plan() moves on to the following round.
    rounds_.push_back(std::move(recorded_round));
    return {};
}

}  // namespace bench::simulator
