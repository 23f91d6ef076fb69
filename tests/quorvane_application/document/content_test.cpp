/*
 * Pins the bytes and the digest of a tournament document's content to values worked out apart from
 * the encoder. The expected bytes are spelled by hand with Spelled and the digests were computed
 * with python3, so a change of layout cannot carry the expectation along with it. Later tests
 * measure the encoding of versions 1 to 10, look closely at the bytes of one player or one
 * announcement, and check the order of the lists, the effect of the saving device and the mapping
 * from schema versions.
 */
#include "quorvane_application/document/content.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/document/fingerprint.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_application::document::content {
namespace {

using commands::attendance::announcement::ByeValue;
using fingerprint::content_encoding;
using fingerprint::content_fingerprint;
using testing_support::must;
using testing_support::player;
using testing_support::round;

/// The bytes of a content as the test spells them out: big-endian numbers, a u64 length before
/// each text.
struct Spelled {
    std::vector<std::uint8_t> bytes;
    Spelled& u8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    // The highest byte goes first: 2400 is 0x960 and becomes 00 00 09 60. The shift is a signed
    // int because the loop ends when it drops below zero, at -8.
    Spelled& u32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    Spelled& u64(std::uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    // The length counts bytes, not characters, and has no terminator after it: "Open" takes 8 + 4
    // = 12 bytes, and an empty text still takes its 8.
    Spelled& text(std::string_view t) {
        u64(t.size());
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
    // Adds no length of its own. Where the format wants one, the caller writes it first, as
    // u64(32) does before the snapshot digest.
    Spelled& raw(const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// Two digits make a byte, so the 64 digits of a digest give 32 bytes. A failed conversion is
// recorded by EXPECT_TRUE and the bytes are returned all the same, so the comparison that uses
// them still runs.
std::vector<std::uint8_t> from_hex(std::string_view hex) {
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    EXPECT_TRUE(text::from_hex(hex, bytes, text::HexLetters::LowerCase)) << hex;
    return bytes;
}

/// Two players rated 2400 and 2390, three rounds, White first, named "Open", and a requested
/// half-point bye of player 2 in round 2.
tournament::Tournament small_tournament() {
    tournament::Tournament tournament = testing_support::field(2, 3);
    tournament.set_info(types::TournamentInfo{}.with_name("Open"));
    must(commands::attendance::request_bye(tournament, player(2), round(2), ByeValue::Half));
    return tournament;
}

// The snapshot's canonical encoding (the core's, outside the code under test; the test traces it)
// was hashed with python3: hashlib.sha256(b"\x01" + encoding).hexdigest() gives the candidate
// digest the content holds, hashlib.sha256(encoding).hexdigest() the plain digest it is not.
constexpr std::string_view kSnapshotDigest = "36a811ca45cc00eb5f954bc4ba6fb42e5062cac28a987d391df8ad95fde85742";
constexpr std::string_view kSnapshotPlainDigest = "6ba6ea5dd7f2ab6d8fb5aa4b610d996c748c5bca012c155ead46e7fcbddd8faf";
// python3 -c 'import hashlib,sys; print(hashlib.sha256(bytes.fromhex(sys.argv[1])).hexdigest())' with
// the hexadecimal form of the 354 bytes expected_small_encoding() spells out: the plain digest,
// nothing in front.
constexpr std::string_view kSmallFingerprint = "42fb01953bc5e41856c4bd48c128e8f5faca8d5fd2af8a94a2b6ca52ca158921";

// Spells the content of small_tournament() in version 10, part by part in the order of the format.
// The parts add up to 354 bytes. kSmallFingerprint is the digest of exactly these bytes, so a
// change to any line here also needs that constant computed again.
std::vector<std::uint8_t> expected_small_encoding() {
    Spelled s;
    s.text("quorvane.tournament-document.content.v10");
    s.u64(32).raw(from_hex(kSnapshotDigest));
    s.u8(0).u8(0);  // REJECT, trace OFF
    s.u8(1).text("Open").u8(0).u8(0).u8(0).u8(0).u8(0);  // name, place ... chief arbiter
    s.u64(0).u8(0).u8(0);                                // deputies, time control, national federation
    s.u64(2);
    // Identifier, surname, empty given name, then a 1 that says a rating follows and the rating
    // itself. Each of the two players takes 39 bytes: 8 + 11 + 8 + 1 + 4, and 7 single bytes.
    s.u64(1).text("P01").text("").u8(1).u32(2400).u8(0).u8(8).u8(0).u8(0).u8(0).u8(0).u8(0);
    s.u64(2).text("P02").text("").u8(1).u32(2390).u8(0).u8(8).u8(0).u8(0).u8(0).u8(0).u8(0);
    // One announcement: round as a u32, player as a u64, a byte for the kind, then the points as
    // numerator and denominator. No byte for an override follows; the next u64 counts the override
    // records.
    s.u64(1).u32(2).u64(2).u8(2).u64(1).u64(2);  // the half-point bye: 1/2
    s.u64(0);                                    // overrides
    s.u8(1).u8(1).u8(1).u8(0).u8(0).u8(0).u64(0).u64(0).u64(0).u8(0).u8(0);  // publication
    // These 20 bytes are the 19 that version 4 brings and the single one that version 5 adds.
    s.u8(0).u8(0).u8(0).u64(0).u64(0).u8(0);                                  // standings
    // A count of 5, five entries of two bytes each and a zero count of renumberings: 8 + 10 + 8 =
    // 26 bytes, the size that version 7 adds.
    s.u64(5).u8(0).u8(1).u8(2).u8(1).u8(1).u8(1).u8(3).u8(0).u8(4).u8(0).u64(0);  // starting list
    s.u64(0).u8(0).u8(0);                                                     // report inputs
    s.u8(0).u64(0);                                                           // registration
    s.u64(0);                                                                 // pairing records
    return s.bytes;
}

// Goes from the inside outwards: the snapshot's digest, then the content's bytes, then their
// fingerprint, then the same fingerprint in a saved document. The first expectation to fail
// therefore points to the layer that changed.
TEST(ContentFingerprint, OfASmallTournamentIsTheDigestOfItsSpelledBytes) {
    const tournament::Tournament tournament = small_tournament();
    quorvane_core::encoding::canonical::CanonicalWriter snapshot;
    tournament.snapshot().encode(snapshot);
    // Both traces print the real bytes when an expectation fails, which is what is needed to
    // recompute the constants with python3.
    SCOPED_TRACE("snapshot encoding " + text::to_hex(snapshot.view()));
    const Content content = document_content(tournament);
    SCOPED_TRACE("content encoding " + text::to_hex(content_encoding(content, ContentVersion::current())));

    EXPECT_EQ(quorvane_core::encoding::canonical::CandidateDigest::of(tournament.snapshot()).hex(), kSnapshotDigest);
    // The same snapshot bytes hashed with nothing in front. Together with the expectation above,
    // this shows that the two digests differ by the leading 0x01 and not by the encoding.
    EXPECT_EQ(quorvane_core::encoding::canonical::CandidateDigest::of_bytes(snapshot.view()).hex(),
              kSnapshotPlainDigest);
    // Checks the hand-written side alone, so a slip in the spelling is told apart from a change in
    // the encoder.
    EXPECT_EQ(expected_small_encoding().size(), 354U);
    EXPECT_EQ(content_encoding(content, ContentVersion::current()), expected_small_encoding());
    EXPECT_EQ(text::to_hex(content_fingerprint(content, ContentVersion::current())), kSmallFingerprint);

    // The device given here does not enter the fingerprint: it equals the one computed from the
    // content, which names no device.
    const DocumentContent saved = document(tournament, DeviceIdentity{{}, "Desktop"});
    EXPECT_EQ(text::to_hex(saved.content_fingerprint), kSmallFingerprint);
    EXPECT_EQ(saved.content_version.number(), 10U);
    EXPECT_FALSE(saved.players.is_earlier());
}

// Reads eight big-endian bytes, the reverse of Spelled::u64: seven zero bytes and 0x28 give 40.
// Access through at() throws when fewer than eight bytes are left, so a short encoding fails the
// test instead of being read past its end.
std::uint64_t read_u64(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value = value << 8 | bytes.at(at + i);
    return value;
}

// Measures each version by its length. It would notice a part that is missing or written too
// early, but not a change of values inside a part of the same size.
TEST(ContentFingerprint, EachVersionHoldsItsParts) {
    const tournament::Tournament tournament = testing_support::field(2, 3);
    Content content = document_content(tournament);
    // An empty player list takes 8 bytes in each version, so the differing shapes of a player's
    // details stay out of the sizes. The encoder takes the content as it is, although the snapshot
    // still has two participants.
    content.players = DocumentPlayers{DocumentPlayers::Current{}};
    for (std::uint32_t v = 1; v <= 10; ++v) {
        SCOPED_TRACE(v);
        const std::vector<std::uint8_t> bytes = content_encoding(content, *ContentVersion::of(v));
        const std::string tag = "quorvane.tournament-document.content.v" + std::to_string(v);
        // The tag is 39 characters long with a one-digit version and 40 with "v10".
        EXPECT_EQ(read_u64(bytes, 0), v == 10 ? 40U : 39U);
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 8 + static_cast<std::ptrdiff_t>(tag.size())), tag);
        // Tag, snapshot digest, policy, empty players, announcements and overrides; then the
        // sizes of the default parts each version adds.
        std::size_t expected = 8 + tag.size() + 40 + 2 + 3 * 8;
        // The conditions add up rather than exclude one another, so their order does not matter.
        // Version 1 comes to 8 + 39 + 40 + 2 + 24 = 113 bytes; version 10 starts from 114 and
        // gains 121, which makes 235.
        if (v >= 2) expected += 15;  // six absent texts, no deputies, no time control
        if (v >= 6) expected += 1;   // no national-rating federation
        if (v >= 3) expected += 32;  // publication settings
        if (v >= 4) expected += 19;  // standings settings
        if (v >= 5) expected += 1;   // no rating of unrated participants
        if (v >= 7) expected += 26;  // the default order, no renumbering
        if (v >= 8) expected += 10;  // no rating-report input
        if (v >= 9) expected += 9;   // the empty registration
        if (v >= 10) expected += 8;  // no pairing record
        EXPECT_EQ(bytes.size(), expected);
    }
}

TEST(ContentFingerprint, EarlierPlayersCarryTheirDetailsFromVersionTwo) {
    const tournament::Tournament tournament = testing_support::field(1, 3);
    Content content = document_content(tournament);
    types::EarlierPlayerDetails earlier{"Holm, Edda", 2100, std::nullopt, "NOR", std::nullopt, std::nullopt,
                                        std::nullopt};
    content.players = DocumentPlayers{DocumentPlayers::Earlier{{player(1), earlier}}};
    const std::vector<std::uint8_t> v1 = content_encoding(content, *ContentVersion::of(1));
    Spelled player_bytes;
    // The count of players, identifier, one name, and the flag and value of one rating: 8 + 8 + 18
    // + 1 + 4 = 39 bytes.
    player_bytes.u64(1).u64(1).text("Holm, Edda").u8(1).u32(2100);
    // The last 16 bytes are the zero counts of announcements and overrides, so the player's bytes
    // end just before them.
    EXPECT_TRUE(std::ranges::equal(std::vector(v1.end() - static_cast<std::ptrdiff_t>(player_bytes.bytes.size()) - 16,
                                               v1.end() - 16),
                                   player_bytes.bytes));
    const std::vector<std::uint8_t> v2 = content_encoding(content, *ContentVersion::of(2));
    Spelled with_details = player_bytes;
    // The federation is written ahead of the title, although the title comes first in
    // EarlierPlayerDetails. The four zeros are the absent details, the title among them. The tail
    // still ends 16 bytes before the end, because the tournament's information that version 2 adds
    // stands before the players.
    with_details.u8(1).text("NOR").u8(0).u8(0).u8(0).u8(0);
    const std::vector<std::uint8_t> tail(v2.end() - static_cast<std::ptrdiff_t>(with_details.bytes.size()) - 16,
                                         v2.end() - 16);
    EXPECT_EQ(tail, with_details.bytes);
}

// The numerator is signed and the denominator is not: -1/2 is written as eight bytes 0xff and then
// a u64 of 2.
TEST(ContentFingerprint, NegativePointsAreWrittenAsTwosComplement) {
    const tournament::Tournament tournament = testing_support::field(2, 3);
    Content content = document_content(tournament);
    content.announcements.push_back(
        {round(2), player(1), commands::attendance::announcement::AnnouncementKind::absence(), testing_support::points(-1, 2)});
    const std::vector<std::uint8_t> bytes = content_encoding(content, ContentVersion::current());
    Spelled announcement;
    announcement.u64(1).u32(2).u64(1).u8(0);
    for (int i = 0; i < 8; ++i) announcement.u8(0xff);
    announcement.u64(2).u64(0);  // the denominator, then no override
    // A search without a match returns an empty range that begins at the end, so an unequal
    // iterator means the announcement was found.
    EXPECT_NE(std::ranges::search(bytes, announcement.bytes).begin(), bytes.end());
}

// Everything is entered out of order on purpose: announcements for rounds 3, 2, 3 and records for
// rounds 3, 2. The content must sort them by round and, within a round, by player.
TEST(DocumentContent, OrdersAnnouncementsPlayersAndPairingRecords) {
    tournament::Tournament tournament = testing_support::field(3, 5);
    must(commands::attendance::announce_absence(tournament, player(3), round(3)));
    must(commands::attendance::request_bye(tournament, player(2), round(2), ByeValue::Zero));
    must(commands::attendance::announce_absence(tournament, player(1), round(3)));
    // Only the record of round 3 carries true, so the last expectation shows that the facts moved
    // together with their round.
    tournament.set_pairing_record(round(3), missing_results::facts::MissingResultsFacts({}, {}, true));
    tournament.set_pairing_record(round(2), missing_results::facts::MissingResultsFacts({}, {}, false));

    const Content content = document_content(tournament);
    std::vector<std::pair<std::uint32_t, std::uint64_t>> announced;
    for (const ContentAnnouncement& a : content.announcements) announced.emplace_back(a.round.value(), a.player.value());
    EXPECT_EQ(announced, (std::vector<std::pair<std::uint32_t, std::uint64_t>>{{2, 2}, {3, 1}, {3, 3}}));
    EXPECT_EQ(content.announcements[0].points, testing_support::points(0));
    std::vector<std::uint64_t> players;
    for (const auto& [id, details] : std::get<DocumentPlayers::Current>(content.players.players))
        players.push_back(id.value());
    EXPECT_EQ(players, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(content.pairing_records.size(), 2U);
    EXPECT_EQ(content.pairing_records[0].round, round(2));
    EXPECT_EQ(content.pairing_records[1].round, round(3));
    EXPECT_TRUE(content.pairing_records[1].facts.last_round());
}

// Each call of draw_system() draws a new identity. The labels are equal, so it is the drawn
// identifier that makes saved_by differ.
TEST(DocumentContent, TwoSavesDifferOnlyInTheSavingDevice) {
    const tournament::Tournament tournament = small_tournament();
    const DocumentContent first = document(tournament, DeviceIdentity::draw_system("Desktop"));
    DocumentContent second = document(tournament, DeviceIdentity::draw_system("Desktop"));
    EXPECT_EQ(first.content_fingerprint, second.content_fingerprint);
    EXPECT_EQ(first.identity, tournament.identity());
    EXPECT_EQ(first.identity, second.identity);
    EXPECT_NE(first.saved_by, second.saved_by);
    EXPECT_EQ(second.saved_by.label, "Desktop");
    // With this one field made equal the whole documents must compare equal, which rules out a
    // difference in any other compared field.
    second.saved_by = first.saved_by;
    EXPECT_EQ(first, second);
}

// Schema versions 1 and 2 share content version 1, so from there the content version is one lower:
// 3 gives 2 and 11 gives 10. Numbers outside the known range give an empty result, not the nearest
// version. The index counts from zero.
TEST(ContentVersion, FollowsTheSchemaVersion) {
    EXPECT_EQ(ContentVersion::of_schema_version(1)->number(), 1U);
    EXPECT_EQ(ContentVersion::of_schema_version(2)->number(), 1U);
    EXPECT_EQ(ContentVersion::of_schema_version(3)->number(), 2U);
    EXPECT_EQ(ContentVersion::of_schema_version(11)->number(), 10U);
    EXPECT_FALSE(ContentVersion::of_schema_version(0));
    EXPECT_FALSE(ContentVersion::of_schema_version(12));
    EXPECT_FALSE(ContentVersion::of(0));
    EXPECT_FALSE(ContentVersion::of(11));
    EXPECT_EQ(ContentVersion::current().index(), 9U);
}

}  // namespace
}  // namespace quorvane_application::document::content
