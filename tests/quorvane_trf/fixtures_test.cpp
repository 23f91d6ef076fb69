// Files in the shapes other pairing programs write parse without error, and their columns are
// read right: every game is found on both players' lines.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "quorvane_trf/map_support.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/record_support.hpp"
#include "quorvane_trf/tournament_support.hpp"
#include "quorvane_trf/write.hpp"

namespace quorvane_trf {
namespace {

using namespace record;
using testing_support::fixture;

// The pointers lead into file.records, in file order, so the file must outlive them and its
// records must not be moved meanwhile.
std::vector<const PlayerRecord*> players_of(const TrfFile& file) {
    std::vector<const PlayerRecord*> players;
    for (const Record& record : file.records)
        if (const auto* player = std::get_if<PlayerRecord>(&record)) players.push_back(player);
    return players;
}

// Each game on a player's line names an opponent whose line names the player back in the same
// round, with the other colour.
void expect_reciprocal_games(const TrfFile& file) {
    std::map<std::uint32_t, const PlayerRecord*> by_rank;
    // Keyed by starting rank, since that is the number an opponent field refers to; if two players
    // shared a rank, the later one would stand.
    for (const PlayerRecord* player : players_of(file)) by_rank[player->starting_rank] = player;
    for (const auto& [rank, player] : by_rank) {
        for (std::size_t round = 0; round < player->rounds.size(); ++round) {
            const RoundBlock& block = player->rounds[round];
            // A round without an opponent has no second line to compare with.
            if (!block.opponent) continue;
            SCOPED_TRACE(::testing::Message() << "player " << rank << ", round " << round + 1);
            const auto opponent = by_rank.find(*block.opponent);
            // A failed ASSERT leaves only this function; the calling test goes on. Here and in the
            // next line it guards the lookups that follow.
            ASSERT_NE(opponent, by_rank.end());
            ASSERT_GT(opponent->second->rounds.size(), round);
            const RoundBlock& back = opponent->second->rounds[round];
            // opponent is optional, and an empty one is unequal to any rank, so a missing entry
            // fails here too.
            EXPECT_EQ(back.opponent, rank);
            // Both colours must be present before they are dereferenced below.
            ASSERT_TRUE(block.colour && back.colour);
            EXPECT_NE(*block.colour, *back.colour);
        }
    }
}

struct FixtureCase {
    const char* name;
    const char* file;
    // Counts records of every kind, so it is larger than the number of players.
    std::size_t records;
    std::size_t players;
    std::size_t rounds;  // of the first player
    const char* first_name;
};
void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.name; }

const FixtureCase kFixtures[] = {
    {"CarriageReturnLineFeed", "crlf_15_players.trf", 33, 15, 7, "Kowalski, Tom\u00e1s"},
    {"LineFeedWithOlderRecordsAndByes", "lf_20_players.trf", 33, 20, 6, "Kaya, \u00c9mile"},
    {"CarriageReturnAloneWithoutFinalBreak", "cr_16_players.trf", 19, 16, 5, "\u015eahin, \u00c9mile"},
    {"TrailingBlanksOnEveryLine", "trailing_spaces_18_players.trf", 23, 18, 9, "Horv\u00e1th, Mateo"},
};
class FixtureFile : public ::testing::TestWithParam<FixtureCase> {};

// The counts and the first name catch records that were dropped or shifted; the check of both
// lines then catches round columns read from the wrong place.
TEST_P(FixtureFile, ParsesWithGamesOnBothLines) {
    const FixtureCase& c = GetParam();
    const auto parsed = parse::parse(fixture(c.file));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    const TrfFile& file = parsed.value();
    EXPECT_EQ(file.records.size(), c.records);
    const auto players = players_of(file);
    ASSERT_EQ(players.size(), c.players);
    EXPECT_EQ(players[0]->name, c.first_name);
    EXPECT_EQ(players[0]->rounds.size(), c.rounds);
    expect_reciprocal_games(file);
}
INSTANTIATE_TEST_SUITE_P(Files, FixtureFile, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that opens with a UTF-8 byte-order mark reads exactly as the same file without it.
TEST(ByteOrderMark, AtTheStartIsSkipped) {
    const std::string text = fixture("bom_15_players.trf");
    ASSERT_TRUE(text.starts_with("\uFEFF"));
    const auto parsed = parse::parse(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    // The byte-order mark takes three bytes in UTF-8, EF BB BF, so the rest starts at byte 3.
    const auto rest = parse::parse(std::string_view(text).substr(3));
    ASSERT_TRUE(rest.ok()) << rest.error().message();
    EXPECT_EQ(players_of(parsed.value()).size(), 15u);
    EXPECT_TRUE(parsed.value() == rest.value());
}

// Generated tournaments of 15 to 1,000 players, written with each line end and read back.
TEST(GeneratedTournament, ReadsBackWithEveryLineEnd) {
    for (const std::uint32_t players : {15u, 151u, 1000u}) {
        SCOPED_TRACE(::testing::Message() << players << " players");
        const TrfFile file = testing_support::tournament(players, 11, players);
        // Written once per size with "\r\n" ends; the other two line ends are made from this text
        // below.
        const std::string written = write::write(file).value();
        for (std::string_view end : {"\r\n", "\n", "\r"}) {
            std::string text = written;
            if (end != "\r\n") {
                text.clear();
                for (std::size_t at = 0; at < written.size();) {
                    // Copies up to each "\r\n" and puts the other end in its place. In
                    // "ab\r\ncd\r\n" the cuts are at 2 and 6 and at moves to 4 and then 8, the
                    // size. The loop relies on the written text closing with "\r\n", as at reaches
                    // the size only behind a final break.
                    const std::size_t cut = written.find("\r\n", at);
                    text.append(written, at, cut - at).append(end);
                    at = cut + 2;
                }
            }
            const auto parsed = parse::parse(text);
            ASSERT_TRUE(parsed.ok()) << parsed.error().message();
            // The records must equal the generated ones, not merely parse, so a value changed by
            // writing or by reading fails here.
            EXPECT_TRUE(parsed.value() == file);
            expect_reciprocal_games(parsed.value());
        }
    }
}

}  // namespace
}  // namespace quorvane_trf
