/*
 * Checks saving and opening a tournament document, from the commands that show a dialog down to
 * the functions that work on a bare session. The desk gives a test a scratch directory, an
 * application handle whose dialogs give answers set beforehand, and a shared session with three
 * players and unsaved changes. A test sets an answer, runs a command, then compares the outcome
 * with the file on disk, the session and the list of recent documents. A refused save or open has
 * to leave the session and the old file as they were.
 */
#include "app/bridge/documents.hpp"

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/bridge/user_files.hpp"
#include "app/files/files_support.hpp"
#include "app/files/read.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/types/bounds.hpp"

namespace quorvane_app::bridge::documents {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using platform::dialogs::SaveDialog;
using quorvane_core::arguments::Argument;

// Members are built in the order they stand here and destroyed in reverse: the application's data
// directory lies inside the scratch directory, so `scratch` has to come before `app`.
struct DocumentDesk {
    ScratchDirectory scratch;
    FixedAppHandle app{scratch / "data"};
    SharedSession shared;
    DialogText dialog{"Tournaments", "Round robin"};

    // Starts with a tournament that has unsaved changes and no document path, so a first plain
    // save has to ask where to write. The flag is set after install, so it holds whatever install
    // does to it.
    DocumentDesk() {
        shared.frame([](Session& session) -> Result<bool, BridgeError> {
            session.install(testing_support::tournament_of({{"Berg", "Anna"}, {"Dahl", "Bo"}, {"Ek", "Cy"}}, 5));
            session.unsaved = true;
            return true;
        }).value();
    }

    /// Runs `inspect` on the session under its lock.
    template <class Inspect>
    void look(Inspect inspect) {
        // An ASSERT inside `inspect` leaves only that lambda, not the test, so the code after
        // `look` still runs.
        shared.frame([&](Session& session) -> Result<bool, BridgeError> {
            inspect(session);
            return true;
        }).value();
    }

    // Saves through the save-as command and returns the path written. Afterwards the session's
    // document path is this file, one more save dialog has been shown and the recent list has the
    // file in front; later checks count on all three. It throws on refusal because ASSERT cannot
    // be used in a function that returns a value.
    fs::path saved(std::string_view name) {
        app.dialogs().answer(scratch / name);
        auto outcome = save_document_as_command(app, shared, dialog);
        if (!outcome.ok()) throw std::runtime_error(outcome.error().message());
        return scratch / name;
    }

    std::vector<std::string> recent() { return user_files::recent_documents(app).value(); }
};

TEST(SaveDocument, SuggestsTheStemWithTheExtensionAndTakesATypedNameAsItIs) {
    DocumentDesk desk;
    desk.app.dialogs().answer(desk.scratch / "typed without extension");
    const auto outcome = save_document_command(desk.app, desk.shared, desk.dialog);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    // The name offered is the desk's stem with the extension added, while the name typed has no
    // extension and is written under exactly that name.
    EXPECT_EQ(desk.app.dialogs().saved().back(), (SaveDialog{FileFilter{"Tournaments", {"brenmoor"}}, "Round robin.brenmoor"}));
    EXPECT_TRUE(fs::exists(desk.scratch / "typed without extension"));
    EXPECT_TRUE(outcome.value().completed);
    EXPECT_TRUE(outcome.value().notices.empty());
    EXPECT_EQ(outcome.value().path, (desk.scratch / "typed without extension").native());
    EXPECT_FALSE(outcome.value().tournament.unsaved_changes);
    EXPECT_EQ(outcome.value().tournament.document_path, outcome.value().path);
    EXPECT_EQ(desk.recent(), std::vector<std::string>{*outcome.value().path});
}

TEST(SaveDocument, WritesToTheDocumentPathWithoutADialogAndANewDeviceEachTime) {
    DocumentDesk desk;
    const fs::path path = desk.saved("club.brenmoor");
    const std::string first = file_bytes(path);
    ASSERT_TRUE(save_document_command(desk.app, desk.shared, desk.dialog).ok());
    EXPECT_EQ(desk.app.dialogs().shown(), 1U) << "no second dialog";
    const std::string second = file_bytes(path);
    EXPECT_NE(first, second) << "each save draws its own device identity";
    // Takes 120 characters from the key on, so the comparison looks at the part about the saving
    // device and not at some other difference in the file. If the key were absent, find would give
    // npos and substr would throw, failing the test.
    const auto saved_by = [](const std::string& text) { return text.substr(text.find("\"saved_by\""), 120); };
    EXPECT_NE(saved_by(first), saved_by(second));
}

TEST(SaveDocument, RefusesWithoutATournamentBeforeAnyDialog) {
    DocumentDesk desk;
    SharedSession empty;
    EXPECT_EQ(save_document_command(desk.app, empty, desk.dialog).error(), error::no_tournament());
    EXPECT_EQ(save_document_as_command(desk.app, empty, desk.dialog).error(), error::no_tournament());
    EXPECT_EQ(desk.app.dialogs().shown(), 0U);

    desk.app.dialogs().answer(std::nullopt);
    EXPECT_EQ(open_document_command(desk.app, empty, desk.dialog).error(), error::no_tournament())
        << "the open dialog is shown first, and its cancel answers so";
    EXPECT_EQ(desk.app.dialogs().opened().back(), (OpenDialog{{FileFilter{"Tournaments", {"brenmoor", "quorvane"}}}}));
}

TEST(SaveDocument, AFailedWriteKeepsThePathTheFlagAndTheOldFile) {
    DocumentDesk desk;
    const fs::path path = desk.saved("club.brenmoor");
    const std::string old = file_bytes(path);
    // Marks the session as changed again, since the save just before cleared the flag and the
    // check below needs it set.
    desk.look([](Session& session) { session.changed(); });
    // The directory is never created, so writing there fails and the system's own message comes
    // back as the detail.
    desk.app.dialogs().answer(desk.scratch / "missing" / "other.brenmoor");
    const auto refused = save_document_as_command(desk.app, desk.shared, desk.dialog);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "BRIDGE_DOCUMENT_WRITE");
    EXPECT_EQ(refused.error().arguments(),
              (std::vector<Argument>{Argument::path("path", (desk.scratch / "missing" / "other.brenmoor").native()),
                                     Argument::text("detail", "No such file or directory")}));
    // The path is still the first file and not the refused target, so the next plain save goes
    // where the last good one went.
    desk.look([&](Session& session) {
        EXPECT_EQ(session.document_path, path);
        EXPECT_TRUE(session.unsaved);
    });
    EXPECT_EQ(file_bytes(path), old);
    EXPECT_EQ(desk.recent(), std::vector<std::string>{path.native()});
}

TEST(SaveDocument, NeverReplacesAFileByADocumentTooLargeToOpen) {
    // Saved again to the document it was opened from, and saved as a new file: the refusal says
    // what became of the path.
    struct Case {
        const char* name;
        bool to_new_file;
        const char* file;  // the keyword of the argument "file"
        const char* ending;
    };
    const Case cases[] = {
        {"the document's own file", false, "kept", "the file keeps what it held."},
        {"a new file", true, "absent", "no file was written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentDesk desk;
        const fs::path path = desk.saved("club.brenmoor");
        const std::string old = file_bytes(path);
        // A surname of 65 MiB, which no command takes, standing for texts that reach the
        // tournament by another road (a document an earlier version saved).
        desk.look([](Session& session) {
            auto& tournament = *session.tournament;
            // The binding is a copy of the first entry, so the surname is changed there and put
            // back with put_details.
            auto [player, details] = *tournament.player_details().begin();
            // 65 MiB is 68,157,440 bytes, just above the limit of 67,108,864, so this one text
            // alone makes the document too large.
            details.surname = std::string(std::size_t{65} << 20, 'x');
            tournament.put_details(player, details);
            session.changed();
        });
        // Only the save as a new file shows a dialog and needs an answer; the other case writes to
        // the path the session already has.
        const fs::path target = c.to_new_file ? desk.scratch / "new.brenmoor" : path;
        if (c.to_new_file) desk.app.dialogs().answer(target);
        const auto refused = c.to_new_file ? save_document_as_command(desk.app, desk.shared, desk.dialog)
                                           : save_document_command(desk.app, desk.shared, desk.dialog);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), "BRIDGE_DOCUMENT_TOO_LARGE");
        const std::vector<Argument> arguments = refused.error().arguments();
        ASSERT_EQ(arguments.size(), 4U);
        EXPECT_EQ(arguments[0], Argument::path("path", target.native()));
        EXPECT_EQ(arguments[1].name, "size");
        // The exact size depends on the rest of the document, so it is read from the error,
        // checked to exceed the surname alone, and then used to build the expected message.
        const std::int64_t size = std::get<quorvane_core::arguments::IntArgument>(arguments[1].value.value).value;
        EXPECT_GT(size, std::int64_t{65} << 20);
        EXPECT_EQ(arguments[2], Argument::count("limit", std::uint64_t{64} << 20));
        static constexpr std::string_view kFileWords[] = {"kept", "absent"};
        EXPECT_EQ(arguments[3], Argument::keyword("file", c.file, kFileWords));
        EXPECT_EQ(refused.error().message(),
                  fmt::format("Could not save {}: the document would be {} bytes, more than the 67108864 bytes a "
                              "document may have to be opened again; {}",
                              target.native(), size, c.ending));
        desk.look([&](Session& session) {
            EXPECT_EQ(session.document_path, path);
            EXPECT_TRUE(session.unsaved) << "the change is still to be saved";
        });
        EXPECT_EQ(file_bytes(path), old);
        EXPECT_FALSE(fs::exists(desk.scratch / "new.brenmoor"));
        // Done last, because opening replaces the session's tournament that the checks above look
        // at.
        desk.look([&](Session& session) { EXPECT_TRUE(open_path(session, path).ok()) << "the old document opens"; });
    }
}

/// `count` times the character.
std::string repeated(std::string_view character, std::size_t count) {
    std::string text;
    text.reserve(character.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

// The largest texts the commands take, in characters of three bytes, for 10,000 players and
// the tournament: the document stays far below the size a document may have, and opens again.
TEST(SaveDocument, TenThousandPlayersWithEveryTextAtItsBoundSaveAndOpen) {
    namespace bound = quorvane_application::types::bounds;
    const std::string_view wide = "\u8a9e";  // one character, three bytes in UTF-8
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(11);
    setup.info = quorvane_application::types::TournamentInfo{}
                     .with_name(repeated(wide, bound::kLine))
                     .with_place(repeated(wide, bound::kLine))
                     .with_federation(repeated(wide, bound::kCode))
                     .with_start_date(repeated(wide, bound::kCode))
                     .with_end_date(repeated(wide, bound::kCode))
                     .with_chief_arbiter(repeated(wide, bound::kName))
                     .with_deputy_chief_arbiters(std::vector<std::string>(bound::kListItems, repeated(wide, bound::kName)))
                     .with_time_control(repeated(wide, bound::kLine))
                     .with_national_rating_federation(repeated(wide, bound::kCode));
    // With a name bound of 100, five digits and 95 wide characters make 100 characters in 290
    // bytes; the digits keep the names apart without passing the bound.
    for (std::size_t i = 0; i < 10'000; ++i) {
        // Each name differs, as they would.
        const std::string name = fmt::format("{:05}", i) + repeated(wide, bound::kName - 5);
        auto details = quorvane_application::types::PlayerDetails{}
                           .with_surname(name)
                           .with_given_name(name)
                           .with_federation(repeated(wide, bound::kCode))
                           .with_fide_id(repeated(wide, bound::kCode))
                           .with_sex(repeated(wide, bound::kCode))
                           .with_birth_date(repeated(wide, bound::kCode));
        details.international_rating = 2000;
        details.national_rating = 1900;
        setup.players.push_back({std::move(details), std::nullopt});
    }
    auto created = setup.create();
    ASSERT_TRUE(created.ok()) << created.error().message();
    // A title that is none of FIDE's is kept as its text, which set-up does not take.
    for (auto [player, details] : std::map(created.value().player_details())) {
        // The loop runs over a copy of the map, because put_details changes the tournament while
        // the loop is going on. `details` is a copy too, so the edited record has to be put back.
        details.title_text = repeated(wide, bound::kLabel);
        created.value().put_details(player, details);
    }
    ScratchDirectory scratch;
    Session session;
    session.install(std::move(created).value());
    const fs::path path = scratch / "large.brenmoor";
    const auto saved = save_to(session, path);
    ASSERT_TRUE(saved.ok()) << saved.error().message();
    const std::uint64_t size = fs::file_size(path);
    RecordProperty("document_bytes", static_cast<int>(size));
    EXPECT_LT(size, files::read::kDocumentLimit / 2) << size << " bytes";
    // A fresh session, so what is compared below can only come from the file.
    Session reopened;
    const auto opened = open_path(reopened, path);
    ASSERT_TRUE(opened.ok()) << opened.error().message();
    EXPECT_EQ(reopened.tournament->players().size(), 10'000U);
    EXPECT_EQ(reopened.tournament->info(), session.tournament->info());
}

TEST(OpenDocument, ReadsTheDocumentBackAndReplacesTheOpenTournament) {
    DocumentDesk desk;
    const fs::path path = desk.saved("club.brenmoor");
    views::TournamentView saved_view;
    desk.look([&](Session& session) {
        // Taken before the other tournament goes in; it is the view the opened document has to
        // give back.
        saved_view = *tournament_view::tournament_view(session);
        session.install(testing_support::tournament_of({{"Other", "One"}}, 3));
        session.document_path.reset();
        session.unsaved = true;
        // Set only to see that opening a document leaves it alone.
        session.participants_file = session::ParticipantsFile{1, {'x'}};
    });
    desk.app.dialogs().answer(path);
    const auto outcome = open_document_command(desk.app, desk.shared, desk.dialog);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    // If the saved view had serial 7, the tournament installed above has 8 and the opened one 9.
    // Everything else in the view has to be the same.
    saved_view.serial += 2;  // read back as the tournament put in place after the one installed above
    EXPECT_EQ(outcome.value(), (views::DocumentOutcome{saved_view, path.native(), true, {}}));
    desk.look([](Session& session) { EXPECT_TRUE(session.participants_file) << "the participants file stays"; });

    // "save_document" now writes to the opened path.
    ASSERT_TRUE(save_document_command(desk.app, desk.shared, desk.dialog).ok());
    // The one save dialog is that of `desk.saved`, so the save just above showed none.
    EXPECT_EQ(desk.app.dialogs().saved().size(), 1U);
}

// Opening is no road that bounds texts: an earlier version saved whatever its other roads let
// in (a surname of a thousand characters from a participants file, a hundred and fifty deputy
// chief arbiters from a TRF file), and such a document opens with its texts whole. Its editors
// then name the text to shorten.
TEST(OpenDocument, TextsLongerThanTheEditorsTakeStillOpenWhole) {
    DocumentDesk desk;
    // Ten times the 100 characters the argument readers take. The text is put into the tournament
    // directly, past those readers.
    const std::string surname(1000, 's');
    desk.look([&](Session& session) {
        auto& tournament = *session.tournament;
        auto [player, details] = *tournament.player_details().begin();
        details.surname = surname;
        tournament.put_details(player, details);
        tournament.set_info(quorvane_application::types::TournamentInfo{}.with_deputy_chief_arbiters(
            std::vector<std::string>(150, "Deputy")));
        session.changed();
    });
    const fs::path path = desk.saved("long.brenmoor");
    desk.look([&](Session& session) {
        // Another tournament goes in first, so the long texts found after opening must have come
        // from the file.
        session.install(testing_support::tournament_of({{"Other", "One"}}, 3));
        const auto opened = open_path(session, path);
        ASSERT_TRUE(opened.ok()) << opened.error().message();
        EXPECT_EQ(session.tournament->player_details().begin()->second.surname, surname);
        EXPECT_EQ(session.tournament->info().deputy_chief_arbiters.size(), 150U);
    });
}

TEST(OpenDocument, ACancelledDialogChangesNothing) {
    DocumentDesk desk;
    const fs::path path = desk.saved("club.brenmoor");
    // With a tournament open, a cancel is a success that is not completed and gives the current
    // path; without one, the same cancel is answered with the error for no tournament.
    desk.app.dialogs().answer(std::nullopt);
    const auto outcome = open_document_command(desk.app, desk.shared, desk.dialog);
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome.value().completed);
    EXPECT_EQ(outcome.value().path, path.native());
    EXPECT_EQ(desk.recent(), std::vector<std::string>{path.native()});
}

TEST(OpenDocument, AFailedOpenLeavesTheSessionAsItWas) {
    struct Case {
        std::string name;
        std::optional<std::string> bytes;
        std::string code;
    };
    // Two fail while the file is read: one does not exist, the other holds the byte 0xFC, which
    // UTF-8 never uses. Two are read but refused for their content: one is not JSON, the other has
    // schema version 99.
    const std::vector<Case> cases = {
        {"missing.brenmoor", std::nullopt, "BRIDGE_DOCUMENT_READ"},
        {"latin1.brenmoor", std::string("{\"name\": \"Gr\xFCn\"}"), "BRIDGE_DOCUMENT_READ"},
        {"text.brenmoor", std::string("not a document"), "JSN_SYNTAX"},
        {"other.brenmoor", std::string(R"({"schema_version": 99})"), "JSN_UNSUPPORTED_SCHEMA_VERSION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentDesk desk;
        const fs::path path = desk.saved("club.brenmoor");
        std::optional<views::TournamentView> before;
        desk.look([&](Session& session) {
            // A generated round is put in the session, so the test can see that a failed open does
            // not throw it away.
            session.generated_round =
                quorvane_application::services::pairing::generate_next_round(*session.tournament, {}).value().into_pairing();
            before = tournament_view::tournament_view(session);
        });
        if (c.bytes) put_file(desk.scratch / c.name, *c.bytes);
        const auto refused = open_recent_document_command(desk.app, desk.shared, (desk.scratch / c.name).native());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), c.code) << refused.error().message();
        if (c.code == "BRIDGE_DOCUMENT_READ") {
            EXPECT_EQ(refused.error().arguments()[1].name, "reason");
            // rfind with position 0 looks only at the start of the message, so this is a check of
            // its prefix.
            EXPECT_EQ(refused.error().message().rfind("Could not read " + (desk.scratch / c.name).native() + ": ", 0), 0U);
        } else {
            EXPECT_FALSE(refused.error().violations().empty());
        }
        desk.look([&](Session& session) {
            // The view includes the serial, which goes up with each installed tournament, so even
            // replacing the tournament by an equal one would show here.
            EXPECT_EQ(tournament_view::tournament_view(session), before);
            EXPECT_TRUE(session.generated_round);
            EXPECT_EQ(session.document_path, path);
        });
        EXPECT_EQ(desk.recent(), std::vector<std::string>{path.native()}) << "a failed open enters nothing";
    }
}

TEST(OpenDocument, AnOlderDocumentRepliesItsNoticesWithTheirPathsAndNames) {
    DocumentDesk desk;
    const fs::path path = fs::path(QUORVANE_DOCUMENT_FIXTURES) / "schema-01.brenmoor";
    const auto outcome = open_recent_document_command(desk.app, desk.shared, path.native());
    ASSERT_TRUE(outcome.ok()) << outcome.error().message();
    ASSERT_EQ(outcome.value().notices.size(), 1U);
    const error::NoticeView& notice = outcome.value().notices[0];
    EXPECT_EQ(notice.path, "players[2].name");
    EXPECT_EQ(notice.code, "APP_NAME_SPLIT_WITHOUT_COMMA");
    // get_if gives null when the argument is of another kind, and the assertion stops the test
    // before the pointer is used.
    const auto* participant = std::get_if<quorvane_core::arguments::ParticipantArgument>(&notice.arguments[0].value.value);
    ASSERT_NE(participant, nullptr);
    EXPECT_EQ(participant->name, "Lund, Ada van") << "named after the document's own player";
    EXPECT_TRUE(participant->tpn.has_value());
}

TEST(OpenRecentDocument, MovesTheEntryToTheFrontAndKeepsAVanishedOne) {
    DocumentDesk desk;
    const fs::path first = desk.saved("first.brenmoor");
    const fs::path second = desk.saved("second.brenmoor");
    // The list was second, first after the two saves; opening the first turns it round.
    ASSERT_TRUE(open_recent_document_command(desk.app, desk.shared, first.native()).ok());
    EXPECT_EQ(desk.recent(), (std::vector<std::string>{first.native(), second.native()}));

    fs::remove(second);
    // The file is gone, but its entry keeps its place: a failed open neither removes nor moves it,
    // so a file that comes back can still be chosen.
    const auto gone = open_recent_document_command(desk.app, desk.shared, second.native());
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().code(), "BRIDGE_DOCUMENT_READ");
    EXPECT_EQ(desk.recent(), (std::vector<std::string>{first.native(), second.native()}));
}

TEST(OpenAtLaunch, KeepsTheNoticesOrTheErrorNamingTheFileForThePage) {
    DocumentDesk desk;
    const fs::path path = desk.saved("club.brenmoor");
    Session session;
    ASSERT_TRUE(open_at_launch(session, path).ok());
    EXPECT_TRUE(session.tournament);
    EXPECT_EQ(session.document_path, path);
    EXPECT_TRUE(session.launch_notices.empty()) << "a current document has no notices";

    // A file that cannot be read, and one that is no document (whose error names no file).
    put_file(desk.scratch / "broken.brenmoor", "{ this is not a tournament");
    for (const char* name : {"missing.brenmoor", "broken.brenmoor"}) {
        SCOPED_TRACE(name);
        const fs::path named = desk.scratch / name;
        Session failed;
        const auto refused = open_at_launch(failed, named);
        ASSERT_FALSE(refused.ok());
        EXPECT_FALSE(failed.tournament);
        ASSERT_EQ(failed.launch_notices.size(), 1U) << "the page can tell why the document did not open";
        // The notice is the error with one more argument at the end, the path of the document. The
        // error for the broken file names no file, so without this the page could not say which
        // one failed.
        auto arguments = refused.error().arguments();
        arguments.push_back(Argument::path("document", named.native()));
        EXPECT_EQ(failed.launch_notices[0],
                  (error::NoticeView{std::nullopt, refused.error().code(), refused.error().message(), arguments}));
    }
}

}  // namespace
}  // namespace quorvane_app::bridge::documents
