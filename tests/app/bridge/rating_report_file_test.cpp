/*
 * These tests export a rating report from a nine-round tournament of forty players. The request
 * names an edition and acknowledges the findings that would otherwise refuse the report; only then
 * does the save dialog open, and the chosen path receives the file. The answer holds a record of
 * the report as well as the path, and the record is given even when nothing was written. Expected
 * records and bytes come from rating_report_file with the same request, so the tests check that
 * export passes them on unchanged, not how the report itself is laid out.
 */
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/exchange_files.hpp"
#include "app/files/files_support.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/services/forty_players_support.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_trf/report.hpp"

namespace quorvane_app::bridge::exchange_files {
namespace {

namespace fs = std::filesystem;
namespace service_support = quorvane_application::testing_support;
using arguments::files::ReportAcknowledgement;
using arguments::files::ReportFileRequest;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using platform::dialogs::FileFilter;
using platform::dialogs::SaveDialog;

/// The forty players' tournament after its ninth round with everything a rating report needs,
/// but the FIDE data of players 1 and 2, which a request must acknowledge.
quorvane_application::tournament::Tournament reportable() {
    using namespace quorvane_application;
    using service_support::must;
    // Starts from a shared fixture and fills in what the report asks for step by step. What is
    // left out matters as much: the gaps of players 1 and 2 are the findings that
    // ReportDesk::request acknowledges, so the two have to change together.
    tournament::Tournament tournament = service_support::forty_players();
    tournament.set_info(types::TournamentInfo{}
                            .with_name("Forty Open")
                            .with_place("Utrecht")
                            .with_federation("NED")
                            .with_start_date("2026/03/01")
                            .with_end_date("2026/03/09")
                            .with_chief_arbiter("A. Arbiter")
                            .with_time_control("90 min + 30 s"));
    // Round n is played on day n of March 2026, so round 1 falls on the start date and round 9 on
    // the end date set above.
    for (std::uint32_t number = 1; number <= 9; ++number) {
        must(tournament.set_round_date(service_support::round(number),
                                       rating_report::inputs::CalendarDate::make(2026, 3, static_cast<std::uint8_t>(number))));
    }
    tournament.set_time_control_code(rating_report::inputs::TimeControlCode::parse("40/5400+30:1800+30").value());
    tournament.set_rating_list(rating_report::inputs::RatingList::Standard);
    for (const types::PlayerInfo& info : tournament.players()) {
        // These two keep no FIDE identifier, which yields one RPT_FIDE_ID_MISSING finding for each
        // of them.
        if (info.player.value() <= 2) continue;
        // The existing details are copied and extended, so names and ratings from the fixture
        // survive. The identifier is derived from the player number and is therefore unique:
        // player 3 gets 5000003, player 40 gets 5000040.
        types::PlayerDetails details = std::move(types::PlayerDetails(info.details))
                                           .with_fide_id(fmt::format("{}", 5000000 + info.player.value()))
                                           .with_birth_date("1990/01/01");
        // Even numbers become "w" and odd ones "m", so both values occur in the report.
        details.sex = info.player.value() % 2 == 0 ? "w" : "m";
        details.federation = "NED";
        must(commands::participants::set_player_details(tournament, info.player, std::move(details)));
    }
    must(tournament.correct_tie_breaks(standings::descriptor::TieBreakSequence::parse("BH/C1,BH,SB,DE,WIN,ARO").value(),
                                       standings::settings::RemainingTies::DrawingOfLots));
    return tournament;
}

// The scratch directory comes first because the app handle's data path is built from it during
// initialisation. The second dialog text is the suggested file name without its extension.
struct ReportDesk {
    ScratchDirectory scratch;
    FixedAppHandle app{scratch / "data"};
    Session session;
    DialogText dialog{"Rating reports", "Forty Open"};

    ReportDesk() { session.install(reportable()); }

    // Acknowledges exactly the two findings left open by reportable(), one per player number. The
    // edition is passed through unchecked, so a test can also hand in one that the export refuses.
    static ReportFileRequest request(std::string edition) {
        return {std::move(edition), {ReportAcknowledgement{"RPT_FIDE_ID_MISSING", 1}, ReportAcknowledgement{"RPT_FIDE_ID_MISSING", 2}}};
    }
};

TEST(ExportRatingReport, WritesTheFileAndAnswersItsRecord) {
    for (const std::string edition : {"trf26", "trf16"}) {
        SCOPED_TRACE(edition);
        // Each edition gets its own desk, so neither the dialog history nor the written file
        // carries over from the one before.
        ReportDesk desk;
        // The target already exists, so the byte comparison further down also proves that the old
        // content is replaced and not appended to.
        put_file(desk.scratch / "report.trf", "the old report");
        desk.app.dialogs().answer(desk.scratch / "report.trf");
        const auto outcome = export_rating_report(desk.session, desk.app, ReportDesk::request(edition), desk.dialog);
        ASSERT_TRUE(outcome.ok()) << outcome.error().message();
        // The extension is added to the suggested name: "Forty Open" becomes "Forty Open.trf".
        EXPECT_EQ(desk.app.dialogs().saved().back(), (SaveDialog{FileFilter{"Rating reports", {"trf"}}, "Forty Open.trf"}));
        EXPECT_TRUE(outcome.value().completed);
        EXPECT_EQ(outcome.value().path, (desk.scratch / "report.trf").native());

        // Building the report a second time from the same session and request must give the same
        // record and bytes, which holds only if the output depends on nothing else, such as the
        // time of the call.
        const auto [record, file] = rating_report_file(desk.session, ReportDesk::request(edition)).value();
        EXPECT_EQ(outcome.value().document, record);
        EXPECT_EQ(file_bytes(desk.scratch / "report.trf"), file);
        EXPECT_NE(record.find("\"edition\": \"" + edition + "\""), std::string::npos) << record.substr(0, 300);
        EXPECT_FALSE(desk.session.unsaved) << "the export changes nothing";
    }
}

TEST(ExportRatingReport, ACancelledDialogStillAnswersTheRecord) {
    ReportDesk desk;
    // A cancel is an ordinary outcome and not an error: the call succeeds with completed false and
    // an empty path.
    desk.app.dialogs().answer(std::nullopt);
    const auto outcome = export_rating_report(desk.session, desk.app, ReportDesk::request("trf26"), desk.dialog);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    EXPECT_FALSE(outcome.value().completed);
    EXPECT_EQ(outcome.value().path, "");
    EXPECT_EQ(outcome.value().document, rating_report_file(desk.session, ReportDesk::request("trf26")).value().first);
    // The scratch directory must stay empty, so neither a report nor a partial file may be created
    // before the dialog has been answered.
    EXPECT_EQ(files::testing::entries(desk.scratch.path()), std::set<std::string>());
}

TEST(ExportRatingReport, RefusesBeforeAnyDialog) {
    ReportDesk desk;
    // An empty message means that only the code is compared, because that refusal is not checked
    // for a single violation with a fixed text.
    struct Case {
        std::string what;
        ReportFileRequest request;
        std::string code;
        std::string message;
    };
    // A finding is identified by its code together with the player number. In the second case
    // entries 0 and 2 are equal, and the error points at the repeat, counted from zero:
    // acknowledged[2]. The last case acknowledges nothing, so the open findings of players 1 and 2
    // refuse the report.
    const std::vector<Case> cases = {
        {"edition trf21", ReportDesk::request("trf21"), "JSN_INVALID_VALUE", "edition: an edition is trf26 or trf16"},
        {"acknowledged twice",
         {"trf26",
          {ReportAcknowledgement{"RPT_FIDE_ID_MISSING", 1}, ReportAcknowledgement{"RPT_FIDE_ID_MISSING", 2},
           ReportAcknowledgement{"RPT_FIDE_ID_MISSING", 1}}},
         "JSN_INVALID_VALUE",
         "acknowledged[2]: a finding is acknowledged once"},
        {"not acknowledged", {"trf26", {}}, "APP_RATING_REPORT_REFUSED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refused = export_rating_report(desk.session, desk.app, c.request, desk.dialog);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), c.code);
        if (!c.message.empty()) {
            // Stops the test unless there is exactly one violation, since the next line indexes
            // the list.
            ASSERT_EQ(refused.error().violations().size(), 1U) << refused.error().message();
            EXPECT_EQ(refused.error().violations()[0].message, c.message);
        }
    }
    Session empty;
    EXPECT_EQ(export_rating_report(empty, desk.app, ReportDesk::request("trf26"), desk.dialog).error(),
              error::no_tournament());
    // One desk serves all the cases, so a count of zero covers every refusal above, including the
    // one for the session without a tournament. A user is never asked for a path that could not be
    // used.
    EXPECT_EQ(desk.app.dialogs().shown(), 0U);
}

}  // namespace
}  // namespace quorvane_app::bridge::exchange_files
