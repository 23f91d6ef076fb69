/*
 * Sends the dispatcher and its worker pool work that overlaps, blocks or throws, and checks the
 * answers that a Recorder collects by tag. The dispatcher tests swap entries of the standard
 * Operations for lambdas that log, count or throw, move the set into a Dispatcher and send
 * commands by name. SharedSession::frame is the lock the session commands share, and an exception
 * thrown inside it loses the session. Each dispatcher lives in an inner block: leaving it finishes
 * the tasks, so what they wrote can then be read without a lock.
 */
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/replies/records.hpp"

namespace quorvane_app::dispatcher {
namespace {

using bridge::error::BridgeError;
using bridge::session::Session;
using bridge::shared_session::SharedSession;
using command_table::Command;
using operations::Operations;
using quorvane_core::Result;
using request::Body;
using testing_support::Recorder;

// Two tournament requests and one recent_documents request are sent while a save dialog is open.
// The order of the log shows which commands waited for the session, and the first answer shows
// which one did not.
TEST(Concurrency, WhileADialogHoldsTheSessionTournamentWaitsAndRecentDocumentsAnswers) {
    // What ran under the session's lock, in order: only the lock guards it.
    std::vector<std::string> locked;
    Operations o = Operations::standard();
    // The dialog is opened inside the frame, so the session stays locked until the test answers
    // it. The operation then fails on purpose with a text that tells whether a path was chosen,
    // which the answer's record must carry.
    o.save_document_as = [&locked](platform::app_handle::AppHandle& app, SharedSession& shared,
                                   arguments::files::DialogText dialog) -> Result<bridge::views::DocumentOutcome, BridgeError> {
        return shared.frame([&](Session&) -> Result<bridge::views::DocumentOutcome, BridgeError> {
            const auto chosen = app.dialogs().save({{dialog.filter, {"brenmoor"}}, dialog.file_stem + ".brenmoor"});
            locked.push_back("save");
            return quorvane_core::fail(bridge::error::failure(chosen ? "chosen" : "cancelled"));
        });
    };
    // The init capture copies the standard operation before the assignment replaces it, so the
    // wrapper can still call it. Logging uses a frame of its own that ends before that call, which
    // takes the session anew.
    o.tournament = [&locked, tournament = o.tournament](SharedSession& shared) {
        shared.frame([&](Session&) -> Result<bool, BridgeError> {
            locked.push_back("tournament");
            return true;
        }).value();
        return tournament(shared);
    };
    // The session, the application handle and the recorder are declared outside the inner block so
    // that they outlive the dispatcher and the tasks that use them.
    SharedSession shared;
    platform::app_handle::FixedAppHandle app("/nonexistent");
    Recorder recorder;
    {
        dispatcher::Dispatcher channel(shared, app, std::move(o));
        channel.dispatch_command("save_document_as", Body::json(R"({"dialog":{"filter":"Tournaments","fileStem":"open"}})"),
                                 recorder.reply("save"));
        // Without this wait a tournament request could take the session before the save does, and
        // the expected order of the log would no longer hold.
        app.dialogs().wait_shown(1);
        channel.dispatch_command("tournament", Body::json("{}"), recorder.reply("tournament"));
        channel.dispatch_command("tournament", Body::json("{}"), recorder.reply("tournament again"));
        channel.dispatch_command("recent_documents", Body::json("{}"), recorder.reply("recent"));

        // This is a snapshot taken while the dialog is still open. Had a tournament request got
        // through, it would show here as a second or a different answer.
        const auto first = recorder.wait(1);
        // Answered whatever came first: the dialog's worker holds the dispatcher until it is.
        app.dialogs().answer(std::nullopt);
        ASSERT_EQ(first.size(), 1U);
        EXPECT_EQ(first[0].tag, "recent") << "the recent documents need no session";

        // The count includes the answer already seen: one for the save, two for the tournament and
        // one for the recent documents.
        const auto all = recorder.wait(4);
        ASSERT_EQ(all.size(), 4U);
        std::map<std::string, request::Answer> by_tag;
        // Answers are looked up by tag because the order in which the tasks finish is not fixed.
        for (const auto& entry : all) by_tag[entry.tag] = entry.answer;
        EXPECT_EQ(by_tag["save"],
                  (request::Answer{false, replies::records::error_record(bridge::error::failure("cancelled"))}));
        EXPECT_EQ(by_tag["tournament"], (request::Answer{true, "null"}));
        EXPECT_EQ(by_tag["tournament again"], (request::Answer{true, "null"}));
    }
    EXPECT_EQ(locked, (std::vector<std::string>{"save", "tournament", "tournament"}))
        << "the tournament requests wait for the dialog";
    ASSERT_EQ(app.dialogs().saved().size(), 1U);
    // The suggested name joins the request's fileStem and the extension: open gives open.brenmoor.
    EXPECT_EQ(app.dialogs().saved()[0].suggested_name, "open.brenmoor");
}

/// Keeps the session of an operation's arguments, if it has one.
void session_of(SharedSession*& found, SharedSession& shared) { found = &shared; }
// Takes the arguments that are not a session and leaves the pointer as it was. For a non-const
// SharedSession both overloads match equally well, and the language then prefers the one that is
// not a template.
template <class Other>
void session_of(SharedSession*&, Other&&) {}

/// Makes the operation throw: inside the command frame when it takes the session and
/// `under_lock` is set, else outside of it.
template <class R, class... A>
void make_throwing(std::function<R(A...)>& operation, bool under_lock, std::atomic<int>& calls) {
    // The flag is copied, but the counter is held by reference and must outlive the operation. The
    // signature stays R(A...), so the dispatcher still has to read real arguments before the call
    // counts.
    operation = [under_lock, &calls](A... arguments) -> R {
        ++calls;
        SharedSession* shared = nullptr;
        (session_of(shared, arguments), ...);
        // An operation without a session falls through to the plain throw even when the flag is
        // set. The inner lambda needs its written return type, since a body that only throws would
        // deduce void.
        if (under_lock && shared) return shared->frame([](Session&) -> R { throw std::runtime_error("injected"); });
        throw std::runtime_error("injected");
    };
}

/// A body every command's arguments read from.
std::string readable_body(Command command) {
    // The bodies need only be readable, not sensible, because the operation throws before it uses
    // them. A command whose required argument is missing here would be answered with a reading
    // failure, and the count of calls would fall short of the requests sent.
    static const std::map<Command, std::string> bodies = {
        {Command::CreateTournament, R"({"setup":{"numberOfRounds":5,"initialColour":"white","configuration":{},"info":{}}})"},
        {Command::AddPlayer, R"({"player":{"surname":"A"}})"},
        {Command::Games, R"({"round":1})"},
        {Command::RecordResult, R"({"input":{"game":1,"result":{"kind":"draw"}}})"},
        {Command::CorrectResult, R"({"input":{"game":1,"result":{"kind":"draw"}}})"},
        {Command::ValidateManualPairing, R"({"pairing":{"round":1,"boards":[]}})"},
        {Command::RoundHistory, R"({"round":1})"},
        {Command::AddLateEntry, R"({"entry":{"player":{"surname":"A"},"round":2}})"},
        {Command::WithdrawPlayer, R"({"player":1})"},
        {Command::SetPlayerDetails, R"({"update":{"player":1,"surname":"A"}})"},
        {Command::SetTournamentInfo, R"({"info":{}})"},
        {Command::SetOrderSpecification, R"({"order":[]})"},
        {Command::NumberPlayers, R"({"request":{}})"},
        {Command::MoveChanges, R"({"player":1,"place":1})"},
        {Command::MovePlayer, R"({"request":{"player":1,"place":1}})"},
        {Command::AnnounceAbsence, R"({"announcement":{"player":1,"round":1}})"},
        {Command::RequestBye, R"({"request":{"player":1,"round":1,"value":"half"}})"},
        {Command::CancelAnnouncement, R"({"announcement":{"player":1,"round":1}})"},
        {Command::SaveDocument, R"({"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::SaveDocumentAs, R"({"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::OpenDocument, R"({"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::ImportTrf, R"({"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::ExportTrf, R"({"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::ChooseParticipantsFile, R"({"dialog":{"filter":"f","allFiles":"a"}})"},
        {Command::PreviewParticipantsFile, R"({"options":{}})"},
        {Command::AddParticipantsFromFile, R"({"request":{"lines":[],"numbering":"after_existing"}})"},
        {Command::Standings, R"({"round":1})"},
        {Command::SetSequence, R"({"sequence":["BH"]})"},
        {Command::SetRemainingTies, R"({"rule":"SHARED"})"},
        {Command::CorrectSequence, R"({"remainingTies":"SHARED"})"},
        {Command::DrawLots, R"({"round":1,"group":[1,2]})"},
        {Command::RecordDrawingOfLots, R"({"round":1,"order":[1,2]})"},
        {Command::SetRoundDate, R"({"round":1})"},
        {Command::ExportRatingReport,
         R"({"request":{"edition":"trf26","acknowledged":[]},"dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::SetPublicationSettings, R"({"settings":"{}"})"},
        {Command::Publication, R"({"publishedAt":"2026-01-01T00:00:00Z"})"},
        {Command::ExportPageFile, R"({"contents":"<p>","dialog":{"filter":"f","fileStem":"s"}})"},
        {Command::OpenRecentDocument, R"({"path":"/a"})"},
        {Command::SetInterfaceSettings, R"({"settings":"{}"})"},
        {Command::SetMenuLabels,
         R"({"labels":{"about":"","services":"","hide":"","hideOthers":"","showAll":"","quit":"","file":"",)"
         R"("closeWindow":"","edit":"","undo":"","redo":"","cut":"","copy":"","paste":"","selectAll":"","view":"",)"
         R"("fullScreen":"","window":"","minimize":"","zoom":"","help":""}})"},
    };
    const auto found = bodies.find(command);
    // Commands that are not in the table are sent an empty object.
    return found == bodies.end() ? "{}" : found->second;
}

// Sends the commands from index 1 on through operations that all throw, and checks that each
// request is answered exactly once with a failure. The second pass throws under the session's
// lock, which also loses the session for the commands that follow.
TEST(Concurrency, EveryTaskAnswersOnceWhenItsOperationThrows) {
    for (const bool under_lock : {false, true}) {
        SCOPED_TRACE(under_lock ? "inside the command frame" : "outside the command frame");
        std::atomic<int> calls = 0;
        Operations o = Operations::standard();
        // The operations differ in type, so the visitor is generic and make_throwing deduces the
        // result and arguments of each.
        o.visit([&](Command, auto& operation) { make_throwing(operation, under_lock, calls); });
        SharedSession shared;
        platform::app_handle::FixedAppHandle app("/nonexistent");
        Recorder recorder;
        std::size_t sent = 0;
        {
            dispatcher::Dispatcher channel(shared, app, std::move(o));
            // Index 0 is left out. The names stand in the order of the Command values, so the
            // index converts directly to a command.
            for (std::size_t i = 1; i < command_table::kCommandNames.size(); ++i) {
                const auto command = static_cast<Command>(i);
                // This command takes raw bytes, and a JSON body would be answered with a failure
                // of its own kind.
                const Body body = command == Command::LoadParticipantsFile ? Body::bytes({1, 2})
                                                                           : Body::json(readable_body(command));
                EXPECT_TRUE(channel.dispatch_command(command_table::name(command), body,
                                                     recorder.reply(std::string(command_table::name(command)))));
                ++sent;
            }
        }  // every task has answered once the dispatcher is gone
        const auto answers = recorder.answers();
        ASSERT_EQ(answers.size(), sent);
        EXPECT_EQ(calls.load(), static_cast<int>(sent)) << "every operation was reached";
        std::set<std::string> tags;
        for (const auto& entry : answers) {
            SCOPED_TRACE(entry.tag);
            tags.insert(entry.tag);
            EXPECT_FALSE(entry.answer.ok);
            const bool failure = entry.answer.json.find(R"("code":"BRIDGE_FAILURE")") != std::string::npos;
            const bool lost = entry.answer.json.find(R"("code":"BRIDGE_SESSION_LOST")") != std::string::npos;
            // In the first pass nothing may report a lost session. In the second, an operation can
            // still be reached after the loss, but its frame then yields the session-lost error
            // instead of the injected one.
            EXPECT_TRUE(failure || (under_lock && lost)) << entry.answer.json;
        }
        // Together with the equal number of answers this rules out a request answered twice while
        // another went unanswered, since a repeated tag would make the set smaller.
        EXPECT_EQ(tags.size(), sent) << "one answer per request";
        EXPECT_EQ(shared.lost(), under_lock);
    }
}

// One operation breaks the session, then two commands that need it and two that do not are sent.
// The first pair must report the loss, while the second must answer as usual.
TEST(Concurrency, ALostSessionLeavesTheSessionFreeCommandsWorking) {
    Operations o = Operations::standard();
    o.accept_round = [](SharedSession& shared) {
        return shared.frame([](Session&) -> Result<bridge::views::TournamentView, BridgeError> {
            throw quorvane_core::Defect("broken");
        });
    };
    std::atomic<int> free_calls = 0;
    o.recent_documents = [&](platform::app_handle::AppHandle&) -> Result<std::vector<std::string>, BridgeError> {
        ++free_calls;
        return std::vector<std::string>{"/a.brenmoor"};
    };
    SharedSession shared;
    platform::app_handle::FixedAppHandle app("/nonexistent");
    Recorder recorder;
    {
        dispatcher::Dispatcher channel(shared, app, std::move(o));
        channel.dispatch_command("accept_round", Body::json("{}"), recorder.reply("accept"));
        // The loss has to be complete before the other requests go out, otherwise the tournament
        // command could still find the session intact and answer null.
        recorder.wait(1);
        channel.dispatch_command("tournament", Body::json("{}"), recorder.reply("tournament"));
        channel.dispatch_command("restored_notices", Body::json("{}"), recorder.reply("notices"));
        channel.dispatch_command("recent_documents", Body::json("{}"), recorder.reply("recent"));
        channel.dispatch_command("engine_info", Body::json("{}"), recorder.reply("engine"));
        recorder.wait(5);
    }
    const std::string lost = replies::records::error_record(bridge::error::session_lost());
    std::map<std::string, request::Answer> by_tag;
    for (const auto& entry : recorder.answers()) by_tag[entry.tag] = entry.answer;
    // The command that broke the session reports the failure itself; the session-lost record is
    // for those that come after it.
    EXPECT_EQ(by_tag["accept"].json.find("BRIDGE_FAILURE") != std::string::npos, true);
    EXPECT_EQ(by_tag["tournament"], (request::Answer{false, lost}));
    EXPECT_EQ(by_tag["notices"], (request::Answer{false, lost}));
    EXPECT_EQ(by_tag["recent"], (request::Answer{true, R"(["/a.brenmoor"])"}));
    EXPECT_TRUE(by_tag["engine"].ok);
}

// Three jobs that block are given to a pool that may hold two threads. The third can start once
// the release lets a thread finish its job.
TEST(WorkerPool, GrowsWhenEveryThreadIsBusyAndNoFurther) {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    bool release = false;
    const auto blocking = [&] {
        std::unique_lock lock(mutex);
        ++running;
        changed.notify_all();
        // Waiting gives up the mutex, so other jobs can count themselves while this one blocks. A
        // job that starts after the release finds the condition true and returns without blocking.
        changed.wait(lock, [&] { return release; });
    };
    const auto wait_running = [&](int count) {
        std::unique_lock lock(mutex);
        return testing_support::wait_until(changed, lock, [&] { return running >= count; });
    };
    {
        // The pool is declared inside the block so that the mutex, the condition variable and the
        // flags outlive its threads.
        worker_pool::WorkerPool pool(1, 2);
        for (int i = 0; i < 3; ++i) pool.spawn(blocking);
        // A thread starts within the job's spawn, so none can come later.
        EXPECT_EQ(pool.threads(), 2U);
        EXPECT_TRUE(wait_running(2)) << "a second thread joins the busy first";
        {
            std::lock_guard lock(mutex);
            EXPECT_EQ(running, 2) << "the third job waits for a thread";
            // The flag is set under the mutex, so a job cannot check it, miss the change and then
            // go to sleep after the notification.
            release = true;
        }
        changed.notify_all();
        EXPECT_TRUE(wait_running(3));
    }
}

}  // namespace
}  // namespace quorvane_app::dispatcher
