/*
 * Builds a complete, self-consistent tournament in memory from a player count, a round count and a
 * seed. Header records come first, then player lines are filled in, and each round shuffles the
 * players and pairs neighbours in that order. Scores gather in a separate array while the rounds
 * are played; ranks and points are derived from it at the end. A single generator feeds names and
 * pairings alike, so one added or removed draw changes everything drawn after it.
 */
#include "quorvane_trf/tournament_support.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace quorvane_trf::testing_support {

using namespace record;

namespace {

// The letters beyond ASCII give names whose byte count exceeds their character count. The longest
// combination, nine letters, comma, blank and six letters, has 17 characters.
constexpr std::array<const char*, 8> kSurnames = {"M\u00fcller", "\u00d8ster", "\u015eahin", "Kowalski",
                                                  "Dubois",       "Rossi",       "Horv\u00e1th", "Lindqvist"};
constexpr std::array<const char*, 8> kGivenNames = {"J\u00fcrgen", "\u00c5se", "\u00c7a\u011fla", "Piotr",
                                                    "\u00c9mile",  "Sofia",    "Tom\u00e1s",       "Zo\u00eb"};
constexpr std::array<const char*, 6> kFederations = {"GER", "NOR", "TUR", "POL", "FRA", "HUN"};


// The result of from_code is dereferenced unchecked, so code must be one that TournamentTag knows.
TournamentRecord header(std::string_view code, std::string text) {
    return {*TournamentTag::from_code(code), std::move(text)};
}

}  // namespace

TrfFile tournament(std::uint32_t players, std::uint32_t rounds, std::uint64_t seed) {
    // One build repeats a file for the same seed. Another standard library may not, since the
    // algorithm of std::shuffle and the evaluation order of the arguments below are left to the
    // implementation.
    std::mt19937_64 random(seed);
    TrfFile file;
    file.records = {header("012", fmt::format("Open {}", seed)),
                    header("022", "Lindau"),
                    header("032", "GER"),
                    header("042", "2026/03/01"),
                    header("052", "2026/03/11"),
                    header("062", fmt::format("{}", players)),
                    header("092", "Individual: Swiss-System"),
                    header("102", "Kessler, Martin"),
                    header("142", fmt::format("{}", rounds)),
                    header("152", "W"),
                    header("162", "W 1.0 D 0.5 L 0.0 A 0.5 P 1.0 X 0.0"),
                    OtherRecord{"XXR", fmt::format("{}", rounds)}};

    std::vector<PlayerRecord> lines(players);
    std::vector<std::int64_t> halves(players, 0);  // points in half points
    for (std::uint32_t i = 0; i < players; ++i) {
        PlayerRecord& p = lines[i];
        p.starting_rank = i + 1;
        p.sex = i % 3 == 0 ? "w" : "m";
        p.title = i < 10 ? "GM" : i < 40 ? "IM" : "";
        p.name = fmt::format("{}, {}", kSurnames[random() % kSurnames.size()],
                             kGivenNames[random() % kGivenNames.size()]);
        // Falls evenly with the starting rank and stays above 1200: with 100 players the first
        // gets 2700 and the last 2700 - 148500 / 100 = 1215.
        p.rating = fmt::format("{}", 2700 - (1500 * i) / players);
        p.federation = kFederations[random() % kFederations.size()];
        p.fide_number = fmt::format("{}", 1000000 + random() % 90000000);
        // Days stop at 28 so that the date exists in every month.
        p.birth_date = fmt::format("{}/{:02}/{:02}", 1950 + random() % 60, 1 + random() % 12, 1 + random() % 28);
    }
    std::vector<std::uint32_t> order(players);
    std::iota(order.begin(), order.end(), 0);
    for (std::uint32_t round = 1; round <= rounds; ++round) {
        std::shuffle(order.begin(), order.end(), random);
        // Rounds down to an even number: of 5 players, order[0] to order[3] are paired and
        // order[4], the last, sits out.
        std::size_t paired = players - players % 2;
        for (std::size_t k = 0; k < paired; k += 2) {
            const std::uint32_t white = order[k], black = order[k + 1];
            static constexpr std::array<std::pair<EntryResult, EntryResult>, 4> kGames = {{
                {EntryResult::One, EntryResult::Zero},
                {EntryResult::Equal, EntryResult::Equal},
                {EntryResult::Zero, EntryResult::One},
                {EntryResult::Plus, EntryResult::Minus},
            }};
            // About 3 games in 100 take the Plus and Minus row; the others choose evenly among the
            // first three rows.
            const auto [white_result, black_result] = kGames[random() % 100 < 3 ? 3 : random() % 3];
            // Indexes count from zero and starting ranks from one, hence the + 1. Each player gets
            // one entry per round, so an entry's position in rounds is its round number less one.
            lines[white].rounds.push_back({black + 1, ChessColour::White, white_result});
            lines[black].rounds.push_back({white + 1, ChessColour::Black, black_result});
            const auto halves_of = [](EntryResult r) {
                if (r == EntryResult::One || r == EntryResult::Plus) return 2;
                return r == EntryResult::Equal ? 1 : 0;
            };
            halves[white] += halves_of(white_result);
            halves[black] += halves_of(black_result);
        }
        if (paired < players) {
            lines[order.back()].rounds.push_back({std::nullopt, std::nullopt, EntryResult::U});
            halves[order.back()] += 2;
        }
    }
    std::vector<std::uint32_t> standing(players);
    std::iota(standing.begin(), standing.end(), 0);
    // Stability puts the lower starting rank first among equal scores: halves of 3, 4, 3 give the
    // ranks 2, 1, 3.
    std::stable_sort(standing.begin(), standing.end(), [&](auto a, auto b) { return halves[a] > halves[b]; });
    for (std::uint32_t place = 0; place < players; ++place) lines[standing[place]].rank = place + 1;
    for (std::uint32_t i = 0; i < players; ++i) {
        lines[i].points = Points::make(halves[i], 2).value();
        // Moves the line away, so its rank and points must be set before this.
        file.records.push_back(std::move(lines[i]));
    }
    return file;
}

}  // namespace quorvane_trf::testing_support
