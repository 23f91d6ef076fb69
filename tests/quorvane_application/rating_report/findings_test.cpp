/*
 * Pins down the rating report's findings: the fixed table of codes and the values made from it.
 * The first test walks the whole table by index; the next ones build Finding values with an
 * optional round, participant and field and compare the message and argument list they give. The
 * last test sorts a mixed list and reads the order back as short texts. Participants are built
 * with an identifier and a pairing number that differ, so that a swap of the two can show up.
 */
#include "quorvane_application/rating_report/findings.hpp"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::rating_report::findings {
namespace {

using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::arguments::ScalarKind;
using testing_support::player;
using testing_support::round;

// Checked at compile time: a change that makes Finding stop meeting the Refusal concept breaks the
// build of this test.
static_assert(quorvane_core::arguments::Refusal<Finding>);

FindingPlayer participant(std::uint64_t id, std::uint32_t tpn) { return {player(id), Tpn::make(tpn).value()}; }

// Keeps the order of the arguments, which the tests compare. The views borrow the characters of
// the names, so use the result while those still exist.
std::vector<std::string_view> names(const std::vector<Argument>& arguments) {
    std::vector<std::string_view> list;
    for (const Argument& argument : arguments) list.push_back(argument.name);
    return list;
}

TEST(FindingCode, ClassesCodesAndNamesFollowTheTable) {
    std::set<std::string_view> texts;
    for (std::size_t index = 0; index < kFindingCodes; ++index) {
        const auto code = static_cast<FindingCode>(index);
        SCOPED_TRACE(debug_name(code));
        // The class bounds are positions in the enumeration. Index 25, for example, fails `<= 7`
        // and `<= 24` and passes `<= 26`, so class 2 is expected. A code added or removed in the
        // middle shifts the later ones, and these bounds must move with it.
        const std::uint8_t expected = index <= 7 ? 0 : index <= 24 ? 1 : index <= 26 ? 2 : index <= 43 ? 3 : 4;
        EXPECT_EQ(class_of(code), expected);
        EXPECT_TRUE(code_text(code).starts_with("RPT_"));
        // insert gives false in `second` for a text already in the set, so two codes with the same
        // text fail at the later one.
        EXPECT_TRUE(texts.insert(code_text(code)).second) << "repeated code text";
        EXPECT_FALSE(sentence(code).empty());
    }
    EXPECT_EQ(code_text(FindingCode::NoRound), "RPT_NO_ROUND");
    EXPECT_EQ(code_text(FindingCode::Registration30Days), "RPT_REGISTRATION_30_DAYS");
    EXPECT_EQ(code_text(FindingCode::InterimReports), "RPT_INTERIM_REPORTS");
    EXPECT_EQ(debug_name(FindingCode::TiebreakSequenceMissing), "TiebreakSequenceMissing");
    EXPECT_EQ(sentence(FindingCode::GameAdjourned),
              "A game of a reported round is adjourned; the format has no code for it.");
}

struct MessageCase {
    std::string_view name;
    Finding finding;
    std::string_view message;
    std::vector<std::string_view> arguments;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in place
// of a dump of its bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class FindingMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(FindingMessage, NamesRoundParticipantAndFieldInThisOrder) {
    const MessageCase& c = GetParam();
    EXPECT_EQ(c.finding.message(), c.message);
    EXPECT_EQ(names(c.finding.arguments()), c.arguments);
}

// The message ends with the details the finding has, in brackets; with none of them there are no
// brackets. The participant appears by pairing number: participant(40, 12) is written as
// "participant 12". Own arguments such as `records` follow in the argument list but do not enter
// the message.
const MessageCase kMessages[] = {
    {"Bare",
     Finding(FindingCode::Registration30Days, std::nullopt, std::nullopt, std::nullopt)
         .with(participants_argument("participants", std::vector{participant(3, 1)})),
     "B.02 Art. 0.2.1: registration not later than 30 days before the start, for a player rated in excess of 2700 "
     "or a female player rated in excess of 2500.",
     {"participants"}},
    {"RoundAndField", Finding(FindingCode::RoundDateMissing, round(3), std::nullopt, "132"),
     "A reported round has no date. (round 3, field 132)", {"round", "field"}},
    {"ParticipantAndField", Finding(FindingCode::FideIdMissing, std::nullopt, participant(40, 12), "001.58-68"),
     "The participant has no FIDE identification number. (participant 12, field 001.58-68)", {"player", "field"}},
    {"AllThreeAndOwn",
     Finding(FindingCode::RoundEntryMissing, round(2), participant(7, 5), "001.r.92-95")
         .with(Argument::count("records", 0)),
     "A participant has no record in a reported round, or more than one. (round 2, participant 5, field "
     "001.r.92-95)",
     {"round", "player", "field", "records"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FindingMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Finding, ParticipantArgumentsCarryNumberAndNoName) {
    // The identifiers fall (9, 2) while the pairing numbers rise (4, 6), so a list sorted by
    // identifier would not match the one expected below.
    const std::vector members{participant(9, 4), participant(2, 6)};
    const Finding finding = Finding(FindingCode::RankLotsPending, std::nullopt, participant(9, 4), "001.86-89")
                                .with(participants_argument("group", members));
    const std::vector<Argument> arguments = finding.arguments();
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0].value, (ArgumentValue{ParticipantArgument{9, 4, std::nullopt}}));
    EXPECT_EQ(arguments[1].value, (ArgumentValue{quorvane_core::arguments::TextArgument{"001.86-89"}}));
    const auto& group = std::get<ListArgument>(arguments[2].value.value);
    EXPECT_EQ(group.of, ScalarKind::Participant);
    EXPECT_EQ(group.items, (std::vector<ArgumentValue>{{ParticipantArgument{9, 4, std::nullopt}},
                                                       {ParticipantArgument{2, 6, std::nullopt}}}));
}

TEST(Finding, SortsByClassRoundNumberCodeAndField) {
    const FindingPlayer low = participant(30, 2);
    const FindingPlayer high = participant(1, 9);
    // Within a class, a finding without a round goes before those with one: FideIdMissing comes
    // out ahead of RoundDateMissing for round 1. For the same participant and field the code
    // decides, as with NewPlayerSexMissing before SexInvalid.
    std::vector<Finding> findings = {
        Finding(FindingCode::RatingListMissing, std::nullopt, std::nullopt, std::nullopt),
        Finding(FindingCode::SexInvalid, std::nullopt, low, "001.10"),
        Finding(FindingCode::NewPlayerSexMissing, std::nullopt, low, "001.10"),
        Finding(FindingCode::RoundDateMissing, round(2), std::nullopt, "132"),
        Finding(FindingCode::RoundDateMissing, round(1), std::nullopt, "132"),
        Finding(FindingCode::FideIdMissing, std::nullopt, high, "001.58-68"),
        Finding(FindingCode::FieldNotWritable, std::nullopt, high, "001.15-47"),
        Finding(FindingCode::FieldNotWritable, std::nullopt, high, "001.10"),
        Finding(FindingCode::GameWithoutResult, round(5), low, "001.r.99"),
        Finding(FindingCode::TournamentNameMissing, std::nullopt, std::nullopt, "012"),
        // Equal in the whole key: they keep the order they were found in.
        Finding(FindingCode::FieldNotWritable, std::nullopt, std::nullopt, "112").with(Argument::integer("first", 1)),
        Finding(FindingCode::FieldNotWritable, std::nullopt, std::nullopt, "112").with(Argument::integer("second", 2)),
    };
    sort_findings(findings);
    std::vector<std::string> order;
    // The name of the first own argument is appended without a blank, which tells the two findings
    // on field 112 apart as "112first" and "112second".
    for (const Finding& finding : findings)
        order.push_back(fmt::format("{} {}{}", finding.code(), finding.field().value_or("-"),
                                    finding.own_arguments().empty() ? "" : finding.own_arguments()[0].name));
    EXPECT_EQ(order, (std::vector<std::string>{
                         "RPT_FIELD_NOT_WRITABLE 112first",
                         "RPT_FIELD_NOT_WRITABLE 112second",
                         "RPT_FIELD_NOT_WRITABLE 001.10",
                         "RPT_FIELD_NOT_WRITABLE 001.15-47",
                         "RPT_GAME_WITHOUT_RESULT 001.r.99",
                         "RPT_TOURNAMENT_NAME_MISSING 012",
                         "RPT_FIDE_ID_MISSING 001.58-68",
                         "RPT_ROUND_DATE_MISSING 132",
                         "RPT_ROUND_DATE_MISSING 132",
                         "RPT_RATING_LIST_MISSING -",
                         "RPT_NEW_PLAYER_SEX_MISSING 001.10",
                         "RPT_SEX_INVALID 001.10",
                     }));
    // The two round dates give the same text above, so the round is checked here: round 1 must
    // stand at index 7, although round 2 came first in the list.
    EXPECT_EQ(findings[7].round(), round(1));
}

}  // namespace
}  // namespace quorvane_application::rating_report::findings
