/*
 * Checks the English lines that text() gives for the diag.self-check messages, and what it does
 * with repeated names and with ids or arguments it cannot use. Arguments go in as a list of name
 * and value pairs; by_name() turns such a list into a map, where a repeated name keeps its last
 * value. A message that cannot be rendered ends in a Defect, not in a partial line. renderer()
 * gives each thread an object of its own, so the last test starts a second thread and compares
 * addresses.
 */
#include "quorvane_l10n_runtime/native.hpp"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::native {
namespace {

using namespace placeholder;

// Whole lines are compared, so a new wording in the catalog, or a new name for one of its
// arguments, has to be made in these rows too.
TEST(NativeText, RendersEveryLineOfTheSelfCheck) {
    struct Row {
        const char* id;
        ArgumentList arguments;
        const char* text;
    };
    // A List of one text is written bare, while three are joined as "a:b:1, c:d:2 and e:f:3".
    const Row rows[] = {
        {"diag.self-check.ok.line",
         {{"engine", Verbatim{"native"}}, {"rulesets", List{{Text{"fide:dutch:2026-02-01"}}}}, {"players", Integer{4}}},
         "Brenmoor self-check OK: engine native (fide:dutch:2026-02-01), 4 players, round 1 paired and accepted, "
         "document written and read back"},
        {"diag.self-check.failed.line", {{"reason", Text{"--report needs a value"}}},
         "Brenmoor self-check FAILED: --report needs a value"},
        {"diag.self-check.needs-value.message", {{"flag", Verbatim{"--data-dir"}}}, "--data-dir needs a value"},
        {"diag.self-check.data-dir.message", {{"dir", Verbatim{"/nope/x"}}, {"error", Text{"Permission denied"}}},
         "cannot create the data directory /nope/x: Permission denied"},
        {"diag.self-check.creating.message", {{"refusal", Text{"APP_X: no"}}}, "creating a tournament: APP_X: no"},
        {"diag.self-check.adding.message", {{"name", Text{"Carol"}}, {"refusal", Text{"APP_X: no"}}},
         "adding Carol: APP_X: no"},
        {"diag.self-check.pairing.message", {{"refusal", Text{"APP_X: no"}}}, "pairing round 1: APP_X: no"},
        {"diag.self-check.accepting.message", {{"refusal", Text{"APP_X: no"}}}, "accepting round 1: APP_X: no"},
        {"diag.self-check.saving.message", {{"refusal", Text{"APP_X: no"}}},
         "saving the tournament document: APP_X: no"},
        {"diag.self-check.reading.message", {{"refusal", Text{"APP_X: no"}}},
         "reading the tournament document back: APP_X: no"},
        {"diag.self-check.tournament-gone.message", {}, "the saved tournament is gone"},
        {"diag.self-check.differs.message", {}, "the tournament read back differs from the one saved"},
        {"diag.self-check.folder-link.message", {{"dir", Verbatim{"/tmp/b"}}},
         "cannot use the working folder /tmp/b: it is a symbolic link"},
        {"diag.self-check.folder-owner.message", {{"dir", Verbatim{"/tmp/b"}}},
         "cannot use the working folder /tmp/b: it belongs to another user"},
        {"diag.self-check.document-exists.message", {{"path", Verbatim{"/d/self-check.brenmoor"}}},
         "the document /d/self-check.brenmoor already exists; the self-check never replaces a file"},
        // Several rulesets are a list; a refusal's text cannot carry marks into the line.
        {"diag.self-check.ok.line",
         {{"engine", Verbatim{"native"}}, {"rulesets", List{{Text{"a:b:1"}, Text{"c:d:2"}, Text{"e:f:3"}}}},
          {"players", Integer{12}}},
         "Brenmoor self-check OK: engine native (a:b:1, c:d:2 and e:f:3), 12 players, round 1 paired and accepted, "
         "document written and read back"},
        {"diag.self-check.saving.message", {{"refusal", Text{"\uE000b\uE002x"}}},
         "saving the tournament document: \uFFFDb\uFFFDx"},
    };
    for (const Row& row : rows) {
        // Two of the ids stand in two rows each, so on a failure the id alone does not tell which
        // row it was.
        SCOPED_TRACE(row.id);
        EXPECT_EQ(text(row.id, row.arguments), row.text);
    }
}

TEST(NativeText, OfANameGivenTwiceTheLastValueCounts) {
    EXPECT_EQ(text("diag.self-check.adding.message",
                   {{"refusal", Text{"APP_X: first"}}, {"name", Text{"Carol"}}, {"refusal", Text{"APP_X: last"}}}),
              "adding Carol: APP_X: last");
    // n comes in as 1 and again as 3: two names are left, and n holds 3.
    const Arguments named = by_name({{"n", Integer{1}}, {"m", Integer{2}}, {"n", Integer{3}}});
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(std::get<Integer>(named.at("n").kind()).value, 3);
    EXPECT_EQ(std::get<Integer>(named.at("m").kind()).value, 2);
    EXPECT_TRUE(by_name({}).empty());
}

// The Defect's text is built from a fixed opening, the message's id and the display form of the
// render error, so a change to any of the three shows up here.
TEST(NativeText, AMessageItCannotRenderIsADefect) {
    struct Row {
        const char* id;
        ArgumentList arguments;
        const char* what;
    };
    const Row rows[] = {
        {"diag.self-check.nope", {}, "the catalog's phrase diag.self-check.nope: unknown message: diag.self-check.nope"},
        {"diag.self-check.failed.line", {},
         "the catalog's phrase diag.self-check.failed.line: fluent error: unknown variable $reason"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        try {
            (void)text(row.id, row.arguments);
            // Without this line a row whose text() returned normally would pass unnoticed.
            ADD_FAILURE() << "rendered";
        } catch (const quorvane_core::Defect& defect) {
            EXPECT_STREQ(defect.what(), row.what);
        }
    }
}

TEST(NativeRenderer, IsBuiltOncePerThreadAndNeverShared) {
    const render::Renderer* here = &renderer();
    EXPECT_EQ(&renderer(), here);
    const render::Renderer* there = nullptr;
    std::string line;
    // The lambda writes to there and line by reference; they may be read only after join(), which
    // orders those writes before the checks below.
    std::thread other([&] {
        there = &renderer();
        line = text("diag.self-check.failed.line", {{"reason", Text{"x"}}});
    });
    other.join();
    // The address is compared but not followed, since the thread it came from has ended.
    EXPECT_NE(there, here);
    EXPECT_EQ(line, "Brenmoor self-check FAILED: x");
    EXPECT_EQ(renderer().language(), "en");
}

}  // namespace
}  // namespace quorvane_l10n_runtime::native
