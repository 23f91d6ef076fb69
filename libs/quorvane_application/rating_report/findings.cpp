/*
 * Holds the table that gives each finding code its texts and its class, and turns a finding into
 * the forms in which it is shown, passed on and sorted. Lookups by code go through one checked
 * index into the table, so the free functions and the members of Finding that call them agree. A
 * finding's round, participant and field are read separately by the message, the arguments and the
 * order key, each of which treats an absent one in its own way. Sorting needs nothing but that
 * key.
 */
#include "quorvane_application/rating_report/findings.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::rating_report::findings {

namespace {

using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::arguments::ScalarKind;

/// One row of the code table: the code text, the enumerator's name, the class and the sentence.
struct CodeRow {
    // Fourth part of the order key as well as the printed code, so a new spelling can move
    // findings within the same class, round and participant.
    std::string_view text;
    // Written out by hand: the compiler does not compare it with the enumerator, so both must be
    // renamed together.
    std::string_view name;
    // First part of the order key, so changing it moves the code's findings in the sorted list
    // besides changing what they mean for the report file.
    std::uint8_t finding_class;
    // Ends with its own full stop, because Finding::message puts the place after it in brackets.
    std::string_view sentence;
};

// The position of a row is the numeric value of its enumerator, so rows and enumerators must be
// added, removed or moved together. A swapped pair would still compile and give both codes the
// wrong text and class. One row too many is a compile error, but one too few leaves an empty last
// row of class 0. The views point to string literals, so they stay valid for the whole run of the
// program.
constexpr std::array<CodeRow, kFindingCodes> kCodes = {{
    {"RPT_NO_ROUND", "NoRound", 0,
     "No round was paired: there is nothing to report."},
    {"RPT_ROUND_ENTRY_MISSING", "RoundEntryMissing", 0,
     "A participant has no record in a reported round, or more than one."},
    {"RPT_PAB_MORE_THAN_ONE", "PabMoreThanOne", 0,
     "A reported round has more than one pairing-allocated bye."},
    {"RPT_GAME_WITHOUT_RESULT", "GameWithoutResult", 0,
     "A game of a reported round has no result."},
    {"RPT_GAME_ADJOURNED", "GameAdjourned", 0,
     "A game of a reported round is adjourned; the format has no code for it."},
    {"RPT_RESULT_NOT_EXPRESSIBLE", "ResultNotExpressible", 0,
     "A participant's round has no code in the format."},
    {"RPT_POINTS_NOT_REPRESENTABLE", "PointsNotRepresentable", 0,
     "A number of points has no form with one decimal in four characters."},
    {"RPT_FIELD_NOT_WRITABLE", "FieldNotWritable", 0,
     "A value is longer than its field or holds a control character."},
    {"RPT_TOURNAMENT_NAME_MISSING", "TournamentNameMissing", 1,
     "The tournament's name is not given."},
    {"RPT_CITY_MISSING", "CityMissing", 1,
     "The tournament's place is not given."},
    {"RPT_FEDERATION_MISSING", "FederationMissing", 1,
     "The tournament's federation is not given."},
    {"RPT_FEDERATION_INVALID", "FederationInvalid", 1,
     "The tournament's federation is not three capital letters."},
    {"RPT_START_DATE_MISSING", "StartDateMissing", 1,
     "The date of the start is not given."},
    {"RPT_START_DATE_INVALID", "StartDateInvalid", 1,
     "The date of the start is not a calendar date written YYYY/MM/DD."},
    {"RPT_END_DATE_MISSING", "EndDateMissing", 1,
     "The date of the end is not given."},
    {"RPT_END_DATE_INVALID", "EndDateInvalid", 1,
     "The date of the end is not a calendar date written YYYY/MM/DD."},
    {"RPT_DATES_REVERSED", "DatesReversed", 1,
     "The date of the end is before the date of the start."},
    {"RPT_CHIEF_ARBITER_MISSING", "ChiefArbiterMissing", 1,
     "The chief arbiter is not given."},
    {"RPT_ROUND_DATE_MISSING", "RoundDateMissing", 1,
     "A reported round has no date."},
    {"RPT_ROUND_DATE_INVALID", "RoundDateInvalid", 1,
     "A reported round's date is not a calendar date."},
    {"RPT_TIME_CONTROL_CODE_MISSING", "TimeControlCodeMissing", 1,
     "The coded time control is not given."},
    {"RPT_TIME_CONTROL_CODE_INVALID", "TimeControlCodeInvalid", 1,
     "The coded time control does not follow the grammar of record 222."},
    {"RPT_FIDE_ID_MISSING", "FideIdMissing", 1,
     "The participant has no FIDE identification number."},
    {"RPT_FIDE_ID_INVALID", "FideIdInvalid", 1,
     "The FIDE identification number is not one to eleven digits, or is zero."},
    {"RPT_FIDE_ID_DUPLICATE", "FideIdDuplicate", 1,
     "The FIDE identification number is that of a participant with a lower number."},
    {"RPT_TYPE_CODE_MISSING", "TypeCodeMissing", 2,
     "The pairing system has no code of the type table."},
    {"RPT_TIEBREAK_SEQUENCE_MISSING", "TiebreakSequenceMissing", 2,
     "No tie-break sequence is set."},
    {"RPT_BEFORE_THE_REGULATIONS", "BeforeTheRegulations", 3,
     "The tournament starts before 2024-03-01, the date from which the Rating Regulations the definition reads apply."},
    {"RPT_RATED_WITHOUT_FIDE_ID", "RatedWithoutFideId", 3,
     "The participant has an international rating and no FIDE identification number."},
    {"RPT_FOREIGN_PLAYER_WITHOUT_FIDE_ID", "ForeignPlayerWithoutFideId", 3,
     "The participant has no FIDE identification number and another federation than the tournament's."},
    {"RPT_PLAYER_NAME_MISSING", "PlayerNameMissing", 3,
     "The participant's name is empty."},
    {"RPT_SEX_INVALID", "SexInvalid", 3,
     "The participant's sex is not m or w."},
    {"RPT_TITLE_UNRECOGNIZED", "TitleUnrecognized", 3,
     "The participant holds a title text that names none of FIDE's titles; it is left out."},
    {"RPT_PLAYER_FEDERATION_INVALID", "PlayerFederationInvalid", 3,
     "The participant's federation is not three capital letters."},
    {"RPT_BIRTH_DATE_INVALID", "BirthDateInvalid", 3,
     "The participant's birth date is neither YYYY/MM/DD of a calendar date nor YYYY/00/00."},
    {"RPT_NEW_PLAYER_SEX_MISSING", "NewPlayerSexMissing", 3,
     "A participant without a FIDE identification number has no sex given."},
    {"RPT_NEW_PLAYER_BIRTH_DATE_MISSING", "NewPlayerBirthDateMissing", 3,
     "A participant without a FIDE identification number has no birth date given."},
    {"RPT_NEW_PLAYER_FEDERATION_MISSING", "NewPlayerFederationMissing", 3,
     "A participant without a FIDE identification number has no federation given."},
    {"RPT_ROUND_DATE_OUTSIDE_TOURNAMENT", "RoundDateOutsideTournament", 3,
     "A round's date is before the start or after the end of the tournament."},
    {"RPT_ROUND_DATES_NOT_IN_ORDER", "RoundDatesNotInOrder", 3,
     "A round's date is earlier than the date of the round before it."},
    {"RPT_RANK_LOTS_PENDING", "RankLotsPending", 3,
     "A tied group waits for a drawing of lots; its members share a rank until it is recorded."},
    {"RPT_PAIRINGS_NOT_ALL_BY_PROGRAM", "PairingsNotAllByProgram", 3,
     "Some reported rounds were paired by hand."},
    {"RPT_REPORT_BEFORE_LAST_ROUND", "ReportBeforeLastRound", 3,
     "The report covers fewer rounds than the tournament announced."},
    {"RPT_RATING_LIST_MISSING", "RatingListMissing", 3,
     "The rating list the tournament is reported for is not given; what depends on it is not checked."},
    {"RPT_REGISTRATION_30_DAYS", "Registration30Days", 4,
     "B.02 Art. 0.2.1: registration not later than 30 days before the start, for a player rated in excess of 2700 "
     "or a female player rated in excess of 2500."},
    {"RPT_INTERIM_REPORTS", "InterimReports", 4,
     "B.02 Art. 4.1: for tournaments lasting more than 30 days, interim results must be reported on a monthly basis."},
}};

// Returns a reference into the constant table, so callers may keep the views they take from the
// row.
const CodeRow& row(FindingCode code) {
    const auto index = static_cast<std::size_t>(code);
    // The enumeration rests on a byte, so a cast can produce a value with no row. With 46 rows the
    // last valid index is 45, and a value of 46 ends here instead of reading past the array.
    if (index >= kCodes.size()) quorvane_core::unreachable("a finding code outside its table");
    return kCodes[index];
}

// Builds the participant value for both the single argument and the list, so the two carry the
// same parts. The last member is the name, which stays empty because a FindingPlayer holds none.
ArgumentValue participant_value(const FindingPlayer& participant) {
    return {ParticipantArgument{participant.player.value(), participant.tpn.value(), std::nullopt}};
}

}  // namespace

std::string_view code_text(FindingCode code) { return row(code).text; }
std::string_view debug_name(FindingCode code) { return row(code).name; }
std::string_view sentence(FindingCode code) { return row(code).sentence; }
std::uint8_t class_of(FindingCode code) { return row(code).finding_class; }

Argument participant_argument(std::string_view name, const FindingPlayer& participant) {
    return {name, participant_value(participant)};
}

// The argument owns its list of copied values, so the span need only live until the call returns.
Argument participants_argument(std::string_view name, std::span<const FindingPlayer> participants) {
    // The item kind is given here and not taken from the items, so an empty span still yields a
    // list marked as participants.
    ListArgument list{ScalarKind::Participant, {}};
    list.items.reserve(participants.size());
    for (const FindingPlayer& participant : participants) list.items.push_back(participant_value(participant));
    return {name, {std::move(list)}};
}

// Callable only on a temporary or a moved finding, which lets calls be chained right after the
// constructor. The finding is moved out to the caller, so a named one must not be used afterwards
// except through the result.
Finding Finding::with(Argument argument) && {
    own_arguments_.push_back(std::move(argument));
    return std::move(*this);
}

// Collects the parts that are present and joins them with commas. RoundDateMissing for round 3
// with field 132 gives "A reported round has no date. (round 3, field 132)".
std::string Finding::message() const {
    std::vector<std::string> parts;
    if (round_) parts.push_back(fmt::format("round {}", round_->value()));
    if (player_) parts.push_back(fmt::format("participant {}", player_->tpn.value()));
    if (field_) parts.push_back(fmt::format("field {}", *field_));
    // Without this return a finding about the whole tournament would end in an empty pair of
    // brackets.
    if (parts.empty()) return std::string(sentence(code_));
    return fmt::format("{} ({})", sentence(code_), fmt::join(parts, ", "));
}

std::vector<Argument> Finding::arguments() const {
    std::vector<Argument> arguments;
    // Three is the most that round, player and field can add, so the vector does not grow while it
    // is filled.
    arguments.reserve(own_arguments_.size() + 3);
    if (round_) arguments.push_back(Argument::count("round", round_->value()));
    if (player_) arguments.push_back(participant_argument("player", *player_));
    if (field_) arguments.push_back(Argument::text("field", *field_));
    // Copied, not moved, since the finding is const and may be asked for its arguments again.
    arguments.insert(arguments.end(), own_arguments_.begin(), own_arguments_.end());
    return arguments;
}

// Zero stands for an absent round or participant, so within a class such findings come ahead of
// those with a positive number. Codes compare by text and not by enumerator: with no round or
// participant, RPT_CITY_MISSING sorts before RPT_TOURNAMENT_NAME_MISSING although its enumerator
// comes later. The field is a view that the finding does not own, so its characters must outlive
// both the finding and the key.
OrderKey Finding::order_key() const {
    return {finding_class(), round_ ? round_->value() : 0, player_ ? player_->tpn.value() : 0, code(),
            field_.value_or("")};
}

void sort_findings(std::vector<Finding>& findings) {
    // Own arguments are not part of the key, so two findings can tie and still differ. The stable
    // sort keeps such a pair in the order the caller added them, which makes the result
    // repeatable.
    std::ranges::stable_sort(findings, {}, &Finding::order_key);
}

}  // namespace quorvane_application::rating_report::findings
