/*
 * Runs the TRF import, the TRF export and the page export against scripted dialogs and real files
 * in a scratch directory. A test queues the path the user would choose, or nullopt for a cancelled
 * dialog, and then calls the function, which takes that answer. Afterwards it looks at the
 * outcome, the session and the files on disk. Much of the checking is about what must stay as it
 * was: a cancelled or failed exchange may not disturb the open tournament, its waiting round or an
 * existing file. The variants ending in _command take a SharedSession in place of a plain one.
 */
#include "app/bridge/exchange_files.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/files_support.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_trf/map/exporting.hpp"

namespace quorvane_app::bridge::exchange_files {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using platform::dialogs::SaveDialog;

/// A session with a four-player tournament opened from a document, a round waiting and a
/// participants file kept; scripted dialogs; a data directory in a scratch directory.
struct ExchangeDesk {
    // Must stand before app, whose initialiser builds the data path from it; members are
    // initialised in the order of their declaration.
    ScratchDirectory scratch;
    FixedAppHandle app{scratch / "data"};
    Session session;
    DialogText dialog{"TRF files", "Club"};

    ExchangeDesk() {
        // The tournament has to be installed first, since the round below is generated from the
        // session's tournament.
        session.install(testing_support::tournament_of({{"Berg", "Anna"}, {"Dahl", "Bo"}, {"Ek", "Cy"}, {"Falk", "Di"}}, 5));
        session.document_path = scratch / "club.brenmoor";
        session.unsaved = true;
        // value() is taken without a check: four players with no round played are expected to
        // pair, and the fixture is of no use otherwise.
        session.generated_round =
            quorvane_application::services::pairing::generate_next_round(*session.tournament, {}).value().into_pairing();
        session.participants_file = session::ParticipantsFile{1, {'a'}};
    }

    // Dereferences the result, so it may only be called while the session holds a tournament.
    views::TournamentView view() const { return *tournament_view::tournament_view(session); }

    /// The open tournament exported to a file of the scratch directory.
    fs::path exported(std::string_view name) {
        // The answer has to be queued before the call, because the dialog is answered during it.
        app.dialogs().answer(scratch / name);
        auto outcome = export_trf(session, app, dialog);
        // Throws instead of using ASSERT, which returns without a value and so cannot stand in a
        // function that returns a path.
        if (!outcome.ok()) throw std::runtime_error(outcome.error().message());
        return scratch / name;
    }
};

TEST(ImportTrf, ReplacesTheOpenTournamentWithoutAPathAndWithUnsavedChanges) {
    ExchangeDesk desk;
    const fs::path file = desk.exported("club.trf");
    // Replaces the four players by a single one, so that finding four again after the import
    // proves they came from the file.
    desk.session.install(testing_support::tournament_of({{"Other", "One"}}, 3));
    desk.session.generated_round =
        quorvane_application::services::pairing::generate_next_round(*desk.session.tournament, {}).value().into_pairing();
    // Cleared so that the true expected after the import can only have been set by the import.
    desk.session.unsaved = false;

    desk.app.dialogs().answer(file);
    const auto outcome = import_trf(desk.session, desk.app, desk.dialog);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    // The filter's label is the first dialog text; the extension is added by the command.
    EXPECT_EQ(desk.app.dialogs().opened().back(), (OpenDialog{{FileFilter{"TRF files", {"trf"}}}}));
    EXPECT_TRUE(outcome.value().completed);
    EXPECT_EQ(outcome.value().path, file.native());
    EXPECT_TRUE(outcome.value().notices.empty());
    // The outcome carries a view of the session as it is after the import, so the caller need not
    // ask for it again.
    EXPECT_EQ(outcome.value().tournament, desk.view());
    EXPECT_EQ(outcome.value().tournament.players.size(), 4U);
    EXPECT_EQ(outcome.value().tournament.players[1].full_name, "Dahl, Bo");
    // The TRF file does not become the document path, and the path of the earlier document is gone
    // too. The imported tournament therefore counts as unsaved and not yet stored anywhere.
    EXPECT_EQ(outcome.value().tournament.document_path, std::nullopt);
    EXPECT_TRUE(outcome.value().tournament.unsaved_changes);
    EXPECT_FALSE(desk.session.generated_round) << "the waiting round went with the old tournament";
    EXPECT_TRUE(desk.session.participants_file) << "the participants file stays";
}

TEST(ImportTrf, ACancelledDialogChangesNothing) {
    ExchangeDesk desk;
    const views::TournamentView before = desk.view();
    desk.app.dialogs().answer(std::nullopt);
    const auto outcome = import_trf(desk.session, desk.app, desk.dialog);
    ASSERT_TRUE(outcome.ok());
    // A cancelled import is a success with completed set to false. It gives the unchanged view,
    // and as path the open document's, not an empty one.
    EXPECT_EQ(outcome.value(), (views::DocumentOutcome{before, (desk.scratch / "club.brenmoor").native(), false, {}}));
    EXPECT_TRUE(desk.session.generated_round);

    // With nothing open there is no view to return, so cancelling answers no_tournament. The
    // dialog is still given an answer here, unlike in the export test, where none is needed.
    Session empty;
    desk.app.dialogs().answer(std::nullopt);
    EXPECT_EQ(import_trf(empty, desk.app, desk.dialog).error(), error::no_tournament());
}

TEST(ImportTrf, AFailedImportLeavesTheOpenTournamentAndItsWaitingRound) {
    struct Case {
        std::string name;
        std::optional<std::string> bytes;  // none: no such file
        // An empty code stands for any code starting with TRF_, for files that can be read but not
        // understood.
        std::string code;
    };
    // The first two fail while reading: one does not exist, the other holds the bytes F6 and FC,
    // which are not valid UTF-8 at those places. The last two are plain ASCII and reach the TRF
    // reader, which refuses them.
    const std::vector<Case> cases = {
        {"missing.trf", std::nullopt, "BRIDGE_DOCUMENT_READ"},
        {"latin1.trf", std::string("012 Sch\xF6nberg Open\n001    1 m    Gr\xFCn, Anna\n"), "BRIDGE_DOCUMENT_READ"},
        {"garbage.trf", std::string("this is no TRF file\n"), ""},
        {"team.trf", std::string("012 Club Open\n013 Team A                             1    2\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desk for each case, so that damage done by one failed import cannot hide behind or
        // spoil the next.
        ExchangeDesk desk;
        const views::TournamentView before = desk.view();
        if (c.bytes) put_file(desk.scratch / c.name, *c.bytes);
        desk.app.dialogs().answer(desk.scratch / c.name);
        const auto outcome = import_trf(desk.session, desk.app, desk.dialog);
        ASSERT_FALSE(outcome.ok());
        if (c.code.empty()) {
            // rfind with start position 0 can match only at the beginning, so 0 means the code has
            // this prefix.
            EXPECT_EQ(outcome.error().code().rfind("TRF_", 0), 0U) << outcome.error().code();
        } else {
            EXPECT_EQ(outcome.error().code(), c.code);
            EXPECT_EQ(outcome.error().arguments()[0].name, "path");
        }
        EXPECT_EQ(desk.view(), before);
        EXPECT_EQ(desk.session.document_path, desk.scratch / "club.brenmoor");
        EXPECT_TRUE(desk.session.generated_round);
    }
}

TEST(ExportTrf, WritesTheFileWithTheExportNoticesAndChangesNothing) {
    ExchangeDesk desk;
    const views::TournamentView before = desk.view();
    desk.app.dialogs().answer(desk.scratch / "out.trf");
    const auto outcome = export_trf(desk.session, desk.app, desk.dialog);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    // The suggested file name is the second dialog text with the extension appended: "Club" gives
    // "Club.trf".
    EXPECT_EQ(desk.app.dialogs().saved().back(), (SaveDialog{FileFilter{"TRF files", {"trf"}}, "Club.trf"}));
    EXPECT_EQ(outcome.value().tournament, before);
    EXPECT_TRUE(outcome.value().completed);

    // Exports the same tournament directly, so the expected notices follow the mapping and need
    // not be listed here.
    auto expected = quorvane_trf::map::exporting::export_tournament(*desk.session.tournament);
    ASSERT_TRUE(expected.ok());
    // ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(outcome.value().notices.size(), expected.value().notices.size());
    for (std::size_t i = 0; i < expected.value().notices.size(); ++i) {
        EXPECT_EQ(outcome.value().notices[i].code, expected.value().notices[i].code()) << "in the export's order";
        EXPECT_EQ(outcome.value().notices[i].path, std::nullopt);
    }
    EXPECT_NE(file_bytes(desk.scratch / "out.trf").find("Dahl, Bo"), std::string::npos);
    EXPECT_EQ(desk.view(), before);
    EXPECT_TRUE(desk.session.generated_round);
}

TEST(ExportTrf, RefusesWithoutATournamentBeforeAnyDialogAndCancelsQuietly) {
    ExchangeDesk desk;
    Session empty;
    // No answer is queued: the refusal has to come before a dialog is opened, which the count of 0
    // confirms.
    EXPECT_EQ(export_trf(empty, desk.app, desk.dialog).error(), error::no_tournament());
    EXPECT_EQ(desk.app.dialogs().shown(), 0U);

    desk.app.dialogs().answer(std::nullopt);
    const auto cancelled = export_trf(desk.session, desk.app, desk.dialog);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value().completed);
    // Not even the data directory may have been created by a cancelled export.
    EXPECT_TRUE(files::testing::entries(desk.scratch.path()).empty());
}

TEST(ExportTrf, ATournamentTheFileCannotHoldWritesNoFile) {
    ExchangeDesk desk;
    // A copy is changed and handed back through set_info, leaving the other fields of the info as
    // they were.
    quorvane_application::types::TournamentInfo info = desk.session.tournament->info();
    info.name = "Club\x01Open";  // a control character, which no TRF line may hold
    desk.session.tournament->set_info(info);
    // The target already exists, so the test would notice an export that empties or replaces the
    // file before it knows whether the tournament can be written.
    put_file(desk.scratch / "old.trf", "the old file");
    desk.app.dialogs().answer(desk.scratch / "old.trf");
    const auto refused = export_trf(desk.session, desk.app, desk.dialog);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code().rfind("TRF_", 0), 0U) << refused.error().code();
    EXPECT_EQ(file_bytes(desk.scratch / "old.trf"), "the old file");
    // The same refusal with a target that does not exist yet: no empty file may be left behind.
    desk.app.dialogs().answer(desk.scratch / "new.trf");
    EXPECT_FALSE(export_trf(desk.session, desk.app, desk.dialog).ok());
    EXPECT_FALSE(fs::exists(desk.scratch / "new.trf"));
}

// A name longer than its column: the refusal names the participant, by number and name, and the
// field, so that the arbiter knows whose name to shorten; no file is written.
TEST(ExportTrf, ANameTooLongForTheFileNamesTheParticipant) {
    ExchangeDesk desk;
    const std::string name = "Hern\u00e1ndez Rodr\u00edguez, Mar\u00eda Fernanda";  // 35 characters
    desk.session.install(testing_support::tournament_of(
        {{"Berg", "Anna"}, {"Hern\u00e1ndez Rodr\u00edguez", "Mar\u00eda Fernanda"}, {"Ek", "Cy"}}, 5));
    const quorvane_application::types::PlayerInfo* player = nullptr;
    // Keeps the list in a variable of its own, since player points into it and is still used after
    // the session has been moved away.
    const std::vector<quorvane_application::types::PlayerInfo> players = desk.session.tournament->players();
    for (const auto& info : players)
        if (info.details.full_name() == name) player = &info;
    ASSERT_TRUE(player);
    // Moves the session out of the desk; from here on only shared may be used.
    SharedSession shared(std::move(desk.session));
    desk.app.dialogs().answer(desk.scratch / "club.trf");
    const auto refused = export_trf_command(desk.app, shared, desk.dialog);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "TRF_PLAYER_NOT_WRITABLE");
    EXPECT_EQ(refused.error().message(), fmt::format("participant {}: the name is longer than 33 characters, the width "
                                                     "of its column",
                                                     player->player.value()));
    const auto& arguments = refused.error().arguments();
    ASSERT_EQ(arguments.size(), 4U);
    EXPECT_EQ(arguments[0].name, "participant");
    // The participant arrives with tpn and name filled in, not just the number, so a message can
    // be worded from the argument alone.
    EXPECT_EQ(std::get<quorvane_core::arguments::ParticipantArgument>(arguments[0].value.value),
              (quorvane_core::arguments::ParticipantArgument{player->player.value(), player->tpn.value(), name}));
    EXPECT_EQ(std::get<quorvane_core::arguments::KeywordArgument>(arguments[1].value.value).word, "name");
    EXPECT_EQ(arguments[3], quorvane_core::arguments::Argument::integer("width", 33));
    EXPECT_FALSE(fs::exists(desk.scratch / "club.trf"));
}

TEST(ExportPageFile, WritesTheTextsExactBytesWithoutATournament) {
    ScratchDirectory scratch;
    FixedAppHandle app(scratch / "data");
    // Mixes CRLF with LF, ends in an empty line and holds characters of two and three bytes, so
    // any newline translation, trimming or re-encoding would show up in the comparison below.
    const std::string page = "<!doctype html>\r\n<p>Gr\xC3\xBCn \xE2\x80\x94 \xC2\xBD</p>\n\n";
    app.dialogs().answer(scratch / "page.html");
    const auto outcome = export_page_file(app, page, DialogText{"Web pages", "Round 3"});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(), (views::PageFileOutcome{(scratch / "page.html").native(), true}));
    EXPECT_EQ(app.dialogs().saved().back(), (SaveDialog{FileFilter{"Web pages", {"html"}}, "Round 3.html"}));
    EXPECT_EQ(file_bytes(scratch / "page.html"), page);

    app.dialogs().answer(std::nullopt);
    // There is no document path to fall back on here, so a cancelled page export returns an empty
    // path.
    EXPECT_EQ(export_page_file(app, page, DialogText{"Web pages", "x"}).value(), (views::PageFileOutcome{"", false}));

    // The parent directory does not exist. The write fails instead of creating it, and the message
    // ends with the system's reason.
    app.dialogs().answer(scratch / "missing" / "page.html");
    const auto refused = export_page_file(app, page, DialogText{"Web pages", "x"});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "BRIDGE_DOCUMENT_WRITE");
    EXPECT_EQ(refused.error().message(),
              "Could not write " + (scratch / "missing" / "page.html").native() + ": No such file or directory");
}

TEST(ExchangeCommands, LeaveTheRecentDocumentsAlone) {
    ExchangeDesk desk;
    SharedSession shared(std::move(desk.session));
    desk.app.dialogs().answer(desk.scratch / "a.trf");
    ASSERT_TRUE(export_trf_command(desk.app, shared, desk.dialog).ok());
    // Queued again because an answer serves one dialog; the import reads the file the export has
    // just written.
    desk.app.dialogs().answer(desk.scratch / "a.trf");
    ASSERT_TRUE(import_trf_command(desk.app, shared, desk.dialog).ok());
    desk.app.dialogs().answer(desk.scratch / "a.html");
    ASSERT_TRUE(export_page_file_command(desk.app, shared, "<p>", desk.dialog).ok());
    EXPECT_EQ(user_files::recent_documents(desk.app).value(), std::vector<std::string>())
        << "a TRF file reopened from the list could only fail";
}

}  // namespace
}  // namespace quorvane_app::bridge::exchange_files
