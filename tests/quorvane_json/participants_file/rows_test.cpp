// Reading the data rows of a participants file: the value rules of each field, names and titles,
// the row findings in their order, rows that are not read, the limits, and duplicate rows.

#include "quorvane_json/participants_file/rows.hpp"

#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/participants_file/participants_support.hpp"
#include "quorvane_json/participants_file.hpp"

namespace quorvane_json::participants_file {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using quorvane_application::types::Title;
using participants_support::arguments;
using participants_support::findings;
using participants_support::read_failure;
using participants_support::read_file;

/// The one row of a file with a single column of the field's header and the cell.
Row row_of(std::string_view header, std::string_view cell) {
    const Preview preview = read_file(fmt::format("Surname;{}\nSmith;{}\n", header, cell));
    if (preview.rows.size() != 1) throw quorvane_core::Defect("the test's file has no single row");
    return preview.rows[0];
}

/// A row in one line: the lines it takes ("2", or "2-5" as its PFL_ROW_SEVERAL_LINES names them),
/// then "not read: PROBLEM" or its full name with ", not selected" or ", not addable" where it is
/// so, then the codes of its other findings (a duplicate's with the key and the line it names).
std::string account(const Row& row) {
    const auto value = [](const std::string& argument) { return argument.substr(argument.find('=') + 1); };
    std::string lines = std::to_string(row.line);
    std::string what;
    std::string codes;
    for (const Finding& finding : row.findings) {
        const std::vector<std::string> named = arguments(finding.arguments);
        if (finding.code == "PFL_ROW_SEVERAL_LINES") lines += "-" + value(named.at(1));
        else if (finding.code == "PFL_ROW_NOT_READ") what = "not read: " + value(named.at(1));
        else if (finding.code == "PFL_DUPLICATE_ROW")
            codes += fmt::format(" {} by {} of {}", finding.code, value(named.at(1)), value(named.at(2)));
        else codes += " " + finding.code;
    }
    if (what.empty())
        what = row.details.full_name() + (row.selected ? "" : row.addable ? ", not selected" : ", not addable");
    return lines + " " + what + codes;
}

std::vector<std::string> accounts(const Preview& preview) {
    std::vector<std::string> rows;
    for (const Row& row : preview.rows) rows.push_back(account(row));
    return rows;
}

struct ValueCase {
    const char* header;
    const char* cell;
    // The value as the details or the row hold it, written as text; none: not valid.
    std::optional<std::string> value;
};

std::optional<std::string> value_of(const Row& row, Field field) {
    const auto& details = row.details;
    const auto number = [](const std::optional<std::uint32_t>& n) {
        return n ? std::optional<std::string>(std::to_string(*n)) : std::optional<std::string>("none");
    };
    switch (field) {
        case Field::InternationalRating: return number(details.international_rating);
        case Field::NationalRating: return number(details.national_rating);
        case Field::Federation: return details.federation;
        case Field::FideId: return details.fide_id;
        case Field::BirthDate: return details.birth_date;
        case Field::Sex: return details.sex;
        case Field::Tpn: return number(row.tpn);
        default: throw quorvane_core::Defect("no value of this field in the table");
    }
}

const ValueCase kValues[] = {
    {"Rating", "2450", "2450"},
    {"Rating", "0", "none"},
    {"Rating", "0000", "none"},
    {"Rating", "0800", "800"},
    {"Rating", "12345", std::nullopt},
    {"Rating", "-5", std::nullopt},
    {"Rating", "+12", std::nullopt},
    {"Rating", "2450.5", std::nullopt},
    {"Nat rating", "1890", "1890"},
    {"Nat rating", "18 90", std::nullopt},
    {"Fed", "GER", "GER"},
    {"Fed", "ger", "ger"},
    {"Fed", "DE", std::nullopt},
    {"Fed", "GER1", std::nullopt},
    {"Fed", "G\xc3\x9c" "R", std::nullopt},
    {"FIDE ID", "0", "0"},
    {"FIDE ID", "00012345678", "00012345678"},
    {"FIDE ID", "123456789012", std::nullopt},
    {"FIDE ID", "1234 5678", std::nullopt},
    {"Born", "2000-02-29", "2000/02/29"},
    {"Born", "2000/02/29", "2000/02/29"},
    {"Born", "1990-07-05", "1990/07/05"},
    {"Born", "2024-12-31", "2024/12/31"},
    {"Born", "1900-02-29", std::nullopt},
    {"Born", "2023-02-29", std::nullopt},
    {"Born", "2001-04-31", std::nullopt},
    {"Born", "0000-01-01", std::nullopt},
    {"Born", "2001-13-01", std::nullopt},
    {"Born", "2001-01-00", std::nullopt},
    {"Born", "2001-01/05", std::nullopt},
    {"Born", "01.05.2001", std::nullopt},
    {"Born", "2001-1-05", std::nullopt},
    {"Sex", "M", "m"},
    {"Sex", "Male", "m"},
    {"Sex", "MALE", "m"},
    {"Sex", "W", "w"},
    {"Sex", "F", "w"},
    {"Sex", "Female", "w"},
    {"Sex", "X", std::nullopt},
    {"Sex", "m\xc3\xa4nnlich", std::nullopt},
    {"TPN", "7", "7"},
    {"TPN", "007", "7"},
    {"TPN", "999999999", "999999999"},
    {"TPN", "0", std::nullopt},
    {"TPN", "+7", std::nullopt},
    {"TPN", "1234567890", std::nullopt},
};

TEST(Values, AreTakenOrGiveAFinding) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(fmt::format("{}: {}", c.header, c.cell));
        const Row row = row_of(c.header, c.cell);
        const Field field = *recognized(c.header);
        EXPECT_TRUE(row.addable);
        if (c.value) {
            EXPECT_THAT(row.findings, IsEmpty());
            EXPECT_EQ(value_of(row, field), c.value);
            continue;
        }
        ASSERT_EQ(row.findings.size(), 1u);
        EXPECT_EQ(row.findings[0].code, "PFL_VALUE_INVALID");
        EXPECT_THAT(arguments(row.findings[0].arguments),
                    ElementsAre("line=2", "column=2", fmt::format("field={}", options::keyword(field)),
                                fmt::format("text={}", c.cell)));
        const std::optional<std::string> absent =
            field == Field::InternationalRating || field == Field::NationalRating || field == Field::Tpn
                ? std::optional<std::string>("none")
                : std::nullopt;
        EXPECT_EQ(value_of(row, field), absent);
    }
}

TEST(Values, TheFindingQuotesTheCell) {
    const Row row = row_of("Rating", "\"24\"\"50\"");
    EXPECT_THAT(findings(row.findings), ElementsAre("PFL_VALUE_INVALID: line 2, column 2: \"24\\\"50\" is not a "
                                                    "valid international_rating; it is not taken"));
}

TEST(Names, ANameCellSplitsAtItsFirstComma) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"\"Smith, John\"", "Smith", "John"},
        {"Smith", "Smith", ""},
        {"\"van der Berg , Anna Maria\"", "van der Berg", "Anna Maria"},
        {"\"Smith, John, Jr.\"", "Smith", "John, Jr."},
        {"\", John\"", "", "John"},
    };
    for (const auto& [cell, surname, given_name] : cases) {
        SCOPED_TRACE(cell);
        const Preview preview = read_file("Name\n" + cell + "\n");
        const Row& row = preview.rows.at(0);
        EXPECT_EQ(row.details.surname, surname);
        EXPECT_EQ(row.details.given_name, given_name);
        EXPECT_EQ(row.addable, !surname.empty());
    }
    const Preview without_surname = read_file("Name;Rating\n\", John\";x\n");
    EXPECT_THAT(findings(without_surname.rows.at(0).findings),
                ElementsAre("PFL_VALUE_INVALID: line 2, column 2: \"x\" is not a valid international_rating; it "
                            "is not taken",
                            "PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"));
}

TEST(Titles, TheBestRecognisedOneIsTaken) {
    struct TitleCase {
        const char* title;
        const char* women_title;
        std::optional<Title> title_taken;
        std::optional<std::string> unrecognized;
        std::vector<std::string> findings;
    };
    const TitleCase cases[] = {
        {"gm", "WFM", Title::Value::GM, std::nullopt, {}},
        {"WIM", "fm", Title::Value::FM, std::nullopt, {}},
        {"XYZ", "WFM", Title::Value::WFM, std::nullopt,
         {"PFL_TITLE_NOT_RECOGNIZED: line 2, column 2: \"XYZ\" is not one of FIDE's titles; it is kept as an "
          "unrecognized title for the arbiter to choose"}},
        {"XYZ", "", std::nullopt, "XYZ",
         {"PFL_TITLE_NOT_RECOGNIZED: line 2, column 2: \"XYZ\" is not one of FIDE's titles; it is kept as an "
          "unrecognized title for the arbiter to choose"}},
        {"AGM", "CMX", std::nullopt, "AGM",
         {"PFL_TITLE_NOT_RECOGNIZED: line 2, column 2: \"AGM\" is not one of FIDE's titles; it is kept as an "
          "unrecognized title for the arbiter to choose",
          "PFL_TITLE_NOT_RECOGNIZED: line 2, column 3: \"CMX\" is not one of FIDE's titles; it is kept as an "
          "unrecognized title for the arbiter to choose"}},
        {"", "", std::nullopt, std::nullopt, {}},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.title, c.women_title));
        const Preview preview = read_file(fmt::format("Surname;Title;Women title\nSmith;{};{}\n", c.title, c.women_title));
        const Row& row = preview.rows.at(0);
        EXPECT_EQ(row.details.title, c.title_taken);
        EXPECT_EQ(row.details.title_text, c.unrecognized);
        EXPECT_EQ(findings(row.findings), c.findings);
        EXPECT_TRUE(row.addable);
    }
}

// A text longer than a tournament keeps for its field (100 characters for a name, 64 for an
// unrecognised title, counted in characters, not bytes) is not taken: a player the file gives
// can always be edited afterwards with its own details.
TEST(TextBounds, ALongerTextIsNotTakenAndNamesItsField) {
    const auto times = [](std::string_view character, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += character;
        return text;
    };
    const std::string name = times("\u00e9", 100);  // 100 characters, 200 bytes
    const std::string longer = name + "\u00e9";
    struct BoundCase {
        const char* what;
        std::string header;
        std::string cells;
        std::string surname;
        std::string given_name;
        std::optional<std::string> unrecognized;
        std::vector<std::string> findings;
        bool addable;
    };
    const auto too_long = [](int column, std::string_view field, std::size_t length, std::size_t limit) {
        return fmt::format("PFL_VALUE_TOO_LONG: line 2, column {}: the {} has {} characters, more than the {} it "
                           "may have; it is not taken",
                           column, field, length, limit);
    };
    const std::string unrecognized_64 = times("T", 64);
    const BoundCase cases[] = {
        {"names at the bound", "Surname;Given name", name + ";" + name, name, name, std::nullopt, {}, true},
        {"a surname past it", "Surname;Given name", longer + ";Jan", "", "Jan", std::nullopt,
         {too_long(1, "surname", 101, 100), "PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"}, false},
        {"a given name past it", "Surname;Given name", "Nov\u00e1k;" + longer, "Nov\u00e1k", "", std::nullopt,
         {too_long(2, "given_name", 101, 100)}, true},
        {"a name cell's surname past it", "Name", longer + ", Jan", "", "Jan", std::nullopt,
         {too_long(1, "surname", 101, 100), "PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"}, false},
        {"a name cell's given name past it", "Name", "Nov\u00e1k, " + longer, "Nov\u00e1k", "", std::nullopt,
         {too_long(1, "given_name", 101, 100)}, true},
        {"an unrecognised title at its bound", "Surname;Title", "Lund;" + unrecognized_64, "Lund", "", unrecognized_64,
         {fmt::format("PFL_TITLE_NOT_RECOGNIZED: line 2, column 2: \"{}\" is not one of FIDE's titles; it is kept as "
                      "an unrecognized title for the arbiter to choose",
                      unrecognized_64)},
         true},
        {"a title past it, beside one that is short", "Surname;Title;Women title", "Lund;" + times("T", 65) + ";XYZ",
         "Lund", "", std::string("XYZ"),
         {too_long(2, "title", 65, 64),
          "PFL_TITLE_NOT_RECOGNIZED: line 2, column 3: \"XYZ\" is not one of FIDE's titles; it is kept as an "
          "unrecognized title for the arbiter to choose"},
         true},
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Preview preview = read_file(c.header + "\n" + c.cells + "\n");
        const Row& row = preview.rows.at(0);
        EXPECT_EQ(row.details.surname, c.surname);
        EXPECT_EQ(row.details.given_name, c.given_name);
        EXPECT_EQ(row.details.title_text, c.unrecognized);
        EXPECT_EQ(findings(row.findings), c.findings);
        EXPECT_EQ(row.addable, c.addable);
    }
    const Row row = read_file("Surname\n" + longer + "\n").rows.at(0);
    EXPECT_THAT(arguments(row.findings.at(0).arguments),
                ElementsAre("line=2", "column=1", "field=surname", "length=101", "limit=100"));
}

TEST(Findings, ComeInTheirOrder) {
    const Preview preview = read_file("Title;Rating;Given name;Surname;Fed\nXX;abc;John;;DE\n");
    EXPECT_THAT(findings(preview.rows.at(0).findings),
                ElementsAre("PFL_VALUE_INVALID: line 2, column 2: \"abc\" is not a valid international_rating; it "
                            "is not taken",
                            "PFL_VALUE_INVALID: line 2, column 5: \"DE\" is not a valid federation; it is not taken",
                            "PFL_TITLE_NOT_RECOGNIZED: line 2, column 1: \"XX\" is not one of FIDE's titles; it is "
                            "kept as an unrecognized title for the arbiter to choose",
                            "PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"));
    EXPECT_FALSE(preview.rows[0].addable);
}

TEST(Lines, BlankLinesGiveNoRowAndShortLinesAreFilled) {
    const Preview preview = read_file("Surname;Given name;Rating\n;;\n  ; \xc2\xa0 \n\nSmith\nJones;Ann;2100;;\n");
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.rows[0].line, 5u);
    EXPECT_EQ(preview.rows[0].details.surname, "Smith");
    EXPECT_EQ(preview.rows[1].details.international_rating, 2100u);
}

TEST(Lines, ThatCannotBeSplitAreRowsNotRead) {
    const Preview preview = read_file("Surname;Rating\nSmith;2400;x\n\"Jones;2300\nBrown;2200\n");
    ASSERT_EQ(preview.rows.size(), 3u);
    EXPECT_THAT(findings(preview.rows[0].findings),
                ElementsAre("PFL_ROW_NOT_READ: line 2 is not read: it has more cells than the header has columns"));
    EXPECT_THAT(arguments(preview.rows[0].findings[0].arguments), ElementsAre("line=2", "problem=cells"));
    EXPECT_THAT(findings(preview.rows[1].findings),
                ElementsAre("PFL_ROW_NOT_READ: line 3 is not read: a quoted cell does not end properly"));
    for (const Row& row : {preview.rows[0], preview.rows[1]}) {
        EXPECT_FALSE(row.addable);
        EXPECT_FALSE(row.selected);
        EXPECT_EQ(row.details, quorvane_application::types::PlayerDetails{});
        EXPECT_EQ(row.tpn, std::nullopt);
    }
    EXPECT_TRUE(preview.rows[2].addable);
}

// A spreadsheet writes a note of several lines as one quoted cell holding the line breaks: the
// row takes those lines and names them, and the rows after it keep the numbers of the lines they
// begin on.
TEST(QuotedLineBreaks, BelongToTheirCellAndKeepTheFollowingRows) {
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        const std::string file = fmt::format(
            "Surname;First name;Rating;Fed;Notes{0}Nov\u00e1k;Jan;2100;CZE;\"Arrives late,{0}leaves early\"{0}"
            "Svoboda;Petr;2000;CZE;{0}",
            end);
        const Preview preview = read_file(file);
        ASSERT_EQ(preview.rows.size(), 2u);
        const Row& novak = preview.rows[0];
        EXPECT_EQ(novak.line, 2u);
        EXPECT_EQ(novak.details.full_name(), "Nov\u00e1k, Jan");
        EXPECT_EQ(novak.details.international_rating, 2100u);
        EXPECT_THAT(findings(novak.findings),
                    ElementsAre("PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks"));
        EXPECT_THAT(arguments(novak.findings[0].arguments), ElementsAre("line=2", "last_line=3"));
        EXPECT_TRUE(novak.addable);
        EXPECT_TRUE(novak.selected);
        EXPECT_EQ(preview.rows[1].line, 4u);
        EXPECT_EQ(preview.rows[1].details.full_name(), "Svoboda, Petr");
    }
}

// A pairing number, a rating or a federation holds no line break either: their quoted cells end at
// their line as a name's do, and the tails of those broken cells are proposed only with a finding.
TEST(QuotedLineBreaks, NeverRunOnInACellRead) {
    const Preview preview = read_file("Surname;Rating;Notes\nLund;\"2\n100\";\"a\r\n\r\nb\"\nBerg\n");
    std::vector<std::pair<std::uint64_t, std::vector<std::string>>> rows;
    for (const Row& row : preview.rows) {
        std::vector<std::string> codes;
        for (const Finding& finding : row.findings) codes.push_back(finding.code);
        rows.emplace_back(row.line, std::move(codes));
    }
    // Line 3 holds the quote that closes line 2's rating, then opens a rating its line does not
    // close; line 5 is the tail of line 3's.
    ASSERT_EQ(rows, (std::vector<std::pair<std::uint64_t, std::vector<std::string>>>{
                        {2, {"PFL_ROW_NOT_READ"}},
                        {3, {"PFL_ROW_NOT_READ", "PFL_QUOTE_LEFT_OPEN"}},
                        {5, {"PFL_QUOTE_LEFT_OPEN", "PFL_STRAY_QUOTE"}},
                        {6, {}}}));
    EXPECT_THAT(findings(preview.rows[2].findings),
                ElementsAre("PFL_QUOTE_LEFT_OPEN: line 5 may be part of the quoted cell that line 3 leaves open, up to "
                            "its closing quote on line 5; it is not selected",
                            "PFL_STRAY_QUOTE: line 5, column 1: \"b\\\"\" holds a double quote outside a quoted "
                            "cell, as the end of a cell broken over lines does; the row is not selected"));
    EXPECT_THAT(arguments(preview.rows[2].findings[1].arguments),
                ElementsAre("line=5", "column=1", "field=surname", "text=b\""));
    EXPECT_TRUE(preview.rows[2].addable);
    EXPECT_FALSE(preview.rows[2].selected);
}

// No name holds a line break: a quoted cell of a name column ends with its own line, which is a row
// that is not read, and the lines after it are rows of their own, read as they stand. A quote left
// open in a name would otherwise take the players of the lines up to the next quote into one row.
TEST(QuotedLineBreaks, NeverRunOnInANameCell) {
    struct NameCase {
        const char* what;
        std::string file;
        // Each row: its line, its full name, its findings and whether it can be added.
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
    };
    const auto not_read = [](std::uint64_t line) {
        return fmt::format("PFL_ROW_NOT_READ: line {} is not read: a quoted cell does not end properly", line);
    };
    const auto stray = [](std::uint64_t line, std::uint64_t column, std::string_view cell) {
        return fmt::format("PFL_STRAY_QUOTE: line {}, column {}: {} holds a double quote outside a quoted cell, as the "
                           "end of a cell broken over lines does; the row is not selected",
                           line, column, text::quoted(cell));
    };
    const auto left_open = [](std::uint64_t line, std::uint64_t open_line, std::uint64_t closing_line) {
        return fmt::format("PFL_QUOTE_LEFT_OPEN: line {} may be part of the quoted cell that line {} leaves open, up "
                           "to its closing quote on line {}; it is not selected",
                           line, open_line, closing_line);
    };
    const NameCase cases[] = {
        {"a stray quote in a given name",
         "Surname;Given name;Rating\nSmith;\"John;2400\nJones;Ann;2300\nBrown;Bob\";2200\nGreen;Gil;2100\n",
         {{2, "", {not_read(2)}, false},
          {3, "Jones, Ann", {left_open(3, 2, 4)}, true},
          {4, "Brown, Bob\"", {left_open(4, 2, 4), stray(4, 2, "Bob\"")}, true},
          {5, "Green, Gil", {}, true}}},
        {"a stray quote in a surname",
         "Surname;Given name;Rating\n\"Adams;Ann;2000\nBaker;Bob;2100\nCole\";Cy;2200\n",
         {{2, "", {not_read(2)}, false},
          {3, "Baker, Bob", {left_open(3, 2, 4)}, true},
          {4, "Cole\", Cy", {left_open(4, 2, 4), stray(4, 1, "Cole\"")}, true}}},
        {"a stray quote in a name", "Name;Rating\nSmith;2400\n\"Jones, Ann;2300\nBrown, Bob\";2200\n",
         {{2, "Smith", {}, true},
          {3, "", {not_read(3)}, false},
          {4, "Brown, Bob\"", {left_open(4, 3, 4), stray(4, 1, "Brown, Bob\"")}, true}}},
        {"a quote never closed", "Surname;Given name\nSmith;\"John\nJones;Ann\n",
         {{2, "", {not_read(2)}, false}, {3, "Jones, Ann", {}, true}}},
        {"a name closed on the next line", "Surname;Given name\r\n\"van der\r\nBerg\";Anna\r\nLund;Ada\r\n",
         {{2, "", {not_read(2)}, false},
          {3, "Berg\", Anna", {left_open(3, 2, 3), stray(3, 1, "Berg\"")}, true},
          {4, "Lund, Ada", {}, true}}},
        {"a name quoted on its own line", "Surname;Given name\n\"van der Berg\";\"Anna\"\nLund;Ada\n",
         {{2, "van der Berg, Anna", {}, true}, {3, "Lund, Ada", {}, true}}},
        // A note may still run on over lines, beside a name on one.
        {"a note over lines", "Surname;Given name;Notes\n\"Lund\";Ada;\"late,\nearly\"\nBerg;Bo\n",
         {{2, "Lund, Ada", {"PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks"}, true},
          {4, "Berg, Bo", {}, true}}},
        // A column of names that is not read holds what it likes.
        {"a name column not read", "Surname;Given name;Name\nLund;Ada;\"x\ny\"\nBerg;Bo\n",
         {{2, "Lund, Ada", {"PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks"}, false},
          {4, "Berg, Bo", {}, false}}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Preview preview = read_file(c.file);
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
        for (const Row& row : preview.rows) rows.emplace_back(row.line, row.details.full_name(), findings(row.findings), row.addable);
        EXPECT_EQ(rows, c.rows);
    }
}

// A note runs on to its closing quote, however far: the lines up to it are the row's, never rows of
// their own, and a note longer than a cell may be keeps the row from being read; the rows after it
// are read, and the file is not refused for them. A note that nothing closes ends with its line.
TEST(QuotedLineBreaks, ANoteRunsOnToItsClosingQuoteHoweverFar) {
    std::string players;
    for (int i = 0; i < 50; ++i) players += fmt::format("Player {};Annabelle Marie;{}\n", i, 2000 + i);
    // Closed properly past the bound: every player between is the note's.
    const Preview closed = read_file("Surname;Given name;Notes\nSmith;John;\"stray\n" + players + "End;Eve;x\";\nLast;Lu\n");
    EXPECT_THAT(accounts(closed), ElementsAre("2-53 not read: cell_length", "54 Last, Lu"));
    EXPECT_THAT(findings(closed.rows[0].findings),
                ElementsAre("PFL_ROW_NOT_READ: line 2 is not read: a quoted cell over several lines is longer than a "
                            "cell may be",
                            "PFL_ROW_SEVERAL_LINES: lines 2 to 53 are one row: a quoted cell holds line breaks"));
    // Never closed: the players after it are rows of their own.
    const Preview open = read_file("Surname;Given name;Notes\nSmith;John;\"stray\n" + players);
    ASSERT_EQ(open.rows.size(), 51u);
    EXPECT_EQ(account(open.rows[0]), "2 not read: quoting");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(account(open.rows[1 + i]), fmt::format("{} Player {}, Annabelle Marie", 3 + i, i));

    // A note of 45 lines over 1,024 bytes is one row, not read; under the bound it is read.
    std::string note;
    for (int i = 0; i < 45; ++i) note += "Room 12 arrives Friday\n";
    EXPECT_THAT(accounts(read_file("Surname;Given name;Notes\nSmith;John;\"" + note + "end\"\nBrown;Ann;\n")),
                ElementsAre("2-47 not read: cell_length", "48 Brown, Ann"));
    note.resize(40 * 23);
    EXPECT_THAT(accounts(read_file("Surname;Given name;Notes\nSmith;John;\"" + note + "end\"\nBrown;Ann;\n")),
                ElementsAre("2-42 Smith, John", "43 Brown, Ann"));

    ReadOptions eight;
    eight.bounds.cell_length = 8;
    EXPECT_THAT(accounts(read_file("Surname;Notes\nA;\"abc\ndef\"\nB\n", eight)), ElementsAre("2-3 A", "4 B"));
    EXPECT_THAT(accounts(read_file("Surname;Notes\nA;\"abc\ndefgh\"\nB\n", eight)),
                ElementsAre("2-3 not read: cell_length", "4 B"));
    // On its own line a cell past the bound still refuses the file.
    EXPECT_EQ(read_failure("Surname;Notes\nA;\"abcdefghi\"\nB\n", eight).message(),
              "line 2 has a cell longer than 8 bytes");
}

// A note's quote closed badly, by the quote that opens line 6, takes the lines up to it: the
// player of line 5 is the note's; a note left open takes nothing.
TEST(QuotedLineBreaks, ANoteClosedBadlyTakesTheLinesUpToItsClose) {
    const Preview closed = read_file("Surname;Notes\nNov\u00e1k;\"a\nb\"\nSvoboda;\"open\nDvo\u0159\u00e1k;x\n\"Lund\n");
    ASSERT_EQ(closed.rows.size(), 2u);
    EXPECT_EQ(closed.rows[0].details.surname, "Nov\u00e1k");
    EXPECT_THAT(findings(closed.rows[1].findings),
                ElementsAre("PFL_ROW_NOT_READ: line 4 is not read: a quoted cell does not end properly",
                            "PFL_ROW_SEVERAL_LINES: lines 4 to 6 are one row: a quoted cell holds line breaks"));
    const Preview open = read_file("Surname;Notes\nSvoboda;\"open\nDvo\u0159\u00e1k;x\n");
    ASSERT_EQ(open.rows.size(), 2u);
    EXPECT_THAT(findings(open.rows[0].findings),
                ElementsAre("PFL_ROW_NOT_READ: line 2 is not read: a quoted cell does not end properly"));
    EXPECT_EQ(open.rows[1].details.surname, "Dvo\u0159\u00e1k");
    EXPECT_TRUE(open.rows[1].selected);
}

// A note with unescaped quotes over two lines: the line that closes the quote left open is part of
// the row that is not read, never a row of its own holding a stray quote, and named by it.
TEST(QuotedLineBreaks, ALineClosingABrokenCellIsPartOfItsRow) {
    const std::pair<const char*, const char*> broken[] = {
        {"Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"", "then left\""},
        {"Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"", "then left\" "},
        {"Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"", "then left\" and more"},
        {"Nov\u00e1k;Jan;2100;CZE;\"Arrives late,", "leaves early\" "},
    };
    for (const auto& [first, second] : broken) {
        SCOPED_TRACE(second);
        const Preview preview =
            read_file(fmt::format("Surname;First name;Rating;Fed;Notes\n{}\n{}\nSvoboda;Petr;2000;CZE;\n", first, second));
        ASSERT_EQ(preview.rows.size(), 2u);
        EXPECT_EQ(preview.rows[0].line, 2u);
        EXPECT_THAT(findings(preview.rows[0].findings),
                    ElementsAre("PFL_ROW_NOT_READ: line 2 is not read: a quoted cell does not end properly",
                                "PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks"));
        EXPECT_FALSE(preview.rows[0].addable);
        EXPECT_EQ(preview.rows[1].line, 4u);
        EXPECT_EQ(preview.rows[1].details.full_name(), "Svoboda, Petr");
    }
    // A quote after a blank opens no quoted cell: it is a character of the cell, as spreadsheets
    // read it, and the next line is a row of its own.
    EXPECT_EQ(read_file("Surname;Given name\nLund; \"Ada\"\n").rows.at(0).details.given_name, "\"Ada\"");
    const Preview blank = read_file("Surname;Given name;Notes\nLund;Ada; \"He said \"hi\"\nthen left\";Bo\n");
    ASSERT_EQ(blank.rows.size(), 2u);
    EXPECT_EQ(blank.rows[0].line, 2u);
    EXPECT_EQ(blank.rows[0].details.given_name, "Ada");
    EXPECT_EQ(blank.rows[1].line, 3u);
    EXPECT_EQ(blank.rows[1].details.surname, "then left\"");
    EXPECT_FALSE(blank.rows[1].selected);
}

// Where a row ends, from every side: every line after the header is a row or named by a row's
// findings (the lines a row of several lines takes), and a row the file does not hold as written
// (the tail of a broken cell) is proposed only with a finding, never selected.
struct LineAccountCase {
    const char* name;
    std::string file;
    std::uint64_t cell_length;
    std::vector<std::string> rows;  // each as `account` gives it
};

const std::string kNotesHeader = "Surname;First name;Rating;Fed;Notes\n";

const LineAccountCase kLineAccounts[] = {
    // Line 2's note opens a quote that line 5 closes: lines 3, 4 and 5, each a player, are its own.
    {"NoteTakingThreePlayers",
     kNotesHeader + "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\nDvo\u0159\u00e1k;\u0158eho\u0159;1900;CZE;\n"
                    "Ku\u010dera;Ota;1850;CZE;nick \"Oti\"\nSvoboda;Petr;2000;CZE;left\"\n"
                    "H\u00e1jek;Ji\u0159\u00ed;1700;CZE;\n",
     1024, {"2-5 not read: quoting", "6 H\u00e1jek, Ji\u0159\u00ed"}},
    {"CarriageReturnsAndABlankLineTaken",
     kNotesHeader + "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\r\n\r\nSvoboda;Petr;2000;CZE;left\"\r\nLund;Ada\r\n",
     1024, {"2-4 not read: quoting", "5 Lund, Ada"}},
    // A note that closes properly keeps its row, whatever lines it takes, and names them.
    {"NoteEndingProperly", kNotesHeader + "Nov\u00e1k;Jan;2100;CZE;\"a\nb\nc\"\nLund;Ada\n", 1024,
     {"2-4 Nov\u00e1k, Jan", "5 Lund, Ada"}},
    // A quote opened in a name and closed two lines on takes nothing: a name ends with its line,
    // and the line that closes the quote is proposed only with a finding.
    {"QuoteInANameTakingNoPlayers",
     "Surname;Given name;Rating\n\"Adams;Ann;2000\nBaker;Bob;2100\nCole\";Cy;2200\nDunn;Di;2300\n", 1024,
     {"2 not read: quoting", "3 Baker, Bob, not selected PFL_QUOTE_LEFT_OPEN",
      "4 Cole\", Cy, not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE", "5 Dunn, Di"}},
    // A note closed past the cell length takes its lines all the same, and is not read.
    {"NoteClosedPastTheCellLength", "Surname;Notes\nA;\"x\nB;1\nC;2\nD;y\";\n", 8, {"2-5 not read: cell_length"}},
    {"NoteOverTheCellLength", "Surname;Given name;Notes\nSmith;John;\"Room 12\nRoom 12\nend\"\nBrown;Ann;\n", 16,
     {"2-4 not read: cell_length", "5 Brown, Ann"}},
    // A row of several lines with more cells than the header has columns names each of them.
    {"TooManyCellsOverTwoLines", "Surname;Notes\nLund;\"a\nb\";x\nBerg\n", 1024, {"2-3 not read: cells", "4 Berg"}},
    // A note's quote closed badly far from its opening one takes the lines up to it.
    {"NoteClosedBadlyFarOn", "Surname;Notes\nA;\"He said \"hi\"\nB;1\nC;2\nD;left\"\n", 12,
     {"2-5 not read: quoting"}},
    {"NoteNeverClosed", "Surname;Notes\nA;\"x\nB;1\n", 1024, {"2 not read: quoting", "3 B"}},
    // A surname broken over two lines, as a spreadsheet writes a line break in it: its tail is
    // proposed only with a finding, in whatever column it lands.
    {"SurnameBrokenOverTwoLines", "Surname;Given name;Rating\n\"Smith\nJr\";John;2400\n", 1024,
     {"2 not read: quoting", "3 Jr\", John, not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE"}},
    {"SurnameBrokenIntoTheBirthDate", "Born,Surname,Given name\n1990-01-01,\"Smith\nJr\",John,Club\n", 1024,
     {"2 not read: quoting", "3 John, Club, not selected PFL_QUOTE_LEFT_OPEN PFL_VALUE_INVALID PFL_STRAY_QUOTE"}},
    // A pairing number, a federation or a rating ends with its line as a name does.
    {"PairingNumberLeftOpen", "TPN;Surname;Given name\n\"1;Smith;John\n2;Jones;Ann\n3\";Brown;Bob\n4;Green;Gil\n", 1024,
     {"2 not read: quoting", "3 Jones, Ann, not selected PFL_QUOTE_LEFT_OPEN",
      "4 Brown, Bob, not selected PFL_QUOTE_LEFT_OPEN PFL_VALUE_INVALID PFL_STRAY_QUOTE", "5 Green, Gil"}},
    {"FederationLeftOpen", "Surname;Fed\nSmith;\"GER\nJones;ENG\"\nBrown;FRA\n", 1024,
     {"2 not read: quoting", "3 Jones, not selected PFL_QUOTE_LEFT_OPEN PFL_VALUE_INVALID PFL_STRAY_QUOTE",
      "4 Brown"}},
    {"RatingLeftOpen", "Surname;Rating;Notes\nSmith;\"2400;x\nJones;2300\";y\nBrown;2200;z\n", 1024,
     {"2 not read: quoting", "3 Jones, not selected PFL_QUOTE_LEFT_OPEN PFL_VALUE_INVALID PFL_STRAY_QUOTE",
      "4 Brown"}},
    // A name closed badly ends with its line, and the next line is a row of its own.
    {"NameClosedBadly", "Surname;Given name\n\"O\"Brien\" ;Pat\nO\"Neil;Sean\nBrown;Bob\n", 1024,
     {"2 not read: quoting", "3 O\"Neil, Sean, not selected PFL_STRAY_QUOTE", "4 Brown, Bob"}},
    // An escaped quote in a quoted name is the name's own.
    {"NameWithAnEscapedQuote", "Surname;Given name\n\"O\"\"Neil\";Sean\n", 1024, {"2 O\"Neil, Sean"}},
    // A quote a cell read leaves open is closed by the first later quote that is not one of a pair,
    // within a cell's length: each line up to that quote is a row of its own, told and not
    // selected, wherever the rest of the broken cell lands (in a column not read, a note, mid-row).
    {"TailInAColumnNotRead", "No.;Surname;Given name\n1;\"Smith\nJr\";John\n2;Brown;Bob\n", 1024,
     {"2 not read: quoting", "3 John, not selected PFL_QUOTE_LEFT_OPEN", "4 Brown, Bob"}},
    {"TailInAColumnNamedN", "N;Surname;Given name\n1;\"Smith\nJr\";John\n2;Brown;Bob\n", 1024,
     {"2 not read: quoting", "3 John, not selected PFL_QUOTE_LEFT_OPEN", "4 Brown, Bob"}},
    {"TailInANote", "Surname;Notes;Given name\n\"Smith\nJr;ok\";John\n", 1024,
     {"2 not read: quoting", "3 Jr, John, not selected PFL_QUOTE_LEFT_OPEN"}},
    {"TailMidRow", "Surname;Given name;Club;Rating\nSmith;\"John\nPaul;x;y\";2400\n", 1024,
     {"2 not read: quoting", "3 Paul, x, not selected PFL_QUOTE_LEFT_OPEN"}},
    // The quote that closes the cell opens no note of its own, wherever it stands: the players
    // after its line are read as they stand.
    {"ClosingQuoteAtALinesStart",
     "No.;Surname;Given name\n1;\"Smith\n\";John\n2;Brown;Bob\n3;\"Green\";Gil\n4;White;Wes\n5;\"Black\n\";Bea\n"
     "6;Grey;Gus\n",
     1024,
     {"2 not read: quoting", "3 John, not selected PFL_QUOTE_LEFT_OPEN", "4 Brown, Bob", "5 Green, Gil", "6 White, Wes",
      "7 not read: quoting", "8 Bea, not selected PFL_QUOTE_LEFT_OPEN", "9 Grey, Gus"}},
    {"ClosingQuoteBeforeANoteOverLines",
     "No.;Surname;Given name;Notes\n1;\"Smith\n\";John;\n2;Brown;Bob;\"Arrives Friday;\nleaves;Sunday;x;late\"\n"
     "3;Green;Gil;\n",
     1024, {"2 not read: quoting", "3 John, not selected PFL_QUOTE_LEFT_OPEN", "4-5 Brown, Bob", "6 Green, Gil"}},
    {"ClosingQuoteAfterASeparator", "Surname;Given name;Notes\n\"Smith\nJr;\";x\nLund;Ada\n", 1024,
     {"2 not read: quoting", "3 Jr, \", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE", "4 Lund, Ada"}},
    {"ClosingQuoteFollowedByANote", "Surname;Given name;Notes\n\"Smith\nJr\";John;\"late,\nearly\"\nLund;Ada\n", 1024,
     {"2 not read: quoting", "3-4 Jr\", John, not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE", "5 Lund, Ada"}},
    // Its line goes on after it as any row: a cell read left open there is remembered in turn.
    {"ClosingQuoteBeforeACellLeftOpen", "Surname;Given name\n\"Smith\nJr\";\"John\nJones;Ann\"\nLund;Ada\n", 1024,
     {"2 not read: quoting", "3 not read: quoting PFL_QUOTE_LEFT_OPEN",
      "4 Jones, Ann\", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE", "5 Lund, Ada"}},
    // Pairs of quotes within the cell are its own, at a cell's start too; a blank line is skipped.
    {"PairsOfQuotesWithin", "Surname;Given name;Club\n\"Smith \"\"Jr\nJones;\"\";x\n\nBrown\";Bob\n", 1024,
     {"2 not read: quoting", "3 Jones, \"\", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE",
      "5 Brown\", Bob, not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE"}},
    // The closing quote is looked for within a cell's length (here 22 bytes from after the opening
    // quote, "Jo", a line feed, "Jones;Ann", a line feed, "Brown;Bob"): past it nothing closes the
    // cell, and the lines after it are read as they stand.
    {"ClosingQuoteAtTheCellLength", "Surname;Given name\nSmith;\"Jo\nJones;Ann\nBrown;Bob\"\n", 22,
     {"2 not read: quoting", "3 Jones, Ann, not selected PFL_QUOTE_LEFT_OPEN",
      "4 Brown, Bob\", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE"}},
    {"ClosingQuotePastTheCellLength", "Surname;Given name\nSmith;\"Jo\nJones;Ann\nBrown;Bob\"\n", 21,
     {"2 not read: quoting", "3 Jones, Ann", "4 Brown, Bob\", not selected PFL_STRAY_QUOTE"}},
    // An empty row is skipped as one line; a row of several lines names them however empty.
    {"EmptyRowOverTwoLines", "Surname;Notes\n;\"\n\"\nSmith;x\n", 1024,
     {"2-3 , not addable PFL_ROW_WITHOUT_NAME", "4 Smith"}},
    {"EmptyRowOverThreeLinesEndedByCrLf", "Surname;Notes;Club\r\n;\"\r\n \r\n\";\r\nSmith;x\r\n", 1024,
     {"2-4 , not addable PFL_ROW_WITHOUT_NAME", "5 Smith"}},
    {"EmptyQuotedCellsOnOneLine", "Surname;Notes\n\"\";\" \"\n;\nSmith\n", 1024, {"4 Smith"}},
    // Each pair stands for one byte of the cell.
    {"PairsCountOnceTowardsTheCellLength", "Name\n\"J\"\"\nA\"\n", 4,
     {"2 not read: quoting", "3 A\", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE"}},
};

class LineAccount : public ::testing::TestWithParam<LineAccountCase> {};

TEST_P(LineAccount, EveryLineIsARowOrNamedByOne) {
    const LineAccountCase& c = GetParam();
    ReadOptions options;
    options.bounds.cell_length = c.cell_length;
    const Preview preview = read_file(c.file, options);
    EXPECT_EQ(accounts(preview), c.rows);
    // A row that is not read names its own line first.
    for (const Row& row : preview.rows) {
        if (row.findings.empty() || row.findings[0].code != "PFL_ROW_NOT_READ") continue;
        EXPECT_EQ(arguments(row.findings[0].arguments).at(0), fmt::format("line={}", row.line));
        EXPECT_FALSE(row.addable);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LineAccount, ::testing::ValuesIn(kLineAccounts),
                         [](const auto& info) { return std::string(info.param.name); });

// The header row is one line: a quote it leaves open, or closes badly, refuses the file rather
// than taking the lines of players after it into a column's label, whatever the separator.
TEST(QuotedLineBreaks, NeverRunOnInTheHeaderRow) {
    std::string players;
    for (int i = 0; i < 70; ++i) players += fmt::format("Player {};Ann;{}\n", i, 2000 + i);
    ReadOptions tabs;
    tabs.separator = Separator::Tab;
    const std::tuple<const char*, std::string, ReadOptions> files[] = {
        {"a label over two lines", "\"Given\nname\",Surname\nAnna,Berg\n", {}},
        {"a column not read over two lines", "Surname;\"Club\nhistory\"\nLund;x\n", {}},
        {"a quote closed by a player", "Surname;\"Given name;Rating\n" + players + "Brown;Bob\";2200\n", {}},
        {"a quote never closed", "Surname;\"Given name;Rating\n" + players, {}},
        {"a quote closed badly", "Surname;\"Given\" name;Rating\nBrown;Bob;2200\n", {}},
        {"a quote left open with tabs", "Surname\t\"Given name\tRating\nBrown\tBob\"\t2200\n", tabs},
        {"a carriage return on the next line", "\"Given\nname\rBeta\",Surname\nAnn,Alpha\n", {}},
    };
    for (const auto& [what, file, options] : files) {
        SCOPED_TRACE(what);
        const FileError refused = read_failure(file, options);
        EXPECT_EQ(refused.code(), "PFL_HEADER_QUOTING");
        EXPECT_EQ(refused.message(), "line 1: a quoted cell of the header row does not end properly");
    }
    // After blank lines the header row's own line is named.
    EXPECT_THAT(arguments(read_failure("\n \n\"Surname\nLund\n").arguments()), ElementsAre("line=3"));
    // A header row's quoted cell on its line is read as ever.
    const Preview quoted = read_file("\"Given name\",\"Surname\"\nAnna,Berg\n");
    EXPECT_EQ(quoted.separator, Separator::Comma);
    EXPECT_THAT(accounts(quoted), ElementsAre("2 Berg, Anna"));

    // A comment of a rating-list file is one line: one that runs on is the header row, whose
    // quote does not end on its line, rather than a comment hiding the lines it takes.
    const FileError listed = read_failure("#brenmoor-rating-list;\n\"#note\nmore\";x\nSurname\nLund\n");
    EXPECT_EQ(listed.code(), "PFL_HEADER_QUOTING");
    EXPECT_THAT(arguments(listed.arguments()), ElementsAre("line=2"));
}

// The quote that opens a row's note is closed only two lines on: the lines between are the note's
// (a spreadsheet writes such cells), the row can still be added and names the three lines, in every
// encoding and with every separator the reader takes. A quote so left open in a name takes no line.
TEST(QuotedLineBreaks, ARowOfSeveralLinesNamesThemInEveryEncodingAndSeparator) {
    const std::string text =
        "Surname{0}Given name{0}Notes{1}Adams{0}Ann{0}\"2000{1}Baker{0}Bob{0}2100{1}Cole\"{1}"
        "M\u00fcller{0}Ren\u00e9e{0}2300{1}\"Stray{0}Sam{1}Lund{0}Ada{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        ASSERT_EQ(preview.rows.size(), 4u);
        const Row& taken = preview.rows[0];
        EXPECT_EQ(taken.line, 2u);
        EXPECT_EQ(taken.details.full_name(), "Adams, Ann");
        EXPECT_THAT(findings(taken.findings),
                    ElementsAre("PFL_ROW_SEVERAL_LINES: lines 2 to 4 are one row: a quoted cell holds line breaks"));
        EXPECT_THAT(arguments(taken.findings[0].arguments), ElementsAre("line=2", "last_line=4"));
        EXPECT_TRUE(taken.addable);
        EXPECT_TRUE(taken.selected);
        EXPECT_EQ(preview.rows[1].line, 5u);
        EXPECT_EQ(preview.rows[1].details.full_name(), "M\u00fcller, Ren\u00e9e");
        EXPECT_THAT(preview.rows[1].findings, IsEmpty());
        EXPECT_THAT(findings(preview.rows[2].findings),
                    ElementsAre("PFL_ROW_NOT_READ: line 6 is not read: a quoted cell does not end properly"));
        EXPECT_EQ(preview.rows[3].line, 7u);
        EXPECT_EQ(preview.rows[3].details.full_name(), "Lund, Ada");
        EXPECT_TRUE(preview.rows[3].addable);
    }
}

// Where a row ends is the same in every encoding, with every separator and line end: a pairing
// number left open ends with its line and its tail is proposed only with a finding; a note takes
// the lines up to its closing quote.
TEST(QuotedLineBreaks, EndWhereTheyEndInEveryEncodingAndSeparator) {
    const std::string text = "TPN{0}Surname{0}Given name{0}Notes{1}\"1{0}Smith{1}Jr\"{0}John{0}x{1}"
                             "2{0}Baker{0}Bob{0}\"Room 12{1}Room 12{1}end\"{1}3{0}Cole{0}Cy{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        EXPECT_THAT(accounts(participants_support::read_form(form)),
                    ElementsAre("2 not read: quoting",
                                "3 John, x, not selected PFL_QUOTE_LEFT_OPEN PFL_VALUE_INVALID PFL_STRAY_QUOTE",
                                "4-6 Baker, Bob", "7 Cole, Cy"));
    }
}

// A cell read that its line leaves open is closed by the same quote in every encoding, with every
// separator and line end: the line of that quote is told and not selected, and the quote opens no
// note that would take the players after it.
TEST(QuotedLineBreaks, ACellLeftOpenIsClosedInEveryEncodingAndSeparator) {
    const std::string text = "No.{0}Surname{0}Given name{0}Notes{1}1{0}\"Smith{1}\"{0}John{0}{1}"
                             "2{0}Brown{0}Bob{0}\"Arrives Friday{0}{1}leaves{0}Sunday{0}x{0}late\"{1}3{0}Gr\u00fcn{0}Gil{0}{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        EXPECT_THAT(accounts(preview), ElementsAre("2 not read: quoting", "3 John, not selected PFL_QUOTE_LEFT_OPEN",
                                                   "4-5 Brown, Bob", "6 Gr\u00fcn, Gil"));
        ASSERT_EQ(preview.rows.size(), 4u);
        EXPECT_THAT(findings(preview.rows[1].findings),
                    ElementsAre("PFL_QUOTE_LEFT_OPEN: line 3 may be part of the quoted cell that line 2 leaves open, "
                                "up to its closing quote on line 3; it is not selected"));
        EXPECT_THAT(arguments(preview.rows[1].findings[0].arguments),
                    ElementsAre("line=3", "open_line=2", "closing_line=3"));
        EXPECT_TRUE(preview.rows[1].addable);
    }
}

// A row of several lines with nothing in it names its lines in every encoding, with every separator
// and line end; a line with nothing in it is skipped.
TEST(QuotedLineBreaks, AnEmptyRowOfSeveralLinesNamesThemInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Notes{1}{0}\"{1}\"{1}{0}{1}Gr\u00fcn{0}x{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        EXPECT_THAT(accounts(preview), ElementsAre("2-3 , not addable PFL_ROW_WITHOUT_NAME", "5 Gr\u00fcn"));
    }
}

// Where in a row a line break stands does not matter: the row names its lines, the rows after it
// keep their own, and nothing is named that a row of one line holds.
TEST(QuotedLineBreaks, ARowNamesItsLinesWhereverTheBreakStands) {
    struct BreakCase {
        const char* what;
        std::string file;
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>>> rows;
    };
    const std::string several_2_3 = "PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks";
    const BreakCase cases[] = {
        {"in the last cell of the row", "Surname;Given name;Notes\nLund;Ada;\"late,\nearly\"\nBerg;Bo\n",
         {{2, "Lund, Ada", {several_2_3}}, {4, "Berg, Bo", {}}}},
        {"closing the last cell", "Surname;Given name;Notes\nLund;Ada;\"late\n\"\nBerg;Bo\n",
         {{2, "Lund, Ada", {several_2_3}}, {4, "Berg, Bo", {}}}},
        {"closing the last cell of the file", "Surname;Given name;Notes\nLund;Ada;\"late\n\"",
         {{2, "Lund, Ada", {several_2_3}}}},
        {"closing the last cell, lines ended by CR LF",
         "Surname;Given name;Notes\r\nLund;Ada;\"late\r\n\"\r\nBerg;Bo\r\n",
         {{2, "Lund, Ada", {several_2_3}}, {4, "Berg, Bo", {}}}},
        {"a blank line inside the cell, CR LF", "Surname;Notes;Given name\r\nBerg;\"late\r\n\r\nearly\";Anna\r\nLund;;Ada\r\n",
         {{2, "Berg, Anna", {"PFL_ROW_SEVERAL_LINES: lines 2 to 4 are one row: a quoted cell holds line breaks"}},
          {5, "Lund, Ada", {}}}},
        // The finding comes first, the findings of the row's cells after it.
        {"beside a value that is not valid", "Surname;Notes;Rating\nLund;\"late\nearly\";x\n",
         {{2, "Lund",
           {several_2_3, "PFL_VALUE_INVALID: line 2, column 3: \"x\" is not a valid international_rating; it is not "
                         "taken"}}}},
        {"a quoted cell on one line", "Surname;Given name\n\"Lund\";\"Ada\"\nBerg;Bo\n",
         {{2, "Lund, Ada", {}}, {3, "Berg, Bo", {}}}},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Preview preview = read_file(c.file);
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>>> rows;
        for (const Row& row : preview.rows) {
            EXPECT_TRUE(row.addable) << row.line;
            rows.emplace_back(row.line, row.details.full_name(), findings(row.findings));
        }
        EXPECT_EQ(rows, c.rows);
        for (const Finding& finding : preview.findings) EXPECT_NE(finding.code, "PFL_ROW_SEVERAL_LINES");
    }
}

// Lines end at line feeds only, so a line ended by a carriage return alone is read with the one
// before it, its player hidden in a cell. A row that holds such a carriage return names the line
// and cannot be added; carriage returns that only precede a line's end hide nothing.
TEST(CarriageReturns, InsideALineNameItAndKeepTheRowOut) {
    struct CarriageReturnCase {
        const char* what;
        std::string file;
        // Each row: its line, its full name, its findings and whether it can be added.
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
    };
    const auto joined = [](std::uint64_t line) {
        return fmt::format("PFL_ROW_CARRIAGE_RETURN: line {} holds a carriage return before its end, where another "
                           "line may begin; it is not added",
                           line);
    };
    const std::string header = "Surname;Given name;Club;Notes";
    const CarriageReturnCase cases[] = {
        {"lines ended by line feeds", header + "\nAlpha;Ann\rBeta;Bob\nGamma;Gus\n",
         {{2, "Alpha, Ann Beta", {joined(2)}, false}, {3, "Gamma, Gus", {}, true}}},
        {"lines ended by CR LF", header + "\r\nAlpha;Ann\rBeta;Bob\r\nGamma;Gus\r\n",
         {{2, "Alpha, Ann Beta", {joined(2)}, false}, {3, "Gamma, Gus", {}, true}}},
        {"the last line, without a line end", header + "\nGamma;Gus\nAlpha;Ann\rBeta;Bob",
         {{2, "Gamma, Gus", {}, true}, {3, "Alpha, Ann Beta", {joined(3)}, false}}},
        {"two on one line, named once", header + "\nAlpha;Ann\rBeta;Bob\rCole\n",
         {{2, "Alpha, Ann Beta", {joined(2)}, false}}},
        // A quoted cell holds line breaks as line feeds; one of another file is no different in it.
        {"in a quoted cell", header + "\n\"Alpha\";\"Ann\rBeta\";Bob\nGamma;Gus\n",
         {{2, "Alpha, Ann Beta", {joined(2)}, false}, {3, "Gamma, Gus", {}, true}}},
        // A note is none of the player's: quoted, it keeps its line breaks, and its row is added.
        {"in a note on the second line of a row of several",
         header + "\nAlpha;Ann;;\"late,\nearly\rBeta;Bob\"\nGamma;Gus\n",
         {{2, "Alpha, Ann",
           {"PFL_ROW_SEVERAL_LINES: lines 2 to 3 are one row: a quoted cell holds line breaks",
            "PFL_ROW_CARRIAGE_RETURN: line 3 holds a carriage return in a quoted cell that is not read, which keeps "
            "it; it may be added"},
           true},
          {4, "Gamma, Gus", {}, true}}},
        // The line names itself even when it cannot be split, as the carriage return says why.
        {"in a row of more cells than columns", "Surname;Given name\nAlpha;Ann\rBeta;Bob\nGamma;Gus\n",
         {{2, "",
           {"PFL_ROW_NOT_READ: line 2 is not read: it has more cells than the header has columns", joined(2)},
           false},
          {3, "Gamma, Gus", {}, true}}},
        {"before the findings of its cells", "Surname;Rating\nAlpha;x\rBeta\n",
         {{2, "Alpha",
           {joined(2),
            "PFL_VALUE_INVALID: line 2, column 2: \"x Beta\" is not a valid international_rating; it is not taken"},
           false}}},
        // CR CR LF, as a text-mode stream makes of CR LF, and carriage returns ending the file.
        {"only before the line's end", "Surname;Given name\r\r\nAlpha;Ann\r\r\nGamma;Gus\r\r",
         {{2, "Alpha, Ann", {}, true}, {3, "Gamma, Gus", {}, true}}},
    };
    for (const CarriageReturnCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Preview preview = read_file(c.file);
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
        for (const Row& row : preview.rows) {
            EXPECT_EQ(row.selected, row.addable) << row.line;
            rows.emplace_back(row.line, row.details.full_name(), findings(row.findings), row.addable);
        }
        EXPECT_EQ(rows, c.rows);
    }
    const Row row = read_file(header + "\nAlpha;Ann\rBeta;Bob\n").rows.at(0);
    EXPECT_THAT(arguments(row.findings.at(0).arguments), ElementsAre("line=2", "effect=not_added"));
}

// The row of the Alpha line hides Beta's behind a carriage return, in every encoding and with every
// separator the reader takes, whichever line ends the file has.
TEST(CarriageReturns, InsideALineAreNamedInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Given name{0}Club{0}Notes{1}Alpha{0}Ann\rBeta{0}Bob{1}M\u00fcller{0}Ren\u00e9e{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        ASSERT_EQ(preview.rows.size(), 2u);
        const Row& joined = preview.rows[0];
        EXPECT_EQ(joined.line, 2u);
        EXPECT_EQ(joined.details.full_name(), "Alpha, Ann Beta");
        EXPECT_THAT(findings(joined.findings),
                    ElementsAre("PFL_ROW_CARRIAGE_RETURN: line 2 holds a carriage return before its end, where "
                                "another line may begin; it is not added"));
        EXPECT_FALSE(joined.addable);
        EXPECT_FALSE(joined.selected);
        EXPECT_EQ(preview.rows[1].line, 3u);
        EXPECT_EQ(preview.rows[1].details.full_name(), "M\u00fcller, Ren\u00e9e");
        EXPECT_THAT(preview.rows[1].findings, IsEmpty());
        EXPECT_TRUE(preview.rows[1].addable);
    }
}

// The other characters that end lines in some files hide a player as a carriage return does: the
// row names the line and the character, and cannot be added.
TEST(LineBreaks, OtherCharactersThatEndLinesNameTheRowAndKeepItOut) {
    struct LineBreakCase {
        std::string character;
        const char* word;
        const char* described;
    };
    const LineBreakCase cases[] = {
        {"\v", "vertical_tab", "vertical tab"},
        {"\f", "form_feed", "form feed"},
        {"\u2028", "line_separator", "LINE SEPARATOR (U+2028)"},
        {"\u2029", "paragraph_separator", "PARAGRAPH SEPARATOR (U+2029)"},
    };
    for (const LineBreakCase& c : cases) {
        SCOPED_TRACE(c.word);
        const Preview preview =
            read_file("Surname;Given name;Notes\nAlpha;Ann" + c.character + "Beta;Bob\nGamma;Gus;late" + c.character + "\n");
        ASSERT_EQ(preview.rows.size(), 2u);
        const Row& joined = preview.rows[0];
        EXPECT_THAT(findings(joined.findings),
                    ElementsAre(fmt::format("PFL_ROW_LINE_BREAK: line 2 holds a {} before its end, where another line "
                                            "may begin; it is not added",
                                            c.described)));
        EXPECT_THAT(arguments(joined.findings[0].arguments),
                    ElementsAre("line=2", fmt::format("character={}", c.word), "effect=not_added"));
        EXPECT_FALSE(joined.addable);
        EXPECT_FALSE(joined.selected);
        // At the end of a line a vertical tab or form feed hides nothing, and the cell drops it as
        // white space. A cell keeps the separators: they are named wherever they stand, here in a
        // note, which is none of the player's, but where it may have ended a line.
        EXPECT_TRUE(preview.rows[1].addable);
        if (c.character == "\v" || c.character == "\f") {
            EXPECT_THAT(preview.rows[1].findings, IsEmpty());
            EXPECT_TRUE(preview.rows[1].selected);
        } else {
            EXPECT_THAT(arguments(preview.rows[1].findings.at(0).arguments),
                        ElementsAre("line=3", fmt::format("character={}", c.word), "effect=not_selected"));
            EXPECT_FALSE(preview.rows[1].selected);
        }
    }
    // NEXT LINE is a C1 control too, named as both.
    const Row next_line = read_file("Surname;Given name;Notes\nAlpha;Ann\u0085Beta;Bob\n").rows.at(0);
    EXPECT_THAT(next_line.findings, ::testing::SizeIs(2));
    EXPECT_EQ(next_line.findings[0].code, "PFL_ROW_LINE_BREAK");
    EXPECT_EQ(next_line.findings[1].code, "PFL_ROW_CONTROL_CHARACTER");
    EXPECT_FALSE(next_line.addable);
}

TEST(LineBreaks, InsideALineAreNamedInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Given name{0}Notes{1}Alpha{0}Ann\vBeta{0}Bob{1}M\u00fcller{0}Ren\u00e9e{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        ASSERT_EQ(preview.rows.size(), 2u);
        EXPECT_THAT(arguments(preview.rows[0].findings.at(0).arguments),
                    ElementsAre("line=2", "character=vertical_tab", "effect=not_added"));
        EXPECT_FALSE(preview.rows[0].addable);
        EXPECT_THAT(preview.rows[1].findings, IsEmpty());
        EXPECT_TRUE(preview.rows[1].addable);
    }
}

// What only a cell that is not read holds is none of the player's: a character that ends lines
// elsewhere keeps its row from being added only where a cell read as a field holds it. A quoted
// note keeps it as its own line break, as spreadsheets and database exports write one, and the row
// is marked for adding; in a note that is not quoted it may have ended a line, and the row is
// offered unmarked. The finding names it wherever it stands.
TEST(LineBreaks, InANoteKeepNoPlayerOut) {
    struct CharacterCase {
        std::string character;
        const char* code;
        const char* word;  // the character argument; none for a carriage return
    };
    const CharacterCase characters[] = {
        {"\r", "PFL_ROW_CARRIAGE_RETURN", nullptr},
        {"\v", "PFL_ROW_LINE_BREAK", "vertical_tab"},
        {"\f", "PFL_ROW_LINE_BREAK", "form_feed"},
        {"\u0085", "PFL_ROW_LINE_BREAK", "next_line"},
        {"\u2028", "PFL_ROW_LINE_BREAK", "line_separator"},
        {"\u2029", "PFL_ROW_LINE_BREAK", "paragraph_separator"},
    };
    struct PlaceCase {
        const char* what;
        std::string header;
        std::string row;  // "{}" standing for the character
        std::uint64_t line;  // the line of the character
        const char* effect;
        bool addable;
        bool selected;
    };
    const PlaceCase places[] = {
        {"a quoted note", "Surname;Given name;Notes", "Smith;John;\"a{}b\"", 2, "none", true, true},
        {"a quoted note over two lines", "Surname;Given name;Notes", "Smith;John;\"a\nb{}c\"", 3, "none", true, true},
        {"a note not quoted", "Surname;Given name;Notes", "Smith;John;a{}b", 2, "not_selected", true, false},
        {"a note not quoted before the given name", "Surname;Notes;Given name", "Smith;a{}b;John", 2, "not_selected",
         true, false},
        {"a quoted given name", "Surname;Given name;Notes", "Smith;\"Jo{}hn\";x", 2, "not_added", false, false},
        {"the given name", "Surname;Given name;Notes", "Smith;Jo{}hn;x", 2, "not_added", false, false},
    };
    for (const CharacterCase& c : characters) {
        for (const PlaceCase& place : places) {
            SCOPED_TRACE(fmt::format("{} in {}", c.code, place.what));
            const std::string row = fmt::format(fmt::runtime(place.row), c.character);
            const Preview preview = read_file(place.header + "\n" + row + "\nLund;Ada\n");
            ASSERT_EQ(preview.rows.size(), 2u);
            const Row& smith = preview.rows[0];
            EXPECT_EQ(smith.details.surname, "Smith");
            const auto named = std::ranges::find(smith.findings, std::string_view(c.code), &Finding::code);
            ASSERT_NE(named, smith.findings.end());
            std::vector<std::string> expected = {fmt::format("line={}", place.line)};
            if (c.word) expected.push_back(fmt::format("character={}", c.word));
            expected.push_back(fmt::format("effect={}", place.effect));
            EXPECT_EQ(arguments(named->arguments), expected);
            EXPECT_EQ(smith.addable, place.addable);
            EXPECT_EQ(smith.selected, place.selected);
            EXPECT_TRUE(preview.rows[1].selected);
        }
    }
    // Each message says what the character keeps the row from.
    EXPECT_THAT(findings(read_file("Surname;Given name;Notes\nSmith;John;\"a\vb\"\nLund;Ada;a\vb\n").rows.at(0).findings),
                ElementsAre("PFL_ROW_LINE_BREAK: line 2 holds a vertical tab in a quoted cell that is not read, which "
                            "keeps it; it may be added"));
    EXPECT_THAT(findings(read_file("Surname;Given name;Notes\nLund;Ada;a\vb\n").rows.at(0).findings),
                ElementsAre("PFL_ROW_LINE_BREAK: line 2 holds a vertical tab before its end, in a cell that is not read, "
                            "where another line may begin; it is not selected"));
    // A line names the character that keeps its row furthest back, wherever it stands on the line;
    // an empty cell past the header's is a cell that is not read.
    EXPECT_THAT(arguments(read_file("Surname;Given name;Notes\nSmith;J\fo;\"a\vb\"\n").rows.at(0).findings.at(0).arguments),
                ElementsAre("line=2", "character=form_feed", "effect=not_added"));
    EXPECT_THAT(arguments(read_file("Surname;Given name;Notes\nSmith;John;\"a\vb\";\f;\n").rows.at(0).findings.at(0).arguments),
                ElementsAre("line=2", "character=form_feed", "effect=not_selected"));
}

TEST(LineBreaks, InANoteKeepNoPlayerOutInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Given name{0}Notes{1}Smith{0}John{0}\"a\rb\"{1}Lund{0}Ada{0}a\vb{1}"
                             "M\u00fcller{0}Ren\u00e9e{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\n", "\r\n"})) {
        SCOPED_TRACE(form.what);
        const Preview preview = participants_support::read_form(form);
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool, bool>> rows;
        for (const Row& row : preview.rows) {
            std::vector<std::string> named;
            for (const Finding& finding : row.findings) named.push_back(arguments(finding.arguments).back());
            rows.emplace_back(row.line, row.details.full_name(), named, row.addable, row.selected);
        }
        EXPECT_EQ(rows, (std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool, bool>>{
                            {2, "Smith, John", {"effect=none"}, true, true},
                            {3, "Lund, Ada", {"effect=not_selected"}, true, false},
                            {4, "M\u00fcller, Ren\u00e9e", {}, true, true}}));
    }
}

// A C1 control is no character of a name: a code page's letter read in the ISO code page beside
// it gives one (Š of windows-1252 read as ISO-8859-1 is U+008A). Its row names the line and the
// encoding the file is likely in, and cannot be added; the rest of the file is read.
TEST(ControlCharacters, ARowHoldingAC1ControlIsNamedAndKeptOut) {
    struct ControlCase {
        const char* what;
        std::string file;
        std::optional<Encoding> named;
        // Each row: its line, its surname, its findings and whether it can be added.
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
    };
    const auto control = [](std::uint64_t line, const char* character, const char* likely) {
        return likely ? fmt::format("PFL_ROW_CONTROL_CHARACTER: line {} holds the control character {}, which no name "
                                    "holds: the file is likely in {}; it is not added",
                                    line, character, likely)
                      : fmt::format("PFL_ROW_CONTROL_CHARACTER: line {} holds the control character {}, which no name "
                                    "holds; it is not added",
                                    line, character);
    };
    const std::string header = "Surname;Given name;Notes\n";
    const ControlCase cases[] = {
        {"windows-1252 read as ISO-8859-1", header + "\x8aimek;Jan\nM\xfcller;J\xf6rg\n\x8ei\x9eka;Jan;\x85\n",
         Encoding::Iso8859_1,
         {{2, "\u008aimek", {control(2, "U+008A", "windows-1252")}, false},
          {3, "M\u00fcller", {}, true},
          // NEXT LINE (0x85) is a cell's character that ends lines elsewhere, even at a line's end;
          // here a note holds it, and the name a control.
          {4, "\u008ei\u009eka",
           {"PFL_ROW_LINE_BREAK: line 4 holds a NEXT LINE (U+0085) before its end, in a cell that is not read, where "
            "another line may begin; it is not selected",
            control(4, "U+008E", "windows-1252")},
           false}}},
        {"windows-1252 named", header + "\x8aimek;Jan\nM\xfcller;J\xf6rg\n", Encoding::Windows1252,
         {{2, "\u0160imek", {}, true}, {3, "M\u00fcller", {}, true}}},
        {"windows-1250 read as ISO-8859-2", header + "\x8a\x9d" "astn\xfd;Ji\xf8\xed\n", Encoding::Iso8859_2,
         {{2, "\u008a\u009dastn\u00fd", {control(2, "U+008A", "windows-1250")}, false}}},
        // In UTF-8 the text itself holds it, and no encoding named reads it otherwise. A column that
        // is not read holds none of the player's: its row is added.
        {"UTF-8, in a column not read", header + "Nov\u00e1k;Jan;a \u0096 b\nLund;Ada;\u00a0\u00a9\n", std::nullopt,
         {{2, "Nov\u00e1k",
           {"PFL_ROW_CONTROL_CHARACTER: line 2 holds the control character U+0096 in a cell that is not read, which "
            "no name holds; it may be added"},
           true},
          {3, "Lund", {}, true}}},
        {"a row not read", header + "\x8aimek;Jan;a;b\n", Encoding::Iso8859_1,
         {{2, "",
           {"PFL_ROW_NOT_READ: line 2 is not read: it has more cells than the header has columns",
            control(2, "U+008A", "windows-1252")},
           false}}},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReadOptions options;
        options.encoding = c.named;
        const Preview preview = read_file(c.file, options);
        std::vector<std::tuple<std::uint64_t, std::string, std::vector<std::string>, bool>> rows;
        for (const Row& row : preview.rows) {
            EXPECT_EQ(row.selected, row.addable) << row.line;
            rows.emplace_back(row.line, row.details.surname, findings(row.findings), row.addable);
        }
        EXPECT_EQ(rows, c.rows);
    }
    ReadOptions latin;
    latin.encoding = Encoding::Iso8859_1;
    const Row row = read_file(header + "\x8aimek;Jan\n", latin).rows.at(0);
    EXPECT_THAT(arguments(row.findings.at(0).arguments),
                ElementsAre("line=2", "character=U+008A", "likely=windows_1252", "effect=not_added"));
}

TEST(QuotedLineBreaks, CountOnceTowardsTheLimits) {
    ReadOptions two_rows;
    two_rows.bounds.rows = 2;
    EXPECT_EQ(read_file("Surname;Notes\nA;\"x\ny\nz\"\nB;w\n", two_rows).rows.size(), 2u);
    EXPECT_EQ(read_failure("Surname;Notes\nA;\"x\ny\"\nB\nC\n", two_rows).message(),
              "line 5: the file has more than 2 rows");

    // The line break is part of the cell's bytes: a line feed is one, a carriage return and a
    // line feed two; a note past the bound keeps its lines and is not read.
    ReadOptions five_bytes;
    five_bytes.bounds.cell_length = 5;
    EXPECT_THAT(accounts(read_file("Name;Notes\nA;\"ab\ncd\"\n", five_bytes)), ElementsAre("2-3 A"));
    EXPECT_THAT(accounts(read_file("Name;Notes\nA;\"ab\r\ncd\"\n", five_bytes)),
                ElementsAre("2-3 not read: cell_length"));
}

TEST(Limits, EndTheReadAtTheirLine) {
    ReadOptions two_rows;
    two_rows.bounds.rows = 2;
    // Blank lines do not count; a row that is not read does.
    const FileError rows = read_failure("Surname\nA\n\n;;\n\"B\nC\n", two_rows);
    EXPECT_EQ(rows.message(), "line 6: the file has more than 2 rows");
    EXPECT_THAT(arguments(rows.arguments()), ElementsAre("bound=rows", "limit=2", "line=6"));
    EXPECT_EQ(read_file("Surname\nA\n\nB\n\n", two_rows).rows.size(), 2u);

    ReadOptions no_rows;
    no_rows.bounds.rows = 0;
    EXPECT_EQ(read_failure("Surname\n\nA\n", no_rows).message(), "line 3: the file has more than 0 rows");

    ReadOptions three_cells;
    three_cells.bounds.columns = 3;
    // More cells than the bound end the read even under a shorter header.
    EXPECT_EQ(read_failure("Surname\nA;b;c;d\n", three_cells).message(), "line 2 has more than 3 cells");

    ReadOptions short_cells;
    short_cells.bounds.cell_length = 4;
    EXPECT_EQ(read_failure("Name\nSmith\n", short_cells).message(), "line 2 has a cell longer than 4 bytes");
}

// A limit crossed in a row of several lines is named at the line on which it was crossed: the
// separator after the last cell allowed, the cell too long; a row past the row bound at its first.
TEST(Limits, NameTheLineOnWhichTheyAreCrossed) {
    struct CrossedCase {
        const char* name;
        std::string file;
        Bounds bounds;
        const char* message;
    };
    const std::string header = "Surname;Notes;Club\n";
    const std::string too_long(1025, 'L');
    std::string many_cells;
    for (int i = 0; i < 255; ++i) many_cells += ";x";
    const CrossedCase cases[] = {
        {"CellOnTheLastLine", header + "Smith;\"a\nb\";" + too_long + "\n", {}, "line 3 has a cell longer than 1024 bytes"},
        {"CellOnTheFirstLine", header + too_long + ";\"a\nb\";\n", {}, "line 2 has a cell longer than 1024 bytes"},
        {"CellOnAMiddleLine", header + "Smith;\"a\nb\nc\";x\nBrown;\"d\ne\";" + too_long + ";\"f\ng\"\n", {},
         "line 6 has a cell longer than 1024 bytes"},
        {"CellRightAfterTheLineBreak", header + "Smith;\"\n\";" + too_long + "\n", {},
         "line 3 has a cell longer than 1024 bytes"},
        {"CellRightBeforeTheLineBreak", header + too_long + ";\"\n\"\n", {}, "line 2 has a cell longer than 1024 bytes"},
        {"CellsOnTheLastLine", header + "Smith;\"a\nb\"" + many_cells + "\n", {}, "line 3 has more than 256 cells"},
        {"CellsOnTheFirstLine", header + "Smith" + many_cells + ";\"a\nb\"\n", {}, "line 2 has more than 256 cells"},
        // The cell the bound allows last is the note over the line break: the separator after it
        // stands on the line that closes it; a separator before it on the line that opens it.
        {"SeparatorAfterTheNoteOverTheBreak", header + "Smith;b;\"\n\";\n", {.columns = 3},
         "line 3 has more than 3 cells"},
        {"SeparatorBeforeTheNoteOverTheBreak", header + "Smith;b;c;\"\n\"\n", {.columns = 3},
         "line 2 has more than 3 cells"},
        {"NoCellAllowed", "Surname\n", {.columns = 0}, "line 1 has more than 0 cells"},
        {"RowOfSeveralLinesPastTheRowBound", header + "Smith\nBrown;\"a\nb\"\n", {.rows = 1},
         "line 3: the file has more than 1 rows"},
    };
    for (const CrossedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadOptions options;
        options.bounds = c.bounds;
        EXPECT_EQ(read_failure(c.file, options).message(), c.message);
    }
}

TEST(Limits, TheRowBoundIsTenThousandAtMost) {
    std::string file = "Surname\n";
    for (int i = 0; i < 10'001; ++i) file += "A\n";
    ReadOptions options;
    options.bounds.rows = 20'000;
    EXPECT_EQ(read_failure(file, options).message(), "line 10002: the file has more than 10000 rows");
    file.resize(file.size() - 2);
    EXPECT_EQ(read_file(file, options).rows.size(), 10'000u);
}

TEST(Duplicates, RepeatARowByFideIdOrByNameAndBirthDate) {
    const Preview preview = read_file(
        "Surname;Given name;FIDE ID;Born\n"
        "M\xc3\xbcller;J\xc3\xb6rg;;1980-01-02\n"       // 2
        "Smith;Ann;100;\n"                              // 3
        "Jones;Bob;100;1990-01-01\n"                    // 4: Smith's FIDE ID
        "MULLER;Jorg;;1980/01/02\n"                     // 5: Müller's name and birth date
        "Jones;Bob;;1990-01-01\n"                       // 6: line 4's name and birth date
        "Brown;Cy;;\n"                                  // 7
        "Brown;Cy;;\n"                                  // 8: no FIDE ID, no birth date
        "M\xc3\xbcller;J\xc3\xb6rg;200;1980-01-02\n");  // 9: line 2 by name, first with FIDE ID 200
    ASSERT_EQ(preview.rows.size(), 8u);
    const std::vector<std::vector<std::string>> expected = {
        {},
        {},
        {"PFL_DUPLICATE_ROW: line 4 has the FIDE ID of line 3"},
        {"PFL_DUPLICATE_ROW: line 5 has the surname, given name and birth date of line 2"},
        {"PFL_DUPLICATE_ROW: line 6 has the surname, given name and birth date of line 4"},
        {},
        {},
        {"PFL_DUPLICATE_ROW: line 9 has the surname, given name and birth date of line 2"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(preview.rows[i].line);
        EXPECT_EQ(findings(preview.rows[i].findings), expected[i]);
        EXPECT_TRUE(preview.rows[i].addable);
        EXPECT_EQ(preview.rows[i].selected, expected[i].empty());
    }
    EXPECT_THAT(arguments(preview.rows[2].findings[0].arguments), ElementsAre("line=4", "by=fide_id", "other_line=3"));
}

TEST(Duplicates, OnlyAmongAddableRows) {
    // Line 2 has no surname, so it neither is a duplicate nor makes line 3 one.
    const Preview preview = read_file("Surname;FIDE ID\n;5\nSmith;5\nJones;5\n");
    EXPECT_THAT(findings(preview.rows[0].findings), ElementsAre("PFL_ROW_WITHOUT_NAME: line 2 has no surname; it is not added"));
    EXPECT_THAT(findings(preview.rows[1].findings), IsEmpty());
    EXPECT_THAT(findings(preview.rows[2].findings), ElementsAre("PFL_DUPLICATE_ROW: line 4 has the FIDE ID of line 3"));
    // Under a header problem no row is addable, so none is a duplicate.
    const Preview repeated = read_file("Surname;FIDE ID;Surname\nSmith;5;x\nJones;5;y\n");
    for (const Row& row : repeated.rows) {
        EXPECT_FALSE(row.addable);
        EXPECT_THAT(row.findings, IsEmpty());
    }
}

// A row not selected for a doubt of its own never takes the selection from a later row that
// repeats its player: of the rows with one key, the first that would be selected is, whatever
// the doubt, the key and the number of doubtful rows before it; the finding names the first row.
struct DuplicateCase {
    const char* name;
    std::string file;
    std::vector<std::string> rows;  // each as `account` gives it
};

const std::string kDuplicatesHeader = "Surname;Given name;FIDE ID;Born;Rating;Notes\n";

const DuplicateCase kDuplicates[] = {
    {"StrayQuoteBeforeByFideId", "Surname;FIDE ID\nJones\";222\nJones;222\n",
     {"2 Jones\", not selected PFL_STRAY_QUOTE", "3 Jones PFL_DUPLICATE_ROW by fide_id of 2"}},
    {"QuoteLeftOpenBeforeByFideId", "Surname;FIDE ID\n\"A\nJones;222\n\"\nJones;222\nBrown;333\n",
     {"2 not read: quoting", "3 Jones, not selected PFL_QUOTE_LEFT_OPEN",
      "4 \", not selected PFL_QUOTE_LEFT_OPEN PFL_STRAY_QUOTE", "5 Jones PFL_DUPLICATE_ROW by fide_id of 3", "6 Brown"}},
    {"CarriageReturnInANoteBeforeByFideId", "Surname;Given name;FIDE ID;Notes\nJones;Ann;222;a\rb\nJones;Ann;222;\n",
     {"2 Jones, Ann, not selected PFL_ROW_CARRIAGE_RETURN", "3 Jones, Ann PFL_DUPLICATE_ROW by fide_id of 2"}},
    {"StrayQuoteBeforeByName",
     kDuplicatesHeader + "M\u00fcller;J\u00f6rg;;1980-01-02;2400\";\nMULLER;Jorg;;1980/01/02;;\n",
     {"2 M\u00fcller, J\u00f6rg, not selected PFL_VALUE_INVALID PFL_STRAY_QUOTE",
      "3 MULLER, Jorg PFL_DUPLICATE_ROW by name_and_birth_date of 2"}},
    {"QuoteLeftOpenBeforeByName", kDuplicatesHeader + "\"Smith\nJones;Ann;;1990-01-01;;x\"\nJones;Ann;;1990/01/01\n",
     {"2 not read: quoting", "3 Jones, Ann, not selected PFL_QUOTE_LEFT_OPEN",
      "4 Jones, Ann PFL_DUPLICATE_ROW by name_and_birth_date of 3"}},
    {"LineBreakInANoteBeforeByName", kDuplicatesHeader + "Jones;Ann;;1990-01-01;;a\fb\nJones;Ann;;1990-01-01;;\n",
     {"2 Jones, Ann, not selected PFL_ROW_LINE_BREAK", "3 Jones, Ann PFL_DUPLICATE_ROW by name_and_birth_date of 2"}},
    // Found by its FIDE ID first, as ever.
    {"BothKeysBefore", kDuplicatesHeader + "Jones;Ann;222;1990-01-01;;a\rb\nJones;Ann;222;1990-01-01;;\n",
     {"2 Jones, Ann, not selected PFL_ROW_CARRIAGE_RETURN", "3 Jones, Ann PFL_DUPLICATE_ROW by fide_id of 2"}},
    {"DoubtfulAfterTheClean", kDuplicatesHeader + "Jones;Ann;222\nJones\";Ann;222\nJones;Ann;222\n",
     {"2 Jones, Ann", "3 Jones\", Ann, not selected PFL_STRAY_QUOTE PFL_DUPLICATE_ROW by fide_id of 2",
      "4 Jones, Ann, not selected PFL_DUPLICATE_ROW by fide_id of 2"}},
    {"TwoDoubtfulBeforeTheClean", kDuplicatesHeader + "Jones\";Ann;222\nJones;Ann;222;;;a\rb\nJones;Ann;222\nJones;Ann;222\n",
     {"2 Jones\", Ann, not selected PFL_STRAY_QUOTE",
      "3 Jones, Ann, not selected PFL_ROW_CARRIAGE_RETURN PFL_DUPLICATE_ROW by fide_id of 2",
      "4 Jones, Ann PFL_DUPLICATE_ROW by fide_id of 2", "5 Jones, Ann, not selected PFL_DUPLICATE_ROW by fide_id of 2"}},
    // Line 4 has the FIDE ID of a doubtful row but the name and birth date of a clean one before it;
    // line 5 has the FIDE ID of line 4, which would be selected but for line 2.
    {"OneKeyHeldByADoubtfulRowTheOtherByACleanOne",
     kDuplicatesHeader + "Smith;Ann;1;1990-01-01\nBrown;Bob;2;;2400\"\nSmith;Ann;2;1990/01/01\nGreen;Gil;2\n",
     {"2 Smith, Ann", "3 Brown, Bob, not selected PFL_VALUE_INVALID PFL_STRAY_QUOTE",
      "4 Smith, Ann, not selected PFL_DUPLICATE_ROW by fide_id of 3",
      "5 Green, Gil, not selected PFL_DUPLICATE_ROW by fide_id of 3"}},
    // A row that is a duplicate itself still takes the selection from the rows that repeat it.
    {"ChainOfCleanRows", kDuplicatesHeader + "Smith;Ann;1;1990-01-01\nJones;Bob;1;1985-05-05\nJONES;Bob;3;1985/05/05\n",
     {"2 Smith, Ann", "3 Jones, Bob, not selected PFL_DUPLICATE_ROW by fide_id of 2",
      "4 JONES, Bob, not selected PFL_DUPLICATE_ROW by name_and_birth_date of 3"}},
};

class DuplicateSelection : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateSelection, TheFirstRowThatWouldBeSelectedIs) {
    EXPECT_EQ(accounts(read_file(GetParam().file)), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Files, DuplicateSelection, ::testing::ValuesIn(kDuplicates),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_json::participants_file
