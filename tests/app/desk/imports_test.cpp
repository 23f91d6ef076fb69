// Players and tournaments that come in from files, through the commands as the page sends them:
// a participants file whose quoted cell is broken offers no row made of its other lines and names
// each of them as not read, in every encoding it may come in; a TRF file holding a zero byte is
// refused for the control character it is; and whatever a participants file or a TRF file gives
// the tournament, the tournament's own editor takes back (the texts of every road in share their
// bounds).

#include <functional>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/desk/desk_support.hpp"
#include "app/files/files_support.hpp"
#include "app/wire/writer.hpp"

namespace quorvane_app::desk_testing::imports_steps {
namespace {

using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using wire::value::Json;

/// Sends the file's bytes as the page sends a dropped file.
void load(Desk& desk, std::string_view file) {
    const auto answer = testing_support::call(
        desk.dispatcher, "load_participants_file",
        dispatcher::request::Body::bytes(std::vector<std::uint8_t>(file.begin(), file.end())));
    ASSERT_TRUE(answer.ok) << answer.json;
}

/// The rows of a preview reply: line, surname and the codes of its findings.
struct PreviewRow {
    std::uint64_t line;
    std::string surname;
    std::vector<std::string> findings;
    bool addable;
    bool operator==(const PreviewRow&) const = default;
};

void PrintTo(const PreviewRow& row, std::ostream* out) {
    *out << row.line << " " << ::testing::PrintToString(row.surname) << " " << ::testing::PrintToString(row.findings)
         << (row.addable ? " addable" : "");
}

std::vector<PreviewRow> rows_of(std::string_view preview) {
    const Parsed reply(preview);
    std::vector<PreviewRow> rows;
    for (const Json& row : at(reply.root(), "rows").elements()) {
        std::vector<std::string> findings;
        for (const Json& finding : at(row, "findings").elements()) findings.emplace_back(at(finding, "code").text());
        rows.push_back({number(at(row, "line")), std::string(at(row, "surname").text()), std::move(findings),
                        at(row, "addable").boolean()});
    }
    return rows;
}

/// `count` times the text.
std::string times(std::string_view text, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

/// The player of the tournament view with the surname, sent back with "set_player_details"
/// exactly as the view shows it.
std::string details_as_shown(std::string_view view, std::string_view surname) {
    const Parsed reply(view);
    for (const Json& player : at(at(reply.root(), "tournament"), "players").elements()) {
        if (at(player, "surname").text() != surname) continue;
        return fmt::format(R"({{"update":{{"player":{},"surname":{},"givenName":{},"internationalRating":{},)"
                           R"("nationalRating":{},"details":{}}}}})",
                           number(at(player, "id")), at(player, "surname").json_text(),
                           at(player, "givenName").json_text(), at(player, "internationalRating").json_text(),
                           at(player, "nationalRating").json_text(), at(player, "details").json_text());
    }
    throw std::runtime_error(fmt::format("no player {} in the view", surname));
}

const std::string kHeader = "Surname;First name;Rating;Fed;Notes\n";

TEST(DeskParticipantsFile, ALineClosingABrokenQuotedCellIsNoRowOfItsOwn) {
    // A note with unescaped quotes over two lines, with a blank or text after its closing quote:
    // the line is not read, and the line that closes its quote belongs to it and is named with it.
    const std::string cases[] = {
        "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\nthen left\"\n",
        "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\nthen left\" \n",
        "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\nthen left\"; later\n",
    };
    for (const std::string& rows : cases) {
        SCOPED_TRACE(rows);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, kHeader + rows + "Svoboda;Petr;2000;CZE;\n");
        const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
        EXPECT_EQ(rows_of(preview),
                  (std::vector<PreviewRow>{{2, "", {"PFL_ROW_NOT_READ", "PFL_ROW_SEVERAL_LINES"}, false},
                                           {4, "Svoboda", {}, true}}));
        EXPECT_EQ(preview.find("then left"), std::string::npos) << "no row holds the closing line";
        run(desk,
            {
                {"add_participants_from_file", R"({"request":{"lines":[3],"numbering":"after_existing"}})", false,
                 {code("PFL_UNKNOWN_ROW")}},
                {"add_participants_from_file", R"({"request":{"lines":[2],"numbering":"after_existing"}})", false,
                 {code("PFL_ROW_NOT_ADDABLE")}},
                {"add_participants_from_file", R"({"request":{"lines":[4],"numbering":"after_existing"}})", true,
                 {R"("added":1)"}},
            },
            "broken cell");
    }
}

// A stray quote in a given name folds no players into its row: its line is not read, and the lines
// after it are the players they hold, each added as it stands, the one that closes the quote named
// and left out unless chosen; a note that nothing closes takes no player either.
TEST(DeskParticipantsFile, AStrayQuoteInANameTakesNoOtherLine) {
    std::string players;
    for (int i = 0; i < 50; ++i) players += fmt::format("Player {};Annabelle Marie;{};GER;\n", i, 2000 + i);
    const struct {
        const char* what;
        std::string file;
        std::vector<PreviewRow> first;  // the first four rows
    } cases[] = {
        {"in a given name", "Surname;Given name;Rating\nSmith;\"John;2400\nJones;Ann;2300\nBrown;Bob\";2200\nGreen;Gil;2100\n",
         {{2, "", {"PFL_ROW_NOT_READ"}, false},
          {3, "Jones", {"PFL_QUOTE_LEFT_OPEN"}, true},
          {4, "Brown", {"PFL_QUOTE_LEFT_OPEN", "PFL_STRAY_QUOTE"}, true},
          {5, "Green", {}, true}}},
        {"in a note never closed", kHeader + "Smith;John;2400;GER;\"Late\n" + players,
         {{2, "", {"PFL_ROW_NOT_READ"}, false},
          {3, "Player 0", {}, true},
          {4, "Player 1", {}, true},
          {5, "Player 2", {}, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::vector<PreviewRow> rows = rows_of(desk.ok("preview_participants_file", R"({"options":{}})"));
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(std::vector<PreviewRow>(rows.begin(), rows.begin() + 4), c.first);
        run(desk,
            {{"add_participants_from_file", R"({"request":{"lines":[2],"numbering":"after_existing"}})", false,
              {code("PFL_ROW_NOT_ADDABLE")}},
             {"add_participants_from_file", R"({"request":{"lines":[3,4,5],"numbering":"after_existing"}})", true,
              {R"("added":3)"}}},
            c.what);
    }
    // A note that a quote closes past the cell length takes every player up to it, and is not read.
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    load(desk, kHeader + "Smith;John;2400;GER;\"Late\n" + players + "Brown;Bob;2200;GER;x\"\n");
    const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
    EXPECT_EQ(rows_of(preview), (std::vector<PreviewRow>{{2, "", {"PFL_ROW_NOT_READ", "PFL_ROW_SEVERAL_LINES"}, false}}));
    EXPECT_NE(preview.find("lines 2 to 53 are one row"), std::string::npos);
    run(desk,
        {{"add_participants_from_file", R"({"request":{"lines":[3],"numbering":"after_existing"}})", false,
          {code("PFL_UNKNOWN_ROW")}}},
        "a note past the cell length");
}

/// The lines of the rows a preview reply marks for adding.
std::vector<std::uint64_t> selected_lines(std::string_view preview) {
    const Parsed reply(preview);
    std::vector<std::uint64_t> lines;
    for (const Json& row : at(reply.root(), "rows").elements())
        if (at(row, "selected").boolean()) lines.push_back(number(at(row, "line")));
    return lines;
}

// A quote a name leaves open is closed by the first later quote that is not one of a pair: the
// lines up to that quote are offered as they stand, told and not marked, and the quote opens no
// note that would hide the players after it. What the page marks adds only the players the file
// holds as written; a told row is added when the arbiter chooses it.
TEST(DeskParticipantsFile, AQuoteANameLeavesOpenIsClosedByTheNextQuoteAndHidesNoPlayer) {
    const struct {
        const char* what;
        std::string file;
        std::vector<PreviewRow> rows;
        std::vector<std::uint64_t> selected;
    } cases[] = {
        {"the rest of the name in a column not read", "No.;Surname;Given name\n1;\"Smith\nJr\";John\n2;Brown;Bob\n",
         {{2, "", {"PFL_ROW_NOT_READ"}, false}, {3, "John", {"PFL_QUOTE_LEFT_OPEN"}, true}, {4, "Brown", {}, true}},
         {4}},
        {"the closing quote at the start of a line",
         "No.;Surname;Given name\n1;\"Smith\n\";John\n2;Brown;Bob\n3;\"Green\";Gil\n4;White;Wes\n5;\"Black\n\";Bea\n"
         "6;Grey;Gus\n",
         {{2, "", {"PFL_ROW_NOT_READ"}, false},
          {3, "John", {"PFL_QUOTE_LEFT_OPEN"}, true},
          {4, "Brown", {}, true},
          {5, "Green", {}, true},
          {6, "White", {}, true},
          {7, "", {"PFL_ROW_NOT_READ"}, false},
          {8, "Bea", {"PFL_QUOTE_LEFT_OPEN"}, true},
          {9, "Grey", {}, true}},
         {4, 5, 6, 9}},
        {"a note over two lines after it",
         "No.;Surname;Given name;Notes\n1;\"Smith\n\";John;\n2;Brown;Bob;\"Arrives Friday;\nleaves;Sunday;x;late\"\n"
         "3;Green;Gil;\n",
         {{2, "", {"PFL_ROW_NOT_READ"}, false},
          {3, "John", {"PFL_QUOTE_LEFT_OPEN"}, true},
          {4, "Brown", {"PFL_ROW_SEVERAL_LINES"}, true},
          {6, "Green", {}, true}},
         {4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
        EXPECT_EQ(rows_of(preview), c.rows);
        EXPECT_EQ(selected_lines(preview), c.selected);
        const auto adding = [](const std::vector<std::uint64_t>& lines) {
            return fmt::format(R"({{"request":{{"lines":[{}],"numbering":"after_existing"}}}})", fmt::join(lines, ","));
        };
        run(desk,
            {{"add_participants_from_file", adding(c.selected), true, {fmt::format(R"("added":{})", c.selected.size())}},
             {"add_participants_from_file", adding({3}), true, {R"("added":1)", "John"}}},
            c.what);
    }
}

// A row not marked for a doubt of its own (a stray quote, a line within a quote a name leaves open,
// a line break in a note that is not quoted) leaves the mark to the clean copy of its player after
// it: adding what the page marks adds that player once.
TEST(DeskParticipantsFile, TheCleanCopyOfAPlayerAfterADoubtfulOneIsMarkedAndAdded) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::uint64_t> selected;
        std::vector<std::string> added;  // the surnames of the players after adding the marked rows
    } cases[] = {
        {"a stray quote", "Surname;FIDE ID\nJones\";222\nJones;222\n", {3}, {"Jones"}},
        {"a quote left open", "Surname;FIDE ID\n\"A\nJones;222\n\"\nJones;222\nBrown;333\n", {5, 6}, {"Jones", "Brown"}},
        {"a line break in a note", "Surname;Given name;FIDE ID;Notes\nJones;Ann;222;a\rb\nJones;Ann;222;\n", {3}, {"Jones"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
        ASSERT_EQ(selected_lines(preview), c.selected) << preview;
        const std::string added = desk.ok(
            "add_participants_from_file",
            fmt::format(R"({{"request":{{"lines":[{}],"numbering":"after_existing"}}}})", fmt::join(c.selected, ",")));
        const Parsed reply(added);
        std::vector<std::string> surnames;
        for (const Json& player : at(at(reply.root(), "tournament"), "players").elements())
            surnames.emplace_back(at(player, "surname").text());
        EXPECT_EQ(surnames, c.added) << added;
    }
}

/// The code points of a test's own UTF-8 text, all in the Basic Multilingual Plane.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : 3;
        char32_t code_point = length == 1 ? lead : lead & (length == 2 ? 0x1f : 0x0f);
        for (std::size_t i = 1; i < length; ++i) code_point = code_point << 6 | (text[at + i] & 0x3f);
        out.push_back(code_point);
        at += length;
    }
    return out;
}

std::string utf16(std::string_view text, bool little_endian, bool mark) {
    std::string out = mark ? (little_endian ? "\xff\xfe" : "\xfe\xff") : "";
    for (const char32_t unit : code_points(text)) {
        const char low = static_cast<char>(unit & 0xff), high = static_cast<char>(unit >> 8);
        out += little_endian ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

/// The text in a code page of one byte a character, given the bytes of its letters beyond ASCII.
std::string single_byte(std::string_view text, const std::map<char32_t, unsigned char>& letters) {
    std::string out;
    for (const char32_t c : code_points(text)) out.push_back(static_cast<char>(c < 0x80 ? c : letters.at(c)));
    return out;
}

// A note whose quotes do not pair up took the lines of the next three players, and the preview
// said so only of its own line: the lines the broken cell takes are named, in every encoding.
TEST(DeskParticipantsFile, EveryLineABrokenQuotedCellTakesIsNamedInEveryEncoding) {
    const std::string czech = kHeader +
                              "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\n"
                              "Dvo\u0159\u00e1k;\u0158eho\u0159;1900;CZE;\n"
                              "Ku\u010dera;Ota;1850;CZE;nick \"Oti\"\n"
                              "Svoboda;Petr;2000;CZE;left\"\n"
                              "H\u00e1jek;Ji\u0159\u00ed;1700;CZE;\n";
    // The same players without the letters a Western code page lacks.
    const std::string western = kHeader +
                                "Nov\u00e1k;Jan;2100;CZE;\"He said \"hi\"\n"
                                "Dvor\u00e1k;Rehor;1900;CZE;\n"
                                "Kucera;Ota;1850;CZE;nick \"Oti\"\n"
                                "Svoboda;Petr;2000;CZE;left\"\n"
                                "H\u00e1jek;Jir\u00ed;1700;CZE;\n";
    std::string crlf;
    for (const char c : czech) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::map<char32_t, unsigned char> central = {
        {U'\u00e1', 0xe1}, {U'\u00ed', 0xed}, {U'\u010d', 0xe8}, {U'\u0159', 0xf8}, {U'\u0158', 0xd8}};
    const std::map<char32_t, unsigned char> latin = {{U'\u00e1', 0xe1}, {U'\u00ed', 0xed}};
    struct Case {
        const char* what;
        std::string file;
        const char* named;  // the encoding the page names; null for none
        const char* read_as;
    };
    const Case cases[] = {
        {"UTF-8", czech, nullptr, "utf-8"},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + czech, nullptr, "utf-8"},
        {"UTF-16 little-endian with its mark", utf16(czech, true, true), nullptr, "utf-16le"},
        {"UTF-16 big-endian with its mark", utf16(czech, false, true), nullptr, "utf-16be"},
        {"UTF-16 little-endian, lines ended by CR LF", utf16(crlf, true, true), nullptr, "utf-16le"},
        {"UTF-16 little-endian named", utf16(czech, true, false), "utf-16le", "utf-16le"},
        {"UTF-16 big-endian named", utf16(czech, false, false), "utf-16be", "utf-16be"},
        {"windows-1250", single_byte(czech, central), "windows-1250", "windows-1250"},
        {"windows-1250, lines ended by CR LF", single_byte(crlf, central), "windows-1250", "windows-1250"},
        {"ISO-8859-2", single_byte(czech, central), "iso-8859-2", "iso-8859-2"},
        {"windows-1252", single_byte(western, latin), "windows-1252", "windows-1252"},
        {"ISO-8859-1", single_byte(western, latin), "iso-8859-1", "iso-8859-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::string options = c.named ? fmt::format(R"({{"encoding":"{}"}})", c.named) : "{}";
        const std::string preview = desk.ok("preview_participants_file", fmt::format(R"({{"options":{}}})", options));
        const Parsed reply(preview);
        EXPECT_EQ(at(reply.root(), "encoding").text(), c.read_as);
        EXPECT_EQ(rows_of(preview),
                  (std::vector<PreviewRow>{{2, "", {"PFL_ROW_NOT_READ", "PFL_ROW_SEVERAL_LINES"}, false},
                                           {6, "H\u00e1jek", {}, true}}));
        const Json novak = at(reply.root(), "rows").elements().at(0);
        std::vector<std::string> messages;
        for (const Json& finding : at(novak, "findings").elements())
            messages.emplace_back(at(finding, "message").text());
        EXPECT_EQ(messages, (std::vector<std::string>{"line 2 is not read: a quoted cell does not end properly",
                                                      "lines 2 to 5 are one row: a quoted cell holds line breaks"}));
        const auto adding = [&](int line) {
            return fmt::format(R"({{"request":{{"options":{},"lines":[{}],"numbering":"after_existing"}}}})", options,
                               line);
        };
        run(desk,
            {
                {"add_participants_from_file", adding(4), false, {code("PFL_UNKNOWN_ROW")}},
                {"add_participants_from_file", adding(6), true, {R"("added":1)", "H\u00e1jek"}},
            },
            c.what);
    }
}

TEST(DeskParticipantsFile, ANameLongerThanAPlayerKeepsIsNotTakenAndWhatIsTakenCanBeEditedBack) {
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    const std::string surname = times("\u00e9", 100);  // 100 characters of two bytes
    const std::string title = times("T", 64);
    load(desk, "Surname;Given name;Title\n" + times("s", 1000) + ";Jan;\n" + surname + ";" + times("g", 101) +
                   ";" + title + "\nLund;Ada;" + times("T", 65) + "\n");
    const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
    EXPECT_EQ(rows_of(preview),
              (std::vector<PreviewRow>{{2, "", {"PFL_VALUE_TOO_LONG", "PFL_ROW_WITHOUT_NAME"}, false},
                                       {3, surname, {"PFL_VALUE_TOO_LONG", "PFL_TITLE_NOT_RECOGNIZED"}, true},
                                       {4, "Lund", {"PFL_VALUE_TOO_LONG"}, true}}));
    EXPECT_NE(preview.find(keyword("field", "surname")), std::string::npos);
    EXPECT_NE(preview.find(keyword("field", "given_name")), std::string::npos);
    EXPECT_NE(preview.find(keyword("field", "title")), std::string::npos);
    run(desk, {{"add_participants_from_file", R"({"request":{"lines":[2],"numbering":"after_existing"}})", false,
                {code("PFL_ROW_NOT_ADDABLE")}}});

    const std::string added =
        desk.ok("add_participants_from_file", R"({"request":{"lines":[3,4],"numbering":"after_existing"}})");
    // What the file gave each player, sent back unchanged by the player's editor.
    for (const std::string_view who : {std::string_view(surname), std::string_view("Lund")}) {
        SCOPED_TRACE(who.substr(0, 8));
        desk.ok("set_player_details", details_as_shown(added, who));
    }
    EXPECT_NE(added.find(title), std::string::npos) << "the unrecognised title at its bound is kept";
}

std::string utf32_little_endian(std::string_view text) {
    std::string out;
    for (const char32_t c : code_points(text))
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(c >> shift & 0xff));
    return out;
}

// What no name holds never reaches a player: a NUL refuses the file whatever its mark or the
// encoding named, as does the mark of UTF-32; a line holding a C1 control, or a character that ends
// lines in other files before its end, is named and cannot be added; a header row or a comment
// that hides other lines refuses the file.
TEST(DeskParticipantsFile, WhatNoNameHoldsIsRefusedOrNamedAndNeverAdded) {
    const std::string names = "Surname;Given name\nZ\u00e1k;Jan\nNovak;Petr\n";
    struct RefusedCase {
        const char* what;
        std::string file;
        const char* named;  // null for none
        std::string code;
        std::vector<std::string> arguments;
    };
    const RefusedCase refused[] = {
        {"UTF-32 little-endian with its mark", utf32_little_endian("\ufeff" + names), nullptr,
         "PFL_ENCODING_UNSUPPORTED", {keyword("encoding", "utf_32le")}},
        {"UTF-16 without its mark named windows-1252", utf16(names, true, false), "windows-1252",
         "PFL_NUL_CHARACTER", {keyword("encoding", "windows_1252")}},
        {"UTF-16 without its mark named utf-8", utf16(names, false, false), "utf-8", "PFL_NUL_CHARACTER",
         {keyword("encoding", "utf_8")}},
        {"UTF-16 without its mark, no encoding named", utf16(names, false, false), nullptr, "PFL_NUL_CHARACTER",
         {keyword("encoding", "utf_8")}},
        {"a NUL in a name behind the UTF-8 mark", "\xef\xbb\xbfSurname\nDv" + std::string(1, '\0') + "o\u0159\u00e1k\n",
         nullptr, "PFL_NUL_CHARACTER", {keyword("encoding", "utf_8")}},
        {"a NUL in a name named ISO-8859-1", "Surname\nDv" + std::string(1, '\0') + "or\xe1k\n", "iso-8859-1",
         "PFL_NUL_CHARACTER", {keyword("encoding", "iso_8859_1")}},
        {"lines ended by LINE SEPARATORs", "Surname;Given name\u2028Alpha;Ann\u2028", nullptr, "PFL_HEADER_LINE_BREAK",
         {keyword("character", "line_separator")}},
        {"a PARAGRAPH SEPARATOR ending the header", "Surname;Given name\u2029\nAlpha;Ann\n", nullptr,
         "PFL_HEADER_LINE_BREAK", {keyword("character", "paragraph_separator")}},
        {"a comment running over a player's line",
         "#brenmoor-rating-list;\n#note;\"Late entries:\nSmith;John\"\nSurname;Given name\nDoe;Jane\n", nullptr,
         "PFL_HEADER_QUOTING", {}},
    };
    for (const RefusedCase& c : refused) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::string options = c.named ? fmt::format(R"({{"encoding":"{}"}})", c.named) : "{}";
        std::vector<std::string> holds = {code(c.code)};
        holds.insert(holds.end(), c.arguments.begin(), c.arguments.end());
        run(desk,
            {{"preview_participants_file", fmt::format(R"({{"options":{}}})", options), false, holds},
             {"add_participants_from_file",
              fmt::format(R"({{"request":{{"options":{},"lines":[2],"numbering":"after_existing"}}}})", options), false,
              {code(c.code)}}},
            c.what);
    }

    struct NamedCase {
        const char* what;
        std::string file;
        const char* named;
        std::vector<PreviewRow> rows;
    };
    const NamedCase named[] = {
        {"windows-1252 read as ISO-8859-1", "Surname;Given name\n\x8aimek;Jan\nNovak;Petr\n", "iso-8859-1",
         {{2, "\u008aimek", {"PFL_ROW_CONTROL_CHARACTER"}, false}, {3, "Novak", {}, true}}},
        {"a vertical tab inside a line", "Surname;Given name;Notes\nAlpha;Ann\vBeta;Bob\nNovak;Petr\n", nullptr,
         {{2, "Alpha", {"PFL_ROW_LINE_BREAK"}, false}, {3, "Novak", {}, true}}},
        {"a PARAGRAPH SEPARATOR inside a line", "Surname;Given name;Notes\nAlpha;Ann\u2029Beta;Bob\nNovak;Petr\n",
         nullptr, {{2, "Alpha", {"PFL_ROW_LINE_BREAK"}, false}, {3, "Novak", {}, true}}},
        // A cell keeps a LINE SEPARATOR: at the end of a line it would end the given name.
        {"LINE SEPARATORs ending a line", "Surname;Given name\r\nSmith;John\u2028\u2028\r\nNovak;Petr\r\n", nullptr,
         {{2, "Smith", {"PFL_ROW_LINE_BREAK"}, false}, {3, "Novak", {}, true}}},
        {"a PARAGRAPH SEPARATOR ending a line", "Surname;Given name\nSmith;John\u2029\nNovak;Petr", nullptr,
         {{2, "Smith", {"PFL_ROW_LINE_BREAK"}, false}, {3, "Novak", {}, true}}},
    };
    for (const NamedCase& c : named) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, c.file);
        const std::string options = c.named ? fmt::format(R"({{"encoding":"{}"}})", c.named) : "{}";
        EXPECT_EQ(rows_of(desk.ok("preview_participants_file", fmt::format(R"({{"options":{}}})", options))), c.rows);
        const auto adding = [&](int line) {
            return fmt::format(R"({{"request":{{"options":{},"lines":[{}],"numbering":"after_existing"}}}})", options,
                               line);
        };
        run(desk,
            {{"add_participants_from_file", adding(2), false, {code("PFL_ROW_NOT_ADDABLE")}},
             {"add_participants_from_file", adding(3), true, {R"("added":1)", "Novak"}}},
            c.what);
    }
}

// A note is none of the player's: a line break that only a note holds keeps no player out. The row
// names it, is marked for adding when the note is quoted (its own line break, as spreadsheets write
// one) and offered unmarked when it is not (there it may have ended a line); either is added.
TEST(DeskParticipantsFile, APlayerWhoseNoteHoldsALineBreakIsAdded) {
    const struct {
        const char* what;
        std::string note;
        const char* code;
        bool selected;
    } cases[] = {
        {"a carriage return in a quoted note", "\"a\rb\"", "PFL_ROW_CARRIAGE_RETURN", true},
        {"a vertical tab in a note not quoted", "a\vb", "PFL_ROW_LINE_BREAK", false},
        {"NEXT LINE in a quoted note", "\"a\u0085b\"", "PFL_ROW_LINE_BREAK", true},
        {"a LINE SEPARATOR in a note not quoted", "a\u2028b", "PFL_ROW_LINE_BREAK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        desk.ok("create_tournament", new_tournament(5));
        load(desk, "Surname;Given name;Notes\nSmith;John;" + c.note + "\nLund;Ada;\n");
        const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
        const std::vector<PreviewRow> rows = rows_of(preview);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].surname, "Smith");
        EXPECT_EQ(rows[0].findings.at(0), c.code);
        EXPECT_TRUE(rows[0].addable);
        const std::vector<std::uint64_t> marked = c.selected ? std::vector<std::uint64_t>{2, 3} : std::vector<std::uint64_t>{3};
        EXPECT_EQ(selected_lines(preview), marked);
        run(desk,
            {{"add_participants_from_file", R"({"request":{"lines":[2,3],"numbering":"after_existing"}})", true,
              {R"("added":2)", "Smith", "Lund"}}},
            c.what);
    }
}

// A row of several lines with nothing in it is no player, and names its lines rather than vanish;
// an empty line is skipped.
TEST(DeskParticipantsFile, AnEmptyRowOfSeveralLinesNamesThem) {
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    load(desk, "Surname;Notes\n;\"\n\"\n;\nSmith;x\n");
    const std::string preview = desk.ok("preview_participants_file", R"({"options":{}})");
    EXPECT_EQ(rows_of(preview), (std::vector<PreviewRow>{{2, "", {"PFL_ROW_SEVERAL_LINES", "PFL_ROW_WITHOUT_NAME"}, false},
                                                         {5, "Smith", {}, true}}));
    EXPECT_NE(preview.find("lines 2 to 3 are one row"), std::string::npos);
    run(desk,
        {{"add_participants_from_file", R"({"request":{"lines":[2],"numbering":"after_existing"}})", false,
          {code("PFL_ROW_NOT_ADDABLE")}},
         {"add_participants_from_file", R"({"request":{"lines":[4],"numbering":"after_existing"}})", false,
          {code("PFL_UNKNOWN_ROW")}},
         {"add_participants_from_file", R"({"request":{"lines":[5],"numbering":"after_existing"}})", true,
          {R"("added":1)", "Smith"}}});
}

/// The body of a participants file sent as the page sends a dropped one.
dispatcher::request::Body file_body(std::string_view file) {
    return dispatcher::request::Body::bytes(std::vector<std::uint8_t>(file.begin(), file.end()));
}

/// The number a reply of "load_participants_file" or "choose_participants_file" gives the file
/// kept, checking the size it gives.
std::uint64_t kept_number(std::string_view reply, std::size_t size) {
    const Parsed parsed(reply);
    EXPECT_EQ(number(at(parsed.root(), "size")), size) << reply;
    return number(at(parsed.root(), "file"));
}

/// Sends the file's bytes as the page sends a dropped file; answers the number it is kept under.
std::uint64_t loaded(Desk& desk, std::string_view file) {
    const auto answer = testing_support::call(desk.dispatcher, "load_participants_file", file_body(file));
    if (!answer.ok) throw std::runtime_error("load_participants_file failed: " + answer.json);
    return kept_number(answer.json, file.size());
}

/// The surnames of the rows the kept file is previewed with, or the code of the refusal.
std::string previewed(Desk& desk) {
    const auto answer = desk.call("preview_participants_file", R"({"options":{}})");
    if (!answer.ok) return std::string(at(Parsed(answer.json).root(), "code").text());
    std::vector<std::string> surnames;
    for (const PreviewRow& row : rows_of(answer.json)) surnames.push_back(row.surname);
    return fmt::format("{}", fmt::join(surnames, " "));
}

// The page discards the file of the dialog it closes and sends the next file at once, without
// waiting: a discard clears the kept file only while it is the file the discard names.
TEST(DeskParticipantsFile, ADiscardClearsOnlyTheFileItNames) {
    ScratchDirectory scratch;
    put_file(scratch / "chosen.csv", "Surname\nCedar\n");
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    const std::uint64_t alder = loaded(desk, "Surname\nAlder\n");
    const std::uint64_t birch = loaded(desk, "Surname\nBirch\n");
    ASSERT_NE(alder, birch);
    desk.app.dialogs().answer(std::nullopt);
    EXPECT_EQ(desk.ok("choose_participants_file", R"({"dialog":{"filter":"f","allFiles":"a"}})"),
              R"({"completed":false,"name":"","size":0,"file":null})")
        << "a cancelled choice keeps no file";
    struct Case {
        std::string discard;
        bool succeeds;
        std::string previewed;
    };
    const std::string none = "BRIDGE_NO_PARTICIPANTS_FILE";
    const std::string named_birch = fmt::format(R"({{"file":{}}})", birch);
    const Case cases[] = {
        {fmt::format(R"({{"file":{}}})", alder), true, "Birch"},  // the file before
        {fmt::format(R"({{"file":{}}})", birch + 1), true, "Birch"},  // a number not yet given
        {R"({"file":"Birch"})", false, "Birch"},
        {named_birch, true, none},
        {named_birch, true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.discard);
        const auto answer = desk.call("discard_participants_file", c.discard);
        EXPECT_EQ(answer.ok, c.succeeds) << answer.json;
        if (c.succeeds) {
            EXPECT_EQ(answer.json, "null");
        }
        EXPECT_EQ(previewed(desk), c.previewed);
    }

    // A chosen file is numbered as a loaded one; a discard naming none clears whatever is kept.
    for (const std::string unnamed : {"{}", R"({"file":null})"}) {
        SCOPED_TRACE(unnamed);
        desk.app.dialogs().answer(scratch / "chosen.csv");
        const std::uint64_t cedar = kept_number(
            desk.ok("choose_participants_file", R"({"dialog":{"filter":"f","allFiles":"a"}})"), 14);
        EXPECT_GT(cedar, birch);
        desk.ok("discard_participants_file", named_birch);
        EXPECT_EQ(previewed(desk), "Cedar");
        desk.ok("discard_participants_file", unnamed);
        EXPECT_EQ(previewed(desk), none);
    }
}

// Each discard sent with the next file right behind it, as the page sends them: the workers take
// the session's lock in either order, and the file sent last is the one previewed every time.
TEST(DeskParticipantsFile, AFileSentRightAfterADiscardIsTheOneKept) {
    constexpr int kPairs = 200;
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    std::uint64_t shown = loaded(desk, "Surname\nFirst\n");
    std::vector<std::string> lost;
    for (int pair = 1; pair <= kPairs; ++pair) {
        const std::string surname = fmt::format("Player{}", pair);
        const std::string file = fmt::format("Surname\n{}\n", surname);
        testing_support::Recorder recorder;
        desk.dispatcher.dispatch_command("discard_participants_file",
                                         dispatcher::request::Body::json(fmt::format(R"({{"file":{}}})", shown)),
                                         recorder.reply("discard"));
        desk.dispatcher.dispatch_command("load_participants_file", file_body(file), recorder.reply("load"));
        const auto answers = recorder.wait(2);
        ASSERT_EQ(answers.size(), 2U);
        for (const auto& answer : answers) {
            ASSERT_TRUE(answer.answer.ok) << answer.tag << " " << answer.answer.json;
            if (answer.tag == "load") shown = kept_number(answer.answer.json, file.size());
        }
        const std::string seen = previewed(desk);
        if (seen != surname) lost.push_back(fmt::format("{}: {}", surname, seen));
    }
    EXPECT_EQ(lost, std::vector<std::string>{}) << "of " << kPairs << " files sent right after a discard";
}

/// A desk whose TRF files lie in a scratch directory.
struct TrfDesk {
    ScratchDirectory scratch;
    Desk desk;
    static constexpr std::string_view kDialog = R"({"dialog":{"filter":"TRF files","fileStem":"club"}})";

    /// A tournament of four players exported, its file's text.
    std::string exported() {
        desk.ok("create_tournament", new_tournament(5));
        for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
        desk.app.dialogs().answer(scratch / "club.trf");
        desk.ok("export_trf", std::string(kDialog));
        return file_bytes(scratch / "club.trf");
    }

    /// Imports the text as a file.
    dispatcher::request::Answer imported(std::string_view text) {
        put_file(scratch / "in.trf", text);
        desk.app.dialogs().answer(scratch / "in.trf");
        return desk.call("import_trf", std::string(kDialog));
    }
};

/// The lines, each ended by a line feed.
std::string lines_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(DeskImportTrf, RefusesTextsTheTournamentsEditorWouldNotTakeBackNamingTheRecord) {
    std::vector<std::string> deputies;
    for (int i = 1; i <= 150; ++i) deputies.push_back(fmt::format("112 Deputy {}", i));
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> holds;
    };
    const Case cases[] = {
        {"a name of 40,000 characters",
         {"012 " + times("n", 40'000)},
         {code("TRF_TEXT_TOO_LONG"), R"({"name":"line","kind":"int","value":1})",
          R"({"name":"identifier","kind":"text","value":"012"})", R"({"name":"length","kind":"int","value":40000})",
          R"({"name":"limit","kind":"int","value":200})"}},
        {"150 deputy chief arbiters",
         deputies,
         {code("TRF_TOO_MANY_ITEMS"), R"({"name":"line","kind":"int","value":101})", keyword("what", "deputy_chief_arbiters"),
          R"({"name":"limit","kind":"int","value":100})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrfDesk trf;
        const std::string file = trf.exported();
        const std::string before = trf.desk.ok("tournament");
        const auto answer = trf.imported(lines_of(c.lines) + file);
        EXPECT_FALSE(answer.ok);
        for (const std::string& text : c.holds) EXPECT_NE(answer.json.find(text), std::string::npos) << text << "\nin " << answer.json;
        EXPECT_EQ(trf.desk.ok("tournament"), before) << "the open tournament stays";
    }
}

// A zero byte is UTF-8 text, the control character NUL, which no TRF text holds: it is refused as
// a control character of the field that holds it; a file in UTF-16, one zero byte in every other
// byte, is refused as not UTF-8 text.
TEST(DeskImportTrf, AZeroByteIsAControlCharacterAndUtf16IsNoUtf8Text) {
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos) throw std::runtime_error(fmt::format("no {} in the file", from));
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::function<std::string(const std::string&)> file;
        std::vector<std::string> holds;
    } cases[] = {
        {"a zero byte in the tournament's name",
         [&](const std::string& file) { return replaced(file, "012 Desk Open", std::string("012 Pro\0be", 10)); },
         {code("TRF_CONTROL_CHARACTER"), "line 1, column 8: tournament record: contains a control character",
          keyword("field", "tournament_record")}},
        {"a zero byte in a player's name",
         [&](const std::string& file) { return replaced(file, "P0, A", std::string("P0,\0A", 5)); },
         {code("TRF_CONTROL_CHARACTER"), "column 18: name: contains a control character", keyword("field", "name")}},
        {"UTF-16 without a byte-order mark", [](const std::string& file) { return utf16(file, true, false); },
         {code("TRF_INVALID_ENCODING"), R"(line 1, column 2: not UTF-8 text (the bytes \\x00)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrfDesk trf;
        const std::string file = trf.exported();
        const std::string before = trf.desk.ok("tournament");
        const auto answer = trf.imported(c.file(file));
        EXPECT_FALSE(answer.ok);
        for (const std::string& text : c.holds)
            EXPECT_NE(answer.json.find(text), std::string::npos) << text << "\nin " << answer.json;
        EXPECT_EQ(trf.desk.ok("tournament"), before) << "the open tournament stays";
    }
}

TEST(DeskImportTrf, WhatAFileGivesAtTheBoundsIsTakenBackByTheEditor) {
    TrfDesk trf;
    std::vector<std::string> lines = {"012 " + times("\u00e9", 200), "022 " + times("p", 200), "102 " + times("c", 100),
                                      "122 " + times("t", 200)};
    for (int i = 1; i <= 100; ++i) lines.push_back(fmt::format("112 {:03}", i) + times("d", 97));
    // After the exported records, so that they replace what the export wrote.
    std::string file = trf.exported();
    if (!file.empty() && file.back() != '\n') file += '\n';
    const auto answer = trf.imported(file + lines_of(lines));
    ASSERT_TRUE(answer.ok) << answer.json;
    const Parsed reply(answer.json);
    const Json info = at(at(reply.root(), "tournament"), "info");
    EXPECT_EQ(at(info, "deputyChiefArbiters").elements().size(), 100U);
    trf.desk.ok("set_tournament_info", fmt::format(R"({{"info":{}}})", info.json_text()));
}

/// A player record of the starting rank and surname, without rounds.
std::string player_record(int rank, std::string_view surname) { return fmt::format("001 {:>4}      {}", rank, surname); }

/// Record 132 with the dates of rounds 1 to `rounds`, from 1 March 2026 on, each above its round's
/// block (round 1 from column 92).
std::string dates_record(int rounds) {
    std::string line = "132" + std::string(88, ' ');
    for (int round = 1; round <= rounds; ++round) line += fmt::format("26/03/{:02}  ", round);
    return line;
}

// A file that dates or announces rounds the tournament does not have (after the last round of
// record 142, or any round without it), and the blank lines and records of pairing programs'
// extensions the import skips: the file is imported, and the reply names each thing left out in a
// notice, with its record's line, the round and the player by name.
TEST(DeskImportTrf, WhatTheFileGivesBeyondTheTournamentIsNamedInTheReply) {
    const std::vector<std::string> players = {player_record(1, "Abel, Ann"), player_record(2, "Berg"),
                                              player_record(3, "Cole"), player_record(4, "Dahl")};
    struct Notice {
        std::string code;
        std::string message;
    };
    const struct {
        const char* what;
        std::vector<std::string> head;  // before the players
        std::vector<std::string> tail;  // after them
        std::vector<Notice> notices;
        std::size_t dates;  // kept
    } cases[] = {
        {"dates for five rounds of three",
         {"142 3", dates_record(5)},
         {},
         {{"TRF_ROUND_DATE_NOT_IMPORTED", "line 2: the date record 132 gives round 4 is not kept: it is after the last "
                                          "round 3"},
          {"TRF_ROUND_DATE_NOT_IMPORTED", "line 2: the date record 132 gives round 5 is not kept: it is after the last "
                                          "round 3"}},
         3},
        {"a full-point bye for round 9 of three",
         {"142 3"},
         {"240 F 9 1"},
         {{"TRF_ANNOUNCEMENT_NOT_IMPORTED", "line 6: the full-point bye of player 1 in round 9 that record 240 "
                                            "announces is not kept: it is after the last round 3"}},
         0},
        {"dates without a number of rounds",
         {dates_record(2)},
         {},
         {{"TRF_ROUND_DATE_NOT_IMPORTED", "line 1: the date record 132 gives round 1 is not kept: the file has no "
                                          "record 142, and a tournament without a number of rounds has no round to "
                                          "date"},
          {"TRF_ROUND_DATE_NOT_IMPORTED", "line 1: the date record 132 gives round 2 is not kept: the file has no "
                                          "record 142, and a tournament without a number of rounds has no round to "
                                          "date"}},
         0},
        {"a blank line and a pairing program's record",
         {"142 3", "", "XXY 1"},
         {},
         {{"TRF_BLANK_LINE_SKIPPED", "line 2 is blank and was skipped"},
          {"TRF_RECORD_LEFT_OUT", "line 3: record XXY of a pairing program's extension is left out: the tournament "
                                  "does not use it"}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = c.head;
        lines.insert(lines.end(), players.begin(), players.end());
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        TrfDesk trf;
        const auto answer = trf.imported(lines_of(lines));
        ASSERT_TRUE(answer.ok) << answer.json;
        const Parsed reply(answer.json);
        EXPECT_TRUE(at(reply.root(), "completed").boolean());
        const std::vector<Json> notices = at(reply.root(), "notices").elements();
        ASSERT_EQ(notices.size(), c.notices.size()) << answer.json;
        for (std::size_t index = 0; index < notices.size(); ++index) {
            EXPECT_TRUE(at(notices[index], "path").is_null());
            EXPECT_EQ(at(notices[index], "code").text(), c.notices[index].code);
            EXPECT_EQ(at(notices[index], "message").text(), c.notices[index].message);
        }
        const Parsed inputs(trf.desk.ok("report_inputs"));
        EXPECT_EQ(at(Parsed(inputs.root().text()).root(), "round_dates").elements().size(), c.dates);
    }

    // The announcement names the player of the tournament imported, by identifier, number and name.
    TrfDesk trf;
    std::vector<std::string> lines = {"142 3"};
    lines.insert(lines.end(), players.begin(), players.end());
    lines.push_back("240 H 4 1 3");
    const Parsed reply(trf.imported(lines_of(lines)).json);
    const std::vector<Json> notices = at(reply.root(), "notices").elements();
    ASSERT_EQ(notices.size(), 2U);
    const Json arguments = at(notices[1], "arguments");
    EXPECT_EQ(arguments.json_text(),
              R"([{"name":"line","kind":"int","value":6},{"name":"identifier","kind":"text","value":"240"},)"
              R"({"name":"player","kind":"participant","value":{"id":3,"tpn":3,"name":"Cole"}},)"
              R"({"name":"round","kind":"int","value":4},{"name":"type","kind":"text","value":"H"},)"
              R"({"name":"rounds","kind":"int","value":3}])");
}

/// A player record of the starting rank and surname with its points column (columns 81 to 84)
/// and its round blocks from column 92 ("0002 w 1").
std::string scored_record(int rank, std::string_view surname, std::string_view points,
                          const std::vector<std::string>& blocks) {
    std::string line = player_record(rank, surname);
    line.resize(80, ' ');
    line += fmt::format("{:>4}", points);
    line.resize(91, ' ');
    for (const std::string& block : blocks) line += fmt::format("{:<10}", block);
    return line;
}

/// The code and message of each notice of a reply.
std::vector<std::pair<std::string, std::string>> notices_of(std::string_view reply) {
    const Parsed parsed(reply);
    std::vector<std::pair<std::string, std::string>> notices;
    for (const Json& notice : at(parsed.root(), "notices").elements())
        notices.emplace_back(at(notice, "code").text(), at(notice, "message").text());
    return notices;
}

// What a file says that the tournament does not keep, or counts otherwise, is told in the reply
// and the file is imported: a points column that differs from the score the file's games give
// (a win worth 3 in a file without record 162, columns that all read 9.0 or 0.0), the earlier of
// two records of one field of the information, the comments, the records the tournament has no
// place for (the records 172 but the first that names a federation among them), the text of that
// record after its federation, the letter X of record 162, the national ratings of a second
// federation and what the first one's records hold besides the ratings, each kind once, naming its
// first line.
TEST(DeskImportTrf, WhatTheFileSaysAndTheTournamentDoesNotKeepIsToldInTheReply) {
    const std::vector<std::string> game = {scored_record(1, "Abel", "1.0", {"0002 w 1"}),
                                           scored_record(2, "Berg", "0.0", {"0001 b 0"})};
    using Notices = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* what;
        std::vector<std::string> lines;
        Notices notices;
    } cases[] = {
        {"points columns as the score", game, {}},
        {"a win worth 3",
         {scored_record(1, "Abel", "3.0", {"0002 w 1"}), scored_record(2, "Berg", "0.0", {"0001 b 0"})},
         {{"TRF_POINTS_COLUMN_DIFFERS", "line 1: player 1's points column reads 3, but the games and byes of the "
                                        "file give 1, which the tournament counts"}}},
        {"every column 9.0",
         {scored_record(1, "Abel", "9.0", {"0002 w 1"}), scored_record(2, "Berg", "9.0", {"0001 b 0"})},
         {{"TRF_POINTS_COLUMN_DIFFERS", "line 1: player 1's points column reads 9, but the games and byes of the "
                                        "file give 1, which the tournament counts"},
          {"TRF_POINTS_COLUMN_DIFFERS", "line 2: player 2's points column reads 9, but the games and byes of the "
                                        "file give 0, which the tournament counts"}}},
        {"a half-point bye and a draw by the points of record 162",
         {"162 W 3.0 D 1.0 L 0.0", scored_record(1, "Abel", "1.0", {"0002 w ="}),
          scored_record(2, "Berg", "1.0", {"0001 b ="}), scored_record(3, "Cole", "0.5", {"0000 - H"})},
         {{"TRF_POINTS_COLUMN_DIFFERS", "line 4: player 3's points column reads 1/2, but the games and byes of the "
                                        "file give 1, which the tournament counts"}}},
        {"records the tournament does not keep",
         {"012 Spring Open", "062 2", "092 Individual: Swiss-System", "012 Summer Open", "062 2", "192 FIDE_DUTCH_2025",
          "162 W 1.0 D 0.5 L 0.0 X 0.5", "172 GER", "172 FRA", game[0], game[1], "FRA    1" + std::string(40, ' ') + "1900",
          "FRA    2" + std::string(40, ' ') + "1800", "GER    1" + std::string(40, ' ') + "2000"},
         {{"TRF_RECORD_NOT_KEPT", "line 1: record 012 is not kept: the record 012 on line 4 replaces it"},
          {"TRF_RECORD_NOT_KEPT",
           "line 2: record 062 and 1 more are not kept: the tournament has no place for what they say"},
          {"TRF_RECORD_NOT_KEPT", "line 3: record 092 is not kept: the tournament has no place for what it says"},
          {"TRF_RECORD_NOT_KEPT", "line 6: record 192 is not kept: the tournament has no place for what it says"},
          {"TRF_SCORING_LETTER_NOT_KEPT",
           "line 7: the letter X of record 162, worth 1/2, is not kept: nothing the tournament counts is worth it"},
          {"TRF_RECORD_NOT_KEPT", "line 9: record 172 is not kept: the tournament has no place for what it says"},
          {"TRF_SUPPORT_RECORDS_NOT_READ", "line 12: the national ratings of federation FRA (2 records) are not read: "
                                           "the tournament keeps those of GER, which the first record 172 names"}}},
        {"comments", {"### Club championship", game[0], "### round 1", game[1]},
         {{"TRF_COMMENT_NOT_KEPT", "line 1: the comment and 1 more are not kept: a tournament keeps no comments"}}},
        {"what records 172 say beyond the federation of the national ratings",
         {"012 T", "142 3", "172 GER list of 2026-01", "172 POL",
          "001    1      One, A                            2000                             1.0          2 w 1",
          "001    2      Two, B                            1900                             0.0          1 b 0",
          "GER    1      Einer, Anton                      2100",
          "GER    2      Zweier, B                                        67890"},
         {{"TRF_FEDERATION_TEXT_NOT_KEPT", "line 3: the text \"list of 2026-01\" after the federation GER of record "
                                           "172 is not kept: the tournament keeps only the federation"},
          {"TRF_RECORD_NOT_KEPT", "line 4: record 172 is not kept: the tournament has no place for what it says"},
          {"TRF_SUPPORT_COLUMNS_NOT_KEPT",
           "line 7: what the national rating records of federation GER hold besides the starting rank and the rating "
           "(2 records) is not kept: the tournament keeps only the national ratings"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrfDesk trf;
        const auto answer = trf.imported(lines_of(c.lines));
        ASSERT_TRUE(answer.ok) << answer.json;
        EXPECT_EQ(notices_of(answer.json), c.notices);
    }

    // The tournament keeps the later name and the ratings of the first federation; the notice
    // names the player of the tournament imported.
    TrfDesk trf;
    const Parsed reply(trf.imported(lines_of(cases[4].lines)).json);
    const Json tournament = at(reply.root(), "tournament");
    EXPECT_EQ(at(at(tournament, "info"), "name").text(), "Summer Open");
    EXPECT_EQ(at(at(tournament, "info"), "nationalRatingFederation").text(), "GER");
    EXPECT_EQ(number(at(at(tournament, "players").elements().at(0), "nationalRating")), 2000U);
    EXPECT_TRUE(at(at(tournament, "players").elements().at(1), "nationalRating").is_null());
    TrfDesk scored;
    const Parsed differs(scored.imported(lines_of(cases[1].lines)).json);
    EXPECT_EQ(at(at(reply.root(), "notices").elements().at(0), "arguments").json_text(),
              R"([{"name":"line","kind":"int","value":1},{"name":"identifier","kind":"text","value":"012"},)"
              R"({"name":"count","kind":"int","value":1},{"name":"why","kind":"keyword","value":"replaced"},)"
              R"({"name":"kept","kind":"int","value":4}])");
    EXPECT_EQ(at(at(differs.root(), "notices").elements().at(0), "arguments").json_text(),
              R"([{"name":"line","kind":"int","value":1},)"
              R"({"name":"player","kind":"participant","value":{"id":1,"tpn":1,"name":"Abel"}},)"
              R"({"name":"written","kind":"points","value":{"numerator":3,"denominator":1}},)"
              R"({"name":"counted","kind":"points","value":{"numerator":1,"denominator":1}}])");
}

// The letter A of record 162 is what an absence is worth in the whole tournament: the absences of
// the file's rounds, the one a 240 record announces and one announced after the import; the
// export writes it back, and the file read back keeps each absence's kind and points.
TEST(DeskImportTrf, TheAbsencePointsOfRecord162HoldForTheWholeTournament) {
    const std::vector<std::string> lines = {
        "142 5",
        "162 W 1.0 D 0.5 L 0.0 A 0.5",
        scored_record(1, "Abel", "1.0", {"0002 w 1"}),
        scored_record(2, "Berg", "0.0", {"0001 b 0"}),
        scored_record(3, "Cole", "1.0", {"0004 w 1"}),
        scored_record(4, "Dahl", "0.0", {"0003 b 0"}),
        scored_record(5, "Eady", "0.5", {"0000 - Z"}),
        scored_record(6, "Finn", "0.5", {"0000 - Z"}),
        "240 Z 3 5",
    };
    // The announcements of a tournament view, or of the view in a reply that holds one.
    auto announced = [](std::string_view reply) {
        const Parsed parsed(reply);
        const Json view = parsed.root().find("tournament") ? at(parsed.root(), "tournament") : parsed.root();
        std::vector<std::string> list;
        for (const Json& announcement : at(view, "announcements").elements())
            list.push_back(fmt::format("{} {} {} {}", number(at(at(announcement, "player"), "tpn")),
                                       number(at(announcement, "round")), at(announcement, "kind").text(),
                                       at(announcement, "points").text()));
        return list;
    };
    TrfDesk trf;
    const auto answer = trf.imported(lines_of(lines));
    ASSERT_TRUE(answer.ok) << answer.json;
    EXPECT_EQ(notices_of(answer.json), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(announced(answer.json), std::vector<std::string>{"5 3 absence 1/2"});
    const std::string later = trf.desk.ok("announce_absence", R"({"announcement":{"player":6,"round":4}})");
    EXPECT_EQ(announced(later), (std::vector<std::string>{"5 3 absence 1/2", "6 4 absence 1/2"}));

    trf.desk.app.dialogs().answer(trf.scratch / "out.trf");
    const Parsed exported(trf.desk.ok("export_trf", std::string(TrfDesk::kDialog)));
    EXPECT_TRUE(at(exported.root(), "notices").elements().empty()) << exported.root().json_text();
    const std::string text = file_bytes(trf.scratch / "out.trf");
    EXPECT_NE(text.find("162  W 1.0    D 0.5    L 0.0    A 0.5\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("240 Z   3    5"), std::string::npos) << text;
    EXPECT_NE(text.find("240 Z   4    6"), std::string::npos) << text;
    EXPECT_NE(text.find("0000 - Z"), std::string::npos) << "the absences of round 1 stay absences\n" << text;

    TrfDesk again;
    const auto read_back = again.imported(text);
    ASSERT_TRUE(read_back.ok) << read_back.json;
    EXPECT_EQ(notices_of(read_back.json), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(announced(read_back.json), (std::vector<std::string>{"5 3 absence 1/2", "6 4 absence 1/2"}));
}

}  // namespace
}  // namespace quorvane_app::desk_testing::imports_steps
