#pragma once

// The rating tie-breaks' arithmetic: the average rating of opponents with its cuts, the
// tournament performance rating (TPR) and the perfect tournament performance (PTP), over the
// FIDE Rating Regulations' tables 8.1(a) (rating difference by percentage score) and 8.1(b)
// (scoring probability by rating difference). Ratings are whole numbers; averages are rounded
// half up, exactly, without floating point.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "quorvane_application/standings/facts.hpp"

namespace quorvane_application::standings::ratings {

using facts::View;
using types::PlayerId;

/// A participant's played games, as the rating tie-breaks read them.
struct Games {
    std::vector<PlayerId> opponents;    // of the played games, in round order, repeats included
    std::vector<std::int64_t> ratings;  // the opponents' ratings, in the same order
    std::int64_t standard_score = 0;    // half points: 2 a game won, 1 drawn, 0 lost
    bool operator==(const Games&) const = default;
};

/// Every participant's played games (class PLAYED). A played side scores by comparing its
/// points with the opponent's points of that round, whatever the tournament's scoring. An
/// opponent without a rating counts with the view's unrated rating; when that is not set either,
/// nothing.
std::optional<std::map<PlayerId, Games>> played_games(const View& view);

/// The ratings sorted, the `cut_lowest` lowest and `cut_highest` highest dropped, and the mean of
/// the rest rounded half up (floored for a negative sum); 0 when nothing remains.
std::int64_t average_rating(std::vector<std::int64_t> ratings, std::uint32_t cut_lowest, std::uint32_t cut_highest);

/// Table 8.1(a): the rating difference of a percentage score from 0 to 100.
std::int64_t rating_difference(std::uint32_t percentage);
/// Table 8.1(b): the expected score in whole percent of the higher rated of two players whose
/// ratings differ by `difference` (0 or more): 50 up to 3, ..., 99 up to 735, 100 beyond.
std::uint32_t scoring_probability(std::uint64_t difference);

/// The performance rating: the opponents' average plus the rating difference of the percentage
/// score rounded half up; 0 without games.
std::int64_t performance_rating(const Games& games);
/// The perfect performance: the lowest rating whose expected score against the opponents, in
/// whole percent per game, reaches the participant's score; without any point, the lowest
/// opponent's rating minus 800; 0 without games.
std::int64_t perfect_performance(const Games& games);

}  // namespace quorvane_application::standings::ratings
