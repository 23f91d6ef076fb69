/*
 * Checks how points, tie-break sequences, scorings and round codes are turned into the short texts
 * of a rating report. The first two subjects run from tables: a row reaches its TEST_P body
 * through GetParam, and its name becomes the test's suffix. The scoring test looks first at
 * whether a record is written at all and then at whether its values can be represented. The last
 * test ties the numeric order of the round codes to their characters.
 */
#include "quorvane_application/rating_report/content.hpp"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::rating_report::content {
namespace {

using testing_support::points;

struct FormatCase {
    std::string_view name;
    std::int64_t numerator;
    std::uint64_t denominator;
    std::optional<std::string_view> text;  // none: no form
};

// GoogleTest finds PrintTo by argument-dependent lookup, so a failing case shows its name instead
// of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class PointsFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PointsFormat, OneDecimalInFourCharacters) {
    const FormatCase& c = GetParam();
    std::optional<std::string> text = format_points(points(c.numerator, c.denominator));
    if (!c.text) {
        EXPECT_EQ(text, std::nullopt);
        // Leaving here keeps the dereference of c.text below away from an empty optional.
        return;
    }
    EXPECT_EQ(text, std::string(*c.text));
}

// A value has a form when ten times it is a whole number from 0 to 999. 21/2 gives 105 tenths,
// hence "10.5"; 1/4 gives 2.5 tenths and has none; 100 gives 1000 tenths, which would need five
// characters.
const FormatCase kFormats[] = {
    {"Zero", 0, 1, "0.0"},
    {"Half", 1, 2, "0.5"},
    {"Seven", 7, 1, "7.0"},
    {"TenAndAHalf", 21, 2, "10.5"},
    {"Fifths", 3, 5, "0.6"},
    {"Tenths", 7, 10, "0.7"},
    {"NinetyNine", 99, 1, "99.0"},
    {"Widest", 999, 10, "99.9"},
    {"Hundred", 100, 1, std::nullopt},
    {"Quarter", 1, 4, std::nullopt},
    {"Third", 1, 3, std::nullopt},
    {"MinusHalf", -1, 2, std::nullopt},
    // Ten times the largest numerator does not fit 64 bits.
    {"Largest", std::numeric_limits<std::int64_t>::max(), 1, std::nullopt},
    // Ten times this numerator is 2^64 + 4: taken in 64 bits, the tenths would wrap to "0.4".
    {"TenthsBeyond64Bits", 1844674407370955162, 1, std::nullopt},
};

// GoogleTest requires these suffixes to be unique and free of spaces and punctuation, which binds
// the name of a new row.
INSTANTIATE_TEST_SUITE_P(Cases, PointsFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecordCase {
    std::string_view name;
    std::string_view sequence;
    std::string_view record;
    std::vector<std::string> descriptors;
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class TieBreakRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TieBreakRecords, Record202OnlyWhenPointsComeFirstAndOnlyThere) {
    const RecordCase& c = GetParam();
    const TieBreakRecord record = tie_break_record(TieBreakSequence::parse(c.sequence).value());
    EXPECT_EQ(record.record, c.record);
    EXPECT_EQ(record.descriptors, c.descriptors);
}

// A leading PTS is implied by 202 and dropped from the descriptors, so the first two rows give the
// same record. With PTS later, alone or with an empty sequence, 212 is used and PTS is listed.
const RecordCase kRecords[] = {
    {"WithoutPoints", "BH/C1,SB", "202", {"BH/C1", "SB"}},
    {"PointsInFront", "PTS,BH/C1,SB", "202", {"BH/C1", "SB"}},
    {"PointsElsewhere", "DE,PTS,BH", "212", {"DE", "PTS", "BH"}},
    {"PointsAlone", "PTS", "212", {"PTS"}},
    {"Empty", "", "212", {"PTS"}},
    {"CanonicalForms", "bh/c1/m1, tpn/r", "202", {"BH/C1/M1", "TPN/R"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TieBreakRecords, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoringRecord, WrittenOnlyForAnotherScoring) {
    EXPECT_EQ(scoring_record(points(1), points(1, 2), points(0), points(1)), std::nullopt);
    // A bye worth the win is not written.
    const auto three = scoring_record(points(3), points(1), points(0), points(3));
    // The fourth value stays empty because the bye's 3 equals the win's 3; a bye of 2 below
    // differs and is kept.
    EXPECT_EQ(three, (ScoringRecord{points(3), points(1), points(0), std::nullopt}));
    EXPECT_TRUE(representable(*three));
    const auto bye = scoring_record(points(3), points(1), points(0), points(2));
    EXPECT_EQ(bye, (ScoringRecord{points(3), points(1), points(0), points(2)}));
    // The standard scoring with a bye worth a draw is written too.
    EXPECT_EQ(scoring_record(points(1), points(1, 2), points(0), points(1, 2)),
              (ScoringRecord{points(1), points(1, 2), points(0), points(1, 2)}));
    // One bad value is enough: here the negative loss, next the bye of 1/4, which has no
    // one-decimal form.
    EXPECT_FALSE(representable({points(1), points(1, 2), points(-1, 2), std::nullopt}));
    EXPECT_FALSE(representable({points(3), points(1), points(0), points(1, 4)}));
}

TEST(RoundCode, CharactersInTheirOrder) {
    std::string characters;
    // Walking the underlying values from 0 pins both the enumerators' order and their characters.
    // The twelve characters expected mean ZeroPointBye must have the value 11; a code placed after
    // it would not be visited.
    for (std::uint8_t code = 0; code <= static_cast<std::uint8_t>(RoundCode::ZeroPointBye); ++code)
        characters.push_back(character(static_cast<RoundCode>(code)));
    EXPECT_EQ(characters, "1=0+-WDLUFHZ");
}

}  // namespace
}  // namespace quorvane_application::rating_report::content
