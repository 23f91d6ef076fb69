/*
 * Pins the byte encoding of a tournament configuration and the fingerprint computed from it. The
 * tests build up from the parts, scope keys and parameter values, to whole configurations with
 * values and random events, comparing against bytes assembled by hand with the shared `text`,
 * `count` and `cat` helpers. The last ones check what the fingerprint must ignore, the order of
 * insertion, and what it must notice, the source of a value.
 */
#include "quorvane_core/diagnostics/fingerprint.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::diagnostics::fingerprint {
namespace {

using encoding::canonical::testing::Bytes;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::count;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using rules::config::configuration::RandomEvent;
using rules::config::configuration::RandomMethod;
using rules::config::configuration::TournamentConfiguration;
using rules::config::parameter::ParameterId;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;
using rules::config::testing::points;

domain::round::RoundNumber round(std::uint32_t n) { return domain::round::RoundNumber::make(n).value(); }

TEST(ConfigurationEncoding, EmptyConfigurationIsItsTagAndTwoEmptySets) {
    TournamentConfiguration empty;
    Bytes bytes = encoded(empty);
    // A text is an 8-byte length followed by its characters and a count takes 8 bytes, so the
    // 22-character tag gives 8 + 22 + 8 + 8 = 46.
    EXPECT_EQ(bytes.size(), 46u);
    EXPECT_EQ(bytes, cat({text("quorvane.configuration"), count(0), count(0)}));
    // The byte comparison would follow a change made in the shared helpers, but this fixed digest
    // would not: it fails as soon as the encoding or the hashing changes.
    EXPECT_EQ(ConfigurationFingerprint::of(empty).hex(),
              "4721437a3e3b9f70e1ea3cf2bc8c4f5835e7998ef7e68837679c6fac65efd716");
}

TEST(ScopeKeyEncoding, IsATagByteAndTheKey) {
    struct Row {
        ScopeKey key;
        Bytes bytes;
    };
    // Numbers are written most significant byte first, in four bytes for rounds and groups and
    // eight for participants. The tournament key has nothing after its tag, while group 0 still
    // writes its four zero bytes.
    const Row rows[] = {
        {ScopeKey::tournament(), {0}},
        {ScopeKey::round(round(2)), {1, 0, 0, 0, 2}},
        {ScopeKey::participant(domain::ids::ParticipantId::make(7).value()), {2, 0, 0, 0, 0, 0, 0, 0, 7}},
        {ScopeKey::group(0), {3, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key.display());
        EXPECT_EQ(encoded(row.key), row.bytes);
    }
}

TEST(ParameterValueEncoding, IsATagByteAndTheValue) {
    struct Row {
        ParameterValue value;
        Bytes bytes;
    };
    // The tag keeps `false` and the integer 0 apart. Integers are 8-byte two's complement, so -2
    // ends in 0xfe after seven 0xff bytes. Points are a numerator and a denominator in lowest
    // terms: 2/4 is written as 1 and 2, so equal amounts encode alike.
    const Row rows[] = {
        {ParameterValue::boolean(true), {0, 1}},
        {ParameterValue::boolean(false), {0, 0}},
        {ParameterValue::integer(0), {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {ParameterValue::integer(-2), {1, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe}},
        {ParameterValue::points(points(-1, 2)),
         {2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 2}},
        {ParameterValue::points(points(2, 4)), {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}},
        {ParameterValue::choice("white"), cat({{3}, text("white")})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.debug());
        EXPECT_EQ(encoded(row.value), row.bytes);
    }
}

TEST(ConfigurationEncoding, WritesValueEntriesAndRandomEventsFieldByField) {
    constexpr ParameterId kColour{"toy.colour"};
    TournamentConfiguration configuration;
    // One call records both the event and the value it settles, so the encoding below holds one
    // entry in each set.
    ASSERT_TRUE(configuration.record_random_event(
        rules::config::testing::toy_schema(),
        RandomEvent{kColour, ScopeKey::tournament(), ParameterValue::choice("black"),
                    RandomMethod::make("app:system_random").value(), round(3)}).ok());
    // The {0} is the tournament scope and the {3} the tag of a choice. The value entry ends with
    // its source as text.
    Bytes value_entry = cat({text("toy.colour"), {0}, {3}, text("black"), text("RANDOMLY_DETERMINED")});
    // Repeats the parameter, scope and value, then ends with the method and round 3 in four bytes
    // instead of a source.
    Bytes event = cat({text("toy.colour"), {0}, {3}, text("black"), text("app:system_random"), {0, 0, 0, 0, 3}});
    EXPECT_EQ(encoded(configuration),
              cat({text("quorvane.configuration"), count(1), value_entry, count(1), event}));
}

TEST(ConfigurationEncoding, DoesNotDependOnInsertionOrder) {
    constexpr ParameterId kLong{"swiss.number_of_rounds"};
    constexpr ParameterId kShort{"zz.z"};
    TournamentConfiguration forward;
    ASSERT_TRUE(forward.insert(kLong, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::TournamentDefined).ok());
    ASSERT_TRUE(forward.insert(kShort, ScopeKey::group(1), ParameterValue::boolean(true), ValueSource::TournamentDefined).ok());
    ASSERT_TRUE(forward.insert(kShort, ScopeKey::group(0), ParameterValue::boolean(false), ValueSource::TournamentDefined).ok());
    // Receives the same three entries in exactly the reverse order.
    TournamentConfiguration backward;
    ASSERT_TRUE(backward.insert(kShort, ScopeKey::group(0), ParameterValue::boolean(false), ValueSource::TournamentDefined).ok());
    ASSERT_TRUE(backward.insert(kShort, ScopeKey::group(1), ParameterValue::boolean(true), ValueSource::TournamentDefined).ok());
    ASSERT_TRUE(backward.insert(kLong, ScopeKey::tournament(), ParameterValue::integer(9), ValueSource::TournamentDefined).ok());
    EXPECT_EQ(encoded(forward), encoded(backward));
    EXPECT_EQ(ConfigurationFingerprint::of(forward), ConfigurationFingerprint::of(backward));

    // The set sorts by whole encodings, which begin with the identifier's length: the 4-byte
    // "zz.z" comes before "swiss.number_of_rounds" although the map orders it after.
    Bytes bytes = encoded(forward);
    // Skips the 30 bytes of the tag and the 8 of the count, then takes the 8-byte length and four
    // letters of the identifier. The lengths, 4 against 22, already decide the order.
    Bytes first_entry(bytes.begin() + 30 + 8, bytes.begin() + 30 + 8 + 12);
    EXPECT_EQ(first_entry, text("zz.z"));
}

TEST(ConfigurationFingerprintOf, ChangesWithTheSourceOfAValue) {
    constexpr ParameterId kWin{"scoring.points.win"};
    TournamentConfiguration tournament;
    ASSERT_TRUE(tournament.insert(kWin, ScopeKey::tournament(), ParameterValue::points(points(1)), ValueSource::TournamentDefined).ok());
    TournamentConfiguration organizer;
    ASSERT_TRUE(organizer.insert(kWin, ScopeKey::tournament(), ParameterValue::points(points(1)), ValueSource::OrganizerDefined).ok());
    // Parameter, scope and points are the same on both sides, so the source alone must change the
    // fingerprint.
    EXPECT_NE(ConfigurationFingerprint::of(tournament), ConfigurationFingerprint::of(organizer));

    // The hash covers one byte of value 1 and then the encoding, so hashing the encoding by itself
    // does not reproduce the fingerprint.
    Bytes prefixed = cat({{1}, encoded(tournament)});
    EXPECT_EQ(ConfigurationFingerprint::of(tournament), encoding::canonical::CandidateDigest::of_bytes(prefixed));
}

}  // namespace
}  // namespace quorvane_core::diagnostics::fingerprint
