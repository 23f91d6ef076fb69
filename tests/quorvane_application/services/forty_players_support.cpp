/*
 * Plays a nine-round tournament of forty players with reproducible draws, checking each step as it
 * goes. One seeded source supplies the initial colour, the ratings and the results in that order,
 * so adding or removing a draw shifts those after it. Each round first applies its events, such as
 * a late entry, a withdrawal or a bye, and is then paired, shown to an optional callback, accepted
 * and given results. Round 7 leaves one game open, which makes round 8 go through the
 * acknowledgement of missing results.
 */
#include "quorvane_application/services/forty_players_support.hpp"

#include <string>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/services/random_events.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::testing_support {

namespace {

using commands::results::GameResult;
using services::pairing::PairingOptions;
using services::pairing::PairingResult;
using services::pairing::PairingStatus;
using services::pairing::ProposedRound;
using tournament::ChessColour;

/// The seed of the draws (ratings, colour, results): a field that the rule-order walk, too,
/// pairs in a few seconds, so the tournament can be run with either selection.
constexpr std::uint64_t kSeed = 350;

/// Reproducible draws: a SipHash stream with fixed keys.
struct SeededSource final : random::source::RandomSource {
    // Both arguments are constants, so every new source starts the same sequence.
    random::source::SipHashStream stream{kSeed, 40};
    std::uint64_t pick(std::uint64_t bound) override {
        return random::source::uniform_below(bound, [this] { return stream.next(); });
    }
};

/// A result for a game: mostly decisive or drawn, now and then a forfeit.
GameResult result_for(random::source::RandomSource& dice) {
    // Two of the 20 values give a forfeit, one in ten. The other 18 go on to a second draw, which
    // leaves 30 percent each for a white win, a black win and a draw. A forfeit uses one pick and
    // other results two, so a changed result also shifts later ones.
    switch (dice.pick(20)) {
        case 0: return {GameResult::ForfeitWin{ChessColour::White}};
        case 1: return {GameResult::ForfeitWin{ChessColour::Black}};
        default: break;
    }
    switch (dice.pick(3)) {
        case 0: return {GameResult::WhiteWins{}};
        case 1: return {GameResult::BlackWins{}};
        default: return {GameResult::Draw{}};
    }
}

// Throws instead of using a test assertion, so it also works in functions that return a value, and
// it stops the play at the first broken expectation.
void expect(bool holds, const std::string& what) {
    if (!holds) throw quorvane_core::Defect("the 40-player tournament went wrong: " + what);
}

}  // namespace

Tournament play_forty_players(const std::function<void(const FortyPlayersRound&)>& inspect) {
    SeededSource dice;
    TournamentSetup setup;
    setup.number_of_rounds(9);
    Tournament tournament = created(setup);
    // Comes before the ratings are drawn; swapping the two would change both.
    must(services::random_events::draw_initial_colour(tournament, dice));

    std::vector<types::PlayerDetails> read;
    // Makes 39 players; the late entry in round 4 is the fortieth.
    for (int index = 0; index < 39; ++index) {
        types::PlayerDetails details =
            types::PlayerDetails{}.with_surname(fmt::format("Player{:02}", index)).with_given_name("A");
        // Indexes 3, 10, 17, 24, 31 and 38 stay unrated and use no draw; the other 33 take one
        // each.
        if (index % 7 != 3) details.international_rating = static_cast<std::uint32_t>(1400 + dice.pick(1200));
        if (index % 11 == 0) details = std::move(details).with_title(types::Title::Value::FM);
        read.push_back(std::move(details));
    }
    must(commands::participants::add_read_players(tournament, read,
                                                  {commands::participants::AddedNumbering::AfterExisting{}}));
    must(starting_list::number_players(tournament, std::nullopt, std::nullopt));

    for (std::uint32_t number = 1; number <= 9; ++number) {
        const types::Round next = round(number);
        if (number == 4) {
            // A late entry, numbered into the list by rating.
            types::PlayerId late = must(commands::participants::add_player(tournament, rated("Late", 2200)));
            // Unlike the numbering before round 1, this one states a reason, as rounds have
            // already been played.
            must(starting_list::number_players(tournament, std::nullopt,
                                               starting_list::settings::RenumberingReason::LateEntries));
            expect(tournament.player(late)->entry == round(4), "the late entry does not enter in round 4");
        }
        // This and the following absences must be in place before the round is paired, so that the
        // pairing takes them into account.
        if (number == 6) must(commands::participants::withdraw(tournament, player(7)));
        if (number == 6)
            must(commands::attendance::request_bye(tournament, player(12), next, commands::attendance::ByeValue::Half));
        if (number == 7) must(commands::attendance::announce_absence(tournament, player(20), next));

        PairingOptions options;
        // Taken after the round's events and before pairing, so it holds the state the round is
        // paired from.
        Snapshot paired_from = tournament.snapshot();
        if (number == 8) {
            // Round 7 left one game without a result: round 8 is paired on its adjourned reading.
            PairingResult reported = must(services::pairing::generate_next_round(tournament, {}));
            const auto* missing = std::get_if<PairingStatus::ResultsMissing>(&reported.status.value);
            expect(missing != nullptr, "round 8 is not reported as missing a result");
            expect(missing->report.games.size() == 1, "round 8 is not missing exactly one result");
            // The first attempt only yields the acknowledgement; the pairing below succeeds by
            // handing it back.
            options = options.acknowledging_missing_results(missing->report.acknowledgement);
            // Replaces the plain snapshot, so the callback sees the reading with the open game
            // adjourned.
            paired_from = must(missing_results::read_as_adjourned(tournament));
        }
        PairingResult result = must(services::pairing::generate_next_round(tournament, options));
        expect(result.status.keyword() == "SUCCESS",
               fmt::format("round {} is reported as {}", number, result.status.keyword()));
        // Moves the pairing out of the result, which must not be used afterwards. The dereference
        // relies on the SUCCESS check just before.
        ProposedRound proposal = *std::move(result).into_pairing();
        const std::vector<types::PlayerId> absent = commands::attendance::known_absences(tournament, next);
        // Runs before acceptance, so the tournament passed in does not yet contain the proposed
        // round.
        if (inspect) inspect(FortyPlayersRound{tournament, proposal, paired_from, absent, options.acknowledgement});

        must(services::pairing::accept_round(tournament, proposal));
        std::vector<tournament::Game> games = tournament.games(next);
        // Has to come before the loop, which indexes the boards by the position of the game.
        expect(games.size() == proposal.boards.size(), fmt::format("round {} lost boards on acceptance", number));
        for (std::size_t index = 0; index < games.size(); ++index) {
            expect(games[index].white == proposal.boards[index].white &&
                       games[index].black == proposal.boards[index].black,
                   fmt::format("board {} of round {} changed on acceptance", index + 1, number));
            // One game of round 7 stays without a result until round 8 is paired.
            if (number == 7 && index == games.size() - 1) continue;
            must(commands::results::record_result(tournament, games[index].game, result_for(dice)));
        }
        // The open game gets its result only after round 8 is accepted, so round 9 can be paired
        // without an acknowledgement.
        if (number == 8) {
            const tournament::Game last = tournament.games(round(7)).back();
            must(commands::results::record_result(tournament, last.game, {GameResult::Draw{}}));
        }
    }
    return tournament;
}

const Tournament& forty_players() {
    // Played on the first call and kept, so later callers share one tournament and get it
    // read-only. If playing throws, the next call tries again.
    static const Tournament played = play_forty_players();
    return played;
}

}  // namespace quorvane_application::testing_support
