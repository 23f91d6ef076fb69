/*
 * Tests the gate that decides whether a rating report may be given for a file, and the report of a
 * whole tournament. The gate tests change a clean plan, check it and pass the report with a list
 * of acknowledgements to for_file, which gives either the content or a RatingReportRefused with
 * its reason and the findings behind it. The tournament tests take the same path from a Tournament
 * with 40 players, first without the report data and then with it filled in. The ranks in the
 * content are compared with standings computed separately from the same tournament.
 */
#include "quorvane_application/rating_report/writing.hpp"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/rating_report/report_support.hpp"
#include "quorvane_application/services/forty_players_support.hpp"
#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::rating_report::writing {
namespace {

using errors::RefusalReason;
using testing::checked;
using testing::clean_plan;
using testing::FactsPlan;
using testing::summaries;
using testing_support::must;
using testing_support::player;
using testing_support::round;

std::vector<std::string> codes(const std::vector<Finding>& findings) {
    std::vector<std::string> list;
    for (const Finding& finding : findings) list.emplace_back(finding.code());
    return list;
}

// One gate case: `change` edits a fresh clean plan, then `acknowledgements` go to the gate.
// `listed` has two readings, set by `refusal`, and a case cleared without acknowledgements expects
// it empty even when warnings stand.
struct GateCase {
    std::string_view name;
    std::function<void(FactsPlan&)> change;
    std::vector<FindingAcknowledgement> acknowledgements;
    std::optional<RefusalReason> refusal;  // none: cleared
    std::vector<std::string> listed;       // the refused findings' codes, else the acknowledged ones
    std::vector<std::string> stray = {};   // the stray acknowledgements' codes
};

void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }

class FileGate : public ::testing::TestWithParam<GateCase> {};

// Together with the last check of the first 40-player test, the cases fix the order of the gate's
// steps: blocking findings, missing required data, findings not acknowledged, then
// acknowledgements that match nothing. The first step that refuses fills the error, and problems
// of later steps are not reported with it.
TEST_P(FileGate, FirstStepThatAppliesDecides) {
    const GateCase& c = GetParam();
    FactsPlan plan = clean_plan();
    c.change(plan);
    const RatingReport report = checked(plan.build());
    auto cleared = for_file(report, c.acknowledgements);
    if (!c.refusal) {
        ASSERT_TRUE(cleared.ok()) << cleared.error().message();
        EXPECT_EQ(codes(cleared.value().acknowledged), c.listed);
        // Clearing drops nothing: warnings and acknowledged findings stay in the list. The content
        // can be dereferenced below because a cleared report must have one.
        EXPECT_EQ(cleared.value().findings, report.findings);
        EXPECT_EQ(cleared.value().content, *report.content);
        return;
    }
    ASSERT_FALSE(cleared.ok());
    const auto* refused = std::get_if<errors::RatingReportRefused>(&cleared.error().which());
    ASSERT_NE(refused, nullptr) << cleared.error().message();
    EXPECT_EQ(refused->reason, *c.refusal);
    EXPECT_EQ(refused->findings, c.listed);
    EXPECT_EQ(refused->acknowledgements, c.stray);
    EXPECT_EQ(refused->refused_findings.size(), c.listed.size());
    EXPECT_EQ(refused->stray_acknowledgements.size(), c.stray.size());
}

const auto kUnchanged = [](FactsPlan&) {};

// The participant is given by identifier, which in the clean plan equals the pairing number. A
// part left out stays an empty optional, as for a finding on the tournament as a whole.
FindingAcknowledgement acknowledge(FindingCode code, std::optional<std::uint64_t> participant = std::nullopt,
                                   std::optional<std::uint32_t> in_round = std::nullopt) {
    FindingAcknowledgement acknowledgement{code, std::nullopt, std::nullopt};
    if (participant) acknowledgement.player = player(*participant);
    if (in_round) acknowledgement.round = round(*in_round);
    return acknowledgement;
}

// The ratings go as well, since a rated player without a FIDE identifier gives a finding of its
// own, RPT_RATED_WITHOUT_FIDE_ID. With both removed, the two missing identifiers are what the gate
// has to judge.
void without_fide_ids(FactsPlan& plan) {
    for (std::uint32_t tpn : {2, 4}) {
        plan.player(tpn).details.fide_id = std::nullopt;
        plan.player(tpn).details.international_rating = std::nullopt;
    }
}

// An acknowledgement must fit the round as well: one for participant 4 in round 1 does not cover a
// finding without a round. That case also holds an acknowledgement that matches nothing, yet the
// missing one decides. The same stray acknowledgement given twice is listed once. Stray ones are
// reported sorted, not as given: the two for FIDE identifiers come before the one for the rating
// list.
const GateCase kGates[] = {
    {"Clean", kUnchanged, {}, std::nullopt, {}},
    {"WarningsAndRemindersNeedNothing",
     [](FactsPlan& plan) {
         // Neither a missing rating list nor the later end date asks for an acknowledgement.
         // `listed` stays empty because it holds acknowledged findings here, not warnings.
         plan.rating_list = std::nullopt;
         plan.info.end_date = "2026/04/30";
     },
     {},
     std::nullopt,
     {}},
    {"EveryMissingIdentifierAcknowledged", without_fide_ids,
     {acknowledge(FindingCode::FideIdMissing, 4), acknowledge(FindingCode::FideIdMissing, 2)},
     std::nullopt,
     {"RPT_FIDE_ID_MISSING", "RPT_FIDE_ID_MISSING"}},
    {"OneMissingIdentifierNotAcknowledged", without_fide_ids,
     {acknowledge(FindingCode::FideIdMissing, 2)},
     RefusalReason::NotAcknowledged,
     {"RPT_FIDE_ID_MISSING"}},
    {"AcknowledgedInAnotherRound", without_fide_ids,
     {acknowledge(FindingCode::FideIdMissing, 2), acknowledge(FindingCode::FideIdMissing, 4, 1)},
     RefusalReason::NotAcknowledged,
     {"RPT_FIDE_ID_MISSING"}},
    {"TypeCodeAndSequenceAcknowledged",
     [](FactsPlan& plan) {
         // A ruleset other than the clean plan's leaves the report without a type code; with the
         // missing sequence this makes two findings, and each has its own acknowledgement.
         plan.ruleset = "fide:other";
         plan.sequence = std::nullopt;
     },
     {acknowledge(FindingCode::TiebreakSequenceMissing), acknowledge(FindingCode::TypeCodeMissing)},
     std::nullopt,
     {"RPT_TIEBREAK_SEQUENCE_MISSING", "RPT_TYPE_CODE_MISSING"}},
    {"AcknowledgementOfNothing", kUnchanged,
     {acknowledge(FindingCode::TypeCodeMissing), acknowledge(FindingCode::TypeCodeMissing)},
     RefusalReason::AcknowledgedNotStanding,
     {},
     {"RPT_TYPE_CODE_MISSING"}},
    {"AcknowledgementsOfNothingSorted", kUnchanged,
     {acknowledge(FindingCode::RatingListMissing), acknowledge(FindingCode::FideIdMissing, 3),
      acknowledge(FindingCode::FideIdMissing, 1)},
     RefusalReason::AcknowledgedNotStanding,
     {},
     {"RPT_FIDE_ID_MISSING", "RPT_FIDE_ID_MISSING", "RPT_RATING_LIST_MISSING"}},
    {"RequiredEvenWhenAcknowledged",
     [](FactsPlan& plan) { plan.time_control_code = std::nullopt; },
     {acknowledge(FindingCode::TimeControlCodeMissing)},
     RefusalReason::Required,
     {"RPT_TIME_CONTROL_CODE_MISSING"}},
    {"BlockingBeforeRequired",
     [](FactsPlan& plan) {
         // Three things stand at once: a missing name, which is required, a game of round 2
         // without a result, which blocks, and a missing sequence, which needs an acknowledgement.
         // Just the game is listed.
         plan.info.name = std::nullopt;
         plan.rounds[1].records[1] = testing::scheduled(4, 2);
         plan.sequence = std::nullopt;
     },
     {},
     RefusalReason::Blocking,
     {"RPT_GAME_WITHOUT_RESULT"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileGate, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileGateRefusal, NamesTheFindingsAndTheirParticipants) {
    FactsPlan plan = clean_plan();
    without_fide_ids(plan);
    // Participants 2 and 4 both lack the identifier. The acknowledgement covers 2, so the refusal
    // must name 4 alone.
    auto refused = for_file(checked(plan.build()), {acknowledge(FindingCode::FideIdMissing, 2)});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(),
              "APP_RATING_REPORT_REFUSED: the rating report is not given for a file: a finding that must be "
              "acknowledged is not (RPT_FIDE_ID_MISSING)");
    const auto& refusal = std::get<errors::RatingReportRefused>(refused.error().which());
    ASSERT_EQ(refusal.refused_findings.size(), 1u);
    EXPECT_EQ(refusal.refused_findings[0].code(), "RPT_FIDE_ID_MISSING");
    EXPECT_EQ(refusal.refused_findings[0].message(),
              "The participant has no FIDE identification number. (participant 4, field 001.58-68)");
    EXPECT_EQ(refusal.refused_findings[0].arguments()[0],
              findings::participant_argument("player", {player(4), types::Tpn::make(4).value()}));

    auto stray = for_file(checked(clean_plan().build()), {acknowledge(FindingCode::FideIdMissing, 3, 2)});
    ASSERT_FALSE(stray.ok());
    EXPECT_EQ(stray.error().message(),
              "APP_RATING_REPORT_REFUSED: the rating report is not given for a file: the request acknowledges a "
              "finding that does not stand (RPT_FIDE_ID_MISSING)");
    const auto& strays = std::get<errors::RatingReportRefused>(stray.error().which()).stray_acknowledgements;
    ASSERT_EQ(strays.size(), 1u);
    // An acknowledgement knows the participant by identifier, so its argument is built without a
    // pairing number, unlike that of the finding above.
    EXPECT_EQ(strays[0].arguments(), (std::vector<quorvane_core::arguments::Argument>{
                                         quorvane_core::arguments::Argument::count("round", 2),
                                         quorvane_core::arguments::Argument::participant("player", 3)}));
}

/// The 40-player tournament as the arbiter completes it for the report: the tournament's data,
/// a date for every round, the coded time control and rating list, each player's FIDE data, and
/// a tie-break sequence set by a correction (the first round is long paired).
tournament::Tournament completed_for_the_report() {
    // Taken by value, so the changes below stay in this copy.
    tournament::Tournament tournament = testing_support::forty_players();
    tournament.set_info(types::TournamentInfo{}
                            .with_name("Forty Open")
                            .with_place("Utrecht")
                            .with_federation("NED")
                            .with_start_date("2026/03/01")
                            .with_end_date("2026/03/09")
                            .with_chief_arbiter("A. Arbiter"));
    for (std::uint32_t number = 1; number <= 9; ++number)
        must(tournament.set_round_date(round(number), inputs::CalendarDate::make(2026, 3, static_cast<std::uint8_t>(number))));
    tournament.set_time_control_code(inputs::TimeControlCode::parse("40/5400+30:1800+30").value());
    tournament.set_rating_list(inputs::RatingList::Standard);
    for (const types::PlayerInfo& info : tournament.players()) {
        // The details are copied with what they already hold, such as a rating, and the new fields
        // are laid over them. Participant 7 gets the FIDE identifier 5000007, so the identifiers
        // are distinct.
        types::PlayerDetails details = std::move(types::PlayerDetails(info.details))
                                           .with_fide_id(fmt::format("{}", 5000000 + info.player.value()))
                                           .with_sex("m")
                                           .with_federation("NED")
                                           .with_birth_date("1990/00/00");
        must(commands::participants::set_player_details(tournament, info.player, std::move(details)));
    }
    must(tournament.correct_tie_breaks(standings::descriptor::TieBreakSequence::parse("BH/C1,BH,SB").value(),
                                       standings::settings::RemainingTies::Shared));
    return tournament;
}

TEST(FortyPlayersReport, ListsItsFindingsInOrder) {
    const tournament::Tournament& tournament = testing_support::forty_players();
    const RatingReport report = must(rating_report(tournament, "Program 1.0"));
    // Nothing blocks: every round is finished and every participant has one record per round.
    ASSERT_TRUE(report.content);
    const std::vector<std::string> listed = summaries(report.findings);
    // Guards the indexes below, the highest of which is 65. The positions follow from the counts:
    // 7 findings on the tournament (0 to 6), 40 missing identifiers (7 to 46), 9 round dates (47
    // to 55), the sequence at 56 and 7 groups waiting for lots (57 to 63).
    ASSERT_GE(listed.size(), 66u);
    EXPECT_EQ(std::vector(listed.begin(), listed.begin() + 7),
              (std::vector<std::string>{"RPT_CHIEF_ARBITER_MISSING - - 102", "RPT_CITY_MISSING - - 022",
                                        "RPT_END_DATE_MISSING - - 052", "RPT_FEDERATION_MISSING - - 032",
                                        "RPT_START_DATE_MISSING - - 042", "RPT_TIME_CONTROL_CODE_MISSING - - 222",
                                        "RPT_TOURNAMENT_NAME_MISSING - - 012"}));
    EXPECT_EQ(listed[7], "RPT_FIDE_ID_MISSING - 1 001.58-68");
    EXPECT_EQ(listed[47], "RPT_ROUND_DATE_MISSING 1 - 132");
    EXPECT_EQ(listed[55], "RPT_ROUND_DATE_MISSING 9 - 132");
    EXPECT_EQ(listed[56], "RPT_TIEBREAK_SEQUENCE_MISSING - - 212");
    // Seven tied groups wait for lots (below), then the warnings of the tournament and players.
    EXPECT_EQ(listed[64], "RPT_RATING_LIST_MISSING - - -");
    EXPECT_EQ(listed[65], "RPT_NEW_PLAYER_BIRTH_DATE_MISSING - 1 001.70-79");
    // The texts checked above are samples; this loop compares each neighbouring pair, so the whole
    // list must be in key order.
    for (std::size_t index = 1; index < report.findings.size(); ++index)
        EXPECT_LE(report.findings[index - 1].order_key(), report.findings[index].order_key()) << listed[index];

    // The maps are compared whole, so a finding with a code not named here fails the test too.
    std::map<std::string, std::size_t> counts;
    for (const Finding& finding : report.findings) ++counts[std::string(finding.code())];
    // Counted from the tournament's data: none of the 40 players has a FIDE identifier, so each
    // rated one must give one RPT_RATED_WITHOUT_FIDE_ID.
    std::size_t rated = 0;
    for (const types::PlayerInfo& info : tournament.players()) rated += info.details.international_rating ? 1 : 0;
    EXPECT_EQ(counts, (std::map<std::string, std::size_t>{
                          {"RPT_CHIEF_ARBITER_MISSING", 1},          {"RPT_CITY_MISSING", 1},
                          {"RPT_END_DATE_MISSING", 1},               {"RPT_FEDERATION_MISSING", 1},
                          {"RPT_START_DATE_MISSING", 1},             {"RPT_TIME_CONTROL_CODE_MISSING", 1},
                          {"RPT_TOURNAMENT_NAME_MISSING", 1},        {"RPT_FIDE_ID_MISSING", 40},
                          {"RPT_ROUND_DATE_MISSING", 9},             {"RPT_TIEBREAK_SEQUENCE_MISSING", 1},
                          {"RPT_RATING_LIST_MISSING", 1},            {"RPT_NEW_PLAYER_BIRTH_DATE_MISSING", 40},
                          {"RPT_NEW_PLAYER_FEDERATION_MISSING", 40}, {"RPT_NEW_PLAYER_SEX_MISSING", 40},
                          {"RPT_RATED_WITHOUT_FIDE_ID", rated},          {"RPT_RANK_LOTS_PENDING", 7},
                      }));

    // Without a tie-break sequence the report ranks by points as the standings do, and each group
    // of a shared rank waits for lots (the rule is DRAWING_OF_LOTS), in rank order.
    const standings::ranking::Standings after = must(standings::ranking::standings(tournament, round(9)));
    std::map<types::PlayerId, std::uint32_t> ranks;
    // Both containers are ordered: the map gives the groups by rank and the set gives the pairing
    // numbers ascending, which is how the report must list them.
    std::map<std::uint32_t, std::set<std::uint32_t>> shared;  // the pairing numbers of each shared rank
    for (const auto& row : after.rows) {
        ranks.emplace(row.participant, row.rank);
        if (row.shared) shared[row.rank].insert(tournament.player(row.participant)->tpn.value());
    }
    for (const content::ReportPlayer& written : report.content->players)
        EXPECT_EQ(written.rank, ranks.at(written.participant)) << written.tpn;
    std::vector<std::string> groups;
    // The separator carries the # of the next number: members 3 and 8 give "[#3,#8]", the form
    // `summary` writes.
    for (const auto& [rank, members] : shared)
        groups.push_back(fmt::format("RPT_RANK_LOTS_PENDING - - 001.86-89 group=[#{}]", fmt::join(members, ",#")));
    EXPECT_EQ(std::vector(listed.begin() + 57, listed.begin() + 64), groups);

    // The file waits for the sixteen required data first.
    auto refused = rating_report_for_file(tournament, "Program 1.0", {});
    ASSERT_FALSE(refused.ok());
    const auto& refusal = std::get<errors::RatingReportRefused>(refused.error().which());
    EXPECT_EQ(refusal.reason, RefusalReason::Required);
    // Seven data of the tournament and nine round dates make 16. The 40 missing FIDE identifiers
    // sort among them but need an acknowledgement instead, so this step does not count them.
    EXPECT_EQ(refusal.findings.size(), 16u);
}

TEST(FortyPlayersReport, FilledInputsClearTheFindingsAndGiveTheContent) {
    const tournament::Tournament tournament = completed_for_the_report();
    const RatingReport report = must(rating_report(tournament, "Program 1.0"));
    // No finding is left, not even a warning, so the empty list of acknowledgements below is
    // enough to clear the file.
    EXPECT_EQ(summaries(report.findings), std::vector<std::string>{});

    const ReportForFile cleared = must(rating_report_for_file(tournament, "Program 1.0", {}));
    EXPECT_TRUE(cleared.acknowledged.empty());
    const ReportContent& content = cleared.content;
    EXPECT_EQ(content.number_of_players, 40u);
    EXPECT_EQ(content.number_of_rounds, 9u);
    EXPECT_EQ(content.name, "Forty Open");
    EXPECT_EQ(content.tie_breaks, (content::TieBreakRecord{"202", {"BH/C1", "BH", "SB"}}));
    EXPECT_EQ(content.round_dates.size(), 9u);
    EXPECT_EQ(content.round_dates[8], inputs::CalendarDate::make(2026, 3, 9));

    // The content's ranks and points are those of the standings after the last round.
    const standings::ranking::Standings after = must(standings::ranking::standings(tournament, round(9)));
    std::map<types::PlayerId, std::pair<std::uint32_t, types::Points>> ranked;
    for (const auto& row : after.rows) ranked.emplace(row.participant, std::pair{row.rank, row.score});
    // Starting from 0, the strict comparison requires pairing numbers that rise from player to
    // player, so none is written twice.
    std::uint32_t previous_tpn = 0;
    for (const content::ReportPlayer& written : content.players) {
        SCOPED_TRACE(written.tpn);
        EXPECT_GT(written.tpn, previous_tpn);
        previous_tpn = written.tpn;
        EXPECT_EQ(written.rounds.size(), 9u);
        EXPECT_EQ(std::pair(written.rank, written.points), ranked.at(written.participant));
        // Opponent 0 stands for no opponent, and a colour must be there exactly when there is one.
        // Comparing the two conditions for equality checks both directions.
        for (const content::ReportRoundEntry& entry : written.rounds)
            EXPECT_EQ(entry.opponent == 0, !entry.colour.has_value());
    }
    auto tpn_of = [&](std::uint64_t id) { return tournament.player(player(id))->tpn.value(); };
    // Indexes by pairing number minus one, which needs the players written in order from 1 with no
    // gap; rounds are counted from 1 in the same way.
    auto entry_of = [&](std::uint64_t id, std::uint32_t in_round) {
        return content.players[tpn_of(id) - 1].rounds[in_round - 1];
    };
    // Player 7 withdrew before round 6, player 12 took a half-point bye in round 6 and player 20
    // was absent in round 7.
    EXPECT_EQ(entry_of(7, 6).code, content::RoundCode::ZeroPointBye);
    EXPECT_EQ(entry_of(12, 6).code, content::RoundCode::HalfPointBye);
    EXPECT_EQ(entry_of(20, 7).code, content::RoundCode::ZeroPointBye);
}

}  // namespace
}  // namespace quorvane_application::rating_report::writing
