#pragma once

// Report facts the rating-report tests share: a small tournament whose report is clean (no
// finding at all), written as a plan that each test changes before it builds the facts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/rating_report/check.hpp"
#include "quorvane_application/rating_report/facts.hpp"
#include "quorvane_application/rating_report/findings.hpp"

namespace quorvane_application::rating_report::testing {

using facts::FactsRound;
using facts::PlayerFacts;
using facts::ReportFacts;
using facts::RoundRecord;
using types::Outcome;
using types::Points;

/// What `ReportFacts` is built from, field by field.
struct FactsPlan {
    std::string ruleset;
    std::string program;
    types::TournamentInfo info;
    std::vector<PlayerFacts> players;
    std::vector<FactsRound> rounds;
    std::optional<std::string> time_control_code;
    std::optional<std::uint32_t> number_of_rounds;
    Points win = Points::zero(), draw = Points::zero(), loss = Points::zero(), bye = Points::zero();
    std::optional<facts::TieBreakSequence> sequence;
    facts::RemainingTies remaining_ties = facts::RemainingTies::DrawingOfLots;
    std::vector<facts::DrawingOfLots> drawings_of_lots;
    std::optional<std::uint32_t> unrated_rating;
    std::optional<facts::ChessColour> initial_colour;
    std::optional<facts::RatingList> rating_list;

    /// The facts; a refused player or round fails the test as a defect.
    ReportFacts build() const;
    /// The player of this pairing number.
    PlayerFacts& player(std::uint32_t tpn);
};

/// Four players "Player, N" with pairing number and identifier N, each with FIDE identifier
/// 100000N, sex m, federation NED, birth date 1990/01/0N and rating 2000 + 100 N; two rounds
/// with dates 2026-03-01 and 2026-03-02 of a tournament "Open" in "Town" (NED) from 2026/03/01
/// to 2026/03/09 under chief arbiter "Arbiter", time control code 5400+30, standard rating
/// list, number of rounds 2, standard scoring and the sequence BH,TPN. Round 1: 1-2 1-0, 3-4
/// 1-0; round 2: 1-3 1-0, 4-2 0-1. The report has no finding.
FactsPlan clean_plan();

/// A played game with the result "1-0", "0-1" or "=" under the standard scoring.
RoundRecord game(std::uint64_t white, std::uint64_t black, std::string_view result);
RoundRecord completed(std::uint64_t white, std::uint64_t black, Outcome white_outcome, Outcome black_outcome);
RoundRecord scheduled(std::uint64_t white, std::uint64_t black);
RoundRecord adjourned(std::uint64_t white, std::uint64_t black);
RoundRecord participation(std::uint64_t player, facts::ParticipationKind kind, Points points);

/// A finding in short: its code, then its round, pairing number and field, "-" for each it has
/// not, then its own arguments as name=value (participants as #number, lists in brackets):
/// "RPT_ROUND_DATE_MISSING 3 - 132", "RPT_ROUND_ENTRY_MISSING 2 4 001.r.92-95 records=0".
std::string summary(const findings::Finding& finding);
std::vector<std::string> summaries(const std::vector<findings::Finding>& findings);

/// The checked report of the facts; a refusal fails the test as a defect.
check::RatingReport checked(const ReportFacts& facts);

}  // namespace quorvane_application::rating_report::testing
