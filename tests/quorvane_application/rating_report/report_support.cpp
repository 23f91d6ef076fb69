/*
 * Builds the input of the rating-report tests and turns the findings back into short texts. A test
 * takes clean_plan, changes some fields, calls build to get the facts and passes them to checked;
 * summary and summaries then make the findings comparable as strings. The small functions in
 * between make the records of a round from plain identifiers. Errors in the test data end as a
 * Defect or through `must`, so they do not pass for a result of the report.
 */
#include "quorvane_application/rating_report/report_support.hpp"

#include <fmt/format.h>

#include "quorvane_application/standings/standings_support.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::rating_report::testing {

namespace {

using quorvane_core::Defect;
using standings::testing::id;
using standings::testing::pts;

using testing_support::must;

}  // namespace

ReportFacts FactsPlan::build() const {
    ReportFacts facts = ReportFacts::make(ruleset, program);
    facts.set_info(info);
    // Players go in before the rounds, whose records refer to them by identifier. These two calls
    // can be refused, so their results go through `must`.
    for (const PlayerFacts& player : players) must(facts.player(player));
    for (const FactsRound& round : rounds) must(facts.round(round));
    facts.set_time_control_code(time_control_code);
    facts.set_number_of_rounds(number_of_rounds);
    facts.set_points(win, draw, loss, bye);
    facts.set_standings(sequence, remaining_ties, drawings_of_lots, unrated_rating);
    facts.set_initial_colour(initial_colour);
    facts.set_rating_list(rating_list);
    return facts;
}

// Searches by pairing number, not by identifier. The reference points into `players`, so do not
// keep it while adding or removing players.
PlayerFacts& FactsPlan::player(std::uint32_t tpn) {
    for (PlayerFacts& player : players)
        if (player.tpn.value() == tpn) return player;
    throw Defect(fmt::format("the plan has no player {}", tpn));
}

FactsPlan clean_plan() {
    FactsPlan plan;
    plan.ruleset = std::string(facts::kFideDutchRuleset);
    plan.program = "Program 1.0";
    plan.info = types::TournamentInfo{}
                    .with_name("Open")
                    .with_place("Town")
                    .with_federation("NED")
                    .with_start_date("2026/03/01")
                    .with_end_date("2026/03/09")
                    .with_chief_arbiter("Arbiter");
    // The number serves as identifier and pairing number alike; player 3 gets FIDE identifier
    // 1000003 and rating 2300. The texts put a fixed zero before the number, so the loop fits
    // single digits: 10 would give the birth date 1990/01/010.
    for (std::uint32_t number = 1; number <= 4; ++number) {
        types::PlayerDetails details = types::PlayerDetails{}
                                           .with_surname("Player")
                                           .with_given_name(std::to_string(number))
                                           .with_fide_id(fmt::format("100000{}", number))
                                           .with_sex("m")
                                           .with_federation("NED")
                                           .with_birth_date(fmt::format("1990/01/0{}", number));
        details.international_rating = 2000 + 100 * number;
        plan.players.push_back({std::move(details), id(number), types::Tpn::make(number).value()});
    }
    // The round dates are written with dashes, the start and end dates above with slashes; both
    // rounds lie within that span.
    plan.rounds.push_back({{game(1, 2, "1-0"), game(3, 4, "1-0")}, "2026-03-01", facts::Provenance::Generated});
    plan.rounds.push_back({{game(1, 3, "1-0"), game(4, 2, "0-1")}, "2026-03-02", facts::Provenance::Generated});
    plan.time_control_code = "5400+30";
    plan.number_of_rounds = 2;
    plan.win = pts(1);
    plan.draw = pts(1, 2);
    plan.loss = pts(0);
    plan.bye = pts(1);
    plan.sequence = facts::TieBreakSequence::parse("BH,TPN").value();
    plan.remaining_ties = facts::RemainingTies::DrawingOfLots;
    plan.rating_list = facts::RatingList::Standard;
    return plan;
}

// The result is read from White's side: "0-1" gives White the played loss and Black the played
// win. A text other than the three ends in a Defect; use completed for outcomes that do not mirror
// each other.
RoundRecord game(std::uint64_t white, std::uint64_t black, std::string_view result) {
    using namespace standings::testing;
    if (result == "1-0") return completed(white, black, played_win(), played_loss());
    if (result == "0-1") return completed(white, black, played_loss(), played_win());
    if (result == "=") return completed(white, black, played_draw(), played_draw());
    throw Defect(fmt::format("unknown result {}", result));
}

RoundRecord completed(std::uint64_t white, std::uint64_t black, Outcome white_outcome, Outcome black_outcome) {
    return {RoundRecord::CompletedGame{id(white), id(black), std::move(white_outcome), std::move(black_outcome)}};
}

RoundRecord scheduled(std::uint64_t white, std::uint64_t black) {
    return {RoundRecord::ScheduledGame{id(white), id(black)}};
}

RoundRecord adjourned(std::uint64_t white, std::uint64_t black) {
    return {RoundRecord::AdjournedGame{id(white), id(black)}};
}

// The points are stored as given and not derived from the kind, so a test can set the two
// independently.
RoundRecord participation(std::uint64_t player, facts::ParticipationKind kind, Points points) {
    return {RoundRecord::Participation{id(player), std::move(kind), points}};
}

namespace {

// Calls itself for lists: participants 4 and 6 come out as "[#4,#6]". A participant without a
// pairing number is shown as #0. A kind not handled here throws, so a new argument kind cannot
// slip into a summary unseen.
std::string value_text(const quorvane_core::arguments::ArgumentValue& value) {
    using namespace quorvane_core::arguments;
    if (const auto* integer = std::get_if<IntArgument>(&value.value)) return std::to_string(integer->value);
    if (const auto* keyword = std::get_if<KeywordArgument>(&value.value)) return std::string(keyword->word);
    if (const auto* participant = std::get_if<ParticipantArgument>(&value.value))
        return fmt::format("#{}", participant->tpn ? *participant->tpn : 0);
    if (const auto* list = std::get_if<ListArgument>(&value.value)) {
        std::vector<std::string> items;
        for (const ArgumentValue& item : list->items) items.push_back(value_text(item));
        return fmt::format("[{}]", fmt::join(items, ","));
    }
    throw Defect("a finding's own argument of an unexpected kind");
}

}  // namespace

std::string summary(const findings::Finding& finding) {
    // Serves optionals of different types, as long as fmt can write the value inside; the
    // participant and the round are first reduced to plain numbers below.
    auto or_dash = [](const auto& value) { return value ? fmt::format("{}", *value) : std::string("-"); };
    std::optional<std::uint32_t> tpn;
    if (finding.player()) tpn = finding.player()->tpn.value();
    std::optional<std::uint32_t> round;
    if (finding.round()) round = finding.round()->value();
    std::string text =
        fmt::format("{} {} {} {}", finding.code(), or_dash(round), or_dash(tpn), or_dash(finding.field()));
    for (const auto& argument : finding.own_arguments())
        text += fmt::format(" {}={}", argument.name, value_text(argument.value));
    return text;
}

// Gives one text per finding in the same order, so an index into the texts is also an index into
// the findings.
std::vector<std::string> summaries(const std::vector<findings::Finding>& findings) {
    std::vector<std::string> texts;
    texts.reserve(findings.size());
    for (const findings::Finding& finding : findings) texts.push_back(summary(finding));
    return texts;
}

check::RatingReport checked(const ReportFacts& facts) { return must(check::RatingReport::check(facts)); }

}  // namespace quorvane_application::rating_report::testing
