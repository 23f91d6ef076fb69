/*
 * These tests follow a participants file through a session: a dialog picks it, its bytes are kept
 * in the session, a preview reads them under given options, and chosen lines become players of the
 * open tournament. Picking, previewing and adding are separate calls joined only by what the
 * session holds, so each test sets up that state first and then checks what a call left behind.
 * The bytes arrive either through the scripted dialog or straight through keep_participants_file.
 * The last test goes through a SharedSession, where the commands take the shared object instead of
 * a plain session.
 */
#include "app/bridge/participants.hpp"

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/files/files_support.hpp"
#include "quorvane_application/services/pairing.hpp"

namespace quorvane_app::bridge::participants {
namespace {

namespace fs = std::filesystem;
using arguments::files::AddFromFileRequest;
using arguments::files::FileNumberingChoice;
using arguments::files::ParticipantsDialogText;
using arguments::files::ReadOptionsDto;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using platform::dialogs::FileFilter;
using platform::dialogs::OpenDialog;
using quorvane_core::arguments::Argument;

constexpr std::string_view kTwoRows = "Surname;Given name\nNyberg;Ola\nQvist;Siv\n";

/// A session with a two-player tournament, a round waiting, the document saved; scripted
/// dialogs over a scratch directory.
struct ParticipantsDesk {
    // Has to be declared before the app handle: members are initialised in declaration order, and
    // the handle takes its data path from this directory. Destruction runs in reverse, so the
    // directory outlives the handle.
    ScratchDirectory scratch;
    FixedAppHandle app{scratch / "data"};
    Session session;
    ParticipantsDialogText dialog{"Participant lists", "All files"};

    ParticipantsDesk() {
        session.install(testing_support::tournament_of({{"Berg", "Anna"}, {"Dahl", "Bo"}}, 5));
        // Pairing dereferences the session's tournament, so install must come first. The waiting
        // round lets a test see whether a later call dropped it.
        session.generated_round =
            quorvane_application::services::pairing::generate_next_round(*session.tournament, {}).value().into_pairing();
    }

    // The answer is scripted before the command runs, because the command opens the dialog itself.
    // A path means that file was picked, whether or not it exists; nullopt means the dialog was
    // cancelled.
    Result<views::ParticipantsFileChoice, BridgeError> choose(const std::optional<fs::path>& path) {
        app.dialogs().answer(path);
        return choose_participants_file(session, app, dialog);
    }

    static AddFromFileRequest lines(std::vector<std::uint64_t> chosen) {
        AddFromFileRequest request;
        request.lines = std::move(chosen);
        return request;
    }
};

TEST(ChooseParticipantsFile, KeepsTheBytesAndNamesTheFile) {
    ParticipantsDesk desk;
    put_file(desk.scratch / "entries.csv", kTwoRows);
    const auto choice = desk.choose(desk.scratch / "entries.csv");
    ASSERT_TRUE(choice.ok());
    // The name is the last path component only, and the size is in bytes: 19 for the header and 11
    // and 10 for the rows make 40. The closing 1 is given only with a kept file; after a cancel
    // that place is nullopt.
    EXPECT_EQ(choice.value(), (views::ParticipantsFileChoice{true, "entries.csv", kTwoRows.size(), 1}));
    EXPECT_EQ(desk.app.dialogs().opened().back(),
              (OpenDialog{{FileFilter{"Participant lists", {"csv", "txt", "tsv", "tab"}}, FileFilter{"All files", {"*"}}}}));
    EXPECT_EQ(desk.session.participants_file->bytes, std::vector<std::uint8_t>(kTwoRows.begin(), kTwoRows.end()));

    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "e" of "es.csv" would become part of the escape.
    const std::string odd_name = "entr\xff" "es.csv";
    put_file(desk.scratch / odd_name, "x");
    EXPECT_EQ(desk.choose(desk.scratch / odd_name).value().name, "entr\xEF\xBF\xBD" "es.csv");
}

TEST(ChooseParticipantsFile, KeepsAtMostOneByteMoreThanTheReaderTakes) {
    struct Case {
        std::uint64_t size;
        std::uint64_t kept;
    };
    // The cases sit on both sides of the limit of 16,777,216 bytes. A file of exactly that size is
    // kept whole; one of 20,000,000 is cut to 16,777,217, and that single extra byte is enough for
    // the reader to see that the limit was passed.
    for (const Case c : {Case{16'777'216, 16'777'216}, Case{16'777'217, 16'777'217}, Case{20'000'000, 16'777'217}}) {
        SCOPED_TRACE(c.size);
        ParticipantsDesk desk;
        put_file(desk.scratch / "big.csv", std::string(c.size, 'a'));
        EXPECT_EQ(desk.choose(desk.scratch / "big.csv").value().size, c.kept);
        EXPECT_EQ(desk.session.participants_file->bytes.size(), c.kept);
        // Choosing an oversized file succeeds; the refusal comes only when the kept bytes are
        // read.
        if (c.kept > 16'777'216) {
            const auto preview = preview_participants_file(desk.session, ReadOptionsDto{});
            ASSERT_FALSE(preview.ok());
            EXPECT_EQ(preview.error().code(), "PFL_TOO_LARGE");
        }
    }
}

TEST(ChooseParticipantsFile, ACancelOrAFailedReadKeepsTheFileChosenBefore) {
    ParticipantsDesk desk;
    put_file(desk.scratch / "entries.csv", kTwoRows);
    ASSERT_TRUE(desk.choose(desk.scratch / "entries.csv").ok());

    EXPECT_EQ(desk.choose(std::nullopt).value(), (views::ParticipantsFileChoice{false, "", 0, std::nullopt}));
    EXPECT_TRUE(preview_participants_file(desk.session, ReadOptionsDto{}).ok()) << "the earlier file is still read";

    // The file was never written, so the read fails after the dialog has answered. The error
    // carries the full native path, and the 40 bytes chosen earlier must still be in place
    // afterwards.
    const auto failed = desk.choose(desk.scratch / "missing.csv");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), "BRIDGE_DOCUMENT_READ");
    EXPECT_EQ(failed.error().arguments()[0], Argument::path("path", (desk.scratch / "missing.csv").native()));
    EXPECT_EQ(desk.session.participants_file->bytes.size(), kTwoRows.size());
}

TEST(ParticipantsFileChecks, PreviewAndAddCheckTheirPreconditionsInOppositeOrders) {
    // With neither a tournament nor a file, both checks would fail, so the error returned shows
    // which one runs first: preview asks for the tournament, add asks for the file.
    Session empty;
    EXPECT_EQ(preview_participants_file(empty, ReadOptionsDto{}).error(), error::no_tournament());
    EXPECT_EQ(add_participants_from_file(empty, ParticipantsDesk::lines({2})).error(), error::no_participants_file());
    // Once the file is there, add gets past its first check and stops at the second.
    keep_participants_file(empty, std::vector<std::uint8_t>(kTwoRows.begin(), kTwoRows.end()));
    EXPECT_EQ(add_participants_from_file(empty, ParticipantsDesk::lines({2})).error(), error::no_tournament());

    ParticipantsDesk desk;
    EXPECT_EQ(preview_participants_file(desk.session, ReadOptionsDto{}).error(), error::no_participants_file());

    // A refused order comes before everything else.
    AddFromFileRequest by_order = ParticipantsDesk::lines({2});
    by_order.numbering = FileNumberingChoice::ByOrder;
    // No such key is known, so the order is refused while the request is being read. The desk has
    // a tournament but no file, and the session below has neither, yet both get this error and not
    // one about what they lack.
    by_order.order = std::vector<arguments::both_ways::OrderKeyView>{{"shoe_size", {}}};
    EXPECT_EQ(add_participants_from_file(desk.session, by_order).error().code(),
              "APP_UNKNOWN_ORDER_KEY");
    Session none;
    EXPECT_EQ(add_participants_from_file(none, by_order).error().code(), "APP_UNKNOWN_ORDER_KEY");
}

TEST(AddParticipantsFromFile, MarksTheSessionChangedOnlyWhenAPlayerWasAdded) {
    ParticipantsDesk desk;
    keep_participants_file(desk.session, std::vector<std::uint8_t>(kTwoRows.begin(), kTwoRows.end()));

    // An empty selection is a valid request that adds nobody, so the waiting round stays usable
    // and there is nothing to save.
    const auto none = add_participants_from_file(desk.session, ParticipantsDesk::lines({}));
    ASSERT_TRUE(none.ok()) << none.error().message();
    EXPECT_EQ(none.value().added, 0U);
    EXPECT_TRUE(desk.session.generated_round);
    EXPECT_FALSE(desk.session.unsaved);

    const auto one = add_participants_from_file(desk.session, ParticipantsDesk::lines({3}));
    ASSERT_TRUE(one.ok()) << one.error().message();
    EXPECT_EQ(one.value().added, 1U);
    EXPECT_EQ(one.value().tournament.players.back().full_name, "Qvist, Siv");
    EXPECT_FALSE(desk.session.generated_round);
    EXPECT_TRUE(desk.session.unsaved);
    EXPECT_TRUE(desk.session.participants_file) << "kept for further rows";

    const auto unknown = add_participants_from_file(desk.session, ParticipantsDesk::lines({9}));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code(), "PFL_UNKNOWN_ROW");
}

TEST(AddParticipantsFromFile, ReadsThePagesOptionsIncludingBounds) {
    ParticipantsDesk desk;
    // The semicolon inside the first cell makes the separator matter: read with tabs the header
    // has three cells, "x;y", "Surname" and "Given name", while semicolons would split it
    // elsewhere.
    const std::string tabbed = "x;y\tSurname\tGiven name\n1\tNyberg\tOla\n";
    keep_participants_file(desk.session, std::vector<std::uint8_t>(tabbed.begin(), tabbed.end()));
    ReadOptionsDto options;
    options.separator = "tab";
    const auto preview = preview_participants_file(desk.session, options);
    ASSERT_TRUE(preview.ok()) << preview.error().message();
    EXPECT_NE(preview.value().text.find(R"("separator":"tab")"), std::string::npos) << preview.value().text;

    // A bound of 0 is a real limit that refuses the file, unlike nullopt, which leaves that bound
    // unset.
    options.bounds = arguments::files::BoundsDto{std::nullopt, 0, std::nullopt, std::nullopt};
    const auto bounded = preview_participants_file(desk.session, options);
    ASSERT_FALSE(bounded.ok());
    EXPECT_EQ(bounded.error().code(), "PFL_TOO_LARGE");

    // Each limit reaches the file reader under its own name.
    options.bounds = arguments::files::BoundsDto{std::nullopt, std::nullopt, 1, std::nullopt};
    const auto columns = preview_participants_file(desk.session, options);
    ASSERT_FALSE(columns.ok());
    EXPECT_EQ(columns.error().code(), "PFL_TOO_LARGE");
    // Both bounds give the same code, so only the message tells which limit was hit. The rows have
    // three cells against a limit of 1.
    EXPECT_NE(columns.error().message().find("more than 1 cells"), std::string::npos) << columns.error().message();
}

TEST(DiscardParticipantsFile, NamingNoFileClearsTheFileEveryTime) {
    ParticipantsDesk desk;
    keep_participants_file(desk.session, std::vector<std::uint8_t>(kTwoRows.begin(), kTwoRows.end()));
    // The session is moved into the shared one, so from here on it is reached through the commands
    // alone.
    SharedSession shared(std::move(desk.session));
    EXPECT_TRUE(discard_command(shared, std::nullopt).ok());
    // Nothing is left to discard the second time, and that still counts as success.
    EXPECT_TRUE(discard_command(shared, std::nullopt).ok());
    // The tournament moved along with the session, so preview passes its first check and reports
    // the missing file.
    EXPECT_EQ(preview_command(shared, ReadOptionsDto{}).error(), error::no_participants_file());
    EXPECT_EQ(add_command(shared, ParticipantsDesk::lines({2})).error(), error::no_participants_file());
}

}  // namespace
}  // namespace quorvane_app::bridge::participants
