// Files in the shapes other programs write (blank lines, the records pairing programs add, team
// tournaments, files that are no TRF at all), one small file each in fixtures/shapes: each
// imports to the tournament it describes or is refused with the refusal that names its fault.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map_support.hpp"
#include "quorvane_trf/parse.hpp"

namespace quorvane_trf::map {
namespace {

using quorvane_core::chess::colour::ChessColour;
using testing_support::fixture;

/// What a file imports to.
struct ShapeTournament {
    std::size_t players;
    std::size_t rounds;  // recorded
    std::optional<std::uint32_t> number_of_rounds;
    std::optional<ChessColour> initial_colour;
    std::vector<std::string> notices;  // the codes, in order
};

/// The refusal of a file: its code and message, from the parser or the import.
struct ShapeRefusal {
    std::string code;
    std::string message;
};

struct ShapeCase {
    const char* file;
    std::optional<ShapeTournament> tournament;
    std::optional<ShapeRefusal> refusal;
};
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.file; }

ShapeCase imports(const char* file, ShapeTournament tournament) { return {file, std::move(tournament), std::nullopt}; }
ShapeCase refuses(const char* file, std::string code, std::string message) {
    return {file, std::nullopt, ShapeRefusal{std::move(code), std::move(message)}};
}

const std::string kBlank = "TRF_BLANK_LINE_SKIPPED";

const ShapeCase kShapes[] = {
    imports("blank_lines.trf", {4, 2, 5, std::nullopt, {kBlank, kBlank, kBlank, kBlank, kBlank}}),
    imports("xxr_xxc.trf", {4, 2, 5, ChessColour::White, {"TRF_OPTION_LEFT_OUT"}}),
    imports("xxr_xxc_agree.trf", {4, 2, 5, ChessColour::Black, {}}),
    imports("xx_left_out.trf", {4, 2, 5, std::nullopt, {"TRF_RECORD_LEFT_OUT"}}),
    // What records 172 and the National Rating Support records say beyond the federation and the
    // ratings the tournament keeps.
    imports("national_ratings_beyond.trf",
            {2, 1, 3, std::nullopt,
             {"TRF_FEDERATION_TEXT_NOT_KEPT", "TRF_RECORD_NOT_KEPT", "TRF_SUPPORT_COLUMNS_NOT_KEPT"}}),
    refuses("xxr_conflict.trf", "TRF_CONFLICTING_RECORDS",
            "line 1: record 142 and line 3: record XXR give different values"),
    refuses("xxc_conflict.trf", "TRF_CONFLICTING_RECORDS",
            "line 1: record XXC and line 2: record 152 give different values"),
    refuses("xxr_unreadable.trf", "TRF_CONFIGURATION_UNREADABLE", "configuration value XXR: not a positive number"),
    refuses("xx_acceleration.trf", "TRF_UNSUPPORTED_RECORD", "unsupported pairing-relevant data (XXA (acceleration))"),
    // Team tournaments are refused as such, whatever their team records hold.
    refuses("team_013.trf", "TRF_TEAM_TOURNAMENT_UNSUPPORTED", "team tournaments are not supported (013)"),
    refuses("team_082.trf", "TRF_TEAM_TOURNAMENT_UNSUPPORTED", "team tournaments are not supported (082)"),
    refuses("team_192.trf", "TRF_TEAM_TOURNAMENT_UNSUPPORTED", "team tournaments are not supported (192 FIDE_TEAM_SWISS)"),
    refuses("team_3xx.trf", "TRF_TEAM_TOURNAMENT_UNSUPPORTED", "team tournaments are not supported (320)"),
    // Its player lines in a team layout (each game's board after the result) do not read: the
    // team record below them is what the file is refused for.
    refuses("team_player_lines.trf", "TRF_TEAM_TOURNAMENT_UNSUPPORTED",
            "line 16, column 1: team tournaments are not supported (013)"),
    // Files that hold nothing, or no text.
    refuses("empty.trf", "TRF_EMPTY_FILE", "the file is empty: it holds no record"),
    refuses("comments_and_blank_lines.trf", "TRF_EMPTY_FILE", "the file is empty: it holds no record"),
    refuses("utf16.trf", "TRF_INVALID_ENCODING",
            "line 1, column 1: not UTF-8 text (the bytes \\xFF\\xFE\\x30\\x00\\x31\\x00\\x32\\x00)"),
    refuses("latin1.trf", "TRF_INVALID_ENCODING",
            "line 2, column 6: not UTF-8 text (the bytes \\xE9\\x7A\\x69\\x65\\x72\\x73)"),
    refuses("random_bytes.trf", "TRF_INVALID_ENCODING",
            "line 1, column 1: not UTF-8 text (the bytes \\x8F\\x01\\xC3\\x28\\xFF\\x10\\x00\\x7F)"),
    // Records that say more than the tournament can hold.
    refuses("rounds_after_142.trf", "TRF_INVALID_ROUND_ENTRY",
            "player 1, round 2: a round after the last round of the tournament"),
    refuses("round_dates_twice.trf", "TRF_DUPLICATE_RECORD", "record 132 occurs more than once"),
};

class ImportShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ImportShape, GivesTheTournamentOrTheRefusal) {
    const ShapeCase& c = GetParam();
    const std::string text = fixture(std::string("shapes/") + c.file);
    const auto parsed = parse::parse(text);
    if (!parsed.ok()) {
        ASSERT_TRUE(c.refusal) << parsed.error().message();
        EXPECT_EQ(parsed.error().code(), c.refusal->code);
        EXPECT_EQ(parsed.error().message(), c.refusal->message);
        return;
    }
    const auto read = import(parsed.value(), ImportContext::for_ruleset(1));
    const auto made = import_tournament(parsed.value(), ImportContext::for_ruleset(1),
                                        quorvane_application::tournament::default_decision_policy());
    if (c.refusal) {
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(), c.refusal->code);
        EXPECT_EQ(read.error().message(), c.refusal->message);
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.error().code(), c.refusal->code);
        return;
    }
    ASSERT_TRUE(read.ok()) << read.error().message();
    ASSERT_TRUE(made.ok()) << made.error().message();
    const ShapeTournament& expected = *c.tournament;
    EXPECT_EQ(made.value().tournament.players().size(), expected.players);
    EXPECT_EQ(made.value().tournament.snapshot().rounds().size(), expected.rounds);
    EXPECT_EQ(read.value().settings.number_of_rounds, expected.number_of_rounds);
    EXPECT_EQ(read.value().settings.initial_colour, expected.initial_colour);
    std::vector<std::string> notices;
    for (const ImportNotice& notice : read.value().notices) notices.emplace_back(notice.code());
    EXPECT_EQ(notices, expected.notices);
    EXPECT_EQ(made.value().notices, read.value().notices) << "the tournament made comes with the import's notices";
}

INSTANTIATE_TEST_SUITE_P(Files, ImportShape, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(ImportShapeNotices, NameTheLinesOfTheFile) {
    const auto parsed = parse::parse(fixture("shapes/blank_lines.trf"));
    ASSERT_TRUE(parsed.ok());
    const auto read = import(parsed.value(), ImportContext::for_ruleset(1));
    ASSERT_TRUE(read.ok());
    std::vector<std::string> messages;
    for (const ImportNotice& notice : read.value().notices) messages.push_back(notice.message());
    EXPECT_EQ(messages, (std::vector<std::string>{"line 4 is blank and was skipped", "line 6 is blank and was skipped",
                                                  "line 7 is blank and was skipped", "line 10 is blank and was skipped",
                                                  "line 13 is blank and was skipped"}));

    const auto xx = import(parse::parse(fixture("shapes/xxr_xxc.trf")).value(), ImportContext::for_ruleset(1));
    ASSERT_TRUE(xx.ok());
    ASSERT_EQ(xx.value().notices.size(), 1u);
    EXPECT_EQ(xx.value().notices[0].message(),
              "line 3: XXC \"rank\" is left out: of record XXC only white1 and black1, the initial colour, are read");

    // A record after blank lines is named by its line in the file.
    const auto refused = import(parse::parse("\n\n142 5\n\nXXR 6\n").value(), ImportContext::for_ruleset(1));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "line 3: record 142 and line 5: record XXR give different values");
}

}  // namespace
}  // namespace quorvane_trf::map
