// Writing then parsing gives back the records, apart from the writer's normalisations (texts
// lose trailing white space, an opponent zero comes back as none, trailing empty round blocks
// disappear), over many seeded random files. The parser's leniency (line ends, letter case of
// codes, trailing blanks, blanks in the 240 record) is shown on the same files.

#include <cctype>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/record_support.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_trf {
namespace {

using record::TrfFile;

constexpr std::uint64_t kFiles = 400;

void expect_same_records(const TrfFile& read, const TrfFile& expected) {
    ASSERT_EQ(read.records.size(), expected.records.size());
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "record " << i + 1);
        EXPECT_EQ(read.records[i], expected.records[i]);
    }
}

TEST(RoundTrip, WriteThenParseGivesTheNormalisedRecords) {
    for (std::uint64_t seed = 1; seed <= kFiles; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937_64 random(seed);
        const TrfFile file = testing_support::random_file(random);
        const auto written = write::write_with(file, seed % 2 == 0);
        ASSERT_TRUE(written.ok()) << written.error().message();
        const auto parsed = parse::parse(written.value());
        ASSERT_TRUE(parsed.ok()) << parsed.error().message();
        const TrfFile expected = testing_support::normalised(file);
        expect_same_records(parsed.value(), expected);
        // Writing what was read gives the bytes of the normalised records, so a text written
        // from parsed records is a fixed point of parsing and writing.
        const auto rewritten = write::write_with(parsed.value(), seed % 2 == 0);
        ASSERT_TRUE(rewritten.ok()) << rewritten.error().message();
        EXPECT_EQ(rewritten.value(), write::write_with(expected, seed % 2 == 0).value());
    }
}

// The canonical text in the shapes other programs write: each line ended by a line feed, a
// carriage return or both; player lines with trailing blanks and their colours and results in
// lower case; 240 records with their type in lower case and more blanks between the items.
std::string lenient(const std::string& canonical, std::mt19937_64& random) {
    std::string out;
    characters::Columns columns;
    for (std::size_t at = 0; at < canonical.size();) {
        const std::size_t end = canonical.find('\n', at);
        std::string line = canonical.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("001")) {
            columns.assign(line);
            std::string changed;
            for (std::size_t column = 1; column <= columns.size(); ++column) {
                std::string c(columns.slice(column, 1));
                // The column's place in its round block; none before the first block.
                const std::size_t offset = column >= layout::kFirstRoundColumn
                                               ? (column - layout::kFirstRoundColumn) % layout::kRoundWidth
                                               : layout::kRoundWidth;
                const bool code = offset == layout::kColourOffset || offset == layout::kResultOffset;
                if (code && random() % 2) c = std::string(1, static_cast<char>(std::tolower(c[0])));
                changed += c;
            }
            line = changed + std::string(random() % 12, ' ');
        } else if (line.starts_with("240")) {
            std::string changed = "240";
            for (std::size_t i = 3; i < line.size(); ++i) {
                if (line[i] == ' ') changed += std::string(1 + random() % 3, ' ');
                else changed += i == 4 && random() % 2 ? static_cast<char>(std::tolower(line[i])) : line[i];
            }
            line = changed;
        }
        constexpr const char* kEnds[] = {"\n", "\r", "\r\n"};
        out += line + kEnds[random() % 3];
    }
    return out;
}

TEST(RoundTrip, LenientShapesReadAsTheCanonicalText) {
    for (std::uint64_t seed = 1; seed <= kFiles; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937_64 random(seed);
        const TrfFile file = testing_support::random_file(random);
        const auto written = write::write_with(file, true);
        ASSERT_TRUE(written.ok()) << written.error().message();
        const std::string text = lenient(written.value(), random);
        const auto parsed = parse::parse(text);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message() << "\n" << text;
        expect_same_records(parsed.value(), testing_support::normalised(file));
    }
}

}  // namespace
}  // namespace quorvane_trf
