#include "quorvane_application/standings/ratings.hpp"

#include <algorithm>
#include <array>

namespace quorvane_application::standings::ratings {

namespace {

using facts::EntryClass;

// FIDE Rating Regulations, table 8.1(a): the rating difference dp of a percentage score p, for
// p = 50 to 100; below 50, dp(p) = -dp(100 - p).
constexpr std::array<std::int64_t, 51> kRatingDifference = {
    0,   7,   14,  21,  29,  36,  43,  50,  57,  65,  72,  80,  87,  95,  102, 110, 117,
    125, 133, 141, 149, 158, 166, 175, 184, 193, 202, 211, 220, 230, 240, 251, 262, 273,
    284, 296, 309, 322, 336, 351, 366, 383, 401, 422, 444, 470, 501, 538, 589, 677, 800};
static_assert(kRatingDifference[22] == 166 && kRatingDifference[49] == 677 && kRatingDifference[50] == 800);

// FIDE Rating Regulations, table 8.1(b): the largest rating difference of each band; a
// difference up to kBandTop[i] gives the higher rated player an expected score of 50 + i
// percent, and one above the last band 100 percent.
constexpr std::array<std::uint64_t, 50> kBandTop = {
    3,   10,  17,  25,  32,  39,  46,  53,  61,  68,  76,  83,  91,  98,  106, 113, 121,
    129, 137, 145, 153, 162, 170, 179, 188, 197, 206, 215, 225, 235, 245, 256, 267, 278,
    290, 302, 315, 328, 344, 357, 374, 391, 411, 432, 456, 484, 517, 559, 619, 735};
static_assert(kBandTop[0] == 3 && kBandTop[48] == 619 && kBandTop[49] == 735);

/// floor(numerator / denominator) for a positive denominator.
__int128 floor_div(__int128 numerator, __int128 denominator) {
    __int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0) --quotient;
    return quotient;
}

/// The expected score in whole percent of a player rated `rating` against one rated `opponent`.
std::int64_t expected_percent(std::int64_t rating, std::int64_t opponent) {
    const __int128 difference = __int128(rating) - opponent;
    const std::uint32_t higher =
        scoring_probability(static_cast<std::uint64_t>(difference < 0 ? -difference : difference));
    return difference >= 0 ? higher : 100 - higher;
}

}  // namespace

std::optional<std::map<PlayerId, Games>> played_games(const View& view) {
    std::map<PlayerId, Games> all;
    for (const auto& [player, entries] : view.entries) {
        Games games;
        for (std::uint32_t r = 1; r <= entries.size(); ++r) {
            const facts::ViewEntry& entry = entries[r - 1];
            if (entry.entry_class != EntryClass::Played || !entry.opponent) continue;
            auto rated = view.ratings.find(*entry.opponent);
            std::optional<std::uint32_t> rating =
                rated != view.ratings.end() && rated->second ? rated->second : view.unrated_rating;
            if (!rating) return std::nullopt;
            games.opponents.push_back(*entry.opponent);
            games.ratings.push_back(*rating);
            const auto& theirs = view.entry(*entry.opponent, r).points;
            games.standard_score += entry.points > theirs ? 2 : entry.points == theirs ? 1 : 0;
        }
        all.emplace_hint(all.end(), player, std::move(games));
    }
    return all;
}

std::int64_t average_rating(std::vector<std::int64_t> ratings, std::uint32_t cut_lowest, std::uint32_t cut_highest) {
    if (std::uint64_t(cut_lowest) + cut_highest >= ratings.size()) return 0;
    std::ranges::sort(ratings);
    __int128 sum = 0;
    for (std::size_t i = cut_lowest; i < ratings.size() - cut_highest; ++i) sum += ratings[i];
    const __int128 n = static_cast<__int128>(ratings.size() - cut_lowest - cut_highest);
    // S/n rounded half up: floor((2S + n) / 2n).
    return static_cast<std::int64_t>(floor_div(2 * sum + n, 2 * n));
}

std::int64_t rating_difference(std::uint32_t percentage) {
    const std::uint32_t p = std::min<std::uint32_t>(percentage, 100);
    return p >= 50 ? kRatingDifference[p - 50] : -kRatingDifference[50 - p];
}

std::uint32_t scoring_probability(std::uint64_t difference) {
    auto band = std::ranges::lower_bound(kBandTop, difference);
    return 50 + static_cast<std::uint32_t>(band - kBandTop.begin());
}

std::int64_t performance_rating(const Games& games) {
    const auto n = static_cast<__int128>(games.ratings.size());
    if (n == 0) return 0;
    const std::int64_t average = average_rating(games.ratings, 0, 0);
    // The percentage score rounded half up: h half points of n games are 100h / 2n percent.
    const __int128 percentage = std::clamp<__int128>(floor_div(100 * __int128(games.standard_score) + n, 2 * n), 0, 100);
    return average + rating_difference(static_cast<std::uint32_t>(percentage));
}

std::int64_t perfect_performance(const Games& games) {
    if (games.ratings.empty()) return 0;
    const auto [lowest, highest] = std::ranges::minmax(games.ratings);
    if (games.standard_score <= 0) return lowest - 800;
    // Expected scores stop changing 736 points away from every opponent.
    std::int64_t lo = lowest - 736;
    std::int64_t hi = highest + 736;
    const __int128 target = 50 * __int128(games.standard_score);
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        __int128 expected = 0;
        for (std::int64_t rating : games.ratings) expected += expected_percent(mid, rating);
        if (expected < target) lo = mid;
        else hi = mid;
    }
    return hi;
}

}  // namespace quorvane_application::standings::ratings
