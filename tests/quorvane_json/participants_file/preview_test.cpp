// The preview of a participants file against the tournament's participants, and adding the
// chosen rows as players.

#include "quorvane_json/participants_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/participants_file/participants_support.hpp"
#include "quorvane_application/starting_list.hpp"

namespace quorvane_json::participants_file {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using quorvane_application::types::Player;
using quorvane_application::types::PlayerDetails;
using participants_support::arguments;
using participants_support::bytes_of;
using participants_support::findings;

// An empty optional leaves that detail out of the participant, which limits how a row can match
// it: Berg in kTwo has no FIDE ID, so only name and birth date can find her.
PlayerDetails person(std::string surname, std::string given_name, std::optional<std::string> fide_id,
                     std::optional<std::string> birth_date) {
    PlayerDetails details = PlayerDetails{}.with_surname(std::move(surname)).with_given_name(std::move(given_name));
    return std::move(details).with_fide_id(std::move(fide_id)).with_birth_date(std::move(birth_date));
}

// Builds a five-round tournament whose starting numbers follow the order of the list, so kTwo
// gives 1 Müller and 2 Berg. An empty list is accepted too, and several tests start from one.
Tournament tournament_of(const std::vector<PlayerDetails>& players) {
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(5);
    for (const PlayerDetails& details : players) setup.players.push_back(Player{details, std::nullopt});
    auto created = setup.create();
    // A refusal is thrown because GoogleTest's ASSERT macros only work in functions returning
    // void, and this one has to hand back a tournament.
    if (!created.ok()) throw quorvane_core::Defect("the test's tournament was refused: " + created.error().message());
    return std::move(created).value();
}

/// "tpn surname, given name" of every participant in starting-list order.
std::vector<std::string> participants_of(const Tournament& tournament) {
    std::vector<std::string> out;
    for (const auto& participant : quorvane_application::starting_list::starting_list(tournament))
        out.push_back(fmt::format("{} {}", participant.tpn.value(), participant.details.full_name()));
    return out;
}

// Reads with default options, so encoding and separator are found from the file itself. A refused
// file throws here; a test that expects a refusal has to call the preview function directly.
Preview previewed(std::string_view file, const Tournament& tournament) {
    auto read = preview(bytes_of(file), {}, tournament);
    if (!read.ok()) throw quorvane_core::Defect("the test's file was refused: " + read.error().message());
    return std::move(read).value();
}

// Participant 1 is Müller with a FIDE ID; participant 2 is Berg with a birth date only.
const std::vector<PlayerDetails> kTwo = {person("M\xc3\xbcller", "J\xc3\xb6rg", "4100000", "1980/01/02"),
                                         person("Berg", "Anna", std::nullopt, "1990/05/06")};

TEST(PreviewAgainstTheTournament, AFideIdMatchDeselectsTheRow) {
    const Preview preview = previewed("Surname;Given name;FIDE ID\nSmith;John;4100000\nJones;Ann;4100001\n",
                                      tournament_of(kTwo));
    const Row& row = preview.rows.at(0);
    EXPECT_THAT(findings(row.findings),
                ElementsAre("PFL_DUPLICATE_PARTICIPANT: line 2 has the FIDE ID of player 1 of the tournament"));
    EXPECT_THAT(arguments(row.findings[0].arguments), ElementsAre("line=2", "by=fide_id", "player=player 1"));
    // A match with a participant only withdraws the proposal. The row stays addable, which is what
    // lets a caller still choose it by its line when adding.
    EXPECT_TRUE(row.addable);
    EXPECT_FALSE(row.selected);
    EXPECT_TRUE(preview.rows.at(1).selected);
}

TEST(PreviewAgainstTheTournament, TheFideIdMatchWinsOverTheName) {
    // The FIDE ID is Müller's, the name and birth date Berg's.
    const Preview preview =
        previewed("Surname;Given name;FIDE ID;Born\nBerg;Anna;4100000;1990-05-06\n", tournament_of(kTwo));
    // ElementsAre also fixes the count: once the FIDE ID has matched player 1, the name match with
    // player 2 gives no second finding.
    EXPECT_THAT(findings(preview.rows.at(0).findings),
                ElementsAre("PFL_DUPLICATE_PARTICIPANT: line 2 has the FIDE ID of player 1 of the tournament"));
}

TEST(PreviewAgainstTheTournament, NamesMatchFoldedWithTheSameBirthDate) {
    // Folding ignores letter case and diacritics, so MULLER;Jorg equals Müller, Jörg, but Anne is
    // still not Anna. The birth date must be the same day, written with hyphens or slashes; a
    // different or empty one gives no match. An ID that no participant has does not prevent the
    // match by name.
    const std::pair<std::string, bool> cases[] = {
        {"MULLER;Jorg;;1980-01-02", true},
        {"muller;JORG;4100999;1980/01/02", true},  // a FIDE ID no participant has
        {"Muller;Jorg;;1980-01-03", false},
        {"Muller;Jorg;;", false},
        {"Berg;Anna;;1990-05-06", true},
        {"Berg;Anne;;1990-05-06", false},
    };
    const Tournament tournament = tournament_of(kTwo);
    for (const auto& [line, matches] : cases) {
        SCOPED_TRACE(line);
        const Preview preview = previewed("Surname;Given name;FIDE ID;Born\n" + line + "\n", tournament);
        const Row& row = preview.rows.at(0);
        EXPECT_EQ(row.selected, !matches);
        if (matches) {
            // The size is asserted first because the next lines index findings[0], which would be
            // undefined on an empty vector.
            ASSERT_EQ(row.findings.size(), 1u);
            EXPECT_THAT(row.findings[0].message, ::testing::HasSubstr("has the surname, given name and birth date"));
            EXPECT_THAT(arguments(row.findings[0].arguments), ::testing::Contains("by=name_and_birth_date"));
        }
    }
    // A participant without a birth date is found by its FIDE ID only.
    const Tournament undated = tournament_of({person("Smith", "Ann", std::nullopt, std::nullopt)});
    // The row has a birth date but the participant has none, so equal names are not enough and the
    // row stays selected.
    EXPECT_TRUE(previewed("Surname;Given name;Born\nSmith;Ann;2000-01-01\n", undated).rows.at(0).selected);
}

TEST(PreviewAgainstTheTournament, LeavesRowsThatAreNotAddableAlone) {
    const Preview preview = previewed("Surname;FIDE ID\n;4100000\n\"x;4100000\n", tournament_of(kTwo));
    EXPECT_THAT(findings(preview.rows.at(0).findings),
                ElementsAre("PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"));
    EXPECT_EQ(preview.rows.at(1).findings.size(), 1u);
}

TEST(PreviewAgainstTheTournament, ComesAfterTheDuplicateRowAndLeavesNothingBehind) {
    const Tournament tournament = tournament_of(kTwo);
    const std::string file = "Surname;FIDE ID\nSmith;4100000\nJones;4100000\n";
    const Preview first = previewed(file, tournament);
    // The order matters: the finding about another row of the file comes before the one about the
    // tournament.
    EXPECT_THAT(findings(first.rows.at(1).findings),
                ElementsAre("PFL_DUPLICATE_ROW: line 3 has the FIDE ID of line 2",
                            "PFL_DUPLICATE_PARTICIPANT: line 3 has the FIDE ID of player 1 of the tournament"));
    // Previewing the same file twice must give equal results. Had the first preview entered
    // anything into the tournament, the second could find other matches and the list below would
    // be longer.
    EXPECT_EQ(previewed(file, tournament), first);
    EXPECT_THAT(participants_of(tournament), ElementsAre("1 M\xc3\xbcller, J\xc3\xb6rg", "2 Berg, Anna"));
}

// A clean row after a doubtful copy of its player is proposed, unless the player is one of the
// tournament already.
TEST(PreviewAgainstTheTournament, ACleanRowAfterADoubtfulCopyIsProposedUnlessAParticipant) {
    const std::string file = "Surname;FIDE ID\nM\xc3\xbcller\";4100000\nM\xc3\xbcller;4100000\n";
    const Preview apart = previewed(file, tournament_of({}));
    EXPECT_FALSE(apart.rows.at(0).selected);
    EXPECT_TRUE(apart.rows.at(1).selected);
    EXPECT_THAT(findings(apart.rows.at(1).findings), ElementsAre("PFL_DUPLICATE_ROW: line 3 has the FIDE ID of line 2"));

    // With Müller already entered, both copies match player 1 by FIDE ID, so the clean row loses
    // its proposal as well.
    const Preview entered = previewed(file, tournament_of(kTwo));
    for (const Row& row : entered.rows) {
        SCOPED_TRACE(row.line);
        EXPECT_TRUE(row.addable);
        EXPECT_FALSE(row.selected);
    }
    EXPECT_THAT(findings(entered.rows.at(1).findings),
                ElementsAre("PFL_DUPLICATE_ROW: line 3 has the FIDE ID of line 2",
                            "PFL_DUPLICATE_PARTICIPANT: line 3 has the FIDE ID of player 1 of the tournament"));
}

TEST(PreviewAgainstTheTournament, KeepsNoHeaderProblemsAndPassesFileErrorsOn) {
    // The missing name column is reported through the findings alone; the problems list of a
    // preview against a tournament stays empty.
    const Preview preview = previewed("Given name\nAnn\n", tournament_of({}));
    EXPECT_THAT(preview.problems, IsEmpty());
    EXPECT_THAT(findings(preview.findings),
                ElementsAre("PFL_NO_NAME_COLUMN: no column is read as the surname or the name"));
    // The qualified name is needed because the local variable preview hides the function. The byte
    // 0xFC is not valid UTF-8, so the read fails and its error is passed on.
    auto refused = participants_file::preview(bytes_of("Surname\nM\xfcller\n"), {}, tournament_of({}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "PFL_ENCODING_REQUIRED");
}

using quorvane_application::commands::participants::AddedNumbering;

// The lines are line numbers in the file, not row indexes. The error type covers both the file's
// problems, with PFL codes, and the tournament's own refusals, with APP codes.
Result<std::vector<PlayerId>, AddError> add_lines(Tournament& tournament, std::string_view file,
                                                  std::vector<std::uint64_t> lines,
                                                  AddedNumbering numbering = {AddedNumbering::AfterExisting{}}) {
    return add(tournament, bytes_of(file), {}, std::move(lines), numbering);
}

TEST(Adding, TakesTheChosenLinesInAscendingOrderOnce) {
    Tournament tournament = tournament_of(kTwo);
    const std::string file = "Name;Rating;Title\n\n\nA, One;2000;gm\nB, Two;;XYZ\nC, Three\n\n;\nD, Four;1900\n";
    auto added = add_lines(tournament, file, {9, 4, 4, 5});
    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(added.value().size(), 3u);
    EXPECT_THAT(participants_of(tournament), ElementsAre("1 M\xc3\xbcller, J\xc3\xb6rg", "2 Berg, Anna", "3 A, One",
                                                         "4 B, Two", "5 D, Four"));
    const auto list = quorvane_application::starting_list::starting_list(tournament);
    // Two participants were there before, so index 2 is A. Its lower-case gm is read as the title
    // GM, while B's unknown XYZ is kept as text.
    EXPECT_EQ(list[2].details.international_rating, 2000u);
    EXPECT_EQ(list[2].details.title, quorvane_application::types::Title::Value::GM);
    EXPECT_EQ(list[3].details.title_text, "XYZ");
}

TEST(Adding, ADeselectedRowMayBeChosen) {
    Tournament tournament = tournament_of(kTwo);
    auto added = add_lines(tournament, "Surname;FIDE ID\nSmith;4100000\n", {2});
    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_EQ(participants_of(tournament).size(), 3u);
}

TEST(Adding, NothingChosenAddsNothing) {
    Tournament tournament = tournament_of(kTwo);
    // An empty choice succeeds with no IDs, provided the header has no problem; the refusals below
    // show that a bad header is refused even then.
    auto added = add_lines(tournament, "Surname\nSmith\n", {});
    ASSERT_TRUE(added.ok());
    EXPECT_THAT(added.value(), IsEmpty());
    EXPECT_EQ(participants_of(tournament).size(), 2u);
}

// One refused call with the exact message and arguments expected. The name becomes part of a
// GoogleTest test name, so it must be unique and made of letters, digits or underscores.
struct AddRefusal {
    const char* name;
    std::string file;
    std::vector<std::uint64_t> lines;
    bool file_numbers;
    std::string message;
    std::vector<std::string> arguments;
};

const AddRefusal kAddRefusals[] = {
    {"FileError", "Surname\nM\xfcller\n", {2}, false,
     "the file is not UTF-8 (byte 9) and has no byte-order mark; name its encoding", {"offset=9"}},
    {"HeaderProblemEvenWithoutLines", "Surname;Rating;Surname\nA;1;B\n", {}, false,
     "column 3 is read as surname, which another column is read as already; it is not read",
     {"field=surname", "column=3"}},
    {"NoNameColumn", "Given name\nAnn\n", {2}, false, "no column is read as the surname or the name", {}},
    {"LowestUnknownLineFirst", "Surname\nA\n\n;\nB\n\n\n\n;x\n", {9, 4, 4}, false,
     "no row of participants is on line 4", {"line=4"}},
    {"HeaderLineIsNoRow", "Surname\nA\n", {1}, false, "no row of participants is on line 1", {"line=1"}},
    {"RowWithoutSurname", "Surname;Rating\nA\n;2000\n", {2, 3}, false,
     "the row on line 3 cannot be added: it was not read or has no surname", {"line=3"}},
    {"RowNotRead", "Surname\n\"A\n", {2}, false,
     "the row on line 2 cannot be added: it was not read or has no surname", {"line=2"}},
    {"RowWithACarriageReturn", "Surname;Given name;Club\nA;Ann\rB;Bob\n", {2}, false,
     "the row on line 2 cannot be added: it was not read or has no surname", {"line=2"}},
    {"NoTpnColumnEvenWithoutLines", "Surname\nA\n", {}, true,
     "the file's numbers are asked for, and no column is read as the TPN", {}},
    {"RepeatedTpnColumn", "Surname;TPN;TPN\nA;1;1\n", {}, true,
     "column 3 is read as tpn, which another column is read as already; it is not read",
     {"field=tpn", "column=3"}},
    {"RowWithoutTpn", "Surname;TPN\nA;1\nB;2\nC;3\nD;4\nE\n", {6, 2}, true,
     "the file's numbers are asked for, and the row on line 6 has none", {"line=6"}},
};

class AddRefused : public ::testing::TestWithParam<AddRefusal> {};

TEST_P(AddRefused, WithTheFirstProblemAndChangesNothing) {
    const AddRefusal& c = GetParam();
    Tournament tournament = tournament_of({});
    AddedNumbering numbering{AddedNumbering::AfterExisting{}};
    if (c.file_numbers) numbering.value = AddedNumbering::FromFile{};
    auto added = add_lines(tournament, c.file, c.lines, numbering);
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().message(), c.message);
    EXPECT_EQ(arguments(added.error().arguments()), c.arguments);
    EXPECT_THAT(participants_of(tournament), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, AddRefused, ::testing::ValuesIn(kAddRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Adding, RowWithoutTpnIsCheckedInLineOrder) {
    Tournament tournament = tournament_of({});
    auto added = add_lines(tournament, "Surname;TPN\nA;1\nB\nC;3\nD;4\nE\n", {6, 3, 2}, {AddedNumbering::FromFile{}});
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().code(), "PFL_ROW_WITHOUT_TPN");
    EXPECT_THAT(arguments(added.error().arguments()), ElementsAre("line=3"));
}

TEST(Adding, NumbersFromTheFile) {
    Tournament tournament = tournament_of({});
    auto added = add_lines(tournament, "Surname;Start No\nA;2\nB;9\nC;1\n", {2, 4}, {AddedNumbering::FromFile{{7}}});
    ASSERT_TRUE(added.ok()) << added.error().message();
    EXPECT_THAT(participants_of(tournament), ElementsAre("1 C", "2 A"));
}

TEST(Adding, TheTournamentsRefusalLeavesItUnchanged) {
    Tournament tournament = tournament_of(kTwo);
    // The row has a surname and a number, so the file gives no reason to refuse. The tournament
    // refuses given numbers here, and its APP code reaches the caller.
    auto added = add_lines(tournament, "Surname;TPN\nA;1\n", {2}, {AddedNumbering::FromFile{}});
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().code(), "APP_GIVEN_NUMBERS_NOT_ALLOWED");
    EXPECT_EQ(participants_of(tournament).size(), 2u);
}

}  // namespace
}  // namespace quorvane_json::participants_file
