/*
 * Checks the self-check inside the test process, from reading its arguments to the line it
 * reports. The argument tests compare what parse_args makes of a list; the others call check_in,
 * or run for the printed line and the report file, on scratch folders. FakeSteps takes the place
 * of the real tournament steps, so a test can choose which one fails. Its steps depend on their
 * order: creating records the first session, saving checks that it gets that same session, and
 * opening builds its answer from it. What they record is shared with the test's own FakeSteps
 * object, which the tests read after the check has returned.
 */
#include "app/self_check/self_check.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "app/bridge/tournament_view.hpp"
#include "app/app_support.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::self_check {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;

// Without a newline, as check_in returns it; run adds one to both of its outputs.
constexpr const char* kOkLine =
    "Brenmoor self-check OK: engine native (fide:dutch:2026-02-01), 4 players, round 1 paired and accepted, "
    "document written and read back";

/// The outcome of reading the arguments, readable in a failing test's message.
std::string describe(const Parsed& parsed) {
    if (const auto* unreadable = std::get_if<Unreadable>(&parsed)) return "unreadable: " + unreadable->message;
    // An option that was not given shows as "-", so a Request with only a report "r" reads
    // "data_dir -, report r".
    if (const auto* request = std::get_if<Request>(&parsed))
        return fmt::format("data_dir {}, report {}{}", request->data_dir.value_or("-").string(),
                           request->report.value_or("-").string(), request->keep_document ? ", keep" : "");
    return "not requested";
}

TEST(SelfCheckArguments, AreReadFromAnywhereAndAnOptionGivenLastHasNoValue) {
    // Both sides are compared as the text describe makes of them, so a failing row shows the two
    // readings in words.
    struct Row {
        std::vector<std::string> arguments;
        Parsed parsed;
    };
    const auto request = [](std::optional<fs::path> data_dir, std::optional<fs::path> report, bool keep) {
        return Parsed(Request{std::move(data_dir), std::move(report), keep});
    };
    const Row rows[] = {
        {{}, NotRequested{}},
        {{"t.brenmoor", "--keep-document", "--report", "r"}, NotRequested{}},
        {{"--self-check=yes"}, NotRequested{}},
        {{"--self-check"}, request(std::nullopt, std::nullopt, false)},
        {{"t.brenmoor", "--self-check", "--unknown"}, request(std::nullopt, std::nullopt, false)},
        {{"--keep-document", "--self-check"}, request(std::nullopt, std::nullopt, true)},
        {{"--self-check", "--data-dir", "d", "--report", "r"}, request("d", "r", false)},
        // An option takes the next argument whatever it is, "--self-check" too (which still asks
        // for the check); a later occurrence replaces it.
        {{"--report", "--self-check"}, request(std::nullopt, "--self-check", false)},
        {{"--self-check", "--data-dir", "a", "--data-dir", "b"}, request("b", std::nullopt, false)},
        {{"--self-check", "--report", "--keep-document"}, request(std::nullopt, "--keep-document", true)},
        {{"--self-check", "--report"}, Unreadable{"--report needs a value"}},
        {{"--self-check", "--data-dir"}, Unreadable{"--data-dir needs a value"}},
        {{"--self-check", "--report", "r", "--data-dir"}, Unreadable{"--data-dir needs a value"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(row.arguments, " ")));
        EXPECT_EQ(describe(parse_args(row.arguments)), describe(row.parsed));
    }
}

TEST(SelfCheckArguments, FailureLineNamesTheReason) {
    EXPECT_EQ(failure_line("--report needs a value"), "Brenmoor self-check FAILED: --report needs a value");
}

/// Steps that do no more than the check needs to see: the tournament of four is put in place
/// by the creating step, the document is a marker file, and reading it back gives the view of
/// the first session. Each step can be made to fail or throw.
struct FakeSteps {
    // Create, AddSecond, Generate, Accept, Save and Open make their step return an error. Throw
    // makes the pairing step raise an exception instead, Gone makes the view of the tournament
    // absent, and Differs changes the view that is read back.
    enum class Failing { None, Create, AddSecond, Generate, Accept, Save, Open, Throw, Gone, Differs };

    explicit FakeSteps(Failing failing_ = Failing::None) : failing(failing_) {}

    Failing failing;
    // The session the creating step was given, null until that step has run. It is held through a
    // shared pointer, like the two members below, because each step works on its own copy of this
    // object: the copies share what is pointed to, so a change made in one step reaches the others
    // and the test. The session belongs to the check, so the address must not be followed once the
    // check has returned.
    std::shared_ptr<Session*> first = std::make_shared<Session*>(nullptr);
    // Players accepted so far; a refused one is not counted.
    std::shared_ptr<int> added = std::make_shared<int>(0);
    /// The working folder's status as the save step found it.
    std::shared_ptr<struct stat> folder = std::make_shared<struct stat>();

    // Builds the steps that check_in and run call. Each lambda captures `*this` by value, so the
    // Steps do not depend on the FakeSteps they came from, which in several tests is a temporary.
    Steps steps() const {
        const auto refused = [](const char* code) {
            // The check shows such an error as its code and message, so "APP_CREATE" gives
            // "APP_CREATE: no" after the name of the step.
            return quorvane_core::fail(bridge::error::BridgeError::session_with(code, "no"));
        };
        Steps steps;
        steps.create_tournament = [=, *this](Session& session, const arguments::setup::NewTournament& tournament)
            -> Result<void, BridgeError> {
            if (failing == Failing::Create) return refused("APP_CREATE");
            EXPECT_EQ(tournament.number_of_rounds, 3u);
            *first = &session;
            // All four players go in at once, which lets the adding step only check and count
            // while the view still shows a full tournament.
            session.install(testing_support::tournament_of({{"Alice", ""}, {"Bob", ""}, {"Carol", ""}, {"Dave", ""}}, 3));
            return {};
        };
        steps.add_player = [=, *this](Session&, const arguments::players::NewPlayer& player) -> Result<void, BridgeError> {
            // Players must come numbered from 1 without gaps: with none added yet the first has to
            // carry 1, the next 2.
            EXPECT_EQ(player.tpn, static_cast<std::uint32_t>(*added + 1));
            // One player accepted means this call is for the second, Bob. The count stays at 1,
            // which the test relies on to see that nobody is added after him.
            if (failing == Failing::AddSecond && *added == 1) return refused("APP_ADD");
            ++*added;
            return {};
        };
        steps.generate_next_round = [=, *this](Session&) -> Result<void, BridgeError> {
            // Stands for a step that fails by exception. The check must turn it into a reason too,
            // "BRIDGE_FAILURE: boom", under the same heading as a pairing that is refused.
            if (failing == Failing::Throw) throw std::runtime_error("boom");
            if (failing == Failing::Generate) return refused("APP_PAIR");
            return {};
        };
        steps.accept_round = [=, *this](Session&) -> Result<void, BridgeError> {
            if (failing == Failing::Accept) return refused("APP_STALE_PAIRING");
            return {};
        };
        steps.save_to = [=, *this](Session& session, const fs::path& path) -> Result<void, BridgeError> {
            // The permissions are noted here, while the folder is sure to exist: a fresh one is
            // removed before check_in returns unless the document is kept.
            EXPECT_EQ(&session, *first);
            ::stat(path.parent_path().c_str(), folder.get());
            if (failing == Failing::Save) return refused("BRIDGE_DOCUMENT_WRITE");
            put_file(path, "saved");
            return {};
        };
        steps.open_path = [=, *this](Session& session, const fs::path& path)
            -> Result<bridge::views::TournamentView, BridgeError> {
            // Reading back has to use another session. In the one that saved, the tournament is
            // still in memory, and the comparison would say nothing about the file.
            EXPECT_NE(&session, *first);
            EXPECT_EQ(file_bytes(path), "saved");
            if (failing == Failing::Open) return refused("BRIDGE_DOCUMENT_READ");
            // The marker file holds no tournament, so the view comes from the first session, which
            // must still be alive at this point. Untouched, it equals what the check compares it
            // with; for Differs one of the four players is taken off.
            auto view = *bridge::tournament_view::tournament_view(**first);
            if (failing == Failing::Differs) view.players.pop_back();
            return view;
        };
        steps.tournament = [=, *this](const Session& session) -> std::optional<bridge::views::TournamentView> {
            if (failing == Failing::Gone) return std::nullopt;
            return bridge::tournament_view::tournament_view(session);
        };
        return steps;
    }
};

TEST(SelfCheck, EachStepThatFailsGivesItsReason) {
    using Failing = FakeSteps::Failing;
    struct Row {
        Failing failing;
        std::string line;
    };
    const Row rows[] = {
        {Failing::None, kOkLine},
        {Failing::Create, "creating a tournament: APP_CREATE: no"},
        {Failing::AddSecond, "adding Bob: APP_ADD: no"},
        {Failing::Generate, "pairing round 1: APP_PAIR: no"},
        {Failing::Throw, "pairing round 1: BRIDGE_FAILURE: boom"},
        {Failing::Accept, "accepting round 1: APP_STALE_PAIRING: no"},
        {Failing::Save, "saving the tournament document: BRIDGE_DOCUMENT_WRITE: no"},
        {Failing::Open, "reading the tournament document back: BRIDGE_DOCUMENT_READ: no"},
        {Failing::Gone, "the saved tournament is gone"},
        {Failing::Differs, "the tournament read back differs from the one saved"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        ScratchDirectory scratch;
        const FakeSteps fake(row.failing);
        const auto outcome = check_in(scratch / "data", false, false, fake.steps());
        // On success the outcome holds the whole line, on failure only the reason, without the
        // "Brenmoor self-check FAILED: " that failure_line puts before it.
        EXPECT_EQ(outcome.ok() ? outcome.value() : outcome.error(), row.line);
        // Whatever the outcome, the document is gone and the data directory stays.
        EXPECT_FALSE(fs::exists(scratch / "data" / kDocumentName));
        EXPECT_TRUE(fs::is_directory(scratch / "data"));
        if (row.failing == Failing::AddSecond) {
            // Alice was accepted and Bob refused; a count above 1 would mean the check went on to
            // Carol.
            EXPECT_EQ(*fake.added, 1) << "players after a refusal are not added";
        }
    }
}

TEST(SelfCheck, AFreshFolderIsPrivateAndGoesUnlessTheDocumentIsKept) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ScratchDirectory scratch;
        // "tmp" does not exist either, so check_in has to create the parent as well.
        const fs::path fresh = scratch / "tmp" / "brenmoor-self-check-1";
        const FakeSteps fake;
        const auto outcome = check_in(fresh, true, keep, fake.steps());
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        // The mask drops the file type and keeps the permission bits along with the set-id and
        // sticky bits, so 0700 means access for the owner and nothing else.
        EXPECT_EQ(fake.folder->st_mode & 07777, 0700u);
        EXPECT_EQ(fs::exists(fresh / kDocumentName), keep);
        EXPECT_EQ(fs::exists(fresh), keep);
    }
}

TEST(SelfCheck, NeverReplacesOrDeletesADocumentItDidNotWrite) {
    // The rule holds for a folder the user named and for a fresh one, though the latter is
    // normally removed at the end.
    for (const bool fresh : {false, true}) {
        SCOPED_TRACE(fresh);
        ScratchDirectory scratch;
        const fs::path folder = scratch / "work";
        fs::create_directory(folder);
        put_file(folder / kDocumentName, "the arbiter's");
        const FakeSteps fake;
        const auto outcome = check_in(folder, fresh, false, fake.steps());
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), fmt::format("the document {} already exists; the self-check never replaces a file",
                                               (folder / kDocumentName).string()));
        // The pointer is set by the creating step, so null shows that the refusal came before any
        // work was done.
        EXPECT_EQ(*fake.first, nullptr) << "no step ran";
        EXPECT_EQ(file_bytes(folder / kDocumentName), "the arbiter's");
    }
    // A symbolic link at the document's name is not followed either.
    ScratchDirectory scratch;
    put_file(scratch / "target", "kept");
    fs::create_symlink(scratch / "target", scratch / kDocumentName);
    const auto outcome = check_in(scratch.path(), false, false, FakeSteps().steps());
    ASSERT_FALSE(outcome.ok());
    // Writing through the link would have changed the target, and clearing up by name would have
    // removed the link; both must be as they were.
    EXPECT_EQ(file_bytes(scratch / "target"), "kept");
    EXPECT_TRUE(fs::is_symlink(scratch / kDocumentName));
}

TEST(SelfCheck, AFreshFolderThatIsALinkOrAnotherUsersIsRefused) {
    ScratchDirectory scratch;
    fs::create_directory(scratch / "elsewhere");
    fs::create_directory_symlink(scratch / "elsewhere", scratch / "link");
    auto outcome = check_in(scratch / "link", true, false, FakeSteps().steps());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), fmt::format("cannot use the working folder {}: it is a symbolic link",
                                           (scratch / "link").string()));
    // Nothing was written through the link into the folder it points to.
    EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));

    // A plain file in the folder's place fails earlier than the link does, at creation, and so
    // carries the system's own reason.
    put_file(scratch / "file", "x");
    outcome = check_in(scratch / "file", true, false, FakeSteps().steps());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(),
              fmt::format("cannot create the data directory {}: File exists", (scratch / "file").string()));

    // The skip stands after the link and file cases so that those run for every user; only the
    // rest needs the right to change an owner.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    fs::create_directory(scratch / "theirs");
    ASSERT_EQ(::chown((scratch / "theirs").c_str(), 65534, 65534), 0);
    outcome = check_in(scratch / "theirs", true, false, FakeSteps().steps());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), fmt::format("cannot use the working folder {}: it belongs to another user",
                                           (scratch / "theirs").string()));
    EXPECT_TRUE(fs::is_empty(scratch / "theirs"));
}

TEST(SelfCheck, ADataDirectoryThatCannotBeCreatedNamesTheSystemsReason) {
    ScratchDirectory scratch;
    // A plain file as the parent makes creation fail with a reason that depends on the system
    // call, unlike the refusals the check words itself.
    put_file(scratch / "file", "x");
    const auto outcome = check_in(scratch / "file" / "data", false, false, FakeSteps().steps());
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), fmt::format("cannot create the data directory {}: Not a directory",
                                           (scratch / "file" / "data").string()));
}

TEST(SelfCheckRun, WritesTheLineToTheReportAndStandardOutput) {
    ScratchDirectory scratch;
    // The old text is shorter than the new line but would still show if the report were appended
    // to, as the comparison is with the whole file.
    put_file(scratch / "report.txt", "an older report that is longer than the line");
    const Request request{scratch / "data", scratch / "report.txt", false};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run(request, FakeSteps().steps()), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), std::string(kOkLine) + "\n");
    EXPECT_EQ(file_bytes(scratch / "report.txt"), std::string(kOkLine) + "\n");

    ::testing::internal::CaptureStdout();
    // The same request again: the data directory now exists, and the run gets as far as its own
    // failure only because the first one removed its document. The report must hold the new line
    // alone.
    EXPECT_EQ(run(request, FakeSteps(FakeSteps::Failing::Gone).steps()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Brenmoor self-check FAILED: the saved tournament is gone\n");
    EXPECT_EQ(file_bytes(scratch / "report.txt"), "Brenmoor self-check FAILED: the saved tournament is gone\n");
}

TEST(SelfCheckRun, AReportThatCannotBeWrittenPrintsNothing) {
    ScratchDirectory scratch;
    // Two ways to fail: the report's folder does not exist, or the path is itself a directory. The
    // steps succeed in both, so the status 1 comes from the report alone.
    for (const fs::path& report : {scratch / "missing" / "report.txt", scratch.path()}) {
        SCOPED_TRACE(report.string());
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(run(Request{scratch / "data", report, false}, FakeSteps().steps()), 1);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    }
}

}  // namespace
}  // namespace quorvane_app::self_check
