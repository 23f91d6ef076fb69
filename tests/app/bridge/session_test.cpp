/*
 * These tests pin down how operations run on a shared session and what state they leave.
 * SharedSession::frame hands the session to an operation and returns its answer; an error value
 * passes through with its arguments resolved, while an exception is turned into an error and makes
 * the session unusable from then on. After each operation the unsaved flag is readable from
 * outside. Further tests cover the session itself: launch notices are handed out once, a change
 * drops the waiting round, and paths are made valid UTF-8 for display.
 */
#include "app/bridge/shared_session.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "app/bridge/commands.hpp"
#include "app/app_support.hpp"
#include "quorvane_application/services/pairing.hpp"

namespace quorvane_app::bridge::shared_session {
namespace {

using error::BridgeError;
using error::NoticeView;
using session::Session;
using Answer = Result<int, BridgeError>;

// Declares the Answer return type although it never returns, so that it fits the std::function in
// the table below.
Answer throwing(Session&) { throw std::runtime_error("boom"); }

TEST(CommandFrame, AnOperationThatThrowsLosesTheSessionForEveryLaterOne) {
    struct Row {
        const char* name;
        std::function<Answer(Session&)> failing;
    };
    // The three rows throw different types, the last a plain int that no handler for
    // std::exception would catch. All of them must end in the same error and the same lost state.
    const Row rows[] = {
        {"standard exception", throwing},
        {"defect", [](Session&) -> Answer { throw quorvane_core::Defect("broken invariant"); }},
        {"anything else", [](Session&) -> Answer { throw 42; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A lost session does not recover, so each row needs a new one.
        SharedSession shared;
        const Answer first = shared.frame(row.failing);
        ASSERT_FALSE(first.ok());
        EXPECT_EQ(first.error().code(), "BRIDGE_FAILURE") << "the failing command itself is answered";
        EXPECT_TRUE(shared.lost());

        // Stays false only if the frame refuses before calling the operation; checking the error
        // alone would not show that.
        bool ran = false;
        const Answer later = shared.frame([&](Session&) -> Answer {
            ran = true;
            return 1;
        });
        EXPECT_FALSE(ran);
        ASSERT_FALSE(later.ok());
        EXPECT_EQ(later.error(), error::session_lost());
        EXPECT_EQ(later.error().message(), "An earlier operation failed unexpectedly; restart the application.");
        EXPECT_TRUE(later.error().arguments().empty());

        // The ready-made commands are refused in the same way as a custom operation, and the loss
        // is reported ahead of anything they would say about the missing tournament.
        const auto tournament = commands::tournament(shared);
        ASSERT_FALSE(tournament.ok()) << "even with no tournament ever opened";
        EXPECT_EQ(tournament.error().code(), "BRIDGE_SESSION_LOST");
        const auto notices = commands::restored_notices(shared);
        ASSERT_FALSE(notices.ok());
        EXPECT_EQ(notices.error().code(), "BRIDGE_SESSION_LOST");
    }
}

TEST(CommandFrame, AnErrorIsResolvedAgainstTheTournamentAsTheOperationLeftIt) {
    SharedSession shared;
    // There is no tournament to look the player up in, so the argument comes back as it was given.
    const Answer before = shared.frame([](Session&) -> Answer {
        return quorvane_core::fail(error::failure("x", {quorvane_core::arguments::Argument::participant("player", 1)}));
    });
    ASSERT_FALSE(before.ok());
    EXPECT_EQ(before.error().arguments()[0], quorvane_core::arguments::Argument::participant("player", 1));

    // The tournament is installed inside the failing operation itself. Player 1 can get the name
    // "Berg, Anna" only if the lookup happens after the operation has returned, against the state
    // it left.
    const Answer after = shared.frame([](Session& session) -> Answer {
        session.install(testing_support::tournament_of({{"Berg", "Anna"}}, 3));
        return quorvane_core::fail(error::failure("x", {quorvane_core::arguments::Argument::participant("player", 1)}));
    });
    ASSERT_FALSE(after.ok());
    const quorvane_core::arguments::ParticipantArgument named{1, 1, std::string("Berg, Anna")};
    EXPECT_EQ(after.error().arguments()[0].value, quorvane_core::arguments::ArgumentValue{named});
    EXPECT_FALSE(shared.lost()) << "an error value is no abnormal end";
}

// The window reads the flag without the lock while closing: it must show what each operation left,
// whichever way the operation ended, and the flag of a session opened at launch.
TEST(CommandFrame, TheUnsavedFlagIsReadableWithoutTheLockAsEachOperationLeftIt) {
    Session launched;
    launched.unsaved = true;
    // The flag is taken from the session on construction, before any operation has run.
    EXPECT_TRUE(SharedSession(std::move(launched)).unsaved());

    SharedSession shared;
    EXPECT_FALSE(shared.unsaved());
    struct Row {
        const char* name;
        std::function<Answer(Session&)> operation;
        bool unsaved;
    };
    // The rows run in order on one shared session and build on each other. "a read" expects true
    // only because "a change" came before it, and the refused change shows that an error does not
    // roll the flag back. The throwing row has to stay last, since after it the session refuses
    // every operation; its false comes from the assignment made before the throw.
    const Row rows[] = {
        {"a change", [](Session& session) -> Answer { session.unsaved = true; return 1; }, true},
        {"a read", [](Session&) -> Answer { return 1; }, true},
        {"a save", [](Session& session) -> Answer { session.unsaved = false; return 1; }, false},
        {"a refused change", [](Session& session) -> Answer {
             session.unsaved = true;
             return quorvane_core::fail(error::failure("x", {}));
         }, true},
        {"a save that throws half-way", [](Session& session) -> Answer {
             session.unsaved = false;
             throw std::runtime_error("boom");
         }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        (void)shared.frame(row.operation);
        EXPECT_EQ(shared.unsaved(), row.unsaved);
    }
}

TEST(RestoredNotices, AreHandedOutOnceWithOrWithoutATournament) {
    SharedSession empty;
    ASSERT_TRUE(commands::restored_notices(empty).ok());
    EXPECT_TRUE(commands::restored_notices(empty).value().empty());

    Session session;
    // The first notice has a version and the second has nullopt, so both forms pass through.
    session.launch_notices = {NoticeView{"version", "DOC_A", "a", {}}, NoticeView{std::nullopt, "DOC_B", "b", {}}};
    SharedSession shared(std::move(session));
    const auto first = commands::restored_notices(shared);
    ASSERT_TRUE(first.ok());
    ASSERT_EQ(first.value().size(), 2U);
    EXPECT_EQ(first.value()[0].code, "DOC_A");
    // The first call took the notices out of the session, so a second window or a reload would not
    // show them again.
    EXPECT_TRUE(commands::restored_notices(shared).value().empty());
}

TEST(Session, AChangeDropsTheWaitingRoundAndMarksTheDocumentUnsaved) {
    Session session;
    session.install(testing_support::tournament_of({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}}, 3));
    // Four players give a full round of two boards; the result is checked before its value is
    // taken.
    auto generated = quorvane_application::services::pairing::generate_next_round(*session.tournament, {});
    ASSERT_TRUE(generated.ok());
    session.generated_round = std::move(generated).value().into_pairing();
    ASSERT_TRUE(session.generated_round);
    session.changed();
    EXPECT_FALSE(session.generated_round);
    EXPECT_TRUE(session.unsaved);

    // changed() has just dropped the earlier round, so a new one is generated; otherwise the check
    // after install would pass without install doing anything.
    session.generated_round = quorvane_application::services::pairing::generate_next_round(*session.tournament, {})
                                  .value()
                                  .into_pairing();
    // Set before install, because the point is that replacing the tournament keeps the file while
    // it clears the round.
    session.participants_file = session::ParticipantsFile{1, {1, 2}};
    session.install(testing_support::tournament_of({{"E", ""}}, 1));
    EXPECT_FALSE(session.generated_round) << "a new tournament empties the waiting round";
    EXPECT_TRUE(session.participants_file) << "the participants file is no tournament's";

    // Asking a session without a tournament for one gives an error value, so callers need not test
    // for it beforehand.
    Session none;
    const auto open = none.open_tournament();
    ASSERT_FALSE(open.ok());
    EXPECT_EQ(open.error(), error::no_tournament());
}

TEST(DisplayPath, ReplacesEveryInvalidPartWithOneReplacementCharacter) {
    struct Row {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A well-formed start of a sequence counts as one invalid part, so E2 82 before "z" gives one
    // mark, as does F0 9F at the end. Bytes that cannot continue what precedes them count singly:
    // C0 never starts a sequence, so C0 AF gives two marks. ED allows only 80 to 9F next, so ED A0
    // 80 gives three.
    const Row rows[] = {
        {"valid", "/home/a/Ærø.brenmoor", "/home/a/Ærø.brenmoor"},
        {"lone continuation", "a\x80z", "a\uFFFDz"},
        {"truncated sequence", "a\xE2\x82z", "a\uFFFDz"},
        {"overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"end of text", "a\xF0\x9F", "a\uFFFD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(session::display_path(std::filesystem::path(row.bytes)), row.text);
    }
}

}  // namespace
}  // namespace quorvane_app::bridge::shared_session
