#pragma once

// What the checks of the FIDE rating report find: one closed set of 46 finding codes, each with
// a fixed class (what it means for writing the report file), a fixed English sentence and the
// place in the report it concerns (round, participant, TRF field). Findings are plain values;
// the checker sorts them once, and the report, its file refusal and the user interface carry
// them unchanged.

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "quorvane_application/types.hpp"
#include "quorvane_core/base/arguments.hpp"

namespace quorvane_application::rating_report::findings {

using quorvane_core::arguments::Argument;
using types::PlayerId;
using types::Round;
using types::Tpn;

/// The finding codes, in the order of their table (the order of their classes too).
enum class FindingCode : std::uint8_t {
    NoRound,
    RoundEntryMissing,
    PabMoreThanOne,
    GameWithoutResult,
    GameAdjourned,
    ResultNotExpressible,
    PointsNotRepresentable,
    FieldNotWritable,
    TournamentNameMissing,
    CityMissing,
    FederationMissing,
    FederationInvalid,
    StartDateMissing,
    StartDateInvalid,
    EndDateMissing,
    EndDateInvalid,
    DatesReversed,
    ChiefArbiterMissing,
    RoundDateMissing,
    RoundDateInvalid,
    TimeControlCodeMissing,
    TimeControlCodeInvalid,
    FideIdMissing,
    FideIdInvalid,
    FideIdDuplicate,
    TypeCodeMissing,
    TiebreakSequenceMissing,
    BeforeTheRegulations,
    RatedWithoutFideId,
    ForeignPlayerWithoutFideId,
    PlayerNameMissing,
    SexInvalid,
    TitleUnrecognized,
    PlayerFederationInvalid,
    BirthDateInvalid,
    NewPlayerSexMissing,
    NewPlayerBirthDateMissing,
    NewPlayerFederationMissing,
    RoundDateOutsideTournament,
    RoundDatesNotInOrder,
    RankLotsPending,
    PairingsNotAllByProgram,
    ReportBeforeLastRound,
    RatingListMissing,
    Registration30Days,
    InterimReports,
};
inline constexpr std::size_t kFindingCodes = 46;

/// The code text: "RPT_NO_ROUND", ..., "RPT_INTERIM_REPORTS". It is also the printed form.
std::string_view code_text(FindingCode code);
/// The enumerator's name: "NoRound", ..., "InterimReports" (the diagnostic form).
std::string_view debug_name(FindingCode code);
/// The English sentence of the code.
std::string_view sentence(FindingCode code);
/// What the finding means for the report file: 0 blocking (no content, no file), 1 a datum the
/// file requires is missing or invalid, 2 a datum whose absence must be acknowledged, 3 a
/// warning, 4 a reminder of the FIDE Rating Regulations.
std::uint8_t class_of(FindingCode code);

/// A participant as findings name it: its identifier and its pairing number.
struct FindingPlayer {
    PlayerId player;
    Tpn tpn;
    bool operator==(const FindingPlayer&) const = default;
};

/// A participant argument with the identifier and pairing number and no name.
Argument participant_argument(std::string_view name, const FindingPlayer& participant);

/// A list argument of participants, each with its identifier and pairing number and no name,
/// in the order given (the checker gives them in pairing-number order).
Argument participants_argument(std::string_view name, std::span<const FindingPlayer> participants);

/// The key findings are listed by: class, round (0 without one), pairing number (0 without a
/// participant), code text and field label ("" without one), each ascending, texts byte by byte.
using OrderKey = std::tuple<std::uint8_t, std::uint32_t, std::uint32_t, std::string_view, std::string_view>;

/// One finding: the code, and what it concerns. Two findings are the same when the code, round,
/// participant, field and own arguments are all equal. It is a refusal: `code`, `message` and
/// `arguments` follow the error convention.
class Finding {
public:
    /// `field` is the place in the TRF report: a header record ("012", ..., "222"), a column of
    /// the player record ("001.15-47") or a per-round column ("001.r.92-95", "001.r.99"); a
    /// label for the user interface, never parsed.
    Finding(FindingCode code, std::optional<Round> round, std::optional<FindingPlayer> player,
            std::optional<std::string_view> field)
        : code_(code), round_(round), player_(player), field_(field) {}

    /// The finding with one more argument of its own.
    Finding with(Argument argument) &&;

    FindingCode finding_code() const { return code_; }
    /// Absent for a finding of the whole tournament.
    const std::optional<Round>& round() const { return round_; }
    const std::optional<FindingPlayer>& player() const { return player_; }
    const std::optional<std::string_view>& field() const { return field_; }
    /// In the order added; most findings have none.
    const std::vector<Argument>& own_arguments() const { return own_arguments_; }
    std::uint8_t finding_class() const { return class_of(code_); }

    /// The code text.
    std::string_view code() const { return code_text(code_); }
    /// The sentence, followed by " (round 3, participant 12, field 132)" with those of the three
    /// parts the finding has, in this order (the participant by its pairing number). Its own
    /// arguments never appear.
    std::string message() const;
    /// `round` (int), `player` (participant with pairing number, no name) and `field` (text),
    /// each only when present, then its own arguments in their order.
    std::vector<Argument> arguments() const;
    OrderKey order_key() const;

    bool operator==(const Finding&) const = default;

private:
    FindingCode code_;
    std::optional<Round> round_;
    std::optional<FindingPlayer> player_;
    std::optional<std::string_view> field_;
    std::vector<Argument> own_arguments_;
};

/// Sorts findings by their order key; findings equal in the whole key keep their order.
void sort_findings(std::vector<Finding>& findings);

}  // namespace quorvane_application::rating_report::findings
