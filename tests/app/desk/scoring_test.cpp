// The scoring of a tournament through the commands that give it one: the set-up, a TRF file and
// a document. A scoring that does not order the results is refused on every road in, naming the
// values given.

#include <regex>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/desk/desk_support.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::desk_testing::scoring_steps {
namespace {

using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;

const std::string kNotOrdered = code("APP_SCORING_NOT_ORDERED");
const std::string kDialog = R"({"dialog":{"filter":"Files","fileStem":"Club"}})";

std::string points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return fmt::format(R"({{"numerator":{},"denominator":{}}})", numerator, denominator);
}

// The faults of the issue's list and what the defaults make of a small win: each refused at
// set-up with the order that fails, the three values and which of them nobody gave.
TEST(DeskScoring, ASetUpThatDoesNotOrderTheResultsIsRefused) {
    struct Case {
        const char* name;
        std::string configuration;
        std::string problem;
        std::string broken;  // the end of the message
    };
    const Case cases[] = {
        {"DrawAboveTheWin", fmt::format(R"({{"pointsWin":{},"pointsDraw":{}}})", points(1), points(2)),
         "win_not_above_draw", "scoring.points.win 1 is not more than scoring.points.draw 2"},
        {"LossAsMuchAsTheWin", fmt::format(R"({{"pointsLoss":{}}})", points(1)), "draw_not_above_loss",
         "scoring.points.draw 1/2 by default is not more than scoring.points.loss 1"},
        {"LossAboveTheWin", fmt::format(R"({{"pointsLoss":{}}})", points(2)), "draw_not_above_loss",
         "scoring.points.draw 1/2 by default is not more than scoring.points.loss 2"},
        {"NegativeLoss", fmt::format(R"({{"pointsLoss":{}}})", points(-1, 2)), "loss_below_zero",
         "scoring.points.loss -1/2 is below 0"},
        {"DrawAndLossNothing", fmt::format(R"({{"pointsDraw":{},"pointsLoss":{}}})", points(0), points(0)),
         "draw_not_above_loss", "scoring.points.draw 0 is not more than scoring.points.loss 0"},
        {"QuarterWinUnderTheDefaultDraw", fmt::format(R"({{"pointsWin":{}}})", points(1, 4)), "win_not_above_draw",
         "scoring.points.win 1/4 is not more than scoring.points.draw 1/2 by default"},
        // A win of nothing: the rule it breaks is said, not a range of no values.
        {"WinOfNothing", fmt::format(R"({{"pointsWin":{}}})", points(0)), "win_not_above_draw",
         "scoring.points.win 0 is not more than scoring.points.draw 1/2 by default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        desk.ok("create_tournament", new_tournament(7));
        run(desk,
            {
                {"create_tournament", new_tournament(9, c.configuration), false,
                 {kNotOrdered, keyword("problem", c.problem),
                  R"("message":"APP_SCORING_NOT_ORDERED: the points of a win, a draw and a loss must satisfy win > )"
                  R"(draw > loss >= 0, and )" +
                      c.broken + R"(")"}},
                // The tournament open before stays as it was.
                {"tournament", "{}", true, {R"("numberOfRounds":7)"}},
            },
            c.name);
    }
}

/// A desk with a tournament of four rated players and its files in a scratch directory.
struct FileDesk {
    explicit FileDesk(std::string_view configuration) {
        desk.ok("create_tournament", new_tournament(3, configuration));
        for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
    }
    /// The open tournament written by the command, to a file of the scratch directory.
    std::string written(std::string_view command, std::string_view name) {
        desk.app.dialogs().answer(scratch / name);
        desk.ok(command, kDialog);
        return file_bytes(scratch / name);
    }
    /// The command that reads the file, after its text was put there.
    dispatcher::request::Answer read(std::string_view command, std::string_view name, const std::string& bytes) {
        put_file(scratch / name, bytes);
        desk.app.dialogs().answer(scratch / name);
        return desk.call(command, kDialog);
    }
    ScratchDirectory scratch;
    Desk desk;
};

// A TRF file's record 162 gives the scoring; what set-up refuses, the import refuses too, and
// the open tournament stays.
TEST(DeskScoring, ATrfFileWithSuchAScoringIsRefused) {
    struct Case {
        const char* name;
        const char* scoring;  // the record 162
        std::string holds;
    };
    const Case cases[] = {
        {"DrawAboveTheWin", "162 W 1.0 D 2.0 L 0.0", keyword("problem", "win_not_above_draw")},
        {"WinOfNothing", "162 W 0.0", keyword("problem", "win_not_above_draw")},
        {"LossAsMuchAsTheDraw", "162 W 1.0 D 0.5 L 0.5", keyword("problem", "draw_not_above_loss")},
        {"NegativeLoss", "162 W 1.0 D 0.5 L -0.5", keyword("problem", "loss_below_zero")},
    };
    // A scoring given at set-up is written to the file, so that the file has a record 162.
    FileDesk files(fmt::format(R"({{"pointsWin":{},"pointsDraw":{}}})", points(1), points(1, 2)));
    const std::string exported = files.written("export_trf", "club.trf");
    ASSERT_TRUE(std::regex_search(exported, std::regex("\n162 [^\n]*\n"))) << exported;
    ASSERT_TRUE(files.read("import_trf", "same.trf", exported).ok) << "the file as written imports";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string changed = std::regex_replace(exported, std::regex("\n162 [^\n]*\n"),
                                                       fmt::format("\n{}\n", c.scoring));
        const auto answer = files.read("import_trf", "changed.trf", changed);
        EXPECT_FALSE(answer.ok);
        EXPECT_NE(answer.json.find(c.holds), std::string::npos) << answer.json;
    }
}

// A document whose scoring a version without the check saved does not open, naming its scoring.
TEST(DeskScoring, ADocumentWithSuchAScoringDoesNotOpen) {
    FileDesk files(fmt::format(R"({{"pointsDraw":{}}})", points(1, 2)));
    const std::string saved = files.written("save_document", "club.brenmoor");
    const std::regex draw(R"re(("parameter": "scoring\.points\.draw"[\s\S]*?"numerator": )1(,\s*"denominator": )2)re");
    ASSERT_TRUE(std::regex_search(saved, draw)) << saved;
    ASSERT_TRUE(files.read("open_document", "same.brenmoor", saved).ok) << "the document as saved opens";
    const auto answer = files.read("open_document", "changed.brenmoor", std::regex_replace(saved, draw, "$013$022"));
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.json.find(kNotOrdered), std::string::npos) << answer.json;
    EXPECT_NE(answer.json.find("scoring.points.win 1 by default is not more than scoring.points.draw 3/2"),
              std::string::npos)
        << answer.json;
}

}  // namespace
}  // namespace quorvane_app::desk_testing::scoring_steps
