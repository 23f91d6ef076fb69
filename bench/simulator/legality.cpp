/*
 * Judges a paired round against the simulator's own histories and stops at the first breach.
 * `check_round` first settles the form of the sheet, collecting the paired players in a set that
 * must equal the plan's. Only then does it look up histories, so each lookup concerns a player the
 * plan names. The bye, repeated games and colour clashes can be excused by a matching declared
 * departure; faults of form and of the initial colour cannot.
 */
#include "simulator/legality.hpp"

#include <algorithm>
#include <set>
#include <string>

#include <fmt/format.h>

#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"

namespace bench::simulator {

namespace {

using quorvane_core::procedures::relaxation_profile::DepartureKind;
using quorvane_core::systems::swiss::fide_dutch::colour::allocation::ColourRule;

/// Whether the relaxed round declares a departure of the kind by exactly these participants.
bool declared(const std::vector<Departure>& departures, DepartureKind kind, std::vector<ParticipantId> participants) {
    // The lists are compared element by element, so white 7 and black 3 must become {3, 7} to
    // match a departure that lists its participants in ascending order.
    std::sort(participants.begin(), participants.end());
    return std::any_of(departures.begin(), departures.end(), [&](const Departure& departure) {
        return departure.kind() == kind && departure.participants() == participants;
    });
}

/// A topscorer of the final round: more than half the points a player could have scored in the
/// rounds before it (C.04.3 Art. 1.8). Compared exactly: 2·score > win·(round − 1).
bool topscorer(const Tournament& before, std::uint32_t round, const History& history) {
    if (round != before.spec().rounds) return false;
    const Points win = before.awards().win;
    const Points score = history.score;
    // Both sides are multiplied by the denominators to avoid division, in 128 bits so that the
    // products do not overflow. In round 9 with 1 point for a win, 9/2 gives 18 > 16 and
    // qualifies, while 4 gives 8 > 8 and does not.
    return __int128{2} * score.numerator() * static_cast<__int128>(win.denominator()) >
           static_cast<__int128>(win.numerator()) * (round - 1) * static_cast<__int128>(score.denominator());
}

}  // namespace

std::optional<ChessColour> absolute_preference(const History& history) {
    const auto& colours = history.colours;
    if (colours.empty()) return std::nullopt;
    const auto whites = std::count(colours.begin(), colours.end(), ChessColour::White);
    // Whites minus blacks, written as twice the whites less all games: W B W W gives 2·3 − 4 = 2.
    // The size is cast to a signed type because the difference may be negative.
    const auto difference = 2 * whites - static_cast<std::int64_t>(colours.size());
    if (difference > 1) return ChessColour::Black;
    if (difference < -1) return ChessColour::White;
    const std::size_t count = colours.size();
    // Reached only when the difference is within 1, so the difference takes precedence: W W W W B
    // B has difference 2 and calls for Black, although the last two games were Black. B W W has
    // difference 1 and gets Black from this test.
    if (count >= 2 && colours[count - 2] == colours[count - 1]) return colours.back().opposite();
    return std::nullopt;
}

quorvane_core::Result<void, SimulationError> check_round(const Tournament& before, const RoundPlan& plan,
                                                         const RoundPairing& pairing,
                                                         const std::vector<Departure>& departures) {
    const std::uint32_t round = plan.round;
    auto illegal = [round](std::string detail) {
        return quorvane_core::fail(SimulationError(IllegalRound{round, std::move(detail)}));
    };
    const auto& histories = before.histories();

    std::set<ParticipantId> seen;
    for (std::size_t i = 0; i < pairing.boards.size(); ++i) {
        const auto& board = pairing.boards[i];
        if (board.board != i + 1) return illegal(fmt::format("board {} is numbered {}", i + 1, board.board));
        if (board.white == board.black) return illegal(fmt::format("board {} pairs a player with himself", i + 1));
        for (const ParticipantId player : {board.white, board.black})
            if (!seen.insert(player).second) return illegal(fmt::format("{} is paired twice", player.value()));
    }
    if (pairing.bye && !seen.insert(pairing.bye->participant).second)
        return illegal(fmt::format("{} is paired and given the bye", pairing.bye->participant.value()));
    if (seen != plan.players) {
        std::vector<ParticipantId> differ;
        // Both sets are in ascending order, as the algorithm requires, and they differ, so
        // `front()` exists and is the lowest participant at fault. With 1, 2, 3, 5 paired and 1,
        // 2, 3, 4 planned, 4 is reported as left unpaired.
        std::set_symmetric_difference(seen.begin(), seen.end(), plan.players.begin(), plan.players.end(),
                                      std::back_inserter(differ));
        return illegal(fmt::format("{} is {}", differ.front().value(),
                                   plan.players.contains(differ.front()) ? "left unpaired" : "not to be paired"));
    }
    if (pairing.bye.has_value() != (plan.players.size() % 2 == 1))
        return illegal(fmt::format("{} players and {} bye", plan.players.size(), pairing.bye ? "a" : "no"));

    for (const auto& board : pairing.boards) {
        const bool newcomers = histories.at(board.white).colours.empty() && histories.at(board.black).colours.empty();
        // The comparison works both ways: newcomers without the rule fail, and so does a board
        // using it when either player has a played game.
        if ((board.rule == ColourRule::InitialColour) != newcomers)
            return illegal(fmt::format("board {} takes {} initial colour", board.board,
                                       newcomers ? "not the" : "the"));
    }
    if (pairing.bye && histories.at(pairing.bye->participant).bye_barred &&
        !declared(departures, DepartureKind::IneligibleBye, {pairing.bye->participant}))
        return illegal(fmt::format("{} may not receive the bye again", pairing.bye->participant.value()));
    for (const auto& board : pairing.boards) {
        const History& white = histories.at(board.white);
        const History& black = histories.at(board.black);
        if (white.opponents.contains(board.black) &&
            !declared(departures, DepartureKind::RepeatedGame, {board.white, board.black}))
            return illegal(fmt::format("{} and {} meet again", board.white.value(), board.black.value()));
        const auto white_must = absolute_preference(white);
        // `white_must` is tested first because two empty preferences also compare equal. One
        // topscorer, on either side, is enough to lift the ban.
        if (white_must && white_must == absolute_preference(black) && !topscorer(before, round, white) &&
            !topscorer(before, round, black) &&
            !declared(departures, DepartureKind::ColourConflict, {board.white, board.black}))
            return illegal(fmt::format("{} and {} must both have {}", board.white.value(), board.black.value(),
                                       *white_must == ChessColour::White ? "White" : "Black"));
    }
    return {};
}

}  // namespace bench::simulator
