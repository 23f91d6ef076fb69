// Participants files as spreadsheet programs export them, each read and compared with what the
// script that wrote it (with its own encoders) says it holds: the small files committed beside
// the script and its 2,500-row files made when the tests are built.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/participants_file/participants_support.hpp"
#include "quorvane_json/participants_file.hpp"

namespace quorvane_json::participants_file {
namespace {

std::string file_bytes(const std::filesystem::path& path) {
    // Binary mode keeps CR LF pairs as they are on platforms whose text mode would translate them;
    // the reader has to see the file's own line ends and encoding.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw quorvane_core::Defect("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A newline at the end adds no empty line: "a\nb\n" and "a\nb" both give two lines. This
    // matters because the number of lines is compared too.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A missing number is empty text, while a 0 stays "0", so the two remain distinct in the
// comparison.
std::string optional_number(const std::optional<std::uint32_t>& n) { return n ? std::to_string(*n) : ""; }

/// A row as the expectation writes it.
std::string row_text(const Row& row) {
    const auto& d = row.details;
    return fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", row.line, d.surname, d.given_name,
                       d.title ? d.title->code() : "", d.title_text.value_or(""), optional_number(d.international_rating),
                       optional_number(d.national_rating), d.federation.value_or(""), d.fide_id.value_or(""),
                       d.birth_date.value_or(""), d.sex.value_or(""), optional_number(row.tpn));
}

// The ASSERT macros return from this function only, so after a failed fixture check_folder still
// goes on to the next one.
void check_fixture(const std::filesystem::path& path) {
    SCOPED_TRACE(path.filename().string());
    // The suffix is added to the full name, as in "a.csv.expected". Its extension is then neither
    // .csv nor .txt, and check_folder does not take it for a fixture.
    const std::vector<std::string> expected = lines_of(file_bytes(path.string() + ".expected"));
    ASSERT_GE(expected.size(), 3u);
    std::istringstream encoding_line(expected[0]);
    std::string word, named, encoding, encoding_source;
    // Of the four words only `named` steers the read: "-" means that no encoding is given in the
    // options. The line as a whole is compared after the read.
    encoding_line >> word >> named >> encoding >> encoding_source;

    ReadOptions options;
    if (named != "-") options.encoding = options::encoding_of(named);
    const std::string bytes = file_bytes(path);
    // A file in a code page is not UTF-8, and nothing in it says which code page it is; UTF-16
    // without its mark may be UTF-8 byte for byte, but not without NULs.
    if (named != "-") {
        auto unnamed = participants_file::read(participants_support::bytes_of(bytes), {});
        ASSERT_FALSE(unnamed.ok());
        EXPECT_THAT(unnamed.error().code(), ::testing::AnyOf("PFL_ENCODING_REQUIRED", "PFL_NUL_CHARACTER"));
    }
    auto read = participants_file::read(participants_support::bytes_of(bytes), options);
    // A refused file has its refusal as the third and last line, with the arguments as
    // "name=value" parted by spaces. Without arguments the line ends in a space after the code.
    // The first two lines are not compared in this case.
    if (expected[2].starts_with("refused ")) {
        ASSERT_FALSE(read.ok());
        const std::vector<std::string> arguments = participants_support::arguments(read.error().arguments());
        EXPECT_EQ(expected[2], fmt::format("refused {} {}", read.error().code(), fmt::join(arguments, " ")));
        EXPECT_EQ(expected.size(), 3u);
        return;
    }
    ASSERT_TRUE(read.ok()) << read.error().message();
    const Preview& preview = read.value();

    EXPECT_EQ(expected[0], fmt::format("encoding {} {} {}", named, options::keyword(preview.encoding),
                                       options::word(preview.encoding_source)));
    EXPECT_EQ(expected[1], fmt::format("separator {} {}", options::keyword(preview.separator),
                                       options::word(preview.separator_source)));
    // The first two lines were compared above and are copied, so that positions in `found` match
    // those in the expectation.
    std::vector<std::string> found = {expected[0], expected[1], fmt::format("columns {}", preview.columns.size())};
    // read() is asked before the field is used: a column that is not read is written as "-".
    for (const Column& column : preview.columns)
        found.push_back(fmt::format("{}|{}|{}", column.number, column.label,
                                    column.read() ? options::keyword(*column.field) : "-"));
    found.push_back(fmt::format("rows {}", preview.rows.size()));
    std::vector<std::string> marked;
    for (const Row& row : preview.rows) {
        found.push_back(row_text(row));
        // A row that is selected and has no findings is left out of the closing section, and the
        // section is absent when no row is left for it. An unexpected finding therefore shows up
        // as extra lines.
        if (row.findings.empty() && row.selected) continue;
        std::vector<std::string_view> codes;
        for (const Finding& finding : row.findings) codes.push_back(finding.code);
        // Not being addable outranks not being selected. A row with findings may still be
        // "selected".
        const char* state = !row.addable ? "not_addable" : !row.selected ? "not_selected" : "selected";
        marked.push_back(fmt::format("{}|{}|{}", row.line, state, fmt::join(codes, ",")));
    }
    if (!marked.empty()) {
        found.push_back(fmt::format("findings {}", marked.size()));
        found.insert(found.end(), marked.begin(), marked.end());
    }
    EXPECT_EQ(found, expected);
}

void check_folder(const char* folder, std::size_t at_least) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".csv" || path.extension() == ".txt") files.push_back(path);
    }
    // A directory is listed in no specified order; sorting makes the order of failures repeatable.
    std::sort(files.begin(), files.end());
    // Without a minimum, an empty folder would pass with nothing checked. More files than the
    // minimum are fine.
    EXPECT_GE(files.size(), at_least);
    for (const auto& path : files) check_fixture(path);
}

TEST(ParticipantsFixtures, SmallFilesReadAsWritten) { check_folder(QUORVANE_PARTICIPANTS_FIXTURES, 10); }

TEST(ParticipantsFixtures, LargeFilesReadAsWritten) { check_folder(QUORVANE_LARGE_PARTICIPANTS_FIXTURES, 3); }

}  // namespace
}  // namespace quorvane_json::participants_file
