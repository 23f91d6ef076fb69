// Reading a participants file up to its header: limits, the rating-list marker and its comment
// lines, the separator, the recognised header names, the caller's mapping, and the header
// problems and findings.

#include "quorvane_json/participants_file.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/participants_file/participants_support.hpp"

namespace quorvane_json::participants_file {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using participants_support::arguments;
using participants_support::findings;
using participants_support::read_failure;
using participants_support::read_file;

/// Each column as "number label field source", the field "-" when none.
std::vector<std::string> columns_of(const Preview& preview) {
    std::vector<std::string> out;
    for (const Column& column : preview.columns) {
        const char* source = column.source == ColumnSource::Recognized ? "recognized"
                             : column.source == ColumnSource::Mapped   ? "mapped"
                                                                       : "not_read";
        out.push_back(fmt::format("{} {} {} {}", column.number, column.label,
                                  column.field ? options::keyword(*column.field) : "-", source));
    }
    return out;
}

ReadOptions with_bounds(Bounds bounds) {
    ReadOptions options;
    options.bounds = bounds;
    return options;
}

TEST(FileSize, IsAcceptedUpToTheBound) {
    std::string file = "Name\nSmith\n";
    EXPECT_EQ(read_file(file, with_bounds({.file_size = file.size()})).rows.size(), 1u);
    const FileError error = read_failure(file, with_bounds({.file_size = file.size() - 1}));
    EXPECT_EQ(error.code(), "PFL_TOO_LARGE");
    EXPECT_EQ(error.message(), "the file is larger than 10 bytes");
    EXPECT_THAT(arguments(error.arguments()), ElementsAre("bound=file_size", "limit=10", "line=0"));
}

TEST(FileSize, AboveTheMaximumIsRefusedAtTheMaximum) {
    const std::string file(Bounds::kMaxFileSize + 1, ' ');
    const FileError error = read_failure(file, with_bounds({.file_size = UINT64_MAX}));
    EXPECT_EQ(error.message(), "the file is larger than 16777216 bytes");
}

TEST(FileSize, TheMaximumItselfIsRead) {
    // Lines of 1,023 blanks and a line feed: each of them has no cell.
    std::string file = "Name\n";
    while (file.size() < Bounds::kMaxFileSize) file += std::string(1023, ' ') + '\n';
    file.resize(Bounds::kMaxFileSize);
    EXPECT_THAT(read_file(file).rows, IsEmpty());
}

TEST(Header, AFileWithoutOneIsRefused) {
    for (const char* file : {"", "\n\n", "  \r\n\t\n", "\xe2\x80\x83\n"}) {
        SCOPED_TRACE(::testing::PrintToString(file));
        EXPECT_EQ(read_failure(file).code(), "PFL_NO_HEADER");
    }
}

TEST(Header, StartsAfterBlankLines) {
    const Preview preview = read_file("\n  \nName;Rating\nSmith;2400\n");
    EXPECT_THAT(columns_of(preview), ElementsAre("1 Name name recognized", "2 Rating international_rating recognized"));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].line, 4u);
}

TEST(Header, ABadlyQuotedHeaderEndsTheRead) {
    const FileError error = read_failure("\nName;\"Rating\n");
    EXPECT_EQ(error.message(), "line 2: a quoted cell of the header row does not end properly");
    EXPECT_THAT(arguments(error.arguments()), ElementsAre("line=2"));
}

// When no separator is named, one whose split of the header fails recognises no name: a comma or
// tab header whose quote breaks after its first cell is read with semicolons, one column that is
// not read, and no row can be added. Named, the separator refuses it; a quote that breaks the first
// cell breaks every split, and refuses it too.
TEST(Header, AQuoteBrokenAfterTheFirstCellLeavesDetectionToSemicolons) {
    for (const char separator : {',', '\t'}) {
        SCOPED_TRACE(::testing::PrintToString(separator));
        const std::string file = fmt::format("Surname{0}\"Given name{0}Rating\nLund{0}Ada{0}2100\n", separator);
        const Preview preview = read_file(file);
        EXPECT_EQ(preview.separator, Separator::Semicolon);
        EXPECT_EQ(preview.separator_source, SeparatorSource::Detected);
        ASSERT_EQ(preview.columns.size(), 1u);
        EXPECT_FALSE(preview.columns[0].read());
        ASSERT_EQ(preview.problems.size(), 1u);
        EXPECT_EQ(preview.problems[0].code(), "PFL_NO_NAME_COLUMN");
        for (const Row& row : preview.rows) EXPECT_FALSE(row.addable);
        ReadOptions named;
        named.separator = separator == ',' ? Separator::Comma : Separator::Tab;
        EXPECT_EQ(read_failure(file, named).code(), "PFL_HEADER_QUOTING");
        EXPECT_EQ(read_failure(fmt::format("\"Surname{0}Given name\nLund{0}Ada\n", separator)).code(),
                  "PFL_HEADER_QUOTING");
    }
}

TEST(Header, LimitsOfItsCells) {
    const FileError columns = read_failure("a;b;c\n", with_bounds({.columns = 2}));
    EXPECT_EQ(columns.message(), "line 1 has more than 2 cells");
    EXPECT_THAT(arguments(columns.arguments()), ElementsAre("bound=columns", "limit=2", "line=1"));
    const FileError length = read_failure("Name;" + std::string(9, 'x') + "\n", with_bounds({.cell_length = 8}));
    EXPECT_EQ(length.message(), "line 1 has a cell longer than 8 bytes");
}

TEST(Header, CellLengthIsCountedInUtf8WhateverTheEncoding) {
    // č is one byte in windows-1250 and two in UTF-8.
    ReadOptions options;
    options.encoding = Encoding::Windows1250;
    // A cell of 1,024 UTF-8 bytes is read; as a surname, its 512 characters are more than a
    // tournament keeps.
    EXPECT_EQ(read_file("Surname\n" + std::string(512, '\xe8') + "\n", options).rows.at(0).findings.at(0).message,
              "line 2, column 1: the surname has 512 characters, more than the 100 it may have; it is not taken");
    EXPECT_EQ(read_failure("Surname\n" + std::string(1024, '\xe8') + "\n", options).message(),
              "line 2 has a cell longer than 1024 bytes");
}

TEST(Header, LongerThanACellIsReadWithTheSeparatorItHas) {
    // Split at commas, this header is one cell of 16 bytes; at semicolons it is four short ones.
    const Preview preview = read_file("Name;Fed;Sex;Elo\nSmith;ENG;m;2400\n", with_bounds({.cell_length = 8}));
    EXPECT_EQ(preview.separator, Separator::Semicolon);
    EXPECT_EQ(preview.columns.size(), 4u);
    EXPECT_EQ(preview.rows.at(0).details.international_rating, 2400u);
    // When no separator splits it into short cells, the chosen one refuses it.
    EXPECT_EQ(read_failure(std::string(9, 'x') + ",Name\n", with_bounds({.cell_length = 8})).message(),
              "line 1 has a cell longer than 8 bytes");
}

// Lines end at line feeds only, so a file whose lines end in carriage returns alone is one line:
// a header row holding every player and no row. A carriage return inside a line up to the header
// row refuses the file instead, at that line, before anything else the header row could give.
TEST(Header, ACarriageReturnInsideItOrALineBeforeItRefusesTheFile) {
    struct RefusedCase {
        const char* what;
        std::string file;
        ReadOptions options;
        std::uint64_t line;
    };
    const RefusedCase cases[] = {
        {"lines ended by carriage returns", "Surname;Given name\rAlpha;Ann\rBeta;Bob\r", {}, 1},
        {"after blank lines", "\n \r\nSurname\rAlpha\n", {}, 3},
        {"in a quoted cell of the header row", "\"Given\rname\",Surname\nAnn,Alpha\n", {}, 1},
        // Split, these header rows would have too many cells or a broken quoted cell: the carriage
        // return, which says why, comes first.
        {"before the cell bound", "Surname;Given name\rAlpha;Ann\r", with_bounds({.columns = 2}), 1},
        {"before the quoting", "Surname;\"Given\rAlpha;Ann\r", {}, 1},
        {"a rating-list file of carriage returns", "#brenmoor-rating-list;\r#list;standard\rSurname\rAlpha\r", {}, 1},
        {"a comment line of a rating-list file", "#brenmoor-rating-list;\n#list;standard\rSurname;Given name\nAlpha\n",
         {}, 2},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const FileError error = read_failure(c.file, c.options);
        EXPECT_EQ(error.code(), "PFL_HEADER_CARRIAGE_RETURN");
        EXPECT_EQ(error.message(), fmt::format("line {}: a carriage return stands before the end of a line up to the "
                                               "header row; a file whose lines end in carriage returns alone is not "
                                               "read",
                                               c.line));
        EXPECT_THAT(arguments(error.arguments()), ElementsAre(fmt::format("line={}", c.line)));
    }
    // Carriage returns that only precede a line's end hide no line.
    for (const char* file : {"Surname\r", "Surname\r\r", "Surname\r\r\nAlpha\r\r\n", "\r\r\nSurname\nAlpha\n"}) {
        SCOPED_TRACE(::testing::PrintToString(file));
        EXPECT_THAT(columns_of(read_file(file)), ElementsAre("1 Surname surname recognized"));
    }
}

// A file of carriage-return line ends is refused in every encoding and with every separator.
TEST(Header, OfCarriageReturnLineEndsIsRefusedInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Given name{1}Alpha{0}Ann{1}M\u00fcller{0}Ren\u00e9e{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\r"})) {
        SCOPED_TRACE(form.what);
        const FileError error = read_failure(form.file, form.options);
        EXPECT_EQ(error.code(), "PFL_HEADER_CARRIAGE_RETURN");
        EXPECT_THAT(arguments(error.arguments()), ElementsAre("line=1"));
    }
}

// The other characters that end lines in some files refuse a header row holding one as a carriage
// return does, naming the line and the character.
TEST(Header, AnotherLineEndInsideItOrALineBeforeItRefusesTheFile) {
    struct LineEndCase {
        std::string line_end;
        const char* word;
        const char* described;
    };
    const LineEndCase line_ends[] = {
        {"\v", "vertical_tab", "vertical tab"},
        {"\f", "form_feed", "form feed"},
        {"\u0085", "next_line", "NEXT LINE (U+0085)"},
        {"\u2028", "line_separator", "LINE SEPARATOR (U+2028)"},
        {"\u2029", "paragraph_separator", "PARAGRAPH SEPARATOR (U+2029)"},
    };
    for (const LineEndCase& end : line_ends) {
        const std::string e = end.line_end;
        const std::pair<std::string, std::uint64_t> files[] = {
            {"Surname;Given name" + e + "Alpha;Ann" + e + "Beta;Bob" + e, 1},
            {"\n\nSurname" + e + "Given name\r\nAlpha;Ann\n", 3},
            {"#brenmoor-rating-list;\n#list;standard" + e + "Surname\nAlpha\n", 2},
        };
        for (const auto& [file, line] : files) {
            SCOPED_TRACE(::testing::PrintToString(file));
            const FileError error = read_failure(file);
            EXPECT_EQ(error.code(), "PFL_HEADER_LINE_BREAK");
            EXPECT_EQ(error.message(), fmt::format("line {}: a {} stands before the end of a line up to the header "
                                                   "row; a file whose lines end in such characters is not read",
                                                   line, end.described));
            EXPECT_THAT(arguments(error.arguments()),
                        ElementsAre(fmt::format("line={}", line), fmt::format("character={}", end.word)));
        }
    }
    // ISO-8859-1 writes NEXT LINE as one byte; a carriage return first is named as one.
    ReadOptions latin;
    latin.encoding = Encoding::Iso8859_1;
    EXPECT_THAT(arguments(read_failure("Surname\x85" "Alpha\x85", latin).arguments()),
                ElementsAre("line=1", "character=next_line"));
    EXPECT_EQ(read_failure("Surname\r\u2028Alpha\n").code(), "PFL_HEADER_CARRIAGE_RETURN");
    // Before the line's end they hide no line.
    for (const char* file : {"Surname\f\nAlpha\n", "Surname\v\r\nAlpha\f"}) {
        SCOPED_TRACE(::testing::PrintToString(file));
        EXPECT_THAT(columns_of(read_file(file)), ElementsAre("1 Surname surname recognized"));
    }
    // But a label keeps NEXT LINE and the separators, which would end it there: they are named
    // wherever they stand.
    const std::pair<const char*, const char*> kept[] = {
        {"Surname;Given name\u2029\nAlpha;Ann\n", "character=paragraph_separator"},
        {"Surname;Given name\u2028\u2028\r\nAlpha;Ann\r\n", "character=line_separator"},
        {"Surname;Given name\f\u2028", "character=line_separator"},
        {"Surname\u0085", "character=next_line"},
    };
    for (const auto& [file, word] : kept) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const FileError error = read_failure(file);
        EXPECT_EQ(error.code(), "PFL_HEADER_LINE_BREAK");
        EXPECT_THAT(arguments(error.arguments()), ElementsAre("line=1", word));
    }
}

TEST(Header, OfFormFeedLineEndsIsRefusedInEveryEncodingAndSeparator) {
    const std::string text = "Surname{0}Given name{1}Alpha{0}Ann{1}M\u00fcller{0}Ren\u00e9e{1}";
    for (const participants_support::Form& form : participants_support::every_form(text, {"\f"})) {
        SCOPED_TRACE(form.what);
        const FileError error = read_failure(form.file, form.options);
        EXPECT_EQ(error.code(), "PFL_HEADER_LINE_BREAK");
        EXPECT_THAT(arguments(error.arguments()), ElementsAre("line=1", "character=form_feed"));
    }
}

// UTF-16 without its byte-order mark is UTF-8 byte for byte when its characters' bytes are each
// below 0x80, as ASCII and many Central European letters are, and read so would give every player
// as letters between spaces: its NULs refuse it unless UTF-16 is named.
TEST(ReadOptions, Utf16WithoutItsMarkIsReadOnlyWhenNamed) {
    using participants_support::encoded;
    for (const Encoding encoding : {Encoding::Utf16Le, Encoding::Utf16Be}) {
        for (const Separator separator : options::kSeparators) {
            SCOPED_TRACE(fmt::format("{}, {}", options::keyword(encoding), options::keyword(separator)));
            // Ł, Ż and ł are U+0141, U+017B and U+0142: no byte of theirs is 0x80 or more.
            const std::string file = encoded(
                fmt::format("Surname{0}Given name\n\u017bak{0}\u0141ukasz\nPaw\u0142owski{0}Jan\n",
                            options::character(separator)),
                encoding);
            const FileError error = read_failure(file);
            EXPECT_EQ(error.code(), "PFL_NUL_CHARACTER");
            // The first NUL: the high byte of the S, its second byte in little-endian, its first in
            // big-endian.
            const std::string offset = encoding == Encoding::Utf16Le ? "1" : "0";
            EXPECT_THAT(arguments(error.arguments()), ElementsAre("encoding=utf_8", "offset=" + offset));
            // Named in any other encoding, its first NUL refuses it as well: no name holds one.
            for (const Encoding other : {Encoding::Utf8, Encoding::Windows1250, Encoding::Windows1252,
                                         Encoding::Iso8859_1, Encoding::Iso8859_2}) {
                ReadOptions misnamed;
                misnamed.encoding = other;
                const FileError refused = read_failure(file, misnamed);
                EXPECT_EQ(refused.code(), "PFL_NUL_CHARACTER");
                EXPECT_THAT(arguments(refused.arguments()),
                            ElementsAre(fmt::format("encoding={}", options::argument_keyword(other)), "offset=" + offset));
            }

            ReadOptions named;
            named.encoding = encoding;
            const Preview preview = read_file(file, named);
            EXPECT_EQ(preview.encoding, encoding);
            EXPECT_EQ(preview.encoding_source, EncodingSource::Named);
            EXPECT_EQ(preview.separator, separator);
            ASSERT_EQ(preview.rows.size(), 2u);
            EXPECT_EQ(preview.rows[0].details.full_name(), "\u017bak, \u0141ukasz");
            EXPECT_EQ(preview.rows[1].details.full_name(), "Paw\u0142owski, Jan");
        }
    }
}

struct SeparatorCase {
    const char* name;
    std::string file;
    std::optional<Separator> named;
    Separator separator;
    SeparatorSource source;
};

const SeparatorCase kSeparatorCases[] = {
    {"MostNamesWin", "Name,Rating,Fed\n", std::nullopt, Separator::Comma, SeparatorSource::Detected},
    {"TabDetected", "Surname\tFirst name\tElo;x\n", std::nullopt, Separator::Tab, SeparatorSource::Detected},
    {"NothingRecognisedIsSemicolon", "Spieler,Verein\n", std::nullopt, Separator::Semicolon,
     SeparatorSource::Detected},
    {"OneNameIsSemicolon", "Name\n", std::nullopt, Separator::Semicolon, SeparatorSource::Detected},
    {"TieGoesToTheEarlier", "Name;Sex,Rating\n", std::nullopt, Separator::Semicolon, SeparatorSource::Detected},
    {"NamedWins", "Name,Rating,Fed\n", Separator::Tab, Separator::Tab, SeparatorSource::Named},
    {"MarkerGivesIt", "#brenmoor-rating-list,\nName;Rating;Fed\n", std::nullopt, Separator::Comma,
     SeparatorSource::RatingListFormat},
    {"QuotedMarker", "\"#brenmoor-rating-list\"\t\nName;Rating\n", std::nullopt, Separator::Tab,
     SeparatorSource::RatingListFormat},
    {"NamedWinsOverMarker", "#brenmoor-rating-list,\nName;Rating\n", Separator::Semicolon, Separator::Semicolon,
     SeparatorSource::Named},
};

class SeparatorChoice : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorChoice, IsNamedGivenOrDetected) {
    const SeparatorCase& c = GetParam();
    ReadOptions options;
    options.separator = c.named;
    const Preview preview = read_file(c.file, options);
    EXPECT_EQ(preview.separator, c.separator);
    EXPECT_EQ(preview.separator_source, c.source);
}

INSTANTIATE_TEST_SUITE_P(Headers, SeparatorChoice, ::testing::ValuesIn(kSeparatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderNames, AreComparedWithoutSpacesHyphensLowLinesAndLetterCase) {
    const std::pair<std::string, std::optional<Field>> cases[] = {
        {"Given Name", Field::GivenName},
        {"GIVEN-NAME", Field::GivenName},
        {"given_name", Field::GivenName},
        {"First name", Field::GivenName},
        {"Last-Name", Field::Surname},
        {"FAMILY NAME", Field::Surname},
        {"Women title", Field::WomenTitle},
        {"Tit", Field::Title},
        {"FIDE-Rating", Field::InternationalRating},
        {"RTG", Field::InternationalRating},
        {"Nat. rating", std::nullopt},
        {"Nat rating", Field::NationalRating},
        {"FIDE ID", Field::FideId},
        {"ID number", Field::FideId},
        {"ID", std::nullopt},
        {"Birth date", Field::BirthDate},
        {"Gender", Field::Sex},
        {"Start-No", Field::Tpn},
        {"No.", std::nullopt},
        {"\xc3\x89lo", std::nullopt},  // Élo: accents stay
        {"\xc3\x89LO", std::nullopt},
        {"Elo2", std::nullopt},
        {"SURNAME\xc4\xb0", std::nullopt},  // İ lower-cases to i and a combining dot
    };
    for (const auto& [label, field] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(recognized(label), field);
    }
}

TEST(HeaderNames, ANoBreakSpaceIsWhiteSpace) {
    const Preview preview = read_file("Surname;Given\xc2\xa0Name\n");
    EXPECT_THAT(columns_of(preview), ElementsAre("1 Surname surname recognized", "2 Given Name given_name recognized"));
}

TEST(RatingList, CommentLinesBeforeTheHeaderAreSkipped) {
    const Preview preview = read_file(
        "#brenmoor-rating-list;\n#list;standard\n\n#  spaced;comment\nSurname;ID;fide_id\nSmith;1;2\n#x;3;4\n");
    EXPECT_THAT(columns_of(preview),
                ElementsAre("1 Surname surname recognized", "2 ID - not_read", "3 fide_id fide_id recognized"));
    // Among the data rows a line beginning with '#' is a row like any other.
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.rows[1].details.surname, "#x");
}

// A comment is one line: one whose quoted cell runs on over the next lines would hide them (a
// player among them), so it is the header row, and its quote does not end on its line.
TEST(RatingList, ACommentWhoseQuotedCellRunsOnRefusesTheFile) {
    const std::pair<std::string, std::uint64_t> files[] = {
        {"#brenmoor-rating-list;\n#note;\"Late entries:\nSmith;John\"\nSurname;Given name\nDoe;Jane\n", 2},
        {"#brenmoor-rating-list;\"Late entries:\nSmith;John\"\nSurname;Given name\nDoe;Jane\n", 1},
        {"#brenmoor-rating-list,\r\n\r\n#note,\"a\r\nb\",c\r\nSurname\r\n", 3},
    };
    for (const auto& [file, line] : files) {
        SCOPED_TRACE(::testing::PrintToString(file));
        const FileError error = read_failure(file);
        EXPECT_EQ(error.code(), "PFL_HEADER_QUOTING");
        EXPECT_THAT(arguments(error.arguments()), ElementsAre(fmt::format("line={}", line)));
    }
    // A quoted cell that ends on its line keeps its comment one line.
    const Preview preview = read_file("#brenmoor-rating-list;\n#note;\"a;b\"\nSurname\nDoe\n");
    EXPECT_THAT(columns_of(preview), ElementsAre("1 Surname surname recognized"));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].line, 4u);
}

TEST(RatingList, TheIdentifierCommentMakesIdTheFideId) {
    const Preview preview = read_file("#brenmoor-rating-list;\n#identifier;fide_id\nSurname;ID;fide_id;Fide-ID\n");
    EXPECT_THAT(columns_of(preview), ElementsAre("1 Surname surname recognized", "2 ID fide_id recognized",
                                                 "3 fide_id - not_read", "4 Fide-ID - not_read"));
}

TEST(RatingList, CommentsAreOnlyInTheFormat) {
    // Without the marker's separator, line 1 is the header row and '#' begins no comment.
    const Preview marker_alone = read_file("#brenmoor-rating-list\nSurname\n");
    EXPECT_THAT(columns_of(marker_alone), ElementsAre("1 #brenmoor-rating-list - not_read"));
    EXPECT_EQ(marker_alone.separator_source, SeparatorSource::Detected);
    const Preview other_character = read_file("#brenmoor-rating-list:\n#identifier;fide_id\nSurname\n");
    EXPECT_EQ(other_character.columns.size(), 1u);
    EXPECT_EQ(other_character.columns[0].label, "#brenmoor-rating-list:");
    const Preview plain = read_file("#identifier;fide_id\nSurname;ID\n");
    EXPECT_THAT(columns_of(plain), ElementsAre("1 #identifier - not_read", "2 fide_id fide_id recognized"));
}

TEST(Mapping, OverridesTheHeaderAndMayLeaveAColumnUnread) {
    ReadOptions options;
    options.mapping = {{3, Field::Surname}, {1, std::nullopt}, {2, Field::Tpn}};
    const Preview preview = read_file("Name;Nummer;Spieler\nx;7;Smith\n", options);
    EXPECT_THAT(columns_of(preview),
                ElementsAre("1 Name - not_read", "2 Nummer tpn mapped", "3 Spieler surname mapped"));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows[0].details.surname, "Smith");
    EXPECT_EQ(preview.rows[0].tpn, 7u);
}

TEST(Mapping, RefusesRepeatedAndUnknownColumns) {
    const std::pair<std::vector<ColumnMapping>, std::string> cases[] = {
        {{{3, Field::Surname}, {3, Field::Name}}, "column 3 is mapped twice"},
        {{{0, Field::Surname}}, "the header has no column 0 to map"},
        {{{4, Field::Surname}}, "the header has no column 4 to map"},
        {{{1, Field::Surname}, {9, std::nullopt}, {1, std::nullopt}}, "the header has no column 9 to map"},
    };
    for (const auto& [mapping, message] : cases) {
        ReadOptions options;
        options.mapping = mapping;
        const FileError error = read_failure("a;b;c\n", options);
        EXPECT_EQ(error.code(), "PFL_MAPPING_INVALID");
        EXPECT_EQ(error.message(), message);
    }
    ReadOptions repeated;
    repeated.mapping = {{3, Field::Surname}, {3, Field::Name}};
    EXPECT_THAT(arguments(read_failure("a;b;c\n", repeated).arguments()), ElementsAre("column=3", "problem=repeated"));
}

TEST(HeaderProblems, ARepeatedFieldIsNotReadAndForbidsAdding) {
    const Preview preview = read_file("Surname;Name;Club;Surname\nSmith;John;X;Jones\n");
    EXPECT_THAT(columns_of(preview), ElementsAre("1 Surname surname recognized", "2 Name name not_read",
                                                 "3 Club - not_read", "4 Surname surname not_read"));
    ASSERT_EQ(preview.problems.size(), 2u);
    EXPECT_EQ(preview.problems[0].code(), "PFL_FIELD_REPEATED");
    EXPECT_THAT(arguments(preview.problems[0].arguments()), ElementsAre("field=name", "column=2"));
    EXPECT_THAT(findings(preview.findings),
                ElementsAre("PFL_FIELD_REPEATED: column 2 is read as name, which another column is read as "
                            "already; it is not read",
                            "PFL_COLUMN_NOT_READ: column 3 (\"Club\") is not read: no field has its name",
                            "PFL_FIELD_REPEATED: column 4 is read as surname, which another column is read as "
                            "already; it is not read"));
    EXPECT_THAT(arguments(preview.findings[1].arguments), ElementsAre("column=3", "label=Club"));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_FALSE(preview.rows[0].addable);
    EXPECT_FALSE(preview.rows[0].selected);
    EXPECT_EQ(preview.rows[0].details.surname, "Smith");
}

TEST(HeaderProblems, ASurnameAfterANameIsRepeatedToo) {
    const Preview preview = read_file("Name;Given name;Surname\n");
    ASSERT_EQ(preview.problems.size(), 2u);
    EXPECT_THAT(arguments(preview.problems[0].arguments()), ElementsAre("field=given_name", "column=2"));
    EXPECT_THAT(arguments(preview.problems[1].arguments()), ElementsAre("field=surname", "column=3"));
}

TEST(HeaderProblems, AGivenNameAloneIsNoNameColumn) {
    const Preview preview = read_file("Given name;Rating\nJohn;2400\n");
    ASSERT_EQ(preview.problems.size(), 1u);
    EXPECT_EQ(preview.problems[0].code(), "PFL_NO_NAME_COLUMN");
    EXPECT_THAT(findings(preview.findings),
                ElementsAre("PFL_NO_NAME_COLUMN: no column is read as the surname or the name"));
    EXPECT_FALSE(preview.rows.at(0).addable);
    // A header without any cell has no name column either.
    EXPECT_EQ(read_file(";;\n").problems.at(0).code(), "PFL_NO_NAME_COLUMN");
}

TEST(ColumnFindings, QuoteTheLabel) {
    const Preview preview = read_file("Surname;\"Club \"\"A\"\"\\\"\n");
    EXPECT_THAT(findings(preview.findings),
                ElementsAre("PFL_COLUMN_NOT_READ: column 2 (\"Club \\\"A\\\"\\\\\") is not read: no field has its name"));
    EXPECT_THAT(arguments(preview.findings[0].arguments), ElementsAre("column=2", "label=Club \"A\"\\"));
}

TEST(ReadOptions, TheEncodingIsNamedOrFound) {
    ReadOptions options;
    options.encoding = Encoding::Windows1250;
    const Preview preview = read_file("Surname\nDvo\xf8\xe1k\n", options);
    EXPECT_EQ(preview.encoding, Encoding::Windows1250);
    EXPECT_EQ(preview.encoding_source, EncodingSource::Named);
    EXPECT_EQ(preview.rows.at(0).details.surname, "Dvo\xc5\x99\xc3\xa1k");
    EXPECT_EQ(read_failure("Surname\nDvo\xf8\xe1k\n").code(), "PFL_ENCODING_REQUIRED");
}

}  // namespace
}  // namespace quorvane_json::participants_file
