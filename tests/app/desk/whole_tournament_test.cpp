// A whole tournament of 40 players and 9 rounds run through `dispatch_command` alone, the way
// the page runs one, beside the same tournament run through the service directly: after every
// round the tournament view the commands answer is the view of the service's own tournament,
// and every generated pairing is the engine's. Along the way: players entered and numbered, a
// manual first round recorded with an override, every round explained, a late entry renumbered
// in (round 4), a withdrawal and a half-point bye (round 6), an announced absence (round 7), a
// corrected result (round 3), round 8 paired under the acknowledgement of the one game of round 7
// still without a result, the standings after every round by a tie-break sequence, the rating
// report's inputs, the publication settings, the rating report and the published view.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/bridge/tournament_view.hpp"
#include "app/desk/desk_support.hpp"
#include "app/replies/records.hpp"
#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/commands/results.hpp"
#include "quorvane_application/publication.hpp"
#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_json/exchange/publication.hpp"
#include "quorvane_json/exchange/rating_report.hpp"
#include "quorvane_json/exchange/standings.hpp"
#include "quorvane_json/publication.hpp"
#include "quorvane_application/random/source.hpp"
#include "quorvane_application/services/manual.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::desk_testing::whole_steps {
namespace {

namespace app = quorvane_application;
using app::commands::results::GameResult;
using app::tournament::Tournament;
using quorvane_core::chess::colour::ChessColour;

// Unwraps a service result. A refusal becomes a thrown Defect carrying the service's message, so
// the test ends at the step that failed instead of going on with a shadow tournament that lags
// behind the desk's.
template <class T, class E>
T must(quorvane_core::Result<T, E> result) {
    if (!result.ok()) throw quorvane_core::Defect("the service refused: " + result.error().message());
    // A step that only succeeds or fails has a void value and returns nothing here; any other
    // value is moved out of the result, which is spent afterwards.
    if constexpr (!std::is_void_v<T>) return std::move(result).value();
}

app::types::PlayerId id(std::uint64_t value) { return app::types::PlayerId::make(value).value(); }
app::types::Round round_number(std::uint32_t value) { return app::types::Round::make(value).value(); }

/// A result and its keyword: mostly decisive or drawn, now and then a forfeit.
std::pair<GameResult, std::string> result_for(app::random::source::RandomSource& dice) {
    // Two of the 20 values give a forfeit; the other 18 leave the switch for a second draw among
    // three. A forfeit thus takes one draw from the dice and a played game two, and White's win,
    // Black's win and the draw each come up 3 times in 10.
    switch (dice.pick(20)) {
        // Both halves of a pair have to state the same result: the first goes to the service, the
        // second is placed unquoted into the command's JSON.
        case 0: return {{GameResult::ForfeitWin{ChessColour::White}}, R"({"kind":"forfeitWin","colour":"white"})"};
        case 1: return {{GameResult::ForfeitWin{ChessColour::Black}}, R"({"kind":"forfeitWin","colour":"black"})"};
        default: break;
    }
    switch (dice.pick(3)) {
        case 0: return {{GameResult::WhiteWins{}}, R"({"kind":"whiteWins"})"};
        case 1: return {{GameResult::BlackWins{}}, R"({"kind":"blackWins"})"};
        default: return {{GameResult::Draw{}}, R"({"kind":"draw"})"};
    }
}

// The stream starts from constants, so each run draws the same ratings and results. All draws come
// from one sequence: one more or one fewer anywhere changes every value drawn after it.
struct SeededSource final : app::random::source::RandomSource {
    app::random::source::SipHashStream stream{350, 40};
    std::uint64_t pick(std::uint64_t bound) override {
        // The stream is handed over as a callable, so uniform_below can take as many numbers as it
        // needs for one pick below the bound.
        return app::random::source::uniform_below(bound, [this] { return stream.next(); });
    }
};

/// The pairs of the service's proposal, in board order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs_of(const app::services::pairing::ProposedRound& proposal) {
    // White comes first in each pair, so comparing these with the boards of a reply checks colours
    // and board order as well as opponents. The bye is not among them and is compared separately.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    for (const auto& board : proposal.boards) pairs.emplace_back(board.white.value(), board.black.value());
    return pairs;
}

// Every change is made twice, by a command on the desk and by a service call on `shadow`, and both
// must carry the same values. A change made on one side alone shows at the next comparison of the
// views. Random values are drawn once and used for both sides.
TEST(DeskWholeTournament, FortyPlayersNineRoundsThroughCommandsAlone) {
    Desk desk;
    SeededSource dice;

    desk.ok("create_tournament", new_tournament(9));
    // This setup has to agree with what new_tournament(9) sends, or the views differ from the
    // first comparison on.
    app::tournament::TournamentSetup setup;
    setup.number_of_rounds(9);
    setup.info = app::types::TournamentInfo{}.with_name("Desk Open");
    setup.initial_colour(ChessColour::White);
    Tournament shadow = must(setup.create());

    // Compares the whole reply as text, so field order and formatting count too. A difference is
    // reported under the name of the step, and the test goes on.
    const auto same_view = [&](std::string_view when) {
        SCOPED_TRACE(when);
        auto view = bridge::tournament_view::view_of(shadow, std::nullopt, true);
        view.serial = 1;  // the one tournament the desk has created
        const std::string expected = replies::records::reply_text(view);
        EXPECT_EQ(desk.ok("tournament"), expected);
    };

    // 39 players start and the 40th enters before round 4. The odd number gives rounds 1 to 3 a
    // bye.
    for (int index = 0; index < 39; ++index) {
        const std::string surname = fmt::format("Player{:02}", index);
        app::types::PlayerDetails details = app::types::PlayerDetails{}.with_surname(surname).with_given_name("A");
        std::string fields = fmt::format(R"("surname":"{}","givenName":"A")", surname);
        // Indices 3, 10, 17, 24, 31 and 38 stay unrated, so the numbering also has to place
        // players without a rating. Nothing is drawn for them. The others get 1400 to 2599, as
        // pick(1200) stays below 1200.
        if (index % 7 != 3) {
            const auto rating = static_cast<std::uint32_t>(1400 + dice.pick(1200));
            details.international_rating = rating;
            fields += fmt::format(R"(,"internationalRating":{})", rating);
        }
        if (index % 11 == 0) {
            details = std::move(details).with_title(app::types::Title::Value::FM);
            fields += R"(,"details":{"title":"FM"})";
        }
        // The fields are a fragment without braces of their own. In the format string doubled
        // braces stand for single ones, so the result reads {"player":{"surname":"Player00",...}}.
        desk.ok("add_player", fmt::format(R"({{"player":{{{}}}}})", fields));
        must(app::commands::participants::add_player(shadow, app::types::Player{std::move(details), std::nullopt}));
    }
    desk.ok("number_players", R"({"request":{}})");
    must(app::starting_list::number_players(shadow, std::nullopt, std::nullopt));
    same_view("after the players are numbered");

    // The tie-break sequence and the report's inputs that do not depend on a round.
    desk.ok("set_sequence", R"({"sequence":["BH/C1","BH","SB"]})");
    // The command names no source for the sequence, but the service call must. The rank_order
    // comparison below shows whether both sides stored the same settings.
    must(shadow.set_tie_break_sequence(app::standings::descriptor::TieBreakSequence::parse("BH/C1,BH,SB").value(),
                                       app::standings::settings::SequenceSource::TournamentDefined));
    desk.ok("set_time_control_code", R"({"code":"90+30"})");
    shadow.set_time_control_code(app::rating_report::inputs::TimeControlCode::parse("90+30").value());
    desk.ok("set_rating_list", R"({"list":"standard"})");
    shadow.set_rating_list(app::rating_report::inputs::RatingList::Standard);
    // The exchange records the commands answer are those of the service's own tournament.
    const auto same_text = [&](std::string_view command, std::string arguments, const auto& written) {
        SCOPED_TRACE(command);
        // Inside the lambda this assertion leaves only the lambda: if the service's document could
        // not be written, the command is not sent and the test continues after the call.
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(desk.ok(command, arguments), replies::records::reply_text(bridge::views::JsonText{written.value()}));
    };
    same_text("rank_order", "{}", quorvane_json::exchange::standings::standings_settings_to_json(shadow.standings_settings()));

    for (std::uint32_t number = 1; number <= 9; ++number) {
        SCOPED_TRACE(fmt::format("round {}", number));
        const app::types::Round next = round_number(number);
        // The entrant's rating is fixed rather than drawn, so the dice are not disturbed. The
        // field grows from 39 to 40, which leaves rounds 4 and 5 without a bye. Renumbering comes
        // after the entry, so that it includes the new player.
        if (number == 4) {
            desk.ok("add_player", new_player("Late", 2200));
            app::types::PlayerDetails late = app::types::PlayerDetails{}.with_surname("Late").with_given_name("A");
            late.international_rating = 2200;
            must(app::commands::participants::add_player(shadow, app::types::Player{std::move(late), std::nullopt}));
            desk.ok("number_players", R"({"request":{"reason":"LATE_ENTRIES","acknowledged":true}})");
            must(app::starting_list::number_players(shadow, std::nullopt,
                                                    app::starting_list::settings::RenumberingReason::LateEntries));
        }
        // Both changes must precede the pairing they affect. Without players 7 and 12, 38 of the
        // 40 are paired in round 6.
        if (number == 6) {
            desk.ok("withdraw_player", R"({"player":7})");
            must(app::commands::participants::withdraw(shadow, id(7)));
            desk.ok("request_bye", R"({"request":{"player":12,"round":6,"value":"half"}})");
            must(app::commands::attendance::request_bye(shadow, id(12), next, app::commands::attendance::ByeValue::Half));
        }
        // Player 12 is back and player 7 stays out, so this absence again leaves 38 to pair. In
        // rounds 8 and 9 player 20 returns, which makes 39 and brings the bye back.
        if (number == 7) {
            desk.ok("announce_absence", R"({"announcement":{"player":20,"round":7}})");
            must(app::commands::attendance::announce_absence(shadow, id(20), next));
        }
        const std::string date = fmt::format("2026-03-{:02}", number);
        desk.ok("set_round_date", fmt::format(R"({{"round":{},"date":"{}"}})", number, date));
        must(shadow.set_round_date(next, app::rating_report::inputs::CalendarDate::parse(date).value()));
        same_view("before the pairing");

        app::services::pairing::PairingOptions options;
        std::string arguments = "{}";
        // Round 7 still has an open game, so the first request yields no pairing but a report with
        // an acknowledgement. The desk's is copied back as it stands, the service's is taken from
        // its own report, and the second request below carries them.
        if (number == 8) {
            const std::string reported = desk.ok("generate_next_round");
            const Parsed parsed(reported);
            ASSERT_EQ(at(parsed.root(), "status").text(), "RESULTS_MISSING");
            arguments = fmt::format(R"({{"acknowledgingMissingResults":{}}})",
                                    at(at(parsed.root(), "missingResults"), "acknowledgement").json_text());
            const auto service = must(app::services::pairing::generate_next_round(shadow, {}));
            options = options.acknowledging_missing_results(
                std::get<app::services::pairing::PairingStatus::ResultsMissing>(service.status.value)
                    .report.acknowledgement);
        }
        const std::string pairing = desk.ok("generate_next_round", arguments);
        auto engine = must(app::services::pairing::generate_next_round(shadow, options));
        // The proposal is dereferenced on the next line without a check, so any other status has
        // to stop the test here.
        ASSERT_EQ(engine.status.keyword(), "SUCCESS");
        const auto proposal = *std::move(engine).into_pairing();
        EXPECT_EQ(boards_of(pairing), pairs_of(proposal));
        if (proposal.bye) {
            // The search text runs on to the comma after the id, so that player 3 is not found in
            // a reply that gives the bye to player 30.
            EXPECT_NE(pairing.find(fmt::format(R"("bye":{{"player":{{"id":{},)", proposal.bye->player.value())),
                      std::string::npos);
        }
        const Parsed explained(desk.ok("explain_round"));
        EXPECT_EQ(at(explained.root(), "ruleset").text(), "fide:dutch:2026-02-01");

        if (number == 1) {
            // The first round by hand: the engine's pairing with the colours of board 1 swapped.
            auto boards = pairs_of(proposal);
            std::swap(boards[0].first, boards[0].second);
            std::string list;
            app::services::manual::ManualPairing by_hand{{}, std::nullopt, std::nullopt, next};
            // One loop fills the command's JSON and the service's pairing, so both hold the same
            // boards in the same order.
            for (const auto& [white, black] : boards) {
                list += fmt::format(R"({}{{"white":{},"black":{}}})", list.empty() ? "" : ",", white, black);
                by_hand.board(id(white), id(black));
            }
            std::string bye;
            // With 39 players round 1 has a bye, which the manual pairing must name too. The comma
            // belongs to the fragment, so an empty one still leaves valid JSON.
            if (proposal.bye) {
                bye = fmt::format(R"(,"bye":{})", proposal.bye->player.value());
                by_hand.bye = proposal.bye->player;
            }
            const std::string manual = fmt::format(R"({{"pairing":{{"round":1,"boards":[{}]{}}}}})", list, bye);
            EXPECT_NE(desk.ok("validate_manual_pairing", manual).find("VALID_BUT_NOT_FIDE_DUTCH"), std::string::npos);
            // Recording without an override is refused, as the pairing is not the FIDE Dutch one.
            // The command carries no boards: the desk records the pairing it validated before,
            // which is why validation is repeated ahead of the second attempt.
            EXPECT_FALSE(desk.call("record_manual_pairing").ok);
            desk.ok("validate_manual_pairing", manual);
            desk.ok("record_manual_pairing",
                    R"({"overrideInput":{"reasonCode":"ARBITER_DECISION","explanation":"Board 1 colours by hand"}})");
            const auto report = must(app::services::manual::validate_pairing(shadow, by_hand));
            must(app::services::manual::record_manual_round(
                shadow, by_hand, report, app::services::manual::Override{"ARBITER_DECISION", "Board 1 colours by hand"}));
        } else {
            // The command names no pairing, since the desk holds the proposal it generated last;
            // the service is handed its own.
            desk.ok("accept_round");
            must(app::services::pairing::accept_round(shadow, proposal));
        }
        same_view("after the round is recorded");

        const std::vector<std::uint64_t> games = games_of(desk.ok("games", fmt::format(R"({{"round":{}}})", number)));
        const std::vector<app::tournament::Game> service_games = shadow.games(next);
        ASSERT_EQ(games.size(), service_games.size());
        for (std::size_t index = 0; index < games.size(); ++index) {
            // The ids must agree before results are recorded by them, or the two sides would enter
            // results for different games.
            ASSERT_EQ(games[index], service_games[index].game.value());
            // The last game of round 7 stays open and takes no draw from the dice. The refused
            // standings of round 7 and the acknowledgement in round 8 both depend on it.
            if (number == 7 && index + 1 == games.size()) continue;
            const auto [given, kind] = result_for(dice);
            desk.ok("record_result", fmt::format(R"({{"input":{{"game":{},"result":{}}}}})", games[index], kind));
            must(app::commands::results::record_result(shadow, service_games[index].game, given));
        }
        // The loop above has already given this game a result, so it is changed with
        // correct_result instead of being recorded again.
        if (number == 3) {
            desk.ok("correct_result", result(games[0], "draw"));
            must(app::commands::results::correct_result(shadow, service_games[0].game, {GameResult::Draw{}}));
        }
        // The open game is closed only after round 8 has been paired without it, and before the
        // standings of round 8, which would otherwise be refused as those of round 7 were.
        if (number == 8) {
            const auto last = shadow.games(round_number(7)).back().game;
            desk.ok("record_result", result(last.value(), "draw"));
            must(app::commands::results::record_result(shadow, last, {GameResult::Draw{}}));
        }
        same_view("after the results");
        const auto standings = app::standings::ranking::standings(shadow, next);
        if (standings.ok()) {
            same_text("standings", fmt::format(R"({{"round":{}}})", number),
                      quorvane_json::exchange::standings::standings_to_json(standings.value()));
        } else {
            // A refusal counts as correct only in round 7, and the command must then answer with
            // the same error code as the service.
            EXPECT_EQ(number, 7U) << "only round 7 waits for a result: " << standings.error().message();
            EXPECT_NE(desk.call("standings", R"({"round":7})").json.find(code(std::string(standings.error().code()))),
                      std::string::npos);
        }
    }

    same_text("report_inputs", "{}", quorvane_json::exchange::rating_report::report_inputs_to_json(shadow.report_inputs()));
    same_text("rank_order", "{}", quorvane_json::exchange::standings::standings_settings_to_json(shadow.standings_settings()));
    // The program name passed here must equal the one the command writes into its report, because
    // the two texts are compared whole.
    const auto report = must(app::rating_report::writing::rating_report(shadow, "Brenmoor 0.1.0"));
    same_text("rating_report", "{}", quorvane_json::exchange::rating_report::rating_report_to_json(report));
    // Publication settings set through the command are the tournament's, as the service stores them.
    const std::string settings =
        R"({"fields":{"rating":true,"title":false,"federation":true,"fide_id":false,"sex":false},)"
        R"("name_form":"FULL","withheld":[],"released_rounds":[8,9],"schedule":[],"participants_informed":true,)"
        R"("online":null})";
    // The settings travel as a JSON document inside a JSON string: dump() adds the quotes and
    // escapes those within. The service parses the same text below.
    desk.ok("set_publication_settings", fmt::format(R"({{"settings":{}}})", nlohmann::json(settings).dump()));
    ASSERT_TRUE(shadow.set_publication_settings(quorvane_json::publication::settings_from_json(settings).value()).ok());
    same_text("publication_settings", "{}", quorvane_json::publication::settings_to_json(shadow.publication_settings()));
    // The time of publication is given to both sides, so the text does not depend on the clock.
    const auto published = must(app::publication::publication(shadow, "2026-03-10T18:00:00Z"));
    same_text("publication", R"({"publishedAt":"2026-03-10T18:00:00Z"})",
              quorvane_json::exchange::publication::publication_to_json(published));

    const std::string history = desk.ok("round_history", R"({"round":1})");
    EXPECT_NE(history.find(R"("provenance":"manualOverride")"), std::string::npos) << history;
    // Round 7 counts as complete by now, because its open game was drawn during round 8.
    const std::string statuses = desk.ok("round_statuses");
    EXPECT_EQ(statuses.find(R"("complete":false)"), std::string::npos) << statuses;
}

}  // namespace
}  // namespace quorvane_app::desk_testing::whole_steps
