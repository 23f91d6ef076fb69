// Decoding a participants file, cutting its text into lines and a line into cells, and the quoted
// form of a cell in messages.

#include "quorvane_json/participants_file/text.hpp"

#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/participants_file/participants_support.hpp"

namespace quorvane_json::participants_file::text {
namespace {

using options::Encoding;
using participants_support::arguments;
using participants_support::bytes_of;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::optional<Encoding> named;
    std::string text;  // in UTF-8
    Encoding encoding;
    EncodingSource source;
};

const DecodeCase kDecodings[] = {
    {"PlainUtf8", "Name\n\xc3\xa9", std::nullopt, "Name\n\xc3\xa9", Encoding::Utf8, EncodingSource::Valid},
    {"ControlsStay", "a\x01\x7f", std::nullopt, "a\x01\x7f", Encoding::Utf8, EncodingSource::Valid},
    {"ControlsStayInNamedUtf8", "a\x01\xc2\x8a", Encoding::Utf8, "a\x01\xc2\x8a", Encoding::Utf8,
     EncodingSource::Named},
    {"Utf8MarkWinsOverNamedCodePage", "\xef\xbb\xbf" "M\xc3\xbcller", Encoding::Windows1252, "M\xc3\xbcller",
     Encoding::Utf8, EncodingSource::ByteOrderMark},
    {"Utf16MarkWinsOverNamedCodePage", std::string("\xff\xfe" "A\0\xe9\0", 6), Encoding::Windows1252, "A\xc3\xa9",
     Encoding::Utf16Le, EncodingSource::ByteOrderMark},
    {"Utf16BigEndian", std::string("\xfe\xff\0A\x01\x7e", 6), std::nullopt, "A\xc5\xbe", Encoding::Utf16Be,
     EncodingSource::ByteOrderMark},
    {"Utf16SurrogatePair", "\xff\xfe\x42\xd8\xb7\xdf", std::nullopt, "\xf0\xa0\xae\xb7", Encoding::Utf16Le,
     EncodingSource::ByteOrderMark},
    {"NamedUtf16WithoutMark", std::string("A\0", 2), Encoding::Utf16Le, "A", Encoding::Utf16Le,
     EncodingSource::Named},
    {"NamedUtf8", "a\xc3\xa9", Encoding::Utf8, "a\xc3\xa9", Encoding::Utf8, EncodingSource::Named},
    {"NamedWindows1250", "Dvo\xf8\xe1k \x8a", Encoding::Windows1250, "Dvo\xc5\x99\xc3\xa1k \xc5\xa0",
     Encoding::Windows1250, EncodingSource::Named},
    {"NamedWindows1252", "\x80 \x9f", Encoding::Windows1252, "\xe2\x82\xac \xc5\xb8", Encoding::Windows1252,
     EncodingSource::Named},
    {"Iso8859_1DefinesC1", "\x81\xe9", Encoding::Iso8859_1, "\xc2\x81\xc3\xa9", Encoding::Iso8859_1,
     EncodingSource::Named},
    {"Iso8859_2DefinesC1", "\x81\xb1", Encoding::Iso8859_2, "\xc2\x81\xc4\x85", Encoding::Iso8859_2,
     EncodingSource::Named},
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheText) {
    const DecodeCase& c = GetParam();
    auto decoded = decode(bytes_of(c.bytes), c.named);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message();
    EXPECT_EQ(decoded.value().text, c.text);
    EXPECT_EQ(decoded.value().encoding, c.encoding);
    EXPECT_EQ(decoded.value().source, c.source);
}

INSTANTIATE_TEST_SUITE_P(Files, Decoding, ::testing::ValuesIn(kDecodings),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadBytesCase {
    const char* name;
    std::string bytes;
    std::optional<Encoding> named;
    const char* code;
    std::string message;  // with the offset of the byte counted from the start of the file
};

const BadBytesCase kBadBytes[] = {
    {"NotUtf8Unnamed", "Name\nM\xfcller", std::nullopt, "PFL_ENCODING_REQUIRED",
     "the file is not UTF-8 (byte 6) and has no byte-order mark; name its encoding"},
    {"TruncatedUtf8AtTheEnd", "ab\xc3", std::nullopt, "PFL_ENCODING_REQUIRED",
     "the file is not UTF-8 (byte 2) and has no byte-order mark; name its encoding"},
    {"OverlongUtf8", "a\xc0\x80", std::nullopt, "PFL_ENCODING_REQUIRED",
     "the file is not UTF-8 (byte 1) and has no byte-order mark; name its encoding"},
    {"EncodedSurrogate", "a\xed\xa0\x80", std::nullopt, "PFL_ENCODING_REQUIRED",
     "the file is not UTF-8 (byte 1) and has no byte-order mark; name its encoding"},
    // A NUL is UTF-8, but no name holds one: it says the file is rather UTF-16 without its mark.
    {"NulBeforeABadByte", std::string("ab\0\xff", 4), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"BadByteBeforeANul", std::string("a\xff\0", 3), std::nullopt, "PFL_ENCODING_REQUIRED",
     "the file is not UTF-8 (byte 1) and has no byte-order mark; name its encoding"},
    {"Utf16LittleEndianWithoutMark", std::string("A\0\x41\x01", 4), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 1 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"BadByteAfterUtf8Mark", "\xef\xbb\xbf" "abcdefg\xff", std::nullopt, "PFL_ENCODING_INVALID",
     "byte 10 is not valid in the encoding utf-8"},
    {"NamedUtf8", "abc\x80", Encoding::Utf8, "PFL_ENCODING_INVALID", "byte 3 is not valid in the encoding utf-8"},
    {"OddUtf16", std::string("\xff\xfe" "A\0B", 5), std::nullopt, "PFL_ENCODING_INVALID",
     "byte 4 is not valid in the encoding utf-16le"},
    {"NamedOddUtf16", "A", Encoding::Utf16Be, "PFL_ENCODING_INVALID", "byte 0 is not valid in the encoding utf-16be"},
    {"UnpairedHighSurrogate", std::string("\xff\xfe\x42\xd8" "A\0", 6), std::nullopt, "PFL_ENCODING_INVALID",
     "byte 2 is not valid in the encoding utf-16le"},
    {"HighSurrogateLast", std::string("\xfe\xff\0A\xd8\x42", 6), std::nullopt, "PFL_ENCODING_INVALID",
     "byte 4 is not valid in the encoding utf-16be"},
    {"HighSurrogateBeforeOddByte", "\xff\xfe\x42\xd8\x01", std::nullopt, "PFL_ENCODING_INVALID",
     "byte 2 is not valid in the encoding utf-16le"},
    {"LoneLowSurrogate", std::string("\xff\xfe" "A\0\0\xdc", 6), std::nullopt, "PFL_ENCODING_INVALID",
     "byte 4 is not valid in the encoding utf-16le"},
    {"Windows1252Undefined", std::string(57, 'a') + "\x81", Encoding::Windows1252, "PFL_ENCODING_INVALID",
     "byte 57 is not valid in the encoding windows-1252"},
    {"Windows1250Undefined", "ab\x98", Encoding::Windows1250, "PFL_ENCODING_INVALID",
     "byte 2 is not valid in the encoding windows-1250"},
    // A NUL is no character of a name, whatever the mark or the encoding named: the file is in
    // another encoding, UTF-16 or UTF-32 most likely.
    {"NulInNamedUtf8", std::string("Dv\0o\xc5\x99\xc3\xa1k", 9), Encoding::Utf8, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"NulBehindUtf8Mark", std::string("\xef\xbb\xbf" "a\0", 5), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 4 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"NulBeforeABadByteBehindUtf8Mark", std::string("\xef\xbb\xbf" "a\0\xff", 6), std::nullopt,
     "PFL_NUL_CHARACTER", "byte 4 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"NulBehindUtf16Mark", std::string("\xff\xfe" "A\0\0\0", 6), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 4 is a NUL, which no name holds: the file is likely in another encoding than utf-16le"},
    {"NulInNamedUtf16BigEndian", std::string("\0A\0\0", 4), Encoding::Utf16Be, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-16be"},
    {"Utf16WithoutMarkNamedWindows1252", std::string("S\0m\0", 4), Encoding::Windows1252, "PFL_NUL_CHARACTER",
     "byte 1 is a NUL, which no name holds: the file is likely in another encoding than windows-1252"},
    {"Utf16WithoutMarkNamedIso8859_1", std::string("\0S\0m", 4), Encoding::Iso8859_1, "PFL_NUL_CHARACTER",
     "byte 0 is a NUL, which no name holds: the file is likely in another encoding than iso-8859-1"},
    {"NulInNamedWindows1250", std::string("Dvo\xf8\0k", 6), Encoding::Windows1250, "PFL_NUL_CHARACTER",
     "byte 4 is a NUL, which no name holds: the file is likely in another encoding than windows-1250"},
    {"NulInNamedIso8859_2", std::string("ab\0", 3), Encoding::Iso8859_2, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than iso-8859-2"},
    // UTF-32's marks are no UTF-16 mark followed by a NUL, nor a NUL before one, and win over a
    // named encoding as every mark does.
    {"Utf32LittleEndianMark", std::string("\xff\xfe\0\0S\0\0\0", 8), std::nullopt, "PFL_ENCODING_UNSUPPORTED",
     "the file begins with the byte-order mark of utf-32le, an encoding that is not read"},
    {"Utf32LittleEndianMarkNamedWindows1252", std::string("\xff\xfe\0\0S\0\0\0", 8), Encoding::Windows1252,
     "PFL_ENCODING_UNSUPPORTED", "the file begins with the byte-order mark of utf-32le, an encoding that is not read"},
    {"Utf32BigEndianMark", std::string("\0\0\xfe\xff\0\0\0S", 8), Encoding::Utf16Be, "PFL_ENCODING_UNSUPPORTED",
     "the file begins with the byte-order mark of utf-32be, an encoding that is not read"},
    // Those marks are UTF-32's only where what follows can be UTF-32: UTF-16's mark before a NUL,
    // and a NUL before UTF-16's big-endian mark, are read as what they are.
    {"Utf16LittleEndianMarkBeforeANul", std::string("\xff\xfe\0\0S\0u\0", 8), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-16le"},
    {"Utf16LittleEndianMarkBeforeANulNamedWindows1252", std::string("\xff\xfe\0\0S\0u\0", 8), Encoding::Windows1252,
     "PFL_NUL_CHARACTER", "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-16le"},
    {"NulBeforeUtf16BigEndianMark", std::string("\0\0\xfe\xff\0S\0u", 8), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 0 is a NUL, which no name holds: the file is likely in another encoding than utf-8"},
    {"NulBeforeUtf16BigEndianMarkNamed", std::string("\0\0\xfe\xff\0S\0u", 8), Encoding::Utf16Be,
     "PFL_NUL_CHARACTER", "byte 0 is a NUL, which no name holds: the file is likely in another encoding than utf-16be"},
    {"Utf32MarkBeforeASurrogate", std::string("\xff\xfe\0\0\0\xd8\0\0", 8), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-16le"},
    {"Utf32MarkBeforeAPartUnit", std::string("\xff\xfe\0\0S\0\0", 7), std::nullopt, "PFL_NUL_CHARACTER",
     "byte 2 is a NUL, which no name holds: the file is likely in another encoding than utf-16le"},
    {"Utf32MarkAlone", std::string("\xff\xfe\0\0", 4), std::nullopt, "PFL_ENCODING_UNSUPPORTED",
     "the file begins with the byte-order mark of utf-32le, an encoding that is not read"},
    {"Utf32MarkBeforeTheLastCodePoint", std::string("\xff\xfe\0\0\xff\xff\x10\0", 8), std::nullopt,
     "PFL_ENCODING_UNSUPPORTED", "the file begins with the byte-order mark of utf-32le, an encoding that is not read"},
};

class BadBytes : public ::testing::TestWithParam<BadBytesCase> {};

TEST_P(BadBytes, RefuseAtTheFirstOne) {
    const BadBytesCase& c = GetParam();
    auto decoded = decode(bytes_of(c.bytes), c.named);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().code(), c.code);
    EXPECT_EQ(decoded.error().message(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Files, BadBytes, ::testing::ValuesIn(kBadBytes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodingError, NamesTheEncodingAFileWithANulWasReadIn) {
    const std::tuple<std::string, std::optional<Encoding>, const char*, const char*> cases[] = {
        {std::string("S\0m\0", 4), std::nullopt, "encoding=utf_8", "offset=1"},
        {std::string("S\0m\0", 4), Encoding::Iso8859_1, "encoding=iso_8859_1", "offset=1"},
        {std::string("\0S\0\0", 4), Encoding::Utf16Be, "encoding=utf_16be", "offset=2"},
    };
    for (const auto& [bytes, named, word, offset] : cases) {
        auto decoded = decode(bytes_of(bytes), named);
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().code(), "PFL_NUL_CHARACTER");
        EXPECT_THAT(arguments(decoded.error().arguments()), ::testing::ElementsAre(word, offset));
    }
}

TEST(DecodingError, NamesAnEncodingNotReadByItsArgumentKeyword) {
    for (const auto& [mark, word] : {std::pair{std::string("\xff\xfe\0\0", 4), "encoding=utf_32le"},
                                     std::pair{std::string("\0\0\xfe\xff", 4), "encoding=utf_32be"}}) {
        auto decoded = decode(bytes_of(mark), std::nullopt);
        ASSERT_FALSE(decoded.ok());
        EXPECT_THAT(arguments(decoded.error().arguments()), ::testing::ElementsAre(word));
    }
}

TEST(DecodingError, NamesTheEncodingByItsArgumentKeyword) {
    auto decoded = decode(bytes_of(std::string(57, 'a') + "\x81"), Encoding::Windows1252);
    ASSERT_FALSE(decoded.ok());
    EXPECT_THAT(arguments(decoded.error().arguments()), ::testing::ElementsAre("encoding=windows_1252", "offset=57"));
}

TEST(CodePages, LeaveUndefinedExactlyTheBytesOfThePublishedTables) {
    const std::pair<Encoding, std::vector<unsigned>> cases[] = {
        {Encoding::Windows1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
        {Encoding::Windows1252, {0x81, 0x8d, 0x8f, 0x90, 0x9d}},
        {Encoding::Iso8859_1, {}},
        {Encoding::Iso8859_2, {}},
    };
    for (const auto& [encoding, undefined] : cases) {
        SCOPED_TRACE(options::keyword(encoding));
        const CodePage table = code_page(encoding);
        std::vector<unsigned> found;
        for (unsigned byte = 0x80; byte <= 0xff; ++byte)
            if (!table[byte - 0x80]) found.push_back(byte);
        EXPECT_EQ(found, undefined);
    }
    // A few letters each table must place where the code page has them.
    EXPECT_EQ(code_page(Encoding::Windows1250)[0xe8 - 0x80], U'\u010d');  // č
    EXPECT_EQ(code_page(Encoding::Windows1252)[0x8a - 0x80], U'\u0160');  // Š
    EXPECT_EQ(code_page(Encoding::Iso8859_2)[0xa3 - 0x80], U'\u0141');    // Ł
    EXPECT_EQ(code_page(Encoding::Iso8859_1)[0xff - 0x80], U'\u00ff');    // ÿ
}

TEST(Lines, EndAtLineFeedsAndDropOneCarriageReturnBeforeThem) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"a;b\r\n", {"a;b"}},
        {"a;b\n", {"a;b"}},
        {"a;b", {"a;b"}},
        {"a;b\n\n", {"a;b", ""}},
        {"a\rb", {"a\rb"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"", {""}},
        {"\n", {""}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Records lines(text);
        std::vector<std::string> found;
        std::uint64_t number = 0;
        while (std::optional<Line> line = lines.line()) {
            EXPECT_EQ(line->number, ++number);
            found.emplace_back(line->text);
            lines.skip_line();
        }
        EXPECT_EQ(found, expected);
    }
}

// A carriage return before the end of a line may end a line of another file; one that only
// precedes a line's end does not.
TEST(Records, NameTheirLinesThatHoldACarriageReturnBeforeTheirEnd) {
    struct CarriageReturnCase {
        const char* what;
        std::string text;
        std::vector<std::pair<std::uint64_t, std::vector<std::uint64_t>>> records;  // first line, lines named
    };
    const CarriageReturnCase cases[] = {
        {"inside a line", "a;b\nc\rd;e\nf", {{1, {}}, {2, {2}}, {3, {}}}},
        {"several on one line", "a\rb\rc\r\rd", {{1, {1}}}},
        {"before the line feed", "a;b\r\nc\r\r\nd", {{1, {}}, {2, {}}, {3, {}}}},
        {"at the end of the text", "a\nb\r\r", {{1, {}}, {2, {}}}},
        {"in a quoted cell", "a;\"b\rc\"\nd", {{1, {1}}, {2, {}}}},
        {"on the lines of a quoted cell", "a;\"b\r\nc\rd\ne\rf\";g\nh", {{1, {2, 3}}, {4, {}}}},
    };
    for (const CarriageReturnCase& c : cases) {
        SCOPED_TRACE(c.what);
        Records records(c.text);
        std::vector<std::pair<std::uint64_t, std::vector<std::uint64_t>>> found;
        while (std::optional<Record> record = records.next(';', RowColumns{})) {
            std::vector<std::uint64_t> lines;
            for (const LineBreakAt& at : lines_with_line_break(*record)) {
                EXPECT_EQ(at.character, LineBreak::CarriageReturn);
                lines.push_back(at.line);
            }
            found.emplace_back(record->line, std::move(lines));
        }
        EXPECT_EQ(found, c.records);
    }
}

// The other characters that end lines in some files are named as a carriage return is, each line
// once with the first of them; a run of them that only precedes the line's end hides no line.
TEST(Records, NameTheirLinesThatHoldAnotherLineBreakBeforeTheirEnd) {
    struct LineBreakCase {
        const char* what;
        std::string text;
        std::vector<LineBreakAt> lines;
    };
    const LineBreakCase cases[] = {
        {"a vertical tab", "a\vb", {{1, LineBreak::VerticalTab}}},
        {"a form feed", "a\fb", {{1, LineBreak::FormFeed}}},
        {"NEXT LINE", "a\u0085b", {{1, LineBreak::NextLine}}},
        {"LINE SEPARATOR", "a\u2028b", {{1, LineBreak::LineSeparator}}},
        {"PARAGRAPH SEPARATOR", "a\u2029b", {{1, LineBreak::ParagraphSeparator}}},
        {"the first of a line, then the next line's", "a\u2028\rb\fc\n\nd\ve", {{1, LineBreak::LineSeparator}, {3, LineBreak::VerticalTab}}},
        {"a run before the line feed", "a\f\r\v\nb\r\r", {}},
        // A cell keeps these three: at the end of a line they would end its last cell.
        {"a LINE SEPARATOR before the line feed", "a;b\u2028\nc", {{1, LineBreak::LineSeparator}}},
        {"PARAGRAPH SEPARATORs before CR LF", "a\u2029\u2029\r\nb", {{1, LineBreak::ParagraphSeparator}}},
        {"NEXT LINE at the end of the text", "a\nb\u0085", {{2, LineBreak::NextLine}}},
        {"the one a cell keeps, in a run", "a\f\r\u2029\nb", {{1, LineBreak::ParagraphSeparator}}},
        {"other characters of the same bytes", "\u0084\u2027\u202a\u00a0\u0105", {}},
    };
    for (const LineBreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines_with_line_break(Record{1, c.text, 1}), c.lines);
    }
}

// A C1 control is named with its line and where it stands; the characters of the same lead byte
// beyond it (NO-BREAK SPACE, ©) are none.
TEST(Records, NameTheC1ControlsTheyHold) {
    EXPECT_EQ(c1_controls(Record{2, "\u008aimek;Jan\u0096\nN\u00e1k;\u00a0\u00a9\n\u0080\u009f", 3}),
              (std::vector<ControlIn>{{2, 0x8a, 0}, {2, 0x96, 10}, {4, 0x80, 23}, {4, 0x9f, 25}}));
    EXPECT_EQ(c1_controls(Record{1, "\u007f\u00a0\u0100", 1}), std::vector<ControlIn>{});
}

// Where a row ends when no column is read: a note that closes properly takes its line breaks, one
// closed badly the lines up to the first at whose end its quotes are even in number, however far;
// one that nothing closes, or no line evens, ends with its own line.
TEST(Records, ANoteTakesTheLinesUpToItsClosingQuote) {
    struct RecordsCase {
        const char* what;
        std::string text;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> records;  // first line, lines taken
    };
    const RecordsCase cases[] = {
        {"a proper cell over two lines", "a;\"b\nc\";d\ne", {{1, 2}, {3, 1}}},
        {"stray quotes closed on the next line", "a;\"He said \"hi\"\nthen left\"\ne", {{1, 2}, {3, 1}}},
        {"a blank after the closing quote", "a;\"x\ny\" \ne", {{1, 2}, {3, 1}}},
        {"text after the closing quote", "a;\"x\ny\"z\ne", {{1, 2}, {3, 1}}},
        // A quote after a blank opens nothing: its line is a record of its own.
        {"a blank before a quote", "a; \"He said \"hi\"\nthen left\"\ne", {{1, 1}, {2, 1}, {3, 1}}},
        {"lines without quotes between", "a;\"x\"y\"\nb\nc\"\ne", {{1, 3}, {4, 1}}},
        {"a line whose quotes pair up stays open", "a;\"x\"y\"\nb \"c\" d\ne\"\nf", {{1, 3}, {4, 1}}},
        // Even from the opening quote to the end of its line: nothing is left open.
        {"stray quotes that pair up", "a;\"x\"y\"\"\nb\"\nc", {{1, 1}, {2, 1}, {3, 1}}},
        {"never closed", "a;\"x\nb\nc", {{1, 1}, {2, 1}, {3, 1}}},
        {"never even", "a;\"x\"y\"\n\"b\";c\nd", {{1, 1}, {2, 1}, {3, 1}}},
        // The quote that opens a later line's cell closes the note as any quote does.
        {"the next line opens a later cell", "a;\"x\"y\"\nb;\"c\nd", {{1, 2}, {3, 1}}},
        {"the next line's quote after a blank closes", "a;\"x\"y\"\nb; \"c\nd", {{1, 2}, {3, 1}}},
        {"far on", "a;\"x\"y\"\n0123456789\n0123456789\nz\"\nd", {{1, 4}, {5, 1}}},
        {"closed properly far on", "a;\"x\n0123456789\n0123456789\nz\";b\nd", {{1, 4}, {5, 1}}},
        // After a note that no line evens, a later note broken likewise ends with its line.
        {"a later note after one never even", "a;\"x\"y\"\nb\"c;\"d\"e\"\nf", {{1, 1}, {2, 1}, {3, 1}}},
        // A pair of quotes right after the opening one is part of the note.
        {"pairs of quotes over lines", "a;\"\"\"\n\"\"x\"\ng", {{1, 2}, {3, 1}}},
    };
    for (const RecordsCase& c : cases) {
        SCOPED_TRACE(c.what);
        Records records(c.text);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> found;
        while (std::optional<Record> record = records.next(';', RowColumns{})) found.emplace_back(record->line, record->lines);
        EXPECT_EQ(found, c.records);
    }
}

// A cell of a column read as a field ends with its line, whether its quote is never closed there or
// closed badly; the lines after it begin records of their own. A note beside it still runs on.
TEST(Records, ACellReadEndsWithItsLine) {
    struct RowCase {
        const char* what;
        std::string text;
        std::vector<bool> read;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> records;  // first line, lines taken
    };
    const RowCase cases[] = {
        {"a name left open", "\"a;b\nc;d\"\ne", {true}, {{1, 1}, {2, 1}, {3, 1}}},
        {"a name never closed", "a;\"b\nc\nd", {false, true}, {{1, 1}, {2, 1}, {3, 1}}},
        {"a name closed on its own line", "\"a\";b\nc", {true}, {{1, 1}, {2, 1}}},
        {"a name closed badly", "\"a\"b;c\nd\"\ne", {true}, {{1, 1}, {2, 1}, {3, 1}}},
        {"a note runs on", "a;\"b\nc\";d\ne", {true, false}, {{1, 2}, {3, 1}}},
        {"a column past the list runs on", "a;b;\"c\nd\"\ne", {true}, {{1, 2}, {3, 1}}},
        {"a quoted separator keeps the column", "\"a;b\";\"c\nd\"\ne", {false, true}, {{1, 1}, {2, 1}, {3, 1}}},
        // After a note over lines, a cell read ends with the line it stands on.
        {"a cell read after a note", "\"a\nb\";\"c\nd\"\ne", {false, true}, {{1, 2}, {3, 1}, {4, 1}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        Records records(c.text);
        const RowColumns columns{c.read};
        std::vector<std::pair<std::uint64_t, std::uint64_t>> found;
        while (std::optional<Record> record = records.next(';', columns)) found.emplace_back(record->line, record->lines);
        EXPECT_EQ(found, c.records);
    }
}

struct CellsCase {
    const char* name;
    std::string line;
    char separator;
    std::uint64_t columns;
    std::uint64_t cell_length;
    std::optional<std::vector<std::string>> cells;  // none: refused with `failure`
    CellFailure failure = CellFailure::Quoting;
};

const CellsCase kCells[] = {
    {"QuotedSeparator", "\"x;y\";z", ';', 256, 1024, std::vector<std::string>{"x;y", "z"}},
    {"DoubledQuote", "\"a\"\"b\"", ';', 256, 1024, std::vector<std::string>{"a\"b"}},
    {"TwoQuotesAreEmpty", "\"\";x", ';', 256, 1024, std::vector<std::string>{"", "x"}},
    {"TextAfterClosingQuote", "\"ab\"c", ';', 256, 1024, std::nullopt, CellFailure::Quoting},
    {"UnclosedQuote", "\"ab", ';', 256, 1024, std::nullopt, CellFailure::Quoting},
    {"LoneQuoteAtTheEnd", "a;\"", ';', 256, 1024, std::nullopt, CellFailure::Quoting},
    {"QuoteInsideIsOrdinary", "a\"b", ';', 256, 1024, std::vector<std::string>{"a\"b"}},
    // A quote opens a quoted cell only as its first character: after white space it is ordinary.
    {"BlanksBeforeAQuote", "  \"x;y\";z", ';', 256, 1024, std::vector<std::string>{"\"x", "y\"", "z"}},
    {"BlankAndTabBeforeAQuote", "a; \t\"x\"y", ';', 256, 1024, std::vector<std::string>{"a", "\"x\"y"}},
    {"WhiteSpaceCollapsed", "  Smith  ,  John ", ',', 256, 1024, std::vector<std::string>{"Smith", "John"}},
    {"InnerRunsBecomeOneSpace", "van\t\x7f der\xc2\xa0 Berg", ';', 256, 1024,
     std::vector<std::string>{"van der Berg"}},
    {"BlanksAndNoBreakSpacesAreEmpty", " \xc2\xa0 \xc2\xa0;x", ';', 256, 1024, std::vector<std::string>{"", "x"}},
    {"WideSpacesStay", "\xe2\x80\x83" "a", ';', 256, 1024, std::vector<std::string>{"\xe2\x80\x83" "a"}},
    {"TrailingEmptiesDropped", "a;;", ';', 256, 1024, std::vector<std::string>{"a"}},
    {"BlankLineHasNoCells", "  ", ';', 256, 1024, std::vector<std::string>{}},
    {"TwoCellsUnderTwo", "a;b", ';', 2, 1024, std::vector<std::string>{"a", "b"}},
    {"SeparatorAfterTheLastAllowed", "a;b;", ';', 2, 1024, std::nullopt, CellFailure::TooManyCells},
    {"EmptyCellsCountTowardsTheBound", "a;;", ';', 2, 1024, std::nullopt, CellFailure::TooManyCells},
    {"NoCellsAllowed", "", ';', 0, 1024, std::nullopt, CellFailure::TooManyCells},
    {"CellAtTheLength", std::string(1024, 'x'), ';', 256, 1024, std::vector<std::string>{std::string(1024, 'x')}},
    {"CellPastTheLength", std::string(1025, 'x'), ';', 256, 1024, std::nullopt, CellFailure::CellTooLong},
    // The length is in UTF-8 bytes, before white space is collapsed.
    {"WideLettersPastTheLength", [] {
         std::string line;
         for (int i = 0; i < 513; ++i) line += "\xc4\x8d";
         return line;
     }(),
     ';', 256, 1024, std::nullopt, CellFailure::CellTooLong},
    {"BlanksCountTowardsTheLength", "a" + std::string(1024, ' '), ';', 256, 1024, std::nullopt,
     CellFailure::CellTooLong},
    {"DoubledQuotesCountOnce", "\"" + std::string(1024, '"') + "\"", ';', 256, 512,
     std::vector<std::string>{std::string(512, '"')}},
};

class Cells : public ::testing::TestWithParam<CellsCase> {};

// A quote in a cell that is not quoted is told, as the tail of a cell broken over lines leaves
// one; a quoted cell's own quotes are not. A cell over the bound that holds a line break is a
// note too long, which ends a row, not the read.
TEST(Split, TellsAStrayQuoteAndANoteTooLong) {
    auto split_cells = split("a\"b;\"c\"\"d\"; \"e\";f", ';', 256, 1024);
    ASSERT_TRUE(split_cells.ok());
    EXPECT_EQ(split_cells.value(), (std::vector<Cell>{{"a\"b", true, 0, 3, false},
                                                      {"c\"d", false, 4, 10, true},
                                                      {"\"e\"", true, 11, 15, false},
                                                      {"f", false, 16, 17, false}}));
    // The empty cells at the end are cells too, where a character may stand; `filled` leaves them
    // out.
    auto trailing = split("a;\v;\"\"", ';', 256, 1024);
    ASSERT_TRUE(trailing.ok());
    EXPECT_EQ(trailing.value(),
              (std::vector<Cell>{{"a", false, 0, 1, false}, {"", false, 2, 3, false}, {"", false, 4, 6, true}}));
    EXPECT_EQ(filled(trailing.value()), 1u);
    // No quoted cell opens in the first bytes given: they are the rest of a cell an earlier line
    // left open.
    auto plain = split("Jr\";\"x\";\"y", ';', 256, 1024, 3);
    ASSERT_FALSE(plain.ok());
    EXPECT_EQ(split("\";\"x\"", ';', 256, 1024, 1).value(),
              (std::vector<Cell>{{"\"", true, 0, 1, false}, {"x", false, 2, 5, true}}));
    EXPECT_EQ(split("\"x\ny\";z", ';', 256, 2).error(), (CellError{CellFailure::NoteTooLong, 0}));
    EXPECT_EQ(split("z;\"x\r\n\";z", ';', 256, 2).error(), (CellError{CellFailure::NoteTooLong, 2}));
    EXPECT_EQ(split("\"xyz\";z", ';', 256, 2).error(), (CellError{CellFailure::CellTooLong, 0}));
}

TEST_P(Cells, SplitOrRefuse) {
    const CellsCase& c = GetParam();
    auto split = cells(c.line, c.separator, c.columns, c.cell_length);
    if (!c.cells) {
        ASSERT_FALSE(split.ok());
        EXPECT_EQ(split.error(), c.failure);
        return;
    }
    ASSERT_TRUE(split.ok());
    EXPECT_EQ(split.value(), *c.cells);
}

INSTANTIATE_TEST_SUITE_P(Lines, Cells, ::testing::ValuesIn(kCells),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quoted, EscapesWhatDoesNotPrintVisibly) {
    const std::pair<std::string, std::string> cases[] = {
        {"Smith", "\"Smith\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("\t\r\n\0", 4), "\"\\t\\r\\n\\0\""},
        {"\x01\x7f", "\"\\u{1}\\u{7f}\""},
        {"e\xcc\x81", "\"e\\u{301}\""},            // a combining acute accent
        {"\xc3\xa9 x", "\"\xc3\xa9 x\""},          // é and the space stay
        {"\xe2\x80\x83\xe2\x80\xa8", "\"\\u{2003}\\u{2028}\""},  // EM SPACE, LINE SEPARATOR
        {"\xe2\x80\x8b\xef\xbb\xbf", "\"\\u{200b}\\u{feff}\""},  // format characters
        {"\xf3\xb0\x80\x80\xcd\xb8", "\"\\u{f0000}\\u{378}\""},  // private use, unassigned
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text::quoted(text), expected);
}

}  // namespace
}  // namespace quorvane_json::participants_file::text
