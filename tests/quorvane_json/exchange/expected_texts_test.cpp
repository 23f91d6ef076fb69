// Every exchange record written for the 40-player tournament after round 9, compared whole with
// its expected text in exchange/expected/.
//
// The expected texts are reviewed by reading, never regenerated blindly: when a record changes,
// the test leaves the written text beside the test program as NAME.actual; read the difference,
// check each changed value against the tournament, and only then copy it over the expected file.

#include <gtest/gtest.h>

#include "quorvane_application/publication.hpp"
#include "quorvane_application/rating_report/writing.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_json/exchange/exchange_support.hpp"
#include "quorvane_json/exchange/publication.hpp"
#include "quorvane_json/exchange/rating_report.hpp"
#include "quorvane_json/exchange/standings.hpp"
#include "quorvane_trf/report.hpp"

namespace quorvane_json::exchange {
namespace {

using exchange_support::completed_forty_players;
using exchange_support::expect_text;
using quorvane_application::testing_support::must;

TEST(FortyPlayersTexts, Standings) {
    const auto after_nine = must(quorvane_application::standings::ranking::standings(
        completed_forty_players(), quorvane_application::testing_support::round(9)));
    expect_text("standings_round_9.json", standings::standings_to_json(after_nine).value());
    // After round 1 the first tied group is ordered by the recorded lots; the others wait.
    const auto after_one = must(quorvane_application::standings::ranking::standings(
        completed_forty_players(), quorvane_application::testing_support::round(1)));
    expect_text("standings_round_1.json", standings::standings_to_json(after_one).value());
}

TEST(FortyPlayersTexts, StandingsSettings) {
    expect_text("standings_settings.json",
                standings::standings_settings_to_json(completed_forty_players().standings_settings()).value());
}

TEST(FortyPlayersTexts, ReportInputs) {
    expect_text("report_inputs.json",
                rating_report::report_inputs_to_json(completed_forty_players().report_inputs()).value());
}

TEST(FortyPlayersTexts, RatingReport) {
    const auto report = must(quorvane_application::rating_report::writing::rating_report(completed_forty_players(),
                                                                                         "Brenmoor 1.0"));
    expect_text("rating_report.json", rating_report::rating_report_to_json(report).value());
}

TEST(FortyPlayersTexts, ReportFile) {
    // The file needs a date for every round; the two players without FIDE data are acknowledged,
    // through the request as the session builds it.
    auto tournament = completed_forty_players();
    must(tournament.set_round_date(quorvane_application::testing_support::round(9),
                                   quorvane_application::rating_report::inputs::CalendarDate::make(2026, 3, 9)));
    const auto request = rating_report::report_request_from_json(R"({"schema_version": 1, "program": "Brenmoor 1.0",
        "edition": "trf26", "acknowledged": [["RPT_FIDE_ID_MISSING", 1], ["RPT_FIDE_ID_MISSING", 2]]})");
    ASSERT_TRUE(request.ok()) << request.error().display();
    const auto acknowledgements = rating_report::acknowledgements_of(request.value());
    ASSERT_TRUE(acknowledgements.ok()) << acknowledgements.error().display();
    const auto for_file = must(quorvane_application::rating_report::writing::rating_report_for_file(
        tournament, request.value().program, acknowledgements.value()));
    const auto file = quorvane_trf::report::write_report(for_file.content, quorvane_trf::report::ReportEdition::Trf26);
    ASSERT_TRUE(file.ok());
    expect_text("report_file.json", rating_report::report_file_to_json(for_file, "trf26", file.value()).value());
}

TEST(FortyPlayersTexts, Publication) {
    const auto view = must(quorvane_application::publication::publication(completed_forty_players(),
                                                                          "2026-03-09T18:30:00Z"));
    expect_text("publication.json", publication::publication_to_json(view).value());
}

}  // namespace
}  // namespace quorvane_json::exchange
