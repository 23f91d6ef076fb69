/*
 * Decides whether a tournament's facts can be written as a rating report. A Checker first indexes
 * the facts by participant and round, then runs its checks in a fixed order; problems with the
 * data become findings, while a failing calculation ends the whole check with an error. Later
 * steps read what earlier ones stored: the totals, the two tournament dates and the findings so
 * far. Standings are computed only while no finding is of class 0, and only with standings is the
 * content built, so the content may rely on complete rounds. The coding of a participant's round
 * is shared by the checks and the content.
 */
#include "quorvane_application/rating_report/check.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "quorvane_application/standings/facts.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_application::rating_report::check {

namespace {

using content::ReportPlayer;
using content::ReportRoundEntry;
using content::ScoringRecord;
using facts::FactsRound;
using facts::PlayerFacts;
using facts::RoundRecord;
using findings::FindingCode;
using findings::FindingPlayer;
using inputs::CalendarDate;
using quorvane_core::fail;
using quorvane_core::arguments::Argument;
using quorvane_core::state::snapshot::Provenance;
using standings::descriptor::TieBreakSequence;
using standings::ranking::Standings;
using types::Nominal;
using types::Realization;
using types::Round;

// The order is that of the NoCode enumerators, because word() uses the enumerator's value as the
// index here. A new reason needs its word at the same position, and the array size raised.
constexpr std::array<std::string_view, 4> kNoCodeWords = {"award_differs", "not_played", "special",
                                                           "other_participation"};
/// Why a value cannot be written into its field.
constexpr std::array<std::string_view, 2> kNotWritableWords = {"too_long", "control_character"};

/// The realization code of a game TRF reports as not rated ("W", "D", "L"), played or not.
constexpr std::string_view kShortGame = "trf:short_game";

/// The text without blanks (the space character only) at either end.
std::string_view trim_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Blank-only and empty text must leave here, as substr() throws when it starts at npos.
    if (first == std::string_view::npos) return {};
    // For "  Ann " the first non-blank is at 2 and the last at 4, so the length is 4 - 2 + 1 = 3.
    // Tabs and other control characters stay, which lets check_texts find them.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Absent, empty and blank-only text all come out empty, so callers need a single empty() test. The
// result is a view into the given string and is valid only as long as that string.
std::string_view trimmed(const std::optional<std::string>& text) {
    return text ? trim_blanks(*text) : std::string_view{};
}

/// The text, absent when empty.
std::optional<std::string> present(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Copies the characters, so that the report content does not depend on the lifetime of the
    // facts.
    return std::string(text);
}

// True for empty text as well, so callers test the length or emptiness first. The plain range
// comparison does not depend on the locale.
bool all_digits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// The day's number counted from 1 March of year 0 of the proleptic Gregorian calendar, so
/// that differences are days. Years from March on, which puts the leap day last.
std::int64_t day_number(const CalendarDate& date) {
    // January and February count to the March year before: 29 February 2024 lies in year 2023.
    const std::int64_t year = date.year() - (date.month() <= 2 ? 1 : 0);
    // March becomes month 0 and December 9, while January and February become 10 and 11.
    const std::int64_t month = date.month() > 2 ? date.month() - 3 : date.month() + 9;
    // 400 Gregorian years have a fixed length of 146097 days, so whole blocks of them can be
    // counted apart. The division truncates, which equals rounding down only while the year is not
    // negative.
    const std::int64_t era = year / 400;
    const std::int64_t year_of_era = year - era * 400;
    // The fraction gives the days before the month in a year starting in March: 0 for March, 155 /
    // 5 = 31 for April, 308 / 5 = 61 for May. 29 February gives 337 + 29 - 1 = 365, the last
    // possible day.
    const std::int64_t day_of_year = (153 * month + 2) / 5 + date.day() - 1;
    // 1 March 2024 gives 5 * 146097 + 24 * 365 + 6 - 0 + 0 = 739251. The day before, in year 2023,
    // gives 730485 + 23 * 365 + 5 - 0 + 365 = 739250, one less across the leap day.
    return era * 146097 + year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
}

/// A birth date TRF accepts: a calendar date YYYY/MM/DD, or the year alone as YYYY/00/00.
bool birth_date_readable(std::string_view text) {
    if (CalendarDate::parse_with(text, '/')) return true;
    // "1985/00/00" passes here, "85/00/00" does not. The length is tested first because substr(4)
    // would throw on text shorter than four characters.
    return text.size() == 10 && all_digits(text.substr(0, 4)) && text.substr(4) == "/00/00";
}

// Overriding a generated pairing counts as pairing by hand just as a fully manual one does. Both
// the finding in check_settings and the pairing controller's text depend on this answer.
bool by_hand(Provenance provenance) {
    switch (provenance) {
        case Provenance::Generated: return false;
        case Provenance::Manual: return true;
        case Provenance::ManualOverride: return true;
    }
    // The switch has no default, so a compiler can warn when a provenance is added; this line
    // catches a value that matches no enumerator.
    quorvane_core::unreachable("a provenance outside its cases");
}

/// The code a result of a played (or short) game gives, and the points it must be worth.
struct Expected {
    RoundCode code;
    Points points;
};

// The caller supplies the three codes, so that rated and short games share one mapping from
// nominal result to points. A special result has no fixed worth and gives nothing.
std::optional<Expected> by_nominal(const Nominal& nominal, const ReportFacts& facts, RoundCode win, RoundCode draw,
                                   RoundCode loss) {
    struct Choose {
        const ReportFacts& facts;
        RoundCode win, draw, loss;
        std::optional<Expected> operator()(const Nominal::Win&) const { return Expected{win, facts.win()}; }
        std::optional<Expected> operator()(const Nominal::Draw&) const { return Expected{draw, facts.draw()}; }
        std::optional<Expected> operator()(const Nominal::Loss&) const { return Expected{loss, facts.loss()}; }
        std::optional<Expected> operator()(const Nominal::Special&) const { return std::nullopt; }
    };
    return std::visit(Choose{facts, win, draw, loss}, nominal.value);
}

// Finds the bye code from the points awarded, since the kind alone does not tell a full-point from
// a half-point bye. Points that match no permitted value give AwardDiffers instead of the nearest
// code.
std::variant<RoundCode, NoCode> participation_code(const Entry::Participation& participation,
                                                   const ReportFacts& facts) {
    const Points& points = participation.points;
    // With a win worth 1 and a draw 0.5, an award of 0.5 is a half-point bye and 0.25 has no code.
    // The comparisons run from win to zero, so where two of these values are equal the earlier one
    // decides.
    auto bye = [&]() -> std::variant<RoundCode, NoCode> {
        if (points == facts.win()) return RoundCode::FullPointBye;
        if (points == facts.draw()) return RoundCode::HalfPointBye;
        if (points == Points::zero()) return RoundCode::ZeroPointBye;
        return NoCode::AwardDiffers;
    };
    switch (participation.kind.kind()) {
        case ParticipationKind::Kind::PairingAllocatedBye:
            // Compared with the tournament's own value for this bye and with nothing else: an
            // award equal to a draw is refused here unless that is the configured value.
            if (points == facts.pairing_allocated_bye()) return RoundCode::PairingAllocatedBye;
            return NoCode::AwardDiffers;
        case ParticipationKind::Kind::RequestedBye: return bye();
        case ParticipationKind::Kind::NotYetEntered: return bye();
        case ParticipationKind::Kind::Withdrawn: return bye();
        case ParticipationKind::Kind::Absence:
            // An absence has a code only at zero points. Unlike a requested bye, it does not turn
            // into a half-point bye when it was awarded a draw's points.
            if (points == Points::zero()) return RoundCode::ZeroPointBye;
            return NoCode::AwardDiffers;
        case ParticipationKind::Kind::Other: return NoCode::OtherParticipation;
    }
    quorvane_core::unreachable("a participation kind outside its cases");
}

// Works in three steps: results without a possible code are turned away, the realization and
// nominal result choose a code with its expected points, and the recorded points must then equal
// them.
std::variant<RoundCode, NoCode> game_code(const Entry::Game& game, const ReportFacts& facts) {
    const Outcome& outcome = game.outcome;
    const auto* other = std::get_if<Realization::Other>(&outcome.realization.value);
    const bool short_game = other != nullptr && other->code == kShortGame;
    // Tested before the nominal result, so an unplayed game with a special result is reported as
    // not played.
    if (std::holds_alternative<Realization::Unplayed>(outcome.realization.value)) return NoCode::NotPlayed;
    // An Other realization marked as played passes this line and ends as Special further down; the
    // short game goes through whether or not it was played.
    if (other != nullptr && !short_game && !other->played) return NoCode::NotPlayed;
    if (std::holds_alternative<Nominal::Special>(outcome.nominal.value)) return NoCode::Special;

    struct Choose {
        const Outcome& outcome;
        const ReportFacts& facts;
        bool short_game;
        std::optional<Expected> operator()(const Realization::Played&) const {
            return by_nominal(outcome.nominal, facts, RoundCode::Win, RoundCode::Draw, RoundCode::Loss);
        }
        std::optional<Expected> operator()(const Realization::ForfeitWin&) const {
            return Expected{RoundCode::ForfeitWin, facts.win()};
        }
        std::optional<Expected> operator()(const Realization::ForfeitLoss&) const {
            // Zero is expected here even where a loss is worth points: if a loss over the board
            // gives 1, a forfeit loser recorded with 1 gets AwardDiffers.
            return Expected{RoundCode::ForfeitLoss, Points::zero()};
        }
        std::optional<Expected> operator()(const Realization::Withdrew&) const {
            // A player who withdrew is written with the same code as one who lost by forfeit.
            return Expected{RoundCode::ForfeitLoss, Points::zero()};
        }
        // The early return above already took this case; the overload stays because std::visit
        // must be able to call one for each alternative.
        std::optional<Expected> operator()(const Realization::Unplayed&) const { return std::nullopt; }
        std::optional<Expected> operator()(const Realization::Other&) const {
            if (!short_game) return std::nullopt;
            return by_nominal(outcome.nominal, facts, RoundCode::UnratedWin, RoundCode::UnratedDraw,
                              RoundCode::UnratedLoss);
        }
    };
    std::optional<Expected> expected = std::visit(Choose{outcome, facts, short_game}, outcome.realization.value);
    // Special nominal results and unplayed games have returned before, so what arrives here empty
    // is a played Other realization that is not the short game.
    if (!expected) return NoCode::Special;
    // The code implies its points, so a win worth 1 but recorded with 0.5 cannot be written as a
    // win without changing the player's total.
    if (outcome.points != expected->points) return NoCode::AwardDiffers;
    return expected->code;
}

// Passes the complete word list along with the chosen word, as Argument::keyword takes both.
Argument no_code_argument(NoCode reason) {
    return Argument::keyword("reason", word(reason), kNoCodeWords);
}

// The enumerators follow the order of kNotWritableWords, which not_writable_argument() indexes
// with their values.
enum class NotWritable : std::uint8_t { TooLong, ControlCharacter };

Argument not_writable_argument(NotWritable reason) {
    return Argument::keyword("reason", kNotWritableWords[static_cast<std::size_t>(reason)], kNotWritableWords);
}

/// The working state of one check: the facts indexed by participant.
class Checker {
public:
    // Keeps a reference to the facts and pointers into them, so the facts must outlive the
    // Checker.
    explicit Checker(const ReportFacts& facts);

    // Callable only on an expiring Checker, because it moves the findings out and leaves the state
    // unfit for a second run.
    Result<RatingReport, ApplicationError> run() &&;

private:
    void add(std::uint32_t index, PlayerId player, Entry entry);
    void push(Finding finding) { findings_.push_back(std::move(finding)); }
    void push_tournament(FindingCode code, std::optional<std::string_view> field) {
        push(Finding(code, std::nullopt, std::nullopt, field));
    }
    void push_player(FindingCode code, PlayerId player, std::string_view field) {
        // The lookup throws for a player outside the facts; the callers pass players taken from
        // players_.
        push(Finding(code, std::nullopt, participants_.at(player), field));
    }
    bool blocked() const {
        // Class 0 is the blocking class. The answer covers only the findings pushed so far, so it
        // depends on where in run() it is asked.
        return std::ranges::any_of(findings_, [](const Finding& finding) { return finding.finding_class() == 0; });
    }
    std::optional<ScoringRecord> scoring_record() const {
        return content::scoring_record(facts_.win(), facts_.draw(), facts_.loss(), facts_.pairing_allocated_bye());
    }
    /// A count of rounds from 1 as a round number.
    static Round round(std::size_t count);

    void check_round_records();
    Result<void, ApplicationError> check_points();
    void check_texts();
    void check_tournament();
    void check_round_dates();
    void check_players();
    void check_settings();
    Result<std::optional<Standings>, ApplicationError> check_standings();
    void check_regulations();
    ReportContent content(const Standings& standings) const;

    // The pointers in players_ and the text views used during the checks lead into this object.
    const ReportFacts& facts_;
    std::vector<const PlayerFacts*> players_;  // in pairing-number order
    std::map<PlayerId, FindingPlayer> participants_;
    /// Per participant, per reported round, the entries the round's records give it.
    std::map<PlayerId, std::vector<std::vector<Entry>>> entries_;
    // In the order of the checks until run() sorts them just before handing them over.
    std::vector<Finding> findings_;
    // The number of reported rounds, which may be lower than the number announced; indexes run
    // from 0 to rounds_ - 1 and round numbers from 1 to rounds_.
    std::uint32_t rounds_;
    // Filled by check_points() for each participant and read by content(), whose lookup would
    // throw if that check had not run.
    std::map<PlayerId, Points> totals_;
    // Set by check_tournament() and left empty when the date is missing or unreadable. The round
    // dates and the report's length in days are checked against it, so those checks must come
    // later.
    std::optional<CalendarDate> start_;
    std::optional<CalendarDate> end_;
};

Checker::Checker(const ReportFacts& facts)
    : facts_(facts),
      rounds_(static_cast<std::uint32_t>(std::min<std::size_t>(facts.rounds().size(), UINT32_MAX))) {
    for (const PlayerFacts& player : facts.players()) players_.push_back(&player);
    // Sorting pointers leaves the facts untouched. The order carries through to the findings'
    // participant lists and the players in the content; equal numbers keep the order of the facts.
    std::ranges::stable_sort(players_, {}, [](const PlayerFacts* player) { return player->tpn; });
    for (const PlayerFacts* player : players_) {
        participants_.emplace(player->player, FindingPlayer{player->player, player->tpn});
        // Creates an empty list for each round in advance, so that add() can index directly and a
        // round without a record shows up as a list of size 0.
        entries_.emplace(player->player, std::vector<std::vector<Entry>>(rounds_));
    }
    for (std::uint32_t index = 0; index < rounds_; ++index) {
        for (const RoundRecord& record : facts.rounds()[index].records) {
            std::visit(
                [&](const auto& given) {
                    using Given = std::decay_t<decltype(given)>;
                    if constexpr (std::is_same_v<Given, RoundRecord::Participation>) {
                        add(index, given.player, {Entry::Participation{given.points, given.kind}});
                    } else if constexpr (std::is_same_v<Given, RoundRecord::CompletedGame>) {
                        // One game is stored twice, once from each side, with the other player as
                        // opponent and the side's own outcome. Each participant's rounds can then
                        // be read without searching the games.
                        add(index, given.white, {Entry::Game{ChessColour::White, given.black, given.white_outcome}});
                        add(index, given.black, {Entry::Game{ChessColour::Black, given.white, given.black_outcome}});
                    } else {
                        // Scheduled and adjourned games still count as the round's entry. Without
                        // them the round would also be reported as missing, beside the finding for
                        // the unfinished game.
                        add(index, given.white, {Entry::GameWithoutResult{}});
                        add(index, given.black, {Entry::GameWithoutResult{}});
                    }
                },
                record.value);
        }
    }
}

void Checker::add(std::uint32_t index, PlayerId player, Entry entry) {
    // The facts hold no record of an unknown participant; one would add nothing.
    auto found = entries_.find(player);
    if (found != entries_.end()) found->second[index].push_back(std::move(entry));
}

Round Checker::round(std::size_t count) {
    // Guards the conversion below, which would otherwise cut a larger count down to 32 bits and
    // yield a wrong round.
    if (count == 0 || count > UINT32_MAX) throw quorvane_core::Defect("a count of rounds is no round number");
    return Round::make(static_cast<std::uint32_t>(count)).value();
}

Result<RatingReport, ApplicationError> Checker::run() && {
    // The order matters: the dates are read in check_tournament() before two later checks use
    // them, and checks whose findings may block come before check_standings(), which asks
    // blocked().
    check_round_records();
    // An error here leaves run() without a report, unlike a finding, which is part of one.
    TRY(check_points());
    check_texts();
    check_tournament();
    check_round_dates();
    check_players();
    check_settings();
    std::optional<Standings> standings = TRY(check_standings());
    check_regulations();
    findings::sort_findings(findings_);
    // The findings are moved away at this point. The content is built afterwards, which works
    // because content() does not read them.
    RatingReport report{std::nullopt, std::move(findings_)};
    // The content stays absent when a blocking finding prevented the standings; the findings are
    // returned either way.
    if (standings) report.content = content(*standings);
    return report;
}

// Every participant once in every reported round, one pairing-allocated bye at
// most, every game finished, and a code for every participant's round.
void Checker::check_round_records() {
    if (rounds_ == 0) push_tournament(FindingCode::NoRound, "001.r.92-95");
    for (const PlayerFacts* player : players_) {
        const auto& rounds = entries_.at(player->player);
        for (std::uint32_t index = 0; index < rounds_; ++index) {
            // Both too few and too many entries are reported, with their number: a participant
            // without a record in round 3 gives 0, one with a game and a bye gives 2.
            if (rounds[index].size() == 1) continue;
            push(Finding(FindingCode::RoundEntryMissing, round(index + 1), participants_.at(player->player),
                         "001.r.92-95")
                     .with(Argument::count("records", rounds[index].size())));
        }
    }
    for (std::uint32_t index = 0; index < rounds_; ++index) {
        const Round r = round(index + 1);
        const FactsRound& reported = facts_.rounds()[index];
        std::vector<FindingPlayer> byes;
        for (const RoundRecord& record : reported.records) {
            const auto* participation = std::get_if<RoundRecord::Participation>(&record.value);
            if (participation && participation->kind.kind() == ParticipationKind::Kind::PairingAllocatedBye)
                byes.push_back(participants_.at(participation->player));
        }
        if (byes.size() > 1) {
            // Sorted by pairing number, so that the finding lists the players the same way
            // whatever the order of the records.
            std::ranges::stable_sort(byes, {}, &FindingPlayer::tpn);
            push(Finding(FindingCode::PabMoreThanOne, r, std::nullopt, "001.r.99")
                     .with(findings::participants_argument("participants", byes)));
        }
        for (const RoundRecord& record : reported.records) {
            const bool scheduled = std::holds_alternative<RoundRecord::ScheduledGame>(record.value);
            // Leaves only the two unfinished kinds of game, for which the sides are dereferenced
            // without a test below.
            if (!scheduled && !std::holds_alternative<RoundRecord::AdjournedGame>(record.value)) continue;
            const auto [white, black] = *record.sides();
            // One finding per game, attached to White and naming Black as an argument, so that the
            // same game is not reported twice.
            push(Finding(scheduled ? FindingCode::GameWithoutResult : FindingCode::GameAdjourned, r,
                         participants_.at(white), "001.r.99")
                     .with(findings::participant_argument("black", participants_.at(black))));
        }
    }
    for (const PlayerFacts* player : players_) {
        const auto& rounds = entries_.at(player->player);
        for (std::uint32_t index = 0; index < rounds_; ++index) {
            // These rounds already have their finding from the loops above. An unfinished game
            // would otherwise be reported again as a result that was not played.
            if (rounds[index].size() != 1 || std::holds_alternative<Entry::GameWithoutResult>(rounds[index][0].value))
                continue;
            auto code = code_of(rounds[index][0], facts_);
            if (const auto* reason = std::get_if<NoCode>(&code))
                push(Finding(FindingCode::ResultNotExpressible, round(index + 1), participants_.at(player->player),
                             "001.r.99")
                         .with(no_code_argument(*reason)));
        }
    }
}

// The scoring and every participant's total must have the form "I.D".
Result<void, ApplicationError> Checker::check_points() {
    const std::optional<ScoringRecord> scoring = scoring_record();
    // A missing scoring record raises no finding here; only one that exists and does not fit the
    // form does.
    if (scoring && !content::representable(*scoring)) push_tournament(FindingCode::PointsNotRepresentable, "162");
    for (const PlayerFacts* player : players_) {
        Points total = Points::zero();
        for (const std::vector<Entry>& entries : entries_.at(player->player)) {
            // Adds up whatever the round holds, even two entries, because a wrong count has its
            // own finding and must not stop the sum.
            for (const Entry& entry : entries) {
                if (const auto* game = std::get_if<Entry::Game>(&entry.value))
                    total = TRY(total.checked_add(game->outcome.points));
                else if (const auto* participation = std::get_if<Entry::Participation>(&entry.value))
                    total = TRY(total.checked_add(participation->points));
            }
        }
        // Stored before the form is tested, so each participant has a total even when it cannot be
        // written.
        totals_.insert_or_assign(player->player, total);
        if (!content::format_points(total))
            push_player(FindingCode::PointsNotRepresentable, player->player, "001.81-84");
    }
    return {};
}

// The texts of the file must hold no control character and fit their fields.
void Checker::check_texts() {
    const types::TournamentInfo& info = facts_.info();
    // The federation and the tournament's dates are not in this list, because check_tournament()
    // tests them against a fixed format. For these headers only control characters are tested, not
    // a length.
    const std::pair<const std::optional<std::string>*, std::string_view> headers[] = {
        {&info.name, "012"}, {&info.place, "022"}, {&info.chief_arbiter, "102"}, {&info.time_control, "122"}};
    for (const auto& [value, field] : headers)
        if (text::contains_control(trimmed(*value)))
            push(Finding(FindingCode::FieldNotWritable, std::nullopt, std::nullopt, field)
                     .with(not_writable_argument(NotWritable::ControlCharacter)));
    // Several unwritable deputies give a single finding, as it names the field and not the person.
    if (std::ranges::any_of(info.deputy_chief_arbiters, [](const std::string& deputy) {
            return text::contains_control(trim_blanks(deputy));
        }))
        push(Finding(FindingCode::FieldNotWritable, std::nullopt, std::nullopt, "112")
                 .with(not_writable_argument(NotWritable::ControlCharacter)));

    for (const PlayerFacts* player : players_) {
        const types::PlayerDetails& details = player->details;
        // Must be a named local: the table below holds a view of it, which would dangle if the
        // name were a temporary.
        const std::string full_name = details.full_name();
        // Each width follows from its columns: 15 to 47 gives 47 - 15 + 1 = 33 characters for the
        // name, 54 to 56 gives 3 for the federation.
        const std::tuple<std::string_view, std::string_view, std::size_t> texts[] = {
            {trim_blanks(full_name), "001.15-47", 33},
            {trimmed(details.sex), "001.10", 1},
            {trimmed(details.federation), "001.54-56", 3},
            {trimmed(details.birth_date), "001.70-79", 10},
        };
        auto not_writable = [&](std::string_view field, NotWritable reason) {
            push(Finding(FindingCode::FieldNotWritable, std::nullopt, participants_.at(player->player), field)
                     .with(not_writable_argument(reason)));
        };
        for (const auto& [value, field, width] : texts) {
            // A field gets one finding at most, and a control character takes precedence over
            // excess length.
            if (text::contains_control(value)) not_writable(field, NotWritable::ControlCharacter);
            else if (text::characters(value) > width) not_writable(field, NotWritable::TooLong);
        }
        // The rating has the four columns 49 to 52, so 9999 still fits and 10000 does not.
        if (details.international_rating && *details.international_rating > 9999)
            not_writable("001.49-52", NotWritable::TooLong);
        // The pairing number likewise has four columns, 5 to 8.
        if (player->tpn.value() > 9999) not_writable("001.05-08", NotWritable::TooLong);
    }
}

// The tournament's data and dates.
void Checker::check_tournament() {
    const types::TournamentInfo& info = facts_.info();
    if (trimmed(info.name).empty()) push_tournament(FindingCode::TournamentNameMissing, "012");
    if (trimmed(info.place).empty()) push_tournament(FindingCode::CityMissing, "022");
    if (trimmed(info.chief_arbiter).empty()) push_tournament(FindingCode::ChiefArbiterMissing, "102");
    const std::string_view federation = trimmed(info.federation);
    if (federation.empty()) push_tournament(FindingCode::FederationMissing, "032");
    else if (!text::three_capitals(federation)) push_tournament(FindingCode::FederationInvalid, "032");

    // Reads one of the two dates and gives a missing or an unreadable one a single finding. The
    // date comes back only when it is usable, so later comparisons need no further validation.
    auto read = [&](const std::optional<std::string>& text, FindingCode missing, FindingCode invalid,
                    std::string_view field) -> std::optional<CalendarDate> {
        const std::string_view given = trimmed(text);
        if (given.empty()) {
            push_tournament(missing, field);
            return std::nullopt;
        }
        // The tournament's dates are separated by slashes, while the round dates in
        // check_round_dates() use hyphens.
        std::optional<CalendarDate> date = CalendarDate::parse_with(given, '/');
        if (!date) push_tournament(invalid, field);
        return date;
    };
    start_ = read(info.start_date, FindingCode::StartDateMissing, FindingCode::StartDateInvalid, "042");
    end_ = read(info.end_date, FindingCode::EndDateMissing, FindingCode::EndDateInvalid, "052");
    // Needs both dates. Equal dates pass, as a tournament may last one day.
    if (start_ && end_ && *end_ < *start_) push_tournament(FindingCode::DatesReversed, "052");
    // The constant is a valid date, so the dereference holds. A start on 29 February 2024 is
    // reported, one on 1 March 2024 is not.
    if (start_ && *start_ < *CalendarDate::make(2024, 3, 1)) push_tournament(FindingCode::BeforeTheRegulations, "042");
}

// A date for every reported round, within the tournament and in order, and the
// coded time control.
void Checker::check_round_dates() {
    // Reversed dates already have their finding. Without this condition they would also put each
    // dated round outside the tournament.
    const bool span = start_ && end_ && !(*end_ < *start_);
    std::optional<CalendarDate> previous;
    for (std::uint32_t index = 0; index < rounds_; ++index) {
        const Round r = round(index + 1);
        auto push_round = [&](FindingCode code) { push(Finding(code, r, std::nullopt, "132")); };
        const std::string_view given = trimmed(facts_.rounds()[index].date);
        std::optional<CalendarDate> date;
        if (given.empty()) push_round(FindingCode::RoundDateMissing);
        else if (!(date = CalendarDate::parse_with(given, '-'))) push_round(FindingCode::RoundDateInvalid);
        if (date && span && (*date < *start_ || *end_ < *date)) push_round(FindingCode::RoundDateOutsideTournament);
        // Equal dates are in order, since several rounds may be played on one day.
        if (date && previous && *date < *previous) push_round(FindingCode::RoundDatesNotInOrder);
        // A round without a readable date breaks the chain: the next is compared with none.
        previous = date;
    }

    const std::string_view code = trimmed(facts_.time_control_code());
    if (code.empty()) push_tournament(FindingCode::TimeControlCodeMissing, "222");
    else if (!inputs::TimeControlCode::parse(code).ok()) push_tournament(FindingCode::TimeControlCodeInvalid, "222");
}

// The FIDE identifiers, and what a player new to the rating list must give.
void Checker::check_players() {
    const std::string_view tournament_federation = trimmed(facts_.info().federation);
    // The keys are views into the facts' own strings, which stay in place during the check.
    std::map<std::string_view, FindingPlayer> identifiers;  // a valid identifier's first holder
    for (const PlayerFacts* player : players_) {
        const types::PlayerDetails& details = player->details;
        const PlayerId id = player->player;
        const std::string_view fide_id = trimmed(details.fide_id);
        const std::string_view sex = trimmed(details.sex);
        const std::string_view federation = trimmed(details.federation);
        const std::string_view birth_date = trimmed(details.birth_date);
        // The three branches exclude each other: no identifier brings in the demands on a new
        // player, a malformed one is reported and not remembered, and only a well-formed one is
        // compared with the others.
        if (fide_id.empty()) {
            push_player(FindingCode::FideIdMissing, id, "001.58-68");
            if (sex.empty()) push_player(FindingCode::NewPlayerSexMissing, id, "001.10");
            if (birth_date.empty()) push_player(FindingCode::NewPlayerBirthDateMissing, id, "001.70-79");
            if (federation.empty()) push_player(FindingCode::NewPlayerFederationMissing, id, "001.54-56");
            if (details.international_rating) push_player(FindingCode::RatedWithoutFideId, id, "001.58-68");
            // Both federations must be well formed before they are compared. A missing or
            // malformed one has its own finding and says nothing about whether the player is
            // foreign.
            if (text::three_capitals(federation) && text::three_capitals(tournament_federation) &&
                federation != tournament_federation)
                push_player(FindingCode::ForeignPlayerWithoutFideId, id, "001.58-68");
        } else if (fide_id.size() >= 12 || !all_digits(fide_id) ||
                   fide_id.find_first_not_of('0') == std::string_view::npos) {
            // Columns 58 to 68 hold eleven characters, so twelve or more digits are refused, as is
            // an identifier made up of zeros alone.
            push_player(FindingCode::FideIdInvalid, id, "001.58-68");
        } else if (auto [first, fresh] = identifiers.try_emplace(fide_id, participants_.at(id)); !fresh) {
            // try_emplace() keeps the existing holder, so a third player with the same identifier
            // is also pointed to the first one. Players come in pairing-number order, which makes
            // that the one with the lowest number.
            push(Finding(FindingCode::FideIdDuplicate, std::nullopt, participants_.at(id), "001.58-68")
                     .with(findings::participant_argument("first", first->second)));
        }
        if (trim_blanks(details.full_name()).empty()) push_player(FindingCode::PlayerNameMissing, id, "001.15-47");
        // Only the lower-case letters count: "M" is reported as invalid.
        if (!sex.empty() && sex != "m" && sex != "w") push_player(FindingCode::SexInvalid, id, "001.10");
        // Text here is reported whatever it says; the title written into the report comes from
        // details.title instead.
        if (!trimmed(details.title_text).empty()) push_player(FindingCode::TitleUnrecognized, id, "001.11-13");
        if (!federation.empty() && !text::three_capitals(federation))
            push_player(FindingCode::PlayerFederationInvalid, id, "001.54-56");
        if (!birth_date.empty() && !birth_date_readable(birth_date))
            push_player(FindingCode::BirthDateInvalid, id, "001.70-79");
    }
}

// The pairing system's type code, the tie-breaks, the rounds paired by hand and
// announced, and the rating list.
void Checker::check_settings() {
    if (facts_.ruleset() != facts::kFideDutchRuleset) push_tournament(FindingCode::TypeCodeMissing, "192");
    if (!facts_.tie_break_sequence()) push_tournament(FindingCode::TiebreakSequenceMissing, "212");
    // Holds round numbers, not indexes: hand pairing at index 1 is listed as round 2.
    std::vector<std::uint64_t> by_hand_rounds;
    for (std::uint32_t index = 0; index < rounds_; ++index)
        if (by_hand(facts_.rounds()[index].provenance)) by_hand_rounds.push_back(index + 1);
    if (!by_hand_rounds.empty())
        push(Finding(FindingCode::PairingsNotAllByProgram, std::nullopt, std::nullopt, "182")
                 .with(Argument::ints("rounds", by_hand_rounds)));
    // With 9 rounds announced and 7 reported the finding carries both numbers. No announced
    // number, or one already reached, gives no finding.
    if (facts_.number_of_rounds() && *facts_.number_of_rounds() > rounds_)
        push(Finding(FindingCode::ReportBeforeLastRound, std::nullopt, std::nullopt, "142")
                 .with(Argument::count("reported", rounds_))
                 .with(Argument::count("rounds", *facts_.number_of_rounds())));
    if (!facts_.rating_list()) push_tournament(FindingCode::RatingListMissing, std::nullopt);
}

// The standings after the last reported round, which give the players their ranks,
// and the tied groups still waiting for a drawing of lots. Only a report without a blocking
// finding has every participant's round finished and recorded once.
Result<std::optional<Standings>, ApplicationError> Checker::check_standings() {
    // The absent standings are a normal result, not an error; run() then leaves the content out.
    if (blocked()) return std::optional<Standings>();
    using standings::facts::StandingsFacts;
    // Each TRY in this function passes a failure of the standings on as the error of the whole
    // check.
    StandingsFacts standings_facts =
        TRY(StandingsFacts::make(facts_.unrated_rating(), {facts_.win(), facts_.draw(), facts_.loss()}));
    for (const PlayerFacts* player : players_)
        TRY(standings_facts.player(player->player, player->tpn, player->details.international_rating));
    for (std::uint32_t index = 0; index < rounds_; ++index) {
        const Round r = round(index + 1);
        for (const RoundRecord& record : facts_.rounds()[index].records) {
            if (const auto* game = std::get_if<RoundRecord::CompletedGame>(&record.value))
                TRY(standings_facts.game(r, game->white, game->black, game->white_outcome, game->black_outcome));
            else if (const auto* participation = std::get_if<RoundRecord::Participation>(&record.value))
                TRY(standings_facts.participation(r, participation->player, participation->kind,
                                                  participation->points));
            else
                throw quorvane_core::Defect("an unfinished game in a report without blocking findings");
        }
    }
    // Without a sequence the report ranks with the empty one: by points alone, and under the rule
    // DRAWING_OF_LOTS a group still tied waits for lots, beside the missing sequence's finding.
    // The tournament's own standings instead let ties without a sequence share their rank.
    std::optional<TieBreakSequence> sequence = facts_.tie_break_sequence();
    if (!sequence) sequence = TieBreakSequence::make({}).value();  // an empty list repeats no PTS
    // round() throws for a count of 0, so this call depends on a report without rounds having been
    // blocked above.
    Standings standings = TRY(Standings::compute(standings_facts, round(rounds_), sequence, facts_.remaining_ties(),
                                                 facts_.drawings_of_lots()));
    // Each group gets its own finding, with its members by pairing number. These findings come
    // after blocked() was asked, so they do not hold back the standings returned below.
    for (const std::vector<PlayerId>& group : standings.pending) {
        std::vector<FindingPlayer> members;
        members.reserve(group.size());
        for (PlayerId member : group) members.push_back(participants_.at(member));
        std::ranges::stable_sort(members, {}, &FindingPlayer::tpn);
        push(Finding(FindingCode::RankLotsPending, std::nullopt, std::nullopt, "001.86-89")
                 .with(findings::participants_argument("group", members)));
    }
    return std::optional(std::move(standings));
}

// The reminders of the Rating Regulations (B.02).
void Checker::check_regulations() {
    // An absent rating list compares unequal to Standard, so no reminder is given before the list
    // is known.
    if (facts_.rating_list() == inputs::RatingList::Standard) {
        std::vector<FindingPlayer> early;
        for (const PlayerFacts* player : players_) {
            const std::optional<std::uint32_t>& rating = player->details.international_rating;
            // Both limits are exclusive: 2700 is not listed and 2701 is, and for a player marked
            // "w" 2501 is enough. Without a recorded sex only the higher limit applies.
            if (rating && (*rating > 2700 || (trimmed(player->details.sex) == "w" && *rating > 2500)))
                early.push_back(participants_.at(player->player));
        }
        if (!early.empty())
            push(Finding(FindingCode::Registration30Days, std::nullopt, std::nullopt, std::nullopt)
                     .with(findings::participants_argument("participants", early)));
    }
    if (start_ && end_) {
        // Counts both the first and the last day: 1 to 31 March gives 30 + 1 = 31 and is reported,
        // 1 to 30 March gives 30 and is not. Reversed dates give zero or less and pass silently.
        const std::int64_t days = day_number(*end_) - day_number(*start_) + 1;
        if (days >= 31)
            push(Finding(FindingCode::InterimReports, std::nullopt, std::nullopt, std::nullopt)
                     .with(Argument::integer("days", days)));
    }
}

// Must be called only after the checks passed without a blocking finding: the lookups of ranks,
// totals and entries throw when a participant is missing from them.
ReportContent Checker::content(const Standings& standings) const {
    std::map<PlayerId, std::uint32_t> ranks;
    // Indexed by participant because the players below are written in pairing-number order, not in
    // the order of the standings.
    for (const auto& row : standings.rows) ranks.emplace(row.participant, row.rank);
    const types::TournamentInfo& info = facts_.info();

    ReportContent content;
    content.number_of_players = static_cast<std::uint32_t>(players_.size());
    content.number_of_rated_players = static_cast<std::uint32_t>(std::ranges::count_if(
        players_, [](const PlayerFacts* player) { return player->details.international_rating.has_value(); }));
    // The announced number is written here, which may be absent or higher than the number of
    // rounds listed for each player.
    content.number_of_rounds = facts_.number_of_rounds();

    std::vector<std::uint32_t> by_hand_rounds;
    for (std::uint32_t index = 0; index < rounds_; ++index)
        if (by_hand(facts_.rounds()[index].provenance)) by_hand_rounds.push_back(index + 1);
    content.pairing_controller = std::string(trim_blanks(facts_.program()));
    // With rounds 2 and 5 paired by hand, "; rounds paired by hand: 2, 5" follows the program's
    // name. Without such rounds the name stands alone.
    if (!by_hand_rounds.empty())
        content.pairing_controller += fmt::format("; rounds paired by hand: {}", fmt::join(by_hand_rounds, ", "));

    // Trimmed in the same way as in the checks, so the text written is the text that was tested.
    content.name = present(trimmed(info.name));
    content.city = present(trimmed(info.place));
    content.federation = present(trimmed(info.federation));
    content.start_date = present(trimmed(info.start_date));
    content.end_date = present(trimmed(info.end_date));
    content.chief_arbiter = present(trimmed(info.chief_arbiter));
    // Blank deputies are dropped, so the list can be shorter than the one in the facts.
    for (const std::string& deputy : info.deputy_chief_arbiters)
        if (auto text = present(trim_blanks(deputy))) content.deputy_chief_arbiters.push_back(std::move(*text));
    content.time_control = present(trimmed(info.time_control));
    content.initial_colour = facts_.initial_colour();
    // Left unset under another ruleset, for which check_settings() has raised its finding.
    if (facts_.ruleset() == facts::kFideDutchRuleset) content.type_code = content::kFideDutchTypeCode;
    content.time_control_code = present(trimmed(facts_.time_control_code()));
    content.scoring = scoring_record();
    if (facts_.tie_break_sequence()) content.tie_breaks = content::tie_break_record(*facts_.tie_break_sequence());
    content.round_dates.reserve(rounds_);
    // An unreadable or missing date still takes its place as an empty value, which keeps position
    // i in the list on round i + 1.
    for (std::uint32_t index = 0; index < rounds_; ++index)
        content.round_dates.push_back(CalendarDate::parse_with(trimmed(facts_.rounds()[index].date), '-'));

    content.players.reserve(players_.size());
    for (const PlayerFacts* player : players_) {
        const types::PlayerDetails& details = player->details;
        ReportPlayer written{player->player,
                             player->tpn.value(),
                             ranks.at(player->player),
                             std::string(trim_blanks(details.full_name())),
                             present(trimmed(details.sex)),
                             present(trimmed(details.federation)),
                             present(trimmed(details.fide_id)),
                             present(trimmed(details.birth_date)),
                             details.international_rating,
                             details.title,
                             totals_.at(player->player),
                             {}};
        written.rounds.reserve(rounds_);
        for (const std::vector<Entry>& entries : entries_.at(player->player)) {
            // Without a blocking finding every round holds one entry, and it has a code.
            const Entry& entry = entries.at(0);
            const auto code = code_of(entry, facts_);
            if (!std::holds_alternative<RoundCode>(code)) throw quorvane_core::Defect("a round without a code");
            // A round starts out without an opponent, number 0 and no colour, which is how a bye
            // is written. Games, forfeited ones included, fill in both below.
            ReportRoundEntry round_entry{0, std::get<RoundCode>(code), std::nullopt};
            if (const auto* game = std::get_if<Entry::Game>(&entry.value)) {
                // The report refers to opponents by pairing number, while the entries hold player
                // identities.
                round_entry.opponent = participants_.at(game->opponent).tpn.value();
                round_entry.colour = game->colour;
            }
            written.rounds.push_back(round_entry);
        }
        content.players.push_back(std::move(written));
    }
    return content;
}

}  // namespace

std::string_view word(NoCode reason) {
    const auto index = static_cast<std::size_t>(reason);
    // Guards the array access against a value outside the enumerators or a reason added without
    // its word.
    if (index >= kNoCodeWords.size()) quorvane_core::unreachable("a reason outside its list");
    return kNoCodeWords[index];
}

// Both check_round_records() and content() come through here, so a round that passed the check
// gets the same code when it is written.
std::variant<RoundCode, NoCode> code_of(const Entry& entry, const ReportFacts& facts) {
    struct Code {
        const ReportFacts& facts;
        std::variant<RoundCode, NoCode> operator()(const Entry::GameWithoutResult&) const { return NoCode::NotPlayed; }
        std::variant<RoundCode, NoCode> operator()(const Entry::Game& game) const { return game_code(game, facts); }
        std::variant<RoundCode, NoCode> operator()(const Entry::Participation& participation) const {
            return participation_code(participation, facts);
        }
    };
    // The visitor refers to the facts only during this call; the code returned is a plain value.
    return std::visit(Code{facts}, entry.value);
}

Result<RatingReport, ApplicationError> RatingReport::check(const ReportFacts& facts) {
    // The Checker is a temporary because run() consumes it, so each check starts from fresh state.
    return Checker(facts).run();
}

}  // namespace quorvane_application::rating_report::check
