// The snapshot's canonical encoding and digest: byte-exact and independent of the order in
// which the facts were gathered.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::state::snapshot {
namespace {

using namespace testing_support;
using encoding::canonical::CandidateDigest;
using encoding::canonical::testing::Bytes;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::count;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using domain::participation::ParticipationKind;
using rules::config::parameter::ParameterId;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

// Participant (8 bytes), pairing number (4) and entry round (4) come first, all big-endian, then a
// presence byte. Without a withdrawal that byte is 0 and ends the record at 17 bytes; with one it
// is 1 and the four-byte round follows, which makes 21.
TEST(SnapshotEncoding, EnrolmentIsSeventeenOrTwentyOneBytes) {
    EXPECT_EQ(encoded(enrolment(7, 3, 1)), (Bytes{0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 1, 0}));
    EXPECT_EQ(encoded(enrolment(7, 3, 1, 4)), (Bytes{0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 1, 1, 0, 0, 0, 4}));
}

// A record is the four-byte round number, the provenance as length-prefixed text, then a count in
// front of each of its two lists, participations last. An empty list still writes its count, so
// the bare GENERATED record takes 4 + 8 + 9 + 8 + 8 = 37 bytes.
TEST(SnapshotEncoding, RoundRecordWritesItsProvenanceKeyword) {
    auto bye = record(9, ParticipationKind::pairing_allocated_bye(), pts(1));
    auto manual = RoundRecord<Colour>::make(rnd(2), Provenance::ManualOverride).participation(bye);
    EXPECT_EQ(encoded(manual), cat({{0, 0, 0, 2}, text("MANUAL_OVERRIDE"), count(0), count(1), encoded(bye)}));
    EXPECT_EQ(encoded(RoundRecord<Colour>::make(rnd(1), Provenance::Generated)),
              cat({{0, 0, 0, 1}, text("GENERATED"), count(0), count(0)}));
    EXPECT_EQ(encoded(RoundRecord<Colour>::make(rnd(1), Provenance::Manual)),
              cat({{0, 0, 0, 1}, text("MANUAL"), count(0), count(0)}));
}

TEST(SnapshotEncoding, EmptySnapshotIsExact) {
    auto snapshot = builder().build();
    ASSERT_TRUE(snapshot.ok());
    // The 46 bytes are an 8-byte length, the 22 characters of the name and two 8-byte zero counts.
    // Asserting the size of the expected value first pins the widths that text and count write.
    const Bytes empty_configuration = cat({text("quorvane.configuration"), count(0), count(0)});
    ASSERT_EQ(empty_configuration.size(), 46u);
    EXPECT_EQ(encoded(snapshot.value().configuration()), empty_configuration);
    // The ten literal bytes are the layout: a count of 2, then one byte for each role, 0 for White
    // and 1 for Black. The three closing zero counts stand for enrolments, rounds and external
    // facts, in that order.
    EXPECT_EQ(encoded(snapshot.value()),
              cat({text("quorvane.snapshot"), count(1), text("fide:dutch:2026-02-01"), {0, 0, 0, 0, 0, 0, 0, 2, 0, 1},
                   empty_configuration, count(0), count(0), count(0)}));
}

// Enrolments are handed over as 2, 1 and must be encoded as 1, 2. The layout, configuration and
// round bytes come from the encoders themselves, so this test pins how the parts are joined and
// ordered, not the bytes inside those three.
TEST(SnapshotEncoding, RoundsAndEnrolmentsAreSetsEndingWithNoExternalFacts) {
    auto snapshot = builder()
                        .participants({enrolment(2, 2), enrolment(1, 1)})
                        .round(round(1).encounter(played(4, 2, 1)))
                        .build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    const Bytes bytes = encoded(snapshot.value());
    const auto& s = snapshot.value();
    EXPECT_EQ(bytes, cat({text("quorvane.snapshot"), count(1), text("fide:dutch:2026-02-01"), encoded(s.layout()),
                          encoded(s.configuration()), count(2), encoded(enrolment(1, 1)), encoded(enrolment(2, 2)),
                          count(1), encoded(s.rounds()[0]), count(0)}));
    EXPECT_EQ(Bytes(bytes.end() - 8, bytes.end()), Bytes(8, 0));

    // The digest is taken over a 0x01 byte followed by the encoding, so hashing the bare encoding
    // would not reproduce it.
    Bytes prefixed = cat({{0x01}, bytes});
    EXPECT_EQ(CandidateDigest::of(s), CandidateDigest::of_bytes(prefixed));
}

// A small tournament whose bytes were written out field by field by hand, independently of the
// encoders: a completed and a scheduled game, a bye, a half-point bye, a withdrawal, a manual
// round and one configuration value. A change of any width, tag, field order or set order
// changes the digest.
TEST(SnapshotEncoding, SmallTournamentHasItsKnownDigest) {
    rules::config::configuration::TournamentConfiguration values;
    ASSERT_TRUE(values.insert(ParameterId("swiss.number_of_rounds"), ScopeKey::tournament(), ParameterValue::integer(9),
                              ValueSource::TournamentDefined).ok());
    // Enrolments arrive as 3, 1, 2 and round 2 before round 1, so the known digest is reached only
    // if both are sorted before encoding.
    auto snapshot = builder()
                        .configuration(values)
                        .participants({enrolment(3, 3, 1, 3), enrolment(1, 1), enrolment(2, 2)})
                        .round(ChessRound::make(rnd(2), Provenance::Manual)
                                   .participation(record(2, ParticipationKind::requested_bye(), pts(1, 2)))
                                   .encounter(scheduled(6, 1, 3)))
                        .round(round(1).encounter(played(5, 2, 1, chess::result::PlayedResult::WhiteWins))
                                   .participation(record(3, ParticipationKind::pairing_allocated_bye(), pts(1))))
                        .build();
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    EXPECT_EQ(encoded(snapshot.value()).size(), 494u);
    EXPECT_EQ(CandidateDigest::of(snapshot.value()).hex(),
              "65666a61b63e523b7c5cb4349a40dd882ffc6bf10134989bcb6bf281d12c063e");
}

// Inserts the same three values in either order. The keys are distinct and each value is 7, so the
// insertion order is the only thing that reversed changes.
rules::config::configuration::TournamentConfiguration configuration(bool reversed) {
    rules::config::configuration::TournamentConfiguration values;
    std::vector<std::pair<ParameterId, ScopeKey>> keys = {{ParameterId("swiss.number_of_rounds"), ScopeKey::tournament()},
                                                          {ParameterId("scoring.points.win"), ScopeKey::tournament()},
                                                          {ParameterId("a.b"), ScopeKey::participant(pid(3))}};
    if (reversed) std::reverse(keys.begin(), keys.end());
    // EXPECT_TRUE is needed here because the ASSERT macros return without a value, which does not
    // compile in a function that returns one.
    for (const auto& [parameter, at] : keys)
        EXPECT_TRUE(values.insert(parameter, at, ParameterValue::integer(7), ValueSource::TournamentDefined).ok());
    return values;
}

// Builds one five-player, two-round tournament along two paths. Every participant appears once in
// each round: round 1 has 1-2, 3-4 and a bye for 5; round 2 has 2-3, 5-1 and an absence for 4.
// With reversed set, the enrolments, the round 1 games, the configuration inserts and the builder
// calls change order, but the facts stay the same.
ChessSnapshot tournament(bool reversed) {
    std::vector<Enrolment> enrolled = enrolments(5);
    std::vector<ChessEncounter> games = {played(1, 1, 2, chess::result::PlayedResult::WhiteWins), played(2, 3, 4)};
    std::vector<ChessRound> rounds;
    if (reversed) {
        std::reverse(enrolled.begin(), enrolled.end());
        std::reverse(games.begin(), games.end());
    }
    ChessRound first = round(1).participation(record(5, ParticipationKind::pairing_allocated_bye(), pts(1)));
    for (const auto& game : games) first = std::move(first).encounter(game);
    ChessRound second = round(2).encounter(scheduled(3, 2, 3)).encounter(scheduled(4, 5, 1))
                            .participation(record(4, ParticipationKind::absence()));
    ChessBuilder b = builder().configuration(configuration(reversed));
    if (reversed) b = std::move(b).round(std::move(second)).participants(enrolled).round(std::move(first));
    else b = std::move(b).participants(enrolled).round(std::move(first)).round(std::move(second));
    return std::move(b).build().value();
}

TEST(SnapshotEncoding, SameFactsInAnotherOrderGiveTheSameBytesAndDigest) {
    const ChessSnapshot forward = tournament(false);
    const ChessSnapshot backward = tournament(true);
    EXPECT_EQ(encoded(forward), encoded(backward));
    EXPECT_EQ(CandidateDigest::of(forward), CandidateDigest::of(backward));
}

// The five-player tournament serves as base, while plain has three enrolments and nothing else.
// Each variant starts from the same three enrolments and makes one builder call more.
TEST(SnapshotEncoding, EveryEncodedFactChangesTheDigest) {
    const CandidateDigest base = CandidateDigest::of(tournament(false));
    // The change gets the builder by reference and must assign the chained result back to b,
    // because b is what gets built afterwards.
    auto rebuilt = [](auto&& change) {
        ChessBuilder b = builder().participants(enrolments(3));
        change(b);
        return CandidateDigest::of(std::move(b).build().value());
    };
    const CandidateDigest plain = rebuilt([](ChessBuilder&) {});
    const std::pair<const char*, CandidateDigest> variants[] = {
        {"Withdrawal", rebuilt([](ChessBuilder& b) { b = std::move(b).participants({enrolment(4, 4, 1, 2)}); })},
        {"Round", rebuilt([](ChessBuilder& b) { b = std::move(b).round(round(1)); })},
        {"ManualRound", rebuilt([](ChessBuilder& b) {
             b = std::move(b).round(ChessRound::make(rnd(1), Provenance::Manual));
         })},
        {"Game", rebuilt([](ChessBuilder& b) { b = std::move(b).round(round(1).encounter(played(1, 1, 2))); })},
        {"SwappedColours", rebuilt([](ChessBuilder& b) { b = std::move(b).round(round(1).encounter(played(1, 2, 1))); })},
        {"Configuration", rebuilt([](ChessBuilder& b) { b = std::move(b).configuration(configuration(false)); })},
    };
    for (const auto& [name, digest] : variants) {
        SCOPED_TRACE(name);
        EXPECT_NE(digest, plain);
        EXPECT_NE(digest, base);
    }
    // Comparing with plain shows only that an addition matters. The 15 pairs also separate
    // variants that differ in one detail: Round and ManualRound in provenance, Game and
    // SwappedColours in which of 1 and 2 has White.
    for (std::size_t i = 0; i < std::size(variants); ++i)
        for (std::size_t j = i + 1; j < std::size(variants); ++j) EXPECT_NE(variants[i].second, variants[j].second);
}

}  // namespace
}  // namespace quorvane_core::state::snapshot
