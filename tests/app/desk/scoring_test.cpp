// The scoring of a tournament through the commands that give it one: the set-up, a TRF file and
// a document. A scoring that does not order the results, or whose points the pairing and the
// standings cannot add up exactly, is refused on every road in, naming the values given; one
// accepted at the bound is paired, scored and ranked with every tie-break after every round.

#include <regex>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/desk/desk_support.hpp"
#include "app/files/files_support.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_app::desk_testing::scoring_steps {
namespace {

using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;

const std::string kNotOrdered = code("APP_SCORING_NOT_ORDERED");
const std::string kOutOfRange = code("APP_SCORING_OUT_OF_RANGE");
const std::string kDialog = R"({"dialog":{"filter":"Files","fileStem":"Club"}})";

/// Every kind of the tie-break table, with the variants that count differently (PTS once).
const std::string kEveryKind =
    R"({"sequence":["PTS","DE","WIN","WON","BPG","BWG","PS","PS/C1","REP","STD","TPN","TPN/R","BH","BH/C1","BH/M1",)"
    R"("BH/P","AOB","AOB/F","FB","FB/C1","SB","SB/C1","SB/P","KS","KS/L+1","ARO","ARO/C1","TPR","PTP","APRO",)"
    R"("APPO","RTNG","RTNG/R"]})";

std::string points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return fmt::format(R"({{"numerator":{},"denominator":{}}})", numerator, denominator);
}

/// The text of an argument record with this name and text value, as the error record writes it.
std::string text(std::string_view name, std::string_view value) {
    return fmt::format(R"({{"name":"{}","kind":"text","value":"{}"}})", name, value);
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

// The range refusal names the points given, the common fraction they are counted in and the
// points that make it, and the rounds with their plural.
TEST(DeskScoring, ASetUpBeyondTheRangeSaysWhatMakesItTooLarge) {
    const std::int64_t kTwoToTheForty = std::int64_t{1} << 40;
    Desk desk;
    run(desk,
        {
            {"create_tournament", new_tournament(1, fmt::format(R"({{"pointsWin":{}}})", points(kTwoToTheForty))),
             false,
             {kOutOfRange, keyword("problem", "total"), text("given", "1099511627776"),
              keyword("source", "given"), text("units", "2199023255552"), text("fraction", "1/2"),
              keyword("fraction_source", "default"),
              R"(the points scoring.points.win 1099511627776 over 1 round are more than the engine adds up and )"
              R"(ranks exactly: counted in 1/2, the common fraction of all the tournament's points (the finest of )"
              R"(them scoring.points.draw 1/2 by default), they are 2199023255552, and a round's points over 1 )"
              R"(round may be at most 1073741824")"},
             {"over 1 rounds"}},
            {"create_tournament",
             new_tournament(9, fmt::format(R"({{"pointsWin":{},"pointsDraw":{}}})", points(kTwoToTheForty), points(1))),
             false,
             {kOutOfRange,
              R"(the points scoring.points.win 1099511627776 over 9 rounds are more than the engine adds up and )"
              R"(ranks exactly: a round's points over 9 rounds may be at most 119304647")"}},
            // The scorings whose standings the issue found refused for ever, now refused at set-up.
            {"create_tournament",
             new_tournament(2, fmt::format(R"({{"pointsWin":{},"pointsDraw":{}}})", points(std::int64_t{1} << 37),
                                           points(std::int64_t{1} << 36))),
             false, {kOutOfRange, keyword("problem", "total")}},
            {"create_tournament",
             new_tournament(8, fmt::format(R"({{"pointsWin":{},"pointsDraw":{}}})", points(613566758), points(1))),
             false, {kOutOfRange}},
            // Each denominator alone is within the bound: the points that together need the
            // common denominator are named, as the ordering refusal names all three.
            {"create_tournament",
             new_tournament(9, fmt::format(R"({{"pointsDraw":{},"pabPoints":{}}})", points(1, std::uint64_t{1} << 31),
                                           points(1, 3))),
             false,
             {kOutOfRange, keyword("problem", "denominator"),
              R"({"name":"parameters","kind":"list<parameter>","value":["scoring.points.draw","swiss.pab.points"]})",
              R"({"name":"values","kind":"list<text>","value":["1/2147483648","1/3"]})",
              R"({"name":"sources","kind":"list<keyword>","value":["given","given"]})",
              R"(the points scoring.points.draw 1/2147483648 and swiss.pab.points 1/3 are together a finer )"
              R"(fraction than the engine adds up exactly: their common denominator would be 6442450944, and it )"
              R"(may be at most 4294967295")"}},
            {"tournament", "{}", true, {"null"}},
        },
        "range");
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
        // Nine digits, the most a points value of the file has, over three rounds.
        {"BeyondTheRange", "162 W 600000000 D 1 L 0", kOutOfRange},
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

/// Plays the next round: generated and accepted, White winning on the first board, Black on the
/// second and the rest drawn, then the standings after it with every tie-break.
void play_and_rank(Desk& desk, std::uint32_t round) {
    SCOPED_TRACE(round);
    desk.ok("generate_next_round", R"({"acknowledgingMissingResults":null})");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", fmt::format(R"({{"round":{}}})", round)));
    for (std::size_t board = 0; board < games.size(); ++board)
        desk.ok("record_result", result(games[board], board == 0 ? "whiteWins" : board == 1 ? "blackWins" : "draw"));
    const auto standings = desk.call("standings", fmt::format(R"({{"round":{}}})", round));
    ASSERT_TRUE(standings.ok) << standings.json;
    EXPECT_NE(standings.json.find("RTNG/R"), std::string::npos);
}

// At the largest win set-up accepts for its rounds, with draw and loss just below it so that
// every score is near its largest: every round pairs, and its standings hold every tie-break.
TEST(DeskScoring, AScoringAtTheBoundIsPairedScoredAndRankedWithEveryTieBreak) {
    struct Case {
        const char* name;
        std::uint32_t rounds;
        int players;
    };
    for (const Case& c : {Case{"ThreePlayersTwoRounds", 2, 3}, Case{"ElevenPlayersEightRounds", 8, 11}}) {
        SCOPED_TRACE(c.name);
        const auto win = static_cast<std::int64_t>(quorvane_application::tournament::points_per_round_limit(c.rounds));
        Desk desk;
        const auto scoring = [&](std::int64_t most) {
            return fmt::format(R"({{"pointsWin":{},"pointsDraw":{},"pointsLoss":{}}})", points(most),
                               points(most - 1), points(most - 2));
        };
        EXPECT_FALSE(desk.call("create_tournament", new_tournament(c.rounds, scoring(win + 1))).ok);
        desk.ok("create_tournament", new_tournament(c.rounds, scoring(win)));
        for (int i = 0; i < c.players; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2400 - 20 * i));
        desk.ok("set_sequence", kEveryKind);
        for (std::uint32_t round = 1; round <= c.rounds; ++round) play_and_rank(desk, round);
        EXPECT_TRUE(desk.call("rating_report").ok);
    }
}

}  // namespace
}  // namespace quorvane_app::desk_testing::scoring_steps
