/*
 * Supplies one shared tournament and one text comparison to the record tests. The tournament is
 * completed step by step on top of forty_players(), with must around the steps that return a
 * result, and is then handed out as a constant; a test that needs a change copies it. The
 * comparison reads a file below QUORVANE_EXCHANGE_EXPECTED and reports differences without ending
 * the test, so that later records are still compared.
 */
#include "quorvane_json/exchange/exchange_support.hpp"

#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/publication/settings.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/services/forty_players_support.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::exchange::exchange_support {

namespace {

using namespace ::quorvane_application;
namespace forty = ::quorvane_application::testing_support;
using forty::must;

// The order of steps matters at the end: the tie-break sequence is set before the standings after
// round 1 are taken, and the lots are recorded from the group those standings leave waiting. Any
// change here can show in the expected texts.
tournament::Tournament complete() {
    tournament::Tournament tournament = forty::forty_players();
    // The empty second deputy name is part of the input and not a slip to tidy away.
    tournament.set_info(types::TournamentInfo{}
                            .with_name("Forty Open")
                            .with_place("Utrecht")
                            .with_federation("NED")
                            .with_start_date("2026/03/01")
                            .with_end_date("2026/03/09")
                            .with_chief_arbiter("A. Arbiter")
                            .with_time_control("90 min + 30 s")
                            .with_deputy_chief_arbiters({"B. Deputy", "", "C. Deputy"}));
    // The round number doubles as the day, so round 3 is dated 2026-03-03. The loop stops at 8 on
    // purpose: a test that needs a date for round 9 sets it on its own copy.
    for (std::uint32_t number = 1; number <= 8; ++number) {
        must(tournament.set_round_date(forty::round(number),
                                       rating_report::inputs::CalendarDate::make(2026, 3, static_cast<std::uint8_t>(number))));
    }
    tournament.set_time_control_code(rating_report::inputs::TimeControlCode::parse("40/5400+30:1800+30").value());
    tournament.set_rating_list(rating_report::inputs::RatingList::Standard);
    for (const types::PlayerInfo& info : tournament.players()) {
        // Players 1 and 2 stay without FIDE data; the report file test acknowledges a missing
        // identifier for exactly these two.
        if (info.player.value() <= 2) continue;
        // Starts from a copy of the existing details, so fields not set here keep their values.
        // Player 8 gets identifier 5000008 and sex "w", player 7 gets 5000007 and "m".
        types::PlayerDetails details = std::move(types::PlayerDetails(info.details))
                                           .with_fide_id(fmt::format("{}", 5000000 + info.player.value()))
                                           .with_birth_date("1990/01/01");
        details.sex = info.player.value() % 2 == 0 ? "w" : "m";
        details.federation = "NED";
        must(commands::participants::set_player_details(tournament, info.player, std::move(details)));
    }
    must(tournament.correct_tie_breaks(
        standings::descriptor::TieBreakSequence::parse("BH/C1,BH,SB,DE,WIN,ARO").value(),
        standings::settings::RemainingTies::DrawingOfLots));

    // Nobody is tied after round 9 under this sequence; after round 1 many are. The arbiter
    // records lots drawn at the board for the first group waiting then, in the reverse of the
    // standings' order.
    const types::Round first = forty::round(1);
    const auto after_first = must(standings::ranking::standings(tournament, first));
    // front() on an empty list would be undefined, so a changed tournament without a tie stops
    // here with a clear message.
    if (after_first.pending.empty()) throw quorvane_core::Defect("no group waits for lots after round 1");
    // Reversed so that the lots visibly decide: a waiting group 4, 9, 12 is recorded as 12, 9, 4,
    // whereas the same order could not be told from lots that had no effect.
    std::vector<types::PlayerId> order(after_first.pending.front().rbegin(), after_first.pending.front().rend());
    must(standings::ranking::record_drawing_of_lots(tournament, first, std::move(order)));
    const types::Round last = forty::round(9);

    publication::settings::PublicationSettings settings;
    settings.fields.fide_id = true;
    settings.name_form = publication::settings::NameForm::InitialAndSurname;
    settings.withheld = {forty::player(5)};
    settings.released_rounds = {forty::round(1), forty::round(2), last};
    settings.participants_informed = true;
    settings = std::move(settings)
                   .with_schedule({{forty::round(1), "2026-03-01 14:00"},
                                   {forty::round(9), "2026-03-09 10:00"}})
                   .with_online({"https://example.org/forty", "key-forty"});
    must(tournament.set_publication_settings(std::move(settings)));
    return tournament;
}

}  // namespace

const tournament::Tournament& completed_forty_players() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. If complete() throws, the next call tries again.
    static const tournament::Tournament completed = complete();
    return completed;
}

void expect_text(std::string_view name, const std::string& text) {
    const std::string path = fmt::format("{}/{}", QUORVANE_EXCHANGE_EXPECTED, name);
    // Binary mode here and for the written file keeps line ends untranslated, so they take part in
    // the comparison.
    std::ifstream file(path, std::ios::binary);
    std::stringstream expected;
    // An empty file inserts nothing and sets the fail state of expected, not of file, so it still
    // counts as found.
    if (file) expected << file.rdbuf();
    if (file && expected.str() == text) return;
    const std::string actual = fmt::format("{}.actual", name);
    // Written before the check for a missing file, so a new record also leaves its text to read.
    // The temporary stream closes at the end of this statement.
    std::ofstream(actual, std::ios::binary) << text;
    if (!file) {
        ADD_FAILURE() << "no expected text " << path << "; the written one is in " << actual;
        return;
    }
    std::istringstream want(expected.str());
    std::istringstream got(text);
    std::string want_line;
    std::string got_line;
    for (std::size_t line = 1;; ++line) {
        // Both streams advance in every round before anything is compared, so they stay on the
        // same line number. When one text is shorter, its side is reported as "(end)".
        const bool more_wanted = static_cast<bool>(std::getline(want, want_line));
        const bool more_got = static_cast<bool>(std::getline(got, got_line));
        if (!more_wanted && !more_got) break;
        if (!more_wanted || !more_got || want_line != got_line) {
            ADD_FAILURE() << path << " differs from the written text (in " << actual << ") at line " << line
                          << ":\n  expected: " << (more_wanted ? want_line : "(end)")
                          << "\n  written:  " << (more_got ? got_line : "(end)");
            return;
        }
    }
    // getline drops the newline, so "a" and "a\n" give the same lines and only a final newline can
    // differ here. A carriage return stays in its line and is reported by the loop.
    ADD_FAILURE() << path << " differs from the written text (in " << actual << ") in its line ends";
}

}  // namespace quorvane_json::exchange::exchange_support
