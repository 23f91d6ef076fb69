/*
 * Puts the application's errors into words and into named arguments. Each case is a small type
 * whose sentence() gives English for a person and whose arguments() gives the same facts as typed
 * values; enumerators reach both through the word tables at the top. ApplicationError holds one of
 * the cases: its constructors sort the core's errors into them, and its named factories build
 * those that carry a code and text of their own. message() visits the case held and puts the code
 * before the sentence. Nothing here decides whether an error applies; limits and rules appear only
 * as text.
 */
#include "quorvane_application/errors.hpp"

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::errors {

namespace {

using quorvane_core::arguments::CodeArgument;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ScalarKind;
using text::quoted;

/// The word of an enumerator: its position in the list.
template <class E, std::size_t N>
std::string_view word_of(E value, const std::array<std::string_view, N>& words) {
    auto index = static_cast<std::size_t>(value);
    // One comparison covers both ends, because a negative value becomes a very large index in the
    // cast. N comes from the table itself, so a new enumerator without a word ends here and not
    // past the array. Two words in the wrong order are not noticed.
    if (index >= N) quorvane_core::unreachable("an enumerator outside its list of words");
    return words[index];
}

// Sends the whole table along with the chosen word, so the argument also tells which words were
// possible.
template <class E, std::size_t N>
Argument keyword(std::string_view name, E value, const std::array<std::string_view, N>& words) {
    return Argument::keyword(name, word_of(value, words), words);
}

// These three fix one name and one kind for each identifier, so the cases below that use them
// cannot drift apart in how they name a player, a round or a game.
Argument player_argument(ParticipantId player) { return Argument::participant("player", player.value()); }
Argument round_argument(RoundNumber round) { return Argument::count("round", round.value()); }
Argument game_argument(EncounterId game) { return Argument::count("game", game.value()); }

// Keeps the order and any repeats; no games give an empty list.
std::vector<std::uint64_t> numbers(const std::vector<EncounterId>& games) {
    std::vector<std::uint64_t> values;
    values.reserve(games.size());
    for (EncounterId game : games) values.push_back(game.value());
    return values;
}

Argument games_argument(std::string_view name, const std::vector<EncounterId>& games) {
    return Argument::ints(name, numbers(games));
}

Argument codes_argument(std::string_view name, const std::vector<std::string>& codes) {
    // The kind of the items is stored with the list, so a list without codes still says what it
    // would hold.
    ListArgument list{ScalarKind::Code, {}};
    list.items.reserve(codes.size());
    for (const std::string& code : codes) list.items.push_back({CodeArgument{code}});
    return {name, {std::move(list)}};
}

// ZeroNumber brings its word itself and does not go through word_of, so that word has to be
// spelled as it is here. The tables read by word_of depend on their order instead, which must be
// that of their enumerators.
constexpr std::array<std::string_view, 5> kNumberWords = {"tpn", "round", "player", "game", "tournament"};
constexpr std::array<std::string_view, 8> kOrderKeyWords = {"international_rating", "national_rating", "title",
                                                            "surname", "given_name", "federation", "fide_id", "tpn"};
constexpr std::array<std::string_view, 3> kGivenNumbersWords = {"count", "repeated", "out_of_range"};
constexpr std::array<std::string_view, 4> kStaleFactWords = {"round", "games", "facts", "announcements"};
constexpr std::array<std::string_view, 2> kPublicationSettingWords = {"address", "publisher_key"};
constexpr std::array<std::string_view, 9> kFactsProblemWords = {
    "scoring", "duplicate_player", "duplicate_tpn", "unknown_player", "duplicate_record",
    "missing_record", "self_pairing", "realizations", "empty"};
// Parallel to kFactsProblemWords: one enumerator picks from both, so position 3 is
// "unknown_player" there and "a record names an unknown participant" here. An entry added or moved
// in one has to be added or moved in the other.
constexpr std::array<std::string_view, 9> kFactsProblemSentences = {
    "the scoring must satisfy win > draw > loss >= 0",
    "a participant is given twice",
    "two participants have the same pairing number",
    "a record names an unknown participant",
    "a participant has two records in one round",
    "a participant has no record in a round",
    "a participant is paired with themselves",
    "both sides of a game won it by forfeit",
    "there is no participant or no round"};
constexpr std::array<std::string_view, 5> kStandingsSettingWords = {
    "correction_out_of_place", "correction_changes_nothing", "last_correction_not_in_force",
    "drawing_of_lots_order", "drawing_of_lots_repeated"};
constexpr std::array<std::string_view, 3> kReportInputNames = {"report.round.date", "report.time_control.code",
                                                               "report.rating_list"};
// Second of three tables read with the same ReportInput: name, form and rule. Position 1 is the
// time control in all three. Its form is two literals side by side, which the language joins into
// one; a comma between them would make a fourth entry, and the array would no longer compile.
constexpr std::array<std::string_view, 3> kReportInputForms = {
    "a date of the Gregorian calendar, YYYY-MM-DD",
    "the grammar of TRF record 222: d[:d] or Wd[:d]-Bd[:d], each d one of M/S, M/S+I, S, S+I with positive "
    "whole numbers without leading zeros",
    "one of standard, rapid, blitz"};
constexpr std::array<std::string_view, 3> kReportInputRules = {"calendar_date", "time_control_grammar",
                                                               "rating_list"};
constexpr std::array<std::string_view, 4> kRefusalReasonWords = {"blocking", "required", "not_acknowledged",
                                                                 "acknowledged_not_standing"};
// Read with the same enumerator as kRefusalReasonWords, so the two tables must keep the same
// order.
constexpr std::array<std::string_view, 4> kRefusalReasonSentences = {
    "a blocking finding stands", "a required datum is missing or invalid",
    "a finding that must be acknowledged is not", "the request acknowledges a finding that does not stand"};
constexpr std::array<std::string_view, 17> kListFieldWords = {
    "id",     "fide_id", "name",      "federation", "title",   "women_title", "other_titles", "foa_title", "birth_year",
    "rating", "games",   "k",         "publisher",  "id_kind", "list_name",   "identity",     "period"};
constexpr std::array<std::string_view, 2> kQueryProblemWords = {"characters", "parts"};
constexpr std::array<std::string_view, 9> kPlayerDetailWords = {
    "surname", "given_name", "international_rating", "national_rating", "federation",
    "title",   "fide_id",    "sex",                  "birth_date"};
constexpr std::array<std::string_view, 2> kUnsupportedWords = {"status", "compliance"};
// Both range errors of the scoring have the code APP_SCORING_OUT_OF_RANGE; this word in the
// "problem" argument tells them apart.
constexpr std::array<std::string_view, 2> kRangeWords = {"denominator", "total"};
constexpr std::array<std::string_view, 3> kScoringOrderWords = {"win_not_above_draw", "draw_not_above_loss",
                                                                "loss_below_zero"};
constexpr std::array<std::string_view, 2> kSourceWords = {"given", "default"};

/// "scoring.points.draw 1/2", and " by default" when nobody gave it.
std::string named(const ScoringValue& value) {
    return fmt::format("{} {}{}", value.parameter, value.points.display(), value.by_default ? " by default" : "");
}

/// "1 round", "2 rounds".
std::string rounds_text(std::uint64_t rounds) { return fmt::format("{} round{}", rounds, rounds == 1 ? "" : "s"); }

/// Appends the arguments that name a scoring value under the names given: its parameter (none
/// when the name is empty), its points and whether it was given or is the default.
void add_scoring_arguments(std::vector<Argument>& arguments, const ScoringValue& value, std::string_view parameter,
                           std::string_view points, std::string_view source) {
    // The win, draw and loss of scoring_not_ordered come with an empty name, as the names of their
    // points already say which value is meant. The error about the total names two values and
    // gives each a parameter name of its own.
    if (!parameter.empty()) arguments.push_back(Argument::parameter(parameter, value.parameter));
    arguments.push_back(Argument::text(points, value.points.display()));
    arguments.push_back(Argument::keyword(source, value.by_default ? "default" : "given", kSourceWords));
}

}  // namespace

// The overloads are chosen by the type of the enumerator, and each one ties that type to its
// table. A value outside the table does not return: it ends in the unreachable call of word_of.
std::string_view word(OrderKey key) { return word_of(key, kOrderKeyWords); }
std::string_view word(GivenNumbersProblem problem) { return word_of(problem, kGivenNumbersWords); }
std::string_view word(StaleFact fact) { return word_of(fact, kStaleFactWords); }
std::string_view word(PublicationSetting setting) { return word_of(setting, kPublicationSettingWords); }
std::string_view word(FactsProblem problem) { return word_of(problem, kFactsProblemWords); }
std::string_view sentence(FactsProblem problem) { return word_of(problem, kFactsProblemSentences); }
std::string_view word(StandingsSettingProblem problem) { return word_of(problem, kStandingsSettingWords); }
std::string_view name(ReportInput input) { return word_of(input, kReportInputNames); }
std::string_view form(ReportInput input) { return word_of(input, kReportInputForms); }
std::string_view rule(ReportInput input) { return word_of(input, kReportInputRules); }
std::string_view word(RefusalReason reason) { return word_of(reason, kRefusalReasonWords); }
std::string_view sentence(RefusalReason reason) { return word_of(reason, kRefusalReasonSentences); }
std::string_view word(ListField field) { return word_of(field, kListFieldWords); }
std::string_view word(QueryProblem problem) { return word_of(problem, kQueryProblemWords); }
std::string_view word(PlayerDetail detail) { return word_of(detail, kPlayerDetailWords); }
std::string_view word(ScoringOrder problem) { return word_of(problem, kScoringOrderWords); }

// The singular is for exactly one game. An empty list gives "games " with nothing after it, so a
// caller whose list may be empty should leave the clause out, as
// MissingResultsAcknowledgementStale does.
std::string GameList::display() const {
    std::string text = games.size() == 1 ? "game " : "games ";
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0) text += ", ";
        text += games[i].display();
    }
    return text;
}

// Counts rounds from the first: 3 gives "rounds 1 – 3 have been paired". The wording makes sense
// from 1 up; for 0 it would read "rounds 1 – 0".
std::string RoundsPaired::display() const {
    if (rounds == 1) return "round 1 has been paired";
    return fmt::format("rounds 1 – {} have been paired", rounds);
}

// Keeps the core's code, message and arguments as they are, so a violation is recognised by the
// same code here as in the core.
Violation violation(const quorvane_core::state::consistency::SnapshotError& error) {
    return Violation(error.code(), error.message(), error.arguments());
}

// The cases, in the order of their codes.

std::string ZeroNumber::sentence() const { return fmt::format("{} must be positive", what); }
std::vector<Argument> ZeroNumber::arguments() const {
    return {Argument::keyword("what", what, kNumberWords)};
}

std::string UnsupportedRuleset::sentence() const { return fmt::format("ruleset {} is not supported", ruleset); }
std::vector<Argument> UnsupportedRuleset::arguments() const { return {Argument::text("ruleset", ruleset)}; }

// The player is optional, since a title can be refused before it belongs to anybody. The argument
// list then has one entry less and the title moves to the front, so readers should go by the names
// of the arguments and not by their positions.
std::string UnrecognizedTitle::sentence() const {
    std::string text = quoted(title) + " is not one of FIDE's titles; choose one, or no title";
    if (player) text += fmt::format(" (player {})", *player);
    return text;
}
std::vector<Argument> UnrecognizedTitle::arguments() const {
    std::vector<Argument> list;
    if (player) list.push_back(player_argument(*player));
    list.push_back(Argument::text("title", title));
    return list;
}

// Carries the text as given, because there is no enumerator for a key that is not known.
// RepeatedOrderKey below holds a key that was recognised and can use its word.
std::string UnknownOrderKey::sentence() const {
    return quoted(key) + " is not a key of the starting list's order";
}
std::vector<Argument> UnknownOrderKey::arguments() const { return {Argument::text("key", key)}; }

std::string RepeatedOrderKey::sentence() const {
    return fmt::format("the key {} is given twice in the order", word(key));
}
std::vector<Argument> RepeatedOrderKey::arguments() const { return {keyword("key", key, kOrderKeyWords)}; }

std::string PlaceOutOfRange::sentence() const {
    return fmt::format("place {} is not in the starting list of {} participants", place, players);
}
std::vector<Argument> PlaceOutOfRange::arguments() const {
    return {Argument::count("place", place), Argument::count("players", players)};
}

// Opens with the phrase of RoundsPaired, so two rounds paired give "rounds 1 – 2 have been paired:
// the numbers change only …". The argument is the bare count, from which a reader can form the
// phrase anew.
std::string RenumberingNeedsReason::sentence() const {
    return fmt::format(
        "{}: the numbers change only for a stated reason, CORRECTION or LATE_ENTRIES, acknowledging that the "
        "numbers in the lists of the rounds paired change (C.04.2 Art. 2.3 – 2.5)",
        RoundsPaired{rounds_paired});
}
std::vector<Argument> RenumberingNeedsReason::arguments() const {
    return {Argument::count("rounds_paired", rounds_paired)};
}

// The limit of the fourth round is part of the text alone. Whoever raises this error has made the
// comparison; rounds_paired only reports the state it was made in.
std::string TpnCorrectionClosed::sentence() const {
    return fmt::format(
        "{}: \"No modification of a TPN for this reason is allowed after the fourth round has been paired\" "
        "(C.04.2 Art. 2.3); only late entries may change the numbers now",
        RoundsPaired{rounds_paired});
}
std::vector<Argument> TpnCorrectionClosed::arguments() const {
    return {Argument::count("rounds_paired", rounds_paired)};
}

std::string GivenNumbersNotAllowed::sentence() const {
    return fmt::format(
        "the tournament has {} participants; numbers from a file are taken only for a tournament's first "
        "participants",
        players);
}
std::vector<Argument> GivenNumbersNotAllowed::arguments() const { return {Argument::count("players", players)}; }

// The field number changes its meaning with the problem: for Count it is how many numbers were
// given, for Repeated and OutOfRange it is the offending number itself. A reader of the arguments
// must look at "problem" first.
std::string GivenNumbersInvalid::sentence() const {
    switch (problem) {
        case GivenNumbersProblem::Count:
            return fmt::format("{} numbers are given for {} participants; each needs one", number, players);
        case GivenNumbersProblem::Repeated: return fmt::format("number {} is given twice", number);
        case GivenNumbersProblem::OutOfRange:
            // The positions {0} and {1} let the number of participants appear three times from one
            // argument: 9 among 8 participants gives "number 9 is not in 1 … 8: the numbers of 8
            // participants are 1 … 8, each once".
            return fmt::format("number {0} is not in 1 … {1}: the numbers of {1} participants are 1 … {1}, each once",
                               number, players);
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets
    // compilers warn when a new case is not handled.
    quorvane_core::unreachable("a problem of given numbers outside its cases");
}
std::vector<Argument> GivenNumbersInvalid::arguments() const {
    return {keyword("problem", problem, kGivenNumbersWords), Argument::count("number", number),
            Argument::count("players", players)};
}

std::string UnknownPlayer::sentence() const { return fmt::format("unknown player {}", player); }
std::vector<Argument> UnknownPlayer::arguments() const { return {player_argument(player)}; }

std::string UnknownGame::sentence() const { return fmt::format("unknown game {}", game); }
std::vector<Argument> UnknownGame::arguments() const { return {game_argument(game)}; }

std::string ResultAlreadyRecorded::sentence() const { return fmt::format("game {} already has a result", game); }
std::vector<Argument> ResultAlreadyRecorded::arguments() const { return {game_argument(game)}; }

std::string NoResultToCorrect::sentence() const { return fmt::format("game {} has no result to correct", game); }
std::vector<Argument> NoResultToCorrect::arguments() const { return {game_argument(game)}; }

std::string RoundAlreadyPaired::sentence() const { return fmt::format("round {} has already been paired", round); }
std::vector<Argument> RoundAlreadyPaired::arguments() const { return {round_argument(round)}; }

// Also used when a document is reopened, for the date of a round that the tournament does not
// have. The arguments give both numbers, the round asked for and the last one.
std::string RoundBeyondSchedule::sentence() const {
    return fmt::format("round {} is after the last round {}", round, rounds);
}
std::vector<Argument> RoundBeyondSchedule::arguments() const {
    return {round_argument(round), Argument::count("rounds", rounds)};
}

// This case and the two that follow have the same arguments, player and round, so the arguments
// alone do not tell which of them occurred.
std::string NotTakingPart::sentence() const {
    return fmt::format("player {} does not take part in round {}", player, round);
}
std::vector<Argument> NotTakingPart::arguments() const { return {player_argument(player), round_argument(round)}; }

std::string AlreadyAnnounced::sentence() const {
    return fmt::format("an absence or bye is already announced for player {} in round {}", player, round);
}
std::vector<Argument> AlreadyAnnounced::arguments() const {
    return {player_argument(player), round_argument(round)};
}

std::string NothingAnnounced::sentence() const {
    return fmt::format("nothing is announced for player {} in round {}", player, round);
}
std::vector<Argument> NothingAnnounced::arguments() const {
    return {player_argument(player), round_argument(round)};
}

std::string AlreadyWithdrawn::sentence() const { return fmt::format("player {} has already withdrawn", player); }
std::vector<Argument> AlreadyWithdrawn::arguments() const { return {player_argument(player)}; }

std::string StalePairing::sentence() const {
    return fmt::format("the pairing of round {} was generated from other facts; generate it again", round);
}
std::vector<Argument> StalePairing::arguments() const { return {round_argument(round)}; }

// The parenthesis opened in the first piece stays open while the optional clauses are added and is
// closed by the last piece. With the facts changed and both lists empty it reads "(facts changed);
// generate the round again".
std::string MissingResultsAcknowledgementStale::sentence() const {
    std::string text = fmt::format(
        "the acknowledgement of the games without a result for round {} no longer names the current facts ({} "
        "changed",
        round, word(changed));
    // Each clause appears only if its list has games, as an empty GameList would leave the bare
    // word "games". The arguments carry both lists in any case, empty or not.
    if (!unacknowledged.empty()) text += fmt::format("; not acknowledged: {}", GameList{unacknowledged});
    if (!resolved.empty()) text += fmt::format("; now with a result: {}", GameList{resolved});
    text += "); generate the round again";
    return text;
}
std::vector<Argument> MissingResultsAcknowledgementStale::arguments() const {
    return {round_argument(round), keyword("changed", changed, kStaleFactWords),
            games_argument("unacknowledged", unacknowledged), games_argument("resolved", resolved)};
}

std::string MissingResultsNotPermitted::sentence() const {
    return fmt::format("{} does not pair while a result is missing ({}); record the results", ruleset, reason);
}
std::vector<Argument> MissingResultsNotPermitted::arguments() const {
    return {Argument::text("ruleset", ruleset), Argument::text("reason", reason)};
}

// The number of games decides three words that must agree: "game … has … it" for one, "games …
// have … them" otherwise. The round named is the one to be paired, while the games belong to
// earlier rounds.
std::string MissingResultsNotAcknowledged::sentence() const {
    const bool one = games.size() == 1;
    return fmt::format(
        "{} of earlier rounds {} no result: round {} is paired only with the arbiter's acknowledgement of {}",
        GameList{games}, one ? "has" : "have", round, one ? "it" : "them");
}
std::vector<Argument> MissingResultsNotAcknowledged::arguments() const {
    return {round_argument(round), games_argument("games", games)};
}

std::string AlreadyDetermined::sentence() const { return fmt::format("{} already has a value", parameter.text()); }
std::vector<Argument> AlreadyDetermined::arguments() const {
    return {Argument::parameter("parameter", parameter.text())};
}

// Outcomes are numbered from 0, so of 4 outcomes 3 is the last valid pick. A pick of 4 reads
// "picked outcome 4 of 4", which is why the sentence mentions the numbering.
std::string InvalidDraw::sentence() const {
    return fmt::format("the random source picked outcome {} of {} (numbered from 0)", picked, outcomes);
}
std::vector<Argument> InvalidDraw::arguments() const {
    return {Argument::count("outcomes", outcomes), Argument::count("picked", picked)};
}

// Adds each violation as "; code: message" in the order given, and with none the opening words
// stand alone. Reopening a document does not use this sentence when there are violations; it
// reports them one by one.
std::string Inconsistent::sentence() const {
    std::string text = "the tournament would be inconsistent";
    for (const Violation& violation : violations)
        text += fmt::format("; {}: {}", violation.code(), violation.message());
    return text;
}

std::string RoundNotPaired::sentence() const { return fmt::format("round {} has not been paired yet", round); }
std::vector<Argument> RoundNotPaired::arguments() const { return {round_argument(round)}; }

// Names the setting but does not repeat the value that was refused.
std::vector<Argument> InvalidPublicationSetting::arguments() const {
    return {keyword("setting", setting, kPublicationSettingWords)};
}

std::string InvalidPublicationTime::sentence() const {
    return quoted(given) + " is not a time of publication (YYYY-MM-DDThh:mm:ssZ)";
}
std::vector<Argument> InvalidPublicationTime::arguments() const { return {Argument::text("given", given)}; }

std::string RoundNotComplete::sentence() const {
    return fmt::format("round {} has a game without a result; there are no standings after it yet", round);
}
std::vector<Argument> RoundNotComplete::arguments() const { return {round_argument(round)}; }

// The sentence speaks of "these participants" without naming them and the arguments hold just the
// round, so the group has to be known from the request.
std::string NoPendingDrawingOfLots::sentence() const {
    return fmt::format("these participants are not a tied group waiting for a drawing of lots after round {}", round);
}
std::vector<Argument> NoPendingDrawingOfLots::arguments() const { return {round_argument(round)}; }

std::string InvalidStandingsFacts::sentence() const {
    // The qualifier is needed: inside this member the plain name sentence would find the member
    // itself, which takes no argument, and not the function for the problem. RatingReportRefused
    // does the same.
    std::string text(errors::sentence(problem));
    if (player) text += fmt::format(" (player {})", *player);
    if (round) text += fmt::format(" (round {})", *round);
    return text;
}
// Holds one to three arguments. The problem comes first and is there every time; the player and
// the round follow when known, in the same order as in the sentence.
std::vector<Argument> InvalidStandingsFacts::arguments() const {
    std::vector<Argument> list = {keyword("problem", problem, kFactsProblemWords)};
    if (player) list.push_back(player_argument(*player));
    if (round) list.push_back(round_argument(*round));
    return list;
}

std::vector<Argument> InvalidStandingsSetting::arguments() const {
    return {keyword("problem", problem, kStandingsSettingWords)};
}

// The one enumerator supplies both the name and the expected form. For the rating list the
// sentence ends "is not a value of report.rating_list: one of standard, rapid, blitz". The
// arguments use the short word of the rule in place of the long form.
std::string InvalidReportInput::sentence() const {
    return fmt::format("{} is not a value of {}: {}", quoted(given), name(input), form(input));
}
std::vector<Argument> InvalidReportInput::arguments() const {
    return {Argument::parameter("input", name(input)), keyword("rule", input, kReportInputRules),
            Argument::text("given", given)};
}

std::string RatingReportRefused::sentence() const {
    std::string text = fmt::format("the rating report is not given for a file: {}", errors::sentence(reason));
    // Returns before the parentheses are added, which would otherwise stand empty after the
    // sentence.
    if (findings.empty() && acknowledgements.empty()) return text;
    std::vector<std::string> codes = findings;
    // The sentence runs findings and acknowledgements together, findings first: A with B and C
    // gives "(A, B, C)". The arguments keep them as two lists, so there it stays clear which codes
    // were acknowledged.
    codes.insert(codes.end(), acknowledgements.begin(), acknowledgements.end());
    return text + fmt::format(" ({})", fmt::join(codes, ", "));
}
std::vector<Argument> RatingReportRefused::arguments() const {
    return {keyword("reason", reason, kRefusalReasonWords), codes_argument("findings", findings),
            codes_argument("acknowledged", acknowledgements)};
}

// Names the field by its word and leaves out the value given; the arguments do the same.
std::string InvalidListValue::sentence() const {
    return fmt::format("the value given for `{}` is not of its form", word(field));
}
std::vector<Argument> InvalidListValue::arguments() const { return {keyword("field", field, kListFieldWords)}; }

// The six choices are written out in the sentence and come from no table, so a change to the
// choices has to be made here by hand.
std::string RatingChoiceInvalid::sentence() const {
    return quoted(given) +
           " is not a value of registration.rating: standard, rapid, blitz, rapid_or_standard, blitz_or_standard or "
           "none";
}
std::vector<Argument> RatingChoiceInvalid::arguments() const {
    return {Argument::parameter("setting", "registration.rating"), Argument::text("given", given)};
}

// The bounds 1 and 50 are plain text, as are the 255 characters and 8 parts of QueryTooLong. They
// have to be kept in step with the checks that raise these errors.
std::string LimitInvalid::sentence() const { return fmt::format("a lookup gives 1 to 50 entries, not {}", given); }
std::vector<Argument> LimitInvalid::arguments() const { return {Argument::count("given", given)}; }

std::string QueryTooLong::sentence() const {
    switch (problem) {
        case QueryProblem::Characters: return "a query has at most 255 characters";
        case QueryProblem::Parts: return "a query has at most 8 parts";
    }
    quorvane_core::unreachable("a query problem outside its cases");
}
std::vector<Argument> QueryTooLong::arguments() const { return {keyword("problem", problem, kQueryProblemWords)}; }

// This case and the next two carry nothing but the player, so what differs between them is in the
// code and the sentence, not in the arguments.
std::string EntryAlreadyRegistered::sentence() const {
    return fmt::format("player {} has this entry already", player);
}
std::vector<Argument> EntryAlreadyRegistered::arguments() const { return {player_argument(player)}; }

std::string ParticipantHasAnotherEntry::sentence() const {
    return fmt::format("player {} was registered from another entry of this publisher", player);
}
std::vector<Argument> ParticipantHasAnotherEntry::arguments() const { return {player_argument(player)}; }

std::string FideIdDiffers::sentence() const {
    return fmt::format("the FIDE ID of player {} is not the entry's; correct it by hand first", player);
}
std::vector<Argument> FideIdDiffers::arguments() const { return {player_argument(player)}; }

std::string DetailNotOffered::sentence() const {
    return fmt::format("the list offers no value of {} to take", word(detail));
}
std::vector<Argument> DetailNotOffered::arguments() const {
    return {keyword("detail", detail, kPlayerDetailWords)};
}

// Takes the same argument as DetailNotOffered: the word of the detail. The values compared are not
// included, which is why the sentence asks for the differences to be shown again.
std::string DifferenceNoLongerHolds::sentence() const {
    return fmt::format("the values of {} are no longer those shown; show the differences again", word(detail));
}
std::vector<Argument> DifferenceNoLongerHolds::arguments() const {
    return {keyword("detail", detail, kPlayerDetailWords)};
}

std::string SourceNotFound::sentence() const {
    return fmt::format("player {} has no source of this publisher", player);
}
std::vector<Argument> SourceNotFound::arguments() const { return {player_argument(player)}; }

// The error.

ApplicationError::ApplicationError(const quorvane_core::domain::error::DomainError& error)
    : ApplicationError(InvalidValue{Carried::of(error)}) {}

ApplicationError::ApplicationError(const quorvane_core::rules::config::error::ConfigurationError& error)
    : ApplicationError(InvalidConfiguration{Carried::of(error)}) {}

ApplicationError::ApplicationError(const quorvane_core::systems::swiss::common::error::SwissError& error)
    : ApplicationError(InvalidConfiguration{Carried::of(error)}) {}

// Errors from scheduling and from the Dutch system count as defects of the engine, not as wrong
// input. Moving one of them to another case would change how callers that look at the case treat
// it.
ApplicationError::ApplicationError(const quorvane_core::procedures::scheduling_error::SchedulingError& error)
    : ApplicationError(EngineDefect{Carried::of(error)}) {}

ApplicationError::ApplicationError(const quorvane_core::systems::swiss::fide_dutch::error::DutchError& error)
    : ApplicationError(EngineDefect{Carried::of(error)}) {}

// The list has to exist before the delegated constructor is called, and there is no room for
// statements there, so a lambda called on the spot builds it. The violations keep the order of the
// snapshot's errors, and each is converted by violation().
ApplicationError::ApplicationError(const quorvane_core::state::consistency::InconsistentSnapshot& error)
    : ApplicationError(Inconsistent{[&] {
          std::vector<Violation> violations;
          violations.reserve(error.errors().size());
          for (const auto& snapshot_error : error.errors()) violations.push_back(violation(snapshot_error));
          return violations;
      }()}) {}

// The inner braces fill the Carried part with code, message and arguments, and the return turns
// the case into an ApplicationError. The factories below are built the same way.
ApplicationError ApplicationError::unknown_option(std::string_view option, std::string_view parameter) {
    return InvalidConfiguration{{"APP_UNKNOWN_OPTION",
                                 fmt::format("{} is not an option of {}", quoted(option), parameter),
                                 {Argument::text("option", option), Argument::parameter("parameter", parameter)}}};
}

ApplicationError ApplicationError::undefined_parameter(std::string_view parameter) {
    // The code begins with CFG_, while the other factories here use codes that begin with APP_.
    return InvalidConfiguration{{"CFG_UNDEFINED_PARAMETER",
                                 fmt::format("parameter {} is not defined by the schema", parameter),
                                 {Argument::parameter("parameter", parameter)}}};
}

ApplicationError ApplicationError::not_one_round() {
    return EngineDefect{{"APP_NOT_ONE_ROUND", "a Swiss request must produce exactly one round", {}}};
}

// The word in what has to be one of kUnsupportedWords, "status" or "compliance", because it is
// passed on as a keyword with that list. The value is free and goes in as a code.
ApplicationError ApplicationError::unsupported_status(std::string_view what, std::string_view value) {
    return EngineDefect{{"APP_UNSUPPORTED_STATUS",
                         fmt::format("{} {} is not supported", what, value),
                         {Argument::keyword("what", what, kUnsupportedWords), Argument::code("value", value)}}};
}

ApplicationError ApplicationError::no_engine_pairing() {
    return EngineDefect{{"APP_NO_ENGINE_PAIRING", "the engine has no pairing of this round to validate against", {}}};
}

ApplicationError ApplicationError::scoring_not_ordered(ScoringOrder problem, const ScoringValue& win,
                                                      const ScoringValue& draw, const ScoringValue& loss) {
    // Describes just the pair that breaks the order. With a draw and a loss both at 1/2 and the
    // loss not given, it reads "… 1/2 is not more than … 1/2 by default", which shows that one
    // side is a default nobody entered.
    std::string broken;
    switch (problem) {
        case ScoringOrder::WinNotAboveDraw: broken = named(win) + " is not more than " + named(draw); break;
        case ScoringOrder::DrawNotAboveLoss: broken = named(draw) + " is not more than " + named(loss); break;
        case ScoringOrder::LossBelowZero: broken = named(loss) + " is below 0"; break;
    }
    // All three points go into the arguments, not only the two at fault. A problem outside the
    // three cases leaves the text above empty, but word() does not let it get past this line.
    std::vector<Argument> arguments{Argument::keyword("problem", word(problem), kScoringOrderWords)};
    add_scoring_arguments(arguments, win, "", "win", "win_source");
    add_scoring_arguments(arguments, draw, "", "draw", "draw_source");
    add_scoring_arguments(arguments, loss, "", "loss", "loss_source");
    return InvalidConfiguration{{"APP_SCORING_NOT_ORDERED",
                                 fmt::format("the points of a win, a draw and a loss must satisfy win > draw > "
                                             "loss >= 0, and {}",
                                             broken),
                                 std::move(arguments)}};
}

ApplicationError ApplicationError::scoring_denominator_out_of_range(const std::vector<ScoringValue>& values,
                                                                   unsigned __int128 needed, std::uint64_t limit) {
    // The sentence and the lists are about the points at fault, so a call without any is a mistake
    // in the program and is thrown, not returned as an error of the user's.
    if (values.empty()) throw quorvane_core::Defect("a common denominator refused without the points that make it");
    ListArgument parameters{ScalarKind::Parameter, {}};
    ListArgument points{ScalarKind::Text, {}};
    ListArgument sources{ScalarKind::Keyword, {}};
    std::string names;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const ScoringValue& value = values[i];
        // The three lists run in parallel: item i of each describes the same scoring value, so
        // they must be filled in the same pass. The argument is made with an empty name and only
        // its value is kept, since an item of a list has no name.
        parameters.items.push_back(Argument::parameter("", value.parameter).value);
        points.items.push_back(Argument::text("", value.points.display()).value);
        sources.items.push_back(Argument::keyword("", value.by_default ? "default" : "given", kSourceWords).value);
        // The separator goes before each name but the first, and the last one gets " and ": three
        // names give "a, b and c", two give "a and b".
        if (i > 0) names += i + 1 == values.size() ? " and " : ", ";
        names += named(value);
    }
    std::vector<Argument> arguments{Argument::keyword("problem", "denominator", kRangeWords)};
    arguments.push_back({"parameters", {std::move(parameters)}});
    arguments.push_back({"values", {std::move(points)}});
    arguments.push_back({"sources", {std::move(sources)}});
    // The denominator needed is a 128-bit number that may not fit in 64 bits, so it travels as
    // text. The limit is a 64-bit number and stays a count.
    arguments.push_back(Argument::text("needed", needed));
    arguments.push_back(Argument::count("limit", limit));
    // With a single value the denominator is described as that of all the tournament's points, as
    // one fraction alone does not explain a common denominator. With several values it is that of
    // the points listed.
    const std::string sentence =
        values.size() == 1
            ? fmt::format("the points {} are a finer fraction than the engine adds up exactly: all points of the "
                          "tournament together would need the common denominator {}, and it may be at most {}",
                          names, needed, limit)
            : fmt::format("the points {} are together a finer fraction than the engine adds up exactly: their "
                          "common denominator would be {}, and it may be at most {}",
                          names, needed, limit);
    return InvalidConfiguration{{"APP_SCORING_OUT_OF_RANGE", sentence, std::move(arguments)}};
}

ApplicationError ApplicationError::scoring_total_out_of_range(const ScoringValue& value, std::uint64_t rounds,
                                                             std::uint64_t denominator, unsigned __int128 units,
                                                             const ScoringValue& finest, std::uint64_t limit) {
    std::vector<Argument> arguments{Argument::keyword("problem", "total", kRangeWords)};
    // The value and the finest fraction are described by the same three facts, so they get two
    // separate sets of names in one list. The fraction, the denominator and the units are included
    // even when the sentence leaves them out.
    add_scoring_arguments(arguments, value, "parameter", "given", "source");
    arguments.push_back(Argument::count("rounds", rounds));
    arguments.push_back(Argument::count("denominator", denominator));
    arguments.push_back(Argument::text("units", units));
    add_scoring_arguments(arguments, finest, "fraction_parameter", "fraction", "fraction_source");
    arguments.push_back(Argument::count("limit", limit));
    // Counted in whole points there is nothing to explain about the fraction.
    const std::string counted =
        denominator == 1 ? std::string()
                         : fmt::format("counted in 1/{}, the common fraction of all the tournament's points (the "
                                       "finest of them {}), they are {}, and ",
                                       denominator, named(finest), units);
    return InvalidConfiguration{
        {"APP_SCORING_OUT_OF_RANGE",
         fmt::format("the points {} over {} are more than the engine adds up and ranks exactly: {}a round's points "
                     "over {} may be at most {}",
                     named(value), rounds_text(rounds), counted, rounds_text(rounds), limit),
         std::move(arguments)}};
}

// Counts as an invalid value, not as a defect of the engine. The tie-break is named by its text,
// next to the round after which the value grew too large.
ApplicationError ApplicationError::standings_out_of_range(std::string_view tiebreak, RoundNumber round) {
    return InvalidValue{{"APP_STANDINGS_OUT_OF_RANGE",
                         fmt::format("the tie-break {} after round {} has a value beyond what the standings hold "
                                     "exactly",
                                     tiebreak, round.value()),
                         {Argument::text("tiebreak", tiebreak), Argument::integer("round", round.value())}}};
}

std::string ApplicationError::message() const {
    return std::visit(
        [](const auto& error) -> std::string {
            std::string sentence = error.sentence();
            std::string_view code = error.code();
            // The decay is needed because error is a reference to const, and a reference type has
            // no base classes. The branch is compiled only for cases that carry a code and text
            // from elsewhere.
            if constexpr (std::is_base_of_v<Carried, std::decay_t<decltype(error)>>) {
                // Carried text may already begin with its code, which would then appear twice:
                // "CFG_X: bad" under the code CFG_X is returned as it is, while "bad" becomes
                // "CFG_X: bad". The length is compared first so that the character after the code
                // exists, and the colon keeps a longer code with the same beginning from matching.
                if (sentence.size() > code.size() && sentence.starts_with(code) && sentence[code.size()] == ':')
                    return sentence;
            }
            return fmt::format("{}: {}", code, sentence);
        },
        which());
}

}  // namespace quorvane_application::errors
