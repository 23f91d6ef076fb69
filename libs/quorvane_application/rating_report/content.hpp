#pragma once

// What the FIDE rating report file says, as ready values: texts already trimmed of blanks,
// codes already chosen, points in the report's one number format. The checks assemble it only
// when no blocking finding stands; the TRF writer (editions trf26 and trf16) and the exchange
// record read it field by field, and nothing there needs to look at the tournament again.
//
// Which record each field becomes:
//   number_of_players 062, number_of_rated_players 072, number_of_rounds 142,
//   pairing_controller 182, name 012, city 022, federation 032, start_date 042, end_date 052,
//   chief_arbiter 102, deputy_chief_arbiters 112, time_control 122, initial_colour 152,
//   scoring 162, type_code 192, tie_breaks 202 or 212, time_control_code 222, round_dates 132,
//   players 001.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/chess/colour.hpp"

namespace quorvane_application::rating_report::content {

using inputs::CalendarDate;
using quorvane_core::chess::colour::ChessColour;
using standings::descriptor::TieBreakSequence;
using types::PlayerId;
using types::Points;
using types::Title;

/// The report's one number format, "I.D": the whole part in decimal, a point and one decimal
/// digit ("0.0", "0.5", "7.0", "10.5"). Only for points that are not negative, are a whole
/// number of tenths and fit in four characters; none for 100, 1/4, 1/3 or -1/2.
std::optional<std::string> format_points(Points points);

/// The TRF result code of a participant's round, in this order: win "1", draw "=", loss "0",
/// forfeit win "+", forfeit loss "-", unrated win "W", unrated draw "D", unrated loss "L",
/// pairing-allocated bye "U", full-point bye "F", half-point bye "H", zero-point bye "Z".
enum class RoundCode : std::uint8_t {
    Win,
    Draw,
    Loss,
    ForfeitWin,
    ForfeitLoss,
    UnratedWin,
    UnratedDraw,
    UnratedLoss,
    PairingAllocatedBye,
    FullPointBye,
    HalfPointBye,
    ZeroPointBye,
};
/// The code's character in the file: '1', '=', '0', '+', '-', 'W', 'D', 'L', 'U', 'F', 'H', 'Z'.
char character(RoundCode code);

/// The scoring of record 162, written only when it is not win 1, draw 1/2, loss 0 and a bye
/// worth a win's 1.
struct ScoringRecord {
    Points win;
    Points draw;
    Points loss;
    /// Present only when the pairing-allocated bye is worth other than a win.
    std::optional<Points> pairing_allocated_bye;
    bool operator==(const ScoringRecord&) const = default;
};

/// The scoring record of these points; none for the standard scoring (win 1, draw 1/2, loss 0,
/// bye 1).
std::optional<ScoringRecord> scoring_record(Points win, Points draw, Points loss, Points pairing_allocated_bye);
/// Whether every value of the record has a form under `format_points`.
bool representable(const ScoringRecord& record);

/// The type code of the FIDE (Dutch) System in record 192.
inline constexpr std::string_view kFideDutchTypeCode = "FIDE_DUTCH_2026";

/// The tie-breaks as a header record: "202" lists the tie-breaks after the points, "212" the
/// whole ranking order.
struct TieBreakRecord {
    std::string_view record;           // "202" or "212"
    std::vector<std::string> descriptors;  // canonical texts, in order
    bool operator==(const TieBreakRecord&) const = default;
};

/// The record of a tie-break sequence: PTS is put in front when the sequence has no plain PTS;
/// a list of two or more whose only PTS is the first is written as "202" without it, any other
/// (PTS alone, or PTS after another tie-break) as "212" whole.
TieBreakRecord tie_break_record(const TieBreakSequence& sequence);

/// One round of one player.
struct ReportRoundEntry {
    std::uint32_t opponent = 0;  // the opponent's pairing number; 0 for a round without a game
    RoundCode code;
    std::optional<ChessColour> colour;  // none for a round without a game
    bool operator==(const ReportRoundEntry&) const = default;
};

/// One player record 001.
struct ReportPlayer {
    PlayerId participant;
    std::uint32_t tpn = 0;
    /// The rank in the report's standings; tied participants can share one, and members of a
    /// group waiting for a drawing of lots always do.
    std::uint32_t rank = 0;
    std::string name;  // the full name, possibly empty
    std::optional<std::string> sex;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> birth_date;
    std::optional<std::uint32_t> rating;  // the international rating
    std::optional<Title> title;           // a title text that names no FIDE title is left out
    Points points = Points::zero();       // the total over the reported rounds
    std::vector<ReportRoundEntry> rounds;  // one per reported round, in round order
    bool operator==(const ReportPlayer&) const = default;
};

/// Everything the report file says. Optional texts are absent when empty after trimming.
struct ReportContent {
    std::uint32_t number_of_players = 0;
    std::uint32_t number_of_rated_players = 0;  // those with an international rating
    /// The announced number of rounds, absent when not configured; not the number reported.
    std::optional<std::uint32_t> number_of_rounds;
    /// The program text, followed by "; rounds paired by hand: 2, 5" when some reported rounds
    /// were paired by hand.
    std::string pairing_controller;
    std::optional<std::string> name;
    std::optional<std::string> city;
    std::optional<std::string> federation;
    /// The dates as entered, meant as "YYYY/MM/DD"; not reformatted.
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::vector<std::string> deputy_chief_arbiters;  // in their order, empty ones left out
    std::optional<std::string> time_control;
    std::optional<ChessColour> initial_colour;
    /// "FIDE_DUTCH_2026" for the ruleset "fide:dutch:2026-02-01", else absent.
    std::optional<std::string_view> type_code;
    std::optional<std::string> time_control_code;
    std::optional<ScoringRecord> scoring;
    std::optional<TieBreakRecord> tie_breaks;  // absent without a tie-break sequence
    /// One per reported round, in round order; absent when the round has no date or one that is
    /// not a calendar date written "YYYY-MM-DD".
    std::vector<std::optional<CalendarDate>> round_dates;
    std::vector<ReportPlayer> players;  // in pairing-number order
    bool operator==(const ReportContent&) const = default;
};

}  // namespace quorvane_application::rating_report::content
