/*
 * Gives TRF errors two forms: `message` builds an English sentence, and `arguments` lists the
 * facts behind it as named, typed values. Errors found while reading carry a line and column,
 * added by the helpers in `detail`; the mapping errors in `map_case` name records, players, rounds
 * or participants instead. Field labels, reasons and problem kinds leave `arguments` as keywords,
 * each sent with the full list it belongs to. Several tables are paired by position or indexed by
 * an enumerator's value, so a change to one must be carried through to its partner.
 */
#include "quorvane_trf/error.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_trf/characters.hpp"

namespace quorvane_trf::error {

namespace {

// The complete set sent along with a field keyword: the 12 plain labels, the 10 renamed ones and
// "other". A new label needs its word here and an entry in one of the two tables below. The size
// is written out, so raising it without adding a word would leave an empty entry at the end.
constexpr std::array<std::string_view, 23> kFieldKeywords = {
    "comment",    "tournament_record", "record",     "bye_record",      "bye_type",         "bye_round",
    "starting_rank", "sex",            "title",      "name",            "rating",           "federation",
    "fide_number", "birth_date",       "points",     "rank",            "opponent",         "colour",
    "result",     "number_of_rounds",  "initial_colour", "scoring_point_system", "other",
};

// The labels whose keyword differs from the label; every other label is its own keyword.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kRenamedLabels = {{
    {label::kByeType, "bye_type"},
    {label::kByeRound, "bye_round"},
    {label::kBirthDate, "birth_date"},
    {label::kFideNumber, "fide_number"},
    {label::kStartingRank, "starting_rank"},
    {label::kByeRecord, "bye_record"},
    {label::kTournamentRecord, "tournament_record"},
    {label::kInitialColour, "initial_colour"},
    {label::kNumberOfRounds, "number_of_rounds"},
    {label::kScoringPointSystem, "scoring_point_system"},
}};

// These are returned as they stand, so the text of each label must also appear in kFieldKeywords.
constexpr std::array<std::string_view, 12> kPlainLabels = {
    label::kSex,    label::kName,   label::kRank,   label::kTitle,   label::kRecord,   label::kRating,
    label::kPoints, label::kColour, label::kResult, label::kComment, label::kOpponent, label::kFederation,
};

}  // namespace

// Returns the table's own constant rather than the `field` passed in, so the word remains valid
// when the caller's text is gone. A label found in neither table becomes "other", and its wording
// then survives only in the message.
std::string_view field_word(std::string_view field) {
    for (std::string_view plain : kPlainLabels)
        if (plain == field) return plain;
    for (const auto& [renamed, word] : kRenamedLabels)
        if (renamed == field) return word;
    return "other";
}

std::span<const std::string_view> field_keywords() { return kFieldKeywords; }

// Makes any text printable inside double quotes. Quotes and backslashes are escaped too, so the
// closing quote can be told from one in the text: a"b comes out as "a\"b".
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const characters::Scalar c = characters::decode(text, at);
        switch (c.value) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\0': out += "\\0"; break;
            default:
                if (characters::is_control(c.value))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c.value));
                else if (c.value == characters::kReplacement && c.size == 1) out += "\uFFFD";  // a stray byte
                else out.append(text.substr(at, c.size));
        }
        at += c.size;
    }
    out += '"';
    return out;
}

namespace detail {

std::string at_message(At at, std::string_view text) {
    return fmt::format("line {}, column {}: {}", at.line, at.column, text);
}

// Line and column come first, followed by the error's own arguments in the order given. `more` is
// taken by value, which lets its elements be moved.
std::vector<Argument> at_arguments(At at, std::vector<Argument> more) {
    std::vector<Argument> all{Argument::count("line", at.line), Argument::count("column", at.column)};
    for (Argument& argument : more) all.push_back(std::move(argument));
    return all;
}

std::string field_text(std::string_view field, std::string_view text) { return fmt::format("{}: {}", field, text); }

Argument field_argument(std::string_view field) {
    return Argument::keyword("field", field_word(field), field_keywords());
}

}  // namespace detail

std::string UnknownRecord::message() const {
    return detail::at_message(at, "unknown record identifier " + quoted(identifier));
}

std::vector<Argument> UnknownRecord::arguments() const {
    return detail::at_arguments(at, {Argument::text("identifier", identifier)});
}

std::string FieldTooLong::message() const {
    return detail::at_message(at, detail::field_text(field, fmt::format("longer than {} characters", width)));
}

std::vector<Argument> FieldTooLong::arguments() const {
    return detail::at_arguments(at, {detail::field_argument(field), Argument::count("width", width)});
}

std::string TextTooLarge::message() const {
    return detail::at_message(at, fmt::format("the text is larger than {} bytes", limit));
}

std::vector<Argument> TextTooLarge::arguments() const {
    return detail::at_arguments(at, {Argument::count("limit", limit)});
}

// Two hexadecimal digits for each byte, so FF 0A gives \xFF\x0A. The cast keeps a byte above 0x7F
// from being formatted as a negative number where `char` is signed.
std::string escaped_bytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
    return out;
}

std::string InvalidEncoding::message() const {
    return detail::at_message(at, fmt::format("not UTF-8 text (the bytes {})", escaped_bytes(bytes)));
}

// The argument has the same escaped form as the message, because the raw bytes are not UTF-8 and
// could not stand in a text.
std::vector<Argument> InvalidEncoding::arguments() const {
    return detail::at_arguments(at, {Argument::text("bytes", escaped_bytes(bytes))});
}

std::string TeamTournament::message() const {
    return detail::at_message(at, fmt::format("team tournaments are not supported ({})", evidence));
}

std::vector<Argument> TeamTournament::arguments() const {
    return detail::at_arguments(at, {Argument::text("evidence", evidence)});
}


// ---------------------------------------------------------------------------------------------
// The mapping errors.

namespace {

// One entry longer than kReasonPhrases: the first 16 match the phrases by position, and "other"
// must stay last because `reason_word` returns the last entry for an unknown phrase. A new reason
// goes into both tables at the same index, before "other".
constexpr std::array<std::string_view, 17> kReasonKeywords = {
    "scheduled_opponent_needs_colour", "bye_code_with_opponent", "result_without_game",
    "colour_without_opponent",         "game_result_without_opponent", "award_differs_from_result_points",
    "special_nominal_outcome",         "unplayed_game_with_award", "ruleset_defined_realization",
    "bye_points_match_no_code",        "award_differs_from_bye_points", "ruleset_defined_participation",
    "not_a_scoring_point_system",      "points_not_writable", "not_a_positive_number",
    "not_w_or_b",                      "other",
};

// The phrases, in the order of their keywords above. Any other phrase (a round after the last
// round, more rounds than a tournament can have) is "other" and shows only in the message.
constexpr std::array<std::string_view, 16> kReasonPhrases = {
    reason::kScheduledOpponentNeedsColour, reason::kByeCodeWithOpponent,     reason::kResultWithoutGame,
    reason::kColourWithoutOpponent,        reason::kGameResultWithoutOpponent, reason::kAwardDiffersFromResultPoints,
    reason::kSpecialNominalOutcome,        reason::kUnplayedGameWithAward,   reason::kRulesetDefinedRealization,
    reason::kByePointsMatchNoCode,         reason::kAwardDiffersFromByePoints, reason::kRulesetDefinedParticipation,
    reason::kNotAScoringPointSystem,       reason::kPointsNotWritable,       reason::kNotAPositiveNumber,
    reason::kNotWOrB,
};

// The problem's numeric value is the index into both the words and the phrases, so both must
// follow the order of its enumerators: the value 1 gives "rank" here and "the starting rank is no
// player's" below.
constexpr std::array<std::string_view, 3> kNationalRatingWords = {"rating", "rank", "repeated"};
constexpr std::array<std::string_view, 3> kNationalRatingPhrases = {
    "the national rating is not a whole number", "the starting rank is no player's",
    "the player already has a national rating"};
// Paired in the same way for InvalidTieBreaks: the value 2 gives "both" and the phrase about
// records 202 and 212.
constexpr std::array<std::string_view, 3> kTieBreaksWords = {"malformed", "repeated", "both"};
constexpr std::array<std::string_view, 3> kTieBreaksPhrases = {
    "the list holds a tie-break code that is not one", "the file has this record twice",
    "the file has both 202 and 212, which are alternatives"};
// Paired in the same way for InvalidReportRecord, where the value 0 stands for text before the
// first date.
constexpr std::array<std::string_view, 3> kReportRecordWords = {"before_first_date", "date", "time_control"};
constexpr std::array<std::string_view, 3> kReportRecordPhrases = {
    "text before the position of the first date", "not a date written YY/MM/DD", "not an encoded time control"};

// Looks up a problem's word or phrase by its numeric value. `at` checks the index, so an
// enumerator added without a table entry throws std::out_of_range instead of reading beyond the
// array.
template <class Problem, std::size_t N>
std::string_view entry(Problem problem, const std::array<std::string_view, N>& table) {
    return table.at(static_cast<std::size_t>(problem));
}

// Reduces the reason to its keyword. Messages print the phrase itself, so a phrase without a
// keyword is still told in full there.
Argument reason_argument(std::string_view phrase) {
    return Argument::keyword("reason", reason_word(phrase), reason_keywords());
}

// The common start of the errors about one player in one round; cases with more to tell append to
// it, which keeps the order the same among them.
std::vector<Argument> player_round_arguments(std::uint32_t player, std::uint32_t round) {
    return {Argument::count("player", player), Argument::count("round", round)};
}

}  // namespace

// Compares the text of the phrases and uses the index found in the keyword table: the phrase
// `kResultWithoutGame` is at index 2 and gives "result_without_game". A changed phrase still
// matches as long as callers take it from the same `reason` constant.
std::string_view reason_word(std::string_view phrase) {
    for (std::size_t i = 0; i < kReasonPhrases.size(); ++i)
        if (kReasonPhrases[i] == phrase) return kReasonKeywords[i];
    return kReasonKeywords.back();
}

std::span<const std::string_view> reason_keywords() { return kReasonKeywords; }

namespace map_case {

std::string DuplicateRecord::message() const { return fmt::format("record {} occurs more than once", identifier); }
std::vector<Argument> DuplicateRecord::arguments() const { return {Argument::text("identifier", identifier)}; }

std::string TeamTournamentUnsupported::message() const {
    return fmt::format("team tournaments are not supported ({})", detail);
}
// The field `detail` goes out under the name "evidence", the name the reading error TeamTournament
// uses for the same fact.
std::vector<Argument> TeamTournamentUnsupported::arguments() const { return {Argument::text("evidence", detail)}; }

std::string UnsupportedRecord::message() const {
    return fmt::format("unsupported pairing-relevant data ({})", detail);
}
std::vector<Argument> UnsupportedRecord::arguments() const { return {Argument::text("evidence", detail)}; }

std::string UnrecognizedRecord::message() const {
    return fmt::format(
        "line {}: record {} is not a record of TRF-2026 (it is not a National Rating Support record of the "
        "federation that record 172 names)",
        line, identifier);
}
std::vector<Argument> UnrecognizedRecord::arguments() const {
    return {Argument::count("line", line), Argument::text("identifier", identifier)};
}

std::string DuplicateStartingRank::message() const {
    return fmt::format("starting rank {} is used by two players", rank);
}
std::vector<Argument> DuplicateStartingRank::arguments() const { return {Argument::count("rank", rank)}; }

std::string UnknownOpponent::message() const {
    return fmt::format("player {}, round {}: opponent {} is not in the file", player, round, opponent);
}
// The opponent follows the shared player and round; UnreciprocatedPairing below builds the same
// three arguments, so the two errors differ in their sentence and type, not in their data.
std::vector<Argument> UnknownOpponent::arguments() const {
    std::vector<Argument> all = player_round_arguments(player, round);
    all.push_back(Argument::count("opponent", opponent));
    return all;
}

std::string UnreciprocatedPairing::message() const {
    return fmt::format("player {}, round {}: opponent {} does not list this game back", player, round, opponent);
}
std::vector<Argument> UnreciprocatedPairing::arguments() const {
    std::vector<Argument> all = player_round_arguments(player, round);
    all.push_back(Argument::count("opponent", opponent));
    return all;
}

// One body serves several errors that carry just a player and a round. Each Kind brings its
// sentence as `kText`, where {player} and {round} are filled in by name, in whatever order the
// sentence needs. fmt::runtime postpones the check of that text, so a misspelled placeholder
// throws when the message is built and not at compile time.
template <class Kind>
std::string PlayerRoundCase<Kind>::message() const {
    return fmt::format(fmt::runtime(Kind::kText), fmt::arg("player", player), fmt::arg("round", round));
}
template <class Kind>
std::vector<Argument> PlayerRoundCase<Kind>::arguments() const {
    return player_round_arguments(player, round);
}
// The member bodies are defined in this source file, so the other sources can link only to the
// kinds instantiated here. A new kind needs its own line.
template struct PlayerRoundCase<SelfPairingKind>;
template struct PlayerRoundCase<PartialResultKind>;
template struct PlayerRoundCase<ByeRecordMismatchKind>;
template struct PlayerRoundCase<UnknownByePlayerKind>;

// Prints the reason in full after the place, while `arguments` passes it as a keyword.
std::string InvalidRoundEntry::message() const {
    return fmt::format("player {}, round {}: {}", player, round, reason);
}
std::vector<Argument> InvalidRoundEntry::arguments() const {
    std::vector<Argument> all = player_round_arguments(player, round);
    all.push_back(reason_argument(reason));
    return all;
}

std::string InvalidByeRound::message() const { return fmt::format("240 record names invalid round {}", round); }
std::vector<Argument> InvalidByeRound::arguments() const { return {Argument::count("round", round)}; }

// Round and player are each optional: with both the text reads "the core rejected round 3 (player
// 7): " and then the cause, with neither "the core rejected: " and the cause.
std::string DomainRejected::message() const {
    std::string text = "the core rejected";
    if (round) text += fmt::format(" round {}", *round);
    if (player) text += fmt::format(" (player {})", *player);
    return text + ": " + cause.message();
}
// A missing player or round is left out, not sent as 0. The cause is passed as its code, and its
// wording appears in the message alone.
std::vector<Argument> DomainRejected::arguments() const {
    std::vector<Argument> all;
    if (player) all.push_back(Argument::count("player", *player));
    if (round) all.push_back(Argument::count("round", *round));
    all.push_back(Argument::code("cause", cause.code()));
    return all;
}

std::string IdentifierOutOfRange::message() const {
    return fmt::format("participant {} has no TRF starting rank", participant);
}
// The participant has its own kind of argument instead of a count, since it is not a starting
// rank, the very number this case lacks.
std::vector<Argument> IdentifierOutOfRange::arguments() const {
    return {Argument::participant("participant", participant)};
}

std::string AdjournedNotExpressible::message() const {
    return fmt::format("round {}, participant {}: TRF has no result code for an adjourned game", round, participant);
}
std::vector<Argument> AdjournedNotExpressible::arguments() const {
    return {Argument::count("round", round), Argument::participant("participant", participant)};
}

std::string NotExpressible::message() const {
    return fmt::format("round {}, participant {}: {}", round, participant, reason);
}
// Unlike InvalidRoundEntry, which names a player by number, this case names a participant; the
// reason goes through the same keyword table.
std::vector<Argument> NotExpressible::arguments() const {
    return {Argument::count("round", round), Argument::participant("participant", participant),
            reason_argument(reason)};
}

std::string ParticipantMissingFromRound::message() const {
    return fmt::format("round {}: participant {} has neither an encounter nor a participation record", round,
                       participant);
}
std::vector<Argument> ParticipantMissingFromRound::arguments() const {
    return {Argument::count("round", round), Argument::participant("participant", participant)};
}

namespace {
// Read through `entry`, so the words must follow the order of the PlayerFieldProblem enumerators.
// The switch in `message` goes by name, so a wrong order here would show only in the arguments.
constexpr std::array<std::string_view, 4> kPlayerFieldWords = {"too_long", "control_character",
                                                               "points_not_representable", "round_out_of_range"};
constexpr std::array<std::string_view, 2> kRoundProblemWords = {"date", "games"};
}  // namespace

// Each case returns its own sentence, and the switch has no default, so a compiler that checks
// switches over enumerations can point out an enumerator left without one.
std::string PlayerNotWritable::message() const {
    switch (problem) {
        case PlayerFieldProblem::TooLong:
            return fmt::format("participant {}: the {} is longer than {} characters, the width of its column",
                               participant, field, width);
        case PlayerFieldProblem::ControlCharacter:
            return fmt::format("participant {}: the {} contains a control character", participant, field);
        case PlayerFieldProblem::PointsNotRepresentable:
            return fmt::format("participant {}: the {} cannot be written in {} characters", participant, field, width);
        // Expects `round` to be set for this problem; if it is not, the sentence shows 0 instead
        // of failing.
        case PlayerFieldProblem::RoundOutOfRange:
            return fmt::format("participant {}: the {} {} cannot be written in the {} digits of its column",
                               participant, field, round.value_or(0), width);
    }
    // Reached only when `problem` holds a value that none of the cases names.
    quorvane_core::unreachable("a player field problem outside its cases");
}
// The width is sent for every problem, including a control character, whose sentence does not
// mention it. The round is added only when there is one, so the list has four or five entries.
std::vector<Argument> PlayerNotWritable::arguments() const {
    std::vector<Argument> all{Argument::participant("participant", participant), detail::field_argument(field),
                              Argument::keyword("problem", entry(problem, kPlayerFieldWords), kPlayerFieldWords),
                              Argument::count("width", width)};
    if (round) all.push_back(Argument::count("round", *round));
    return all;
}

// `last` is the highest round there is room for, and both sentences state it as the end of the
// range that starts at 1.
std::string RoundNotWritable::message() const {
    switch (problem) {
        case RoundProblem::Date:
            return fmt::format("round {}: its date cannot be written: record 132 holds the dates of rounds 1 to {}",
                               round, last);
        case RoundProblem::Games:
            return fmt::format("round {}: its games cannot be written: a player record holds rounds 1 to {}", round,
                               last);
    }
    quorvane_core::unreachable("a round problem outside its cases");
}
// The two problems share one list of arguments, so the keyword "date" or "games" is what tells
// them apart.
std::vector<Argument> RoundNotWritable::arguments() const {
    return {Argument::count("round", round),
            Argument::keyword("problem", entry(problem, kRoundProblemWords), kRoundProblemWords),
            Argument::count("last", last)};
}

std::string TextTooLong::message() const {
    if (item)
        return fmt::format("line {}: record {}, tie-break {}: {} characters, more than the {} the tournament keeps", line,
                           identifier, *item, length, limit);
    return fmt::format("line {}: record {}: a text of {} characters, more than the {} the tournament keeps", line,
                       identifier, length, limit);
}
namespace {
// These words are picked by a test in the code and not by an enumerator's value, so their order
// matters only to the indexes written out in the functions below.
constexpr std::array<std::string_view, 2> kPartWords = {"text", "tie_break"};
constexpr std::array<std::string_view, 2> kItemWords = {"deputy_chief_arbiters", "tie_breaks"};
}  // namespace

// The part and the item are derived from the same optional, so they agree. Because 0 means the
// whole text, the places of tie-breaks have to start at 1 to stay distinct.
std::vector<Argument> TextTooLong::arguments() const {
    // The tie-break's place is 0 for the record's whole text.
    return {Argument::count("line", line), Argument::text("identifier", identifier),
            Argument::keyword("part", item ? kPartWords[1] : kPartWords[0], kPartWords),
            Argument::count("item", item.value_or(0)), Argument::count("length", length),
            Argument::count("limit", limit)};
}

// The identifier alone selects the wording: "112" is about deputy chief arbiters, and any other
// record is described as a list of tie-breaks.
std::string TooManyItems::message() const {
    if (identifier == "112")
        return fmt::format("line {}: record 112 names a deputy chief arbiter beyond the {} the tournament keeps", line,
                           limit);
    return fmt::format("line {}: record {} lists more than the {} tie-breaks the tournament keeps", line, identifier,
                       limit);
}
// Repeats the test on "112" from `message`; a further record with a list of another sort needs a
// branch in both, or its sentence and keyword would disagree.
std::vector<Argument> TooManyItems::arguments() const {
    return {Argument::count("line", line), Argument::text("identifier", identifier),
            Argument::keyword("what", identifier == "112" ? kItemWords[0] : kItemWords[1], kItemWords),
            Argument::count("limit", limit)};
}

std::string HeaderConflict::message() const {
    return fmt::format("the supplied header contains record {}, which the adapter writes itself", identifier);
}
std::vector<Argument> HeaderConflict::arguments() const { return {Argument::text("identifier", identifier)}; }

std::string ConfigurationUnreadable::message() const { return fmt::format("configuration value {}: {}", name, reason); }
// The name of the configuration value is sent as "record". A reason outside the phrase table
// becomes "other" here, though the message still spells it out.
std::vector<Argument> ConfigurationUnreadable::arguments() const {
    return {Argument::text("record", name), reason_argument(reason)};
}

// Passes all the codes of the cause as one list argument. The list states the kind of its elements
// itself, so an empty one still says that it would hold codes.
std::vector<Argument> SnapshotInconsistent::arguments() const {
    quorvane_core::arguments::ListArgument list{quorvane_core::arguments::ScalarKind::Code, {}};
    for (std::string_view code : cause.codes())
        list.items.push_back({quorvane_core::arguments::CodeArgument{std::string(code)}});
    return {Argument{"codes", {std::move(list)}}};
}

// The rating is quoted and escaped for the sentence only; the argument "text" passes it on as it
// was found.
std::string InvalidRating::message() const {
    return fmt::format("player {}: the rating {} is not a whole number", player, quoted(text));
}
// The player's number goes out as "rank" here, not as "player" as in the errors about a round.
std::vector<Argument> InvalidRating::arguments() const {
    return {Argument::count("rank", player), Argument::text("text", text)};
}

std::string InvalidNationalRating::message() const {
    return fmt::format("line {}: National Rating Support record: {} ({})", line,
                       entry(problem, kNationalRatingPhrases), quoted(text));
}
std::vector<Argument> InvalidNationalRating::arguments() const {
    return {Argument::count("line", line),
            Argument::keyword("problem", entry(problem, kNationalRatingWords), kNationalRatingWords),
            Argument::text("text", text)};
}

// The sentence does not mention `cause`; a code that explains a malformed list is found in the
// arguments alone.
std::string InvalidTieBreaks::message() const {
    return fmt::format("line {}: record {}: {} ({})", line, identifier, entry(problem, kTieBreaksPhrases),
                       quoted(text));
}
std::vector<Argument> InvalidTieBreaks::arguments() const {
    std::vector<Argument> all{Argument::count("line", line), Argument::text("identifier", identifier),
                              Argument::keyword("problem", entry(problem, kTieBreaksWords), kTieBreaksWords),
                              Argument::text("text", text)};
    // Added last and only when there is a cause, so the four arguments before it keep their places
    // either way.
    if (cause) all.push_back(Argument::code("cause", *cause));
    return all;
}

// The round appears in the sentence only when it is known; the phrase is looked up once for both
// forms.
std::string InvalidReportRecord::message() const {
    std::string_view phrase = entry(problem, kReportRecordPhrases);
    if (round) return fmt::format("line {}: record {}, round {}: {} ({})", line, identifier, *round, phrase, quoted(text));
    return fmt::format("line {}: record {}: {} ({})", line, identifier, phrase, quoted(text));
}
std::vector<Argument> InvalidReportRecord::arguments() const {
    std::vector<Argument> all{Argument::count("line", line), Argument::text("identifier", identifier),
                              Argument::keyword("problem", entry(problem, kReportRecordWords), kReportRecordWords),
                              Argument::text("text", text)};
    // A missing round is left out altogether, unlike the item of TextTooLong, which is sent as 0.
    if (round) all.push_back(Argument::count("round", *round));
    return all;
}

// Says where the two records stand, each with its own line, but not which values they give, as the
// error does not carry them.
std::string ConflictingRecords::message() const {
    return fmt::format("line {}: record {} and line {}: record {} give different values", first_line, first,
                       second_line, second);
}

// Each record's identifier is followed by its line. The identifiers are sent as text, the lines as
// counts.
std::vector<Argument> ConflictingRecords::arguments() const {
    return {Argument::text("first", first), Argument::count("first_line", first_line),
            Argument::text("second", second), Argument::count("second_line", second_line)};
}

}  // namespace map_case

}  // namespace quorvane_trf::error
