/*
 * Checks how version texts are parsed and printed: a plain three-number engine version, a build
 * version that may carry a source revision after a plus sign, and a policy version. The two parse
 * tests walk tables of rows, where a refused text must give a fixed error code and an accepted one
 * must print back to exactly the same text. Because of that round trip, parse and display can only
 * change together.
 */
#include "quorvane_core/rules/versions.hpp"

#include <string>

#include <gtest/gtest.h>

namespace quorvane_core::rules::versions {
namespace {

TEST(EngineVersionParse, AcceptsThreePlainDecimalNumbers) {
    struct Row {
        std::string_view text;
        // Empty means that the text must be refused.
        std::optional<EngineVersion> version;
    };
    // The limit for each number is that of an unsigned 32-bit integer: 4294967295 passes,
    // 4294967296 is one too many, and 42949672950 must be refused rather than wrap round to a
    // smaller number.
    const Row rows[] = {
        {"0.1.0", EngineVersion{0, 1, 0}},
        {"10.20.30", EngineVersion{10, 20, 30}},
        {"4294967295.0.0", EngineVersion{4294967295u, 0, 0}},
        {"01.2.3", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"4294967296.0.0", std::nullopt},
        {"42949672950.0.0", std::nullopt},
        {"", std::nullopt},
        {"1.2. 3", std::nullopt},
        {"1..3", std::nullopt},
        {"+1.2.3", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto parsed = EngineVersion::parse(row.text);
        if (!row.version) {
            ASSERT_FALSE(parsed.ok());
            EXPECT_EQ(parsed.error().code(), "RSL_INVALID_ENGINE_VERSION");
            continue;
        }
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed.value(), *row.version);
        EXPECT_EQ(parsed.value().display(), row.text);
    }
}

TEST(EngineBuildVersionParse, SplitsAtTheFirstPlus) {
    // 64 characters is the longest revision accepted: the rows take it as it is and refuse it with
    // one more letter.
    const std::string revision64(64, 'a');
    struct Row {
        std::string text;
        std::optional<std::string_view> code;  // empty: parsed, and prints back to the text
        // In an accepted row, empty means that the parsed value must hold no revision.
        std::optional<std::string> revision;
    };
    const Row rows[] = {
        {"0.1.0", std::nullopt, std::nullopt},
        {"0.1.0+abc.def-1", std::nullopt, "abc.def-1"},
        {"1.4.0+ABC123", std::nullopt, "ABC123"},
        {"0.1.0+" + revision64, std::nullopt, revision64},
        {"0.1.0+" + revision64 + "a", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+a..b", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+.a", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+a.", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+a+b", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1.0+a_b", "RSL_INVALID_SOURCE_REVISION", std::nullopt},
        {"0.1+abc", "RSL_INVALID_ENGINE_VERSION", std::nullopt},
        {"0.1+", "RSL_INVALID_ENGINE_VERSION", std::nullopt},  // the version's error wins
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto parsed = EngineBuildVersion::parse(row.text);
        if (row.code) {
            ASSERT_FALSE(parsed.ok());
            EXPECT_EQ(parsed.error().code(), *row.code);
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << parsed.error().message();
        EXPECT_EQ(parsed.value().revision.has_value(), row.revision.has_value());
        if (row.revision) {
            EXPECT_EQ(parsed.value().revision->text(), *row.revision);
        }
        EXPECT_EQ(parsed.value().display(), row.text);
    }
}

TEST(ImplementationPolicy, VersionsStartAtOneAndPrintWithTheLetterV) {
    auto zero = ImplementationPolicyVersion::make(0);
    ASSERT_FALSE(zero.ok());
    EXPECT_EQ(zero.error().code(), "RSL_INVALID_POLICY_VERSION");
    auto one = ImplementationPolicyVersion::make(1).value();
    EXPECT_EQ(one.display(), "v1");
    // Being constexpr, this line also proves that an identifier can be made at compile time.
    constexpr ImplementationPolicyId kCanonical{"quorvane.tiebreak.canonical-sha256"};
    EXPECT_EQ(fmt::format("{}", kCanonical), "quorvane.tiebreak.canonical-sha256");
    EXPECT_EQ(kCanonical.display_with(one), "quorvane.tiebreak.canonical-sha256.v1");
}

}  // namespace
}  // namespace quorvane_core::rules::versions
