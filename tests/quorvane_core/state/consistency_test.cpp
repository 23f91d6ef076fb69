/*
 * Checks the consistency rules for tournament facts: a case puts facts into a ChessBuilder, hands
 * it to check and compares the complete list of SnapshotError values. Since whole lists are
 * compared, a case fails on a missing error, on an extra one and on a wrong order. Most rules are
 * covered by one table run through a parameterized test; separate tests cover participants named
 * by the configuration, independence from the order of the input, the refusal that build gives,
 * and the code, message, arguments and sort order of the errors.
 */
#include "quorvane_core/state/consistency.hpp"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::state::consistency {
namespace {

using namespace testing_support;
using chess::result::PlayedResult;
using domain::participation::ParticipationKind;
using rules::config::parameter::ParameterId;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

domain::ids::PairingNumber pn(std::uint32_t n) { return domain::ids::PairingNumber::make(n).value(); }

// An encounter with any seats, for faults the chess constructors cannot make.
ChessEncounter seated(std::uint64_t id, std::vector<domain::encounter::Seat<Colour>> seats) {
    // The encounter stays scheduled and has no result, so its seats are the only thing that can be
    // wrong with it.
    return ChessEncounter::without_result(eid(id), std::move(seats), domain::encounter::State::scheduled()).value();
}

// Participants 1 to 4 playing 1-2 and 3-4 in every round from 1 to the given one.
ChessBuilder rounds_of_two_games(ChessBuilder b, std::uint32_t last) {
    // Encounter identifiers are ten times the round plus 1 or 2, so round 3 gets 31 and 32. They
    // must differ between rounds, or the cases built on this helper would also report
    // DuplicateEncounter. Each step consumes the builder and gives back a new one, hence the move
    // and the assignment.
    for (std::uint32_t r = 1; r <= last; ++r)
        b = std::move(b).round(round(r).encounter(played(10 * r + 1, 1, 2)).encounter(played(10 * r + 2, 3, 4)));
    return b;
}

// One row of the table: a set of facts and the exact list of errors that check must give for it.
struct CheckCase {
    const char* name;
    // A function rather than a finished builder, so the facts are made afresh inside the test that
    // uses them.
    std::function<ChessBuilder()> facts;
    // In the order of the errors themselves, by kind and then by fields, not in the order in which
    // the facts were added. Empty means that the facts are consistent.
    std::vector<SnapshotError> expected;
};
// GoogleTest finds this overload through the argument's namespace and shows the case by its name
// in place of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// Builds the table once, on the first call. A new case should break just the rule it is about, as
// any other error in its facts must appear in the expected list too.
const std::vector<CheckCase>& check_cases() {
    static const std::vector<CheckCase> cases = {
        {"Consistent", [] { return rounds_of_two_games(builder().participants(enrolments(4)), 3); }, {}},
        {"RepeatedRoundAndGap",
         [] { return builder().round(round(1)).round(round(2)).round(round(2)).round(round(4)); },
         {DuplicateRound{rnd(2)}, RoundsNotContiguous{rnd(3), rnd(4)}}},
        {"RoundsStartingAtTwo", [] { return builder().round(round(2)).round(round(3)); },
         {RoundsNotContiguous{rnd(1), rnd(2)}}},
        {"OnlyTheFirstGap", [] { return builder().round(round(1)).round(round(3)).round(round(5)); },
         {RoundsNotContiguous{rnd(2), rnd(3)}}},
        {"RoundThreeTimesOnce", [] { return builder().round(round(1)).round(round(1)).round(round(1)); },
         {DuplicateRound{rnd(1)}}},
        {"ParticipantEnrolledThreeTimes",
         [] { return builder().participants({enrolment(5, 1), enrolment(5, 2), enrolment(5, 3)}); },
         {DuplicateParticipant{pid(5)}}},
        {"PairingNumberUsedThreeTimes",
         [] { return builder().participants({enrolment(1, 7), enrolment(2, 7), enrolment(3, 7)}); },
         {DuplicatePairingNumber{pn(7)}}},
        {"WithdrawalEqualToEntry", [] { return builder().participants({enrolment(1, 1, 3, 3)}); },
         {WithdrawalNotAfterEntry{pid(1), rnd(3), rnd(3)}}},
        {"EncounterIdentifierInTwoRounds",
         [] {
             // Encounter 8 is used for 1-2 in round 1 and for 3-4 in round 2: an identifier must
             // be unique in the whole tournament, not just within its round.
             return builder().participants(enrolments(4)).round(round(1).encounter(played(8, 1, 2)))
                 .round(round(2).encounter(played(8, 3, 4)));
         },
         {DuplicateEncounter{eid(8)}}},
        {"UnknownInGameAndRecord",
         [] {
             // Only 1 and 2 are enrolled. Participant 7 comes from a seat and 9 from a
             // participation record, so both places are searched for unknown names.
             return builder().participants(enrolments(2)).round(round(1).encounter(played(1, 1, 7))
                                                                     .participation(record(9, ParticipationKind::absence())));
         },
         {UnknownParticipant{rnd(1), pid(7)}, UnknownParticipant{rnd(1), pid(9)}}},
        {"GameBeforeEntry",
         [] { return rounds_of_two_games(builder().participants({enrolment(1, 1, 3), enrolment(2, 2), enrolment(3, 3), enrolment(4, 4)}), 2); },
         {PairedBeforeEntry{rnd(1), pid(1), rnd(3)}, PairedBeforeEntry{rnd(2), pid(1), rnd(3)}}},
        {"NotYetEnteredInEntryRound",
         [] {
             // Participant 1 enters in round 3. The record in round 2 is therefore right and the
             // one in round 3 is not: the entry round itself already counts as entered.
             return builder().participants({enrolment(1, 1, 3)}).round(round(1)).round(round(2)
                 .participation(record(1, ParticipationKind::not_yet_entered()))).round(round(3)
                 .participation(record(1, ParticipationKind::not_yet_entered())));
         },
         {NotYetEnteredAfterEntry{rnd(3), pid(1), rnd(3)}}},
        {"GameInWithdrawalRound",
         [] { return rounds_of_two_games(builder().participants({enrolment(1, 1, 1, 4), enrolment(2, 2), enrolment(3, 3), enrolment(4, 4)}), 4); },
         {PairedAfterWithdrawal{rnd(4), pid(1), rnd(4)}}},
        {"WithdrawnRecordBeforeWithdrawal",
         [] {
             // Participant 1 withdraws from round 4, so a withdrawn record is too early in round 3
             // and right in round 4. Participant 2 has no withdrawal round at all, so its record
             // in round 5 is refused under the same error.
             return builder().participants({enrolment(1, 1, 1, 4), enrolment(2, 2)}).round(round(1)).round(round(2))
                 .round(round(3).participation(record(1, ParticipationKind::withdrawn())))
                 .round(round(4).participation(record(1, ParticipationKind::withdrawn())))
                 .round(round(5).participation(record(2, ParticipationKind::withdrawn())));
         },
         {WithdrawnBeforeWithdrawal{rnd(3), pid(1)}, WithdrawnBeforeWithdrawal{rnd(5), pid(2)}}},
        {"ByeAfterWithdrawalOtherAnywhere",
         [] {
             // Participant 1 enters in round 2 and withdraws from round 3, which leaves round 2 as
             // the only one to take part in. The record of kind other passes even before entry,
             // the absence fits the window, and the requested bye in round 3 counts as taking part
             // after withdrawal.
             return builder().participants({enrolment(1, 1, 2, 3)})
                 .round(round(1).participation(record(1, ParticipationKind::other(domain::result::ResultCode::make("x").value()))))
                 .round(round(2).participation(record(1, ParticipationKind::absence())))
                 .round(round(3).participation(record(1, ParticipationKind::requested_bye())));
         },
         {PairedAfterWithdrawal{rnd(3), pid(1), rnd(3)}}},
        {"GameAndByeInOneRound",
         [] {
             // A seat and a participation record count together: participant 2 has one of each in
             // round 1, while participant 1 has just the seat and is not reported.
             return builder().participants(enrolments(2)).round(round(1).encounter(played(1, 1, 2))
                 .participation(record(2, ParticipationKind::requested_bye())));
         },
         {ParticipantTwiceInRound{rnd(1), pid(2)}}},
        {"ThreeSeats",
         [] {
             // Black is seated twice here as well, yet only the wrong number of seats is reported,
             // 3 where 2 are expected. EncounterRoles does not come on top of EncounterArity.
             return builder().participants(enrolments(3)).round(round(1).encounter(
                 seated(1, {{Colour::White, pid(1)}, {Colour::Black, pid(2)}, {Colour::Black, pid(3)}})));
         },
         {EncounterArity{rnd(1), eid(1), 2, 3}}},
        {"TwoWhiteSeats",
         [] {
             // The number of seats is right this time, so the roles are looked at, and two White
             // seats without a Black one are refused.
             return builder().participants(enrolments(2)).round(round(1).encounter(
                 seated(1, {{Colour::White, pid(1)}, {Colour::White, pid(2)}})));
         },
         {EncounterRoles{rnd(1), eid(1)}}},
        // The enrolment first in (participant, pairing number, entry, withdrawal) order decides the
        // window: neither the first given (entry 3) nor the last given (entry 2) would allow round 1.
        {"FirstEnrolmentInOrderDecides",
         [] {
             // Sorted by pairing number, the enrolments of participant 5 start with number 1 and
             // entry 1, so the game in round 1 is allowed. The pairing numbers 1, 2, 4 and 3 all
             // differ, which keeps DuplicatePairingNumber out of the list.
             return builder().participants({enrolment(5, 2, 3), enrolment(5, 1, 1), enrolment(5, 4, 2), enrolment(6, 3)})
                 .round(round(1).encounter(played(1, 5, 6))).round(round(2).encounter(played(2, 6, 5)));
         },
         {DuplicateParticipant{pid(5)}}},
        {"UnknownParticipantNamedTwice",
         [] {
             // Participant 7 is named by a seat and by a record of the same round. The unknown
             // name is reported once for that round, and being unknown does not spare it the check
             // for appearing twice.
             return builder().participants(enrolments(2)).round(round(1).encounter(played(1, 1, 7))
                 .participation(record(7, ParticipationKind::absence())));
         },
         {UnknownParticipant{rnd(1), pid(7)}, ParticipantTwiceInRound{rnd(1), pid(7)}}},
        {"TwoRecordsInOneRound",
         [] {
             // Two records clash in the same way as a seat and a record do, even when their kinds
             // differ.
             return builder().participants(enrolments(1)).round(round(1).participation(record(1, ParticipationKind::absence()))
                 .participation(record(1, ParticipationKind::requested_bye())));
         },
         {ParticipantTwiceInRound{rnd(1), pid(1)}}},
        // Identifiers with gaps are found by search; an unknown one inside a gap stays unknown.
        {"IdentifiersWithGaps",
         [] {
             // The enrolled identifiers are 2, 4 and 9. The unknown 5 falls between 4 and 9, and 3
             // between 2 and 4, so a search that settled for the nearest entry would miss both.
             // The expected list is sorted by kind first, which is why the unknown name in round 2
             // stands before the double appearance in round 1.
             return builder().participants({enrolment(9, 1), enrolment(2, 2), enrolment(4, 3)})
                 .round(round(1).encounter(played(1, 9, 5)).encounter(played(2, 2, 4))
                            .participation(record(4, ParticipationKind::absence())))
                 .round(round(2).participation(record(3, ParticipationKind::absence())));
         },
         {UnknownParticipant{rnd(1), pid(5)}, UnknownParticipant{rnd(2), pid(3)}, ParticipantTwiceInRound{rnd(1), pid(4)}}},
        {"WithdrewWithoutWithdrawalRound",
         [] {
             // The colour passed is not the side that withdrew: in encounter 1 White is
             // participant 1, and the error names participant 2. In encounter 2 the same call
             // concerns participant 4, who has a withdrawal round, 3, and so is not reported,
             // although the game belongs to round 1.
             return builder().participants({enrolment(1, 1), enrolment(2, 2), enrolment(3, 3), enrolment(4, 4, 1, 3)})
                 .round(round(1).encounter(board(1, 1, 2).forfeit_by_withdrawal(Colour::White, scoring()).value())
                            .encounter(board(2, 3, 4).forfeit_by_withdrawal(Colour::White, scoring()).value()));
         },
         {WithdrewNotWithdrawn{rnd(1), eid(1), pid(2)}}},
    };
    return cases;
}

class ConsistencyCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ConsistencyCheck, ReportsEveryViolationInOrder) {
    const CheckCase& c = GetParam();
    // The builder itself is checked, because build refuses inconsistent facts and would leave no
    // snapshot to look at.
    EXPECT_EQ(check(c.facts()), c.expected);
}
// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Facts, ConsistencyCheck, ::testing::ValuesIn(check_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsistencyCheck, ConfigurationForAnUnknownParticipantIsReportedOnce) {
    rules::config::configuration::TournamentConfiguration configuration;
    // Two different parameters address participant 99, so the configuration names it twice, yet
    // the list below has a single error for it.
    for (auto parameter : {ParameterId("a.first"), ParameterId("a.second")})
        ASSERT_TRUE(configuration.insert(parameter, ScopeKey::participant(pid(99)), ParameterValue::boolean(true),
                                         ValueSource::OrganizerDefined).ok());
    // Participant 1 is enrolled, so this entry must add nothing to the list.
    ASSERT_TRUE(configuration.insert(ParameterId("a.first"), ScopeKey::participant(pid(1)), ParameterValue::boolean(true),
                                     ValueSource::OrganizerDefined).ok());
    EXPECT_EQ(check(builder().participants(enrolments(1)).configuration(configuration)),
              (std::vector<SnapshotError>{ConfigurationUnknownParticipant{pid(99)}}));
}

// The schema templates need a state type. The one parameter defined below leaves its applicability
// unspecified and uses no state, so an empty type is enough.
struct NoState {};

TEST(ConsistencyCheck, RandomEventForAnUnknownParticipantIsReported) {
    using namespace rules::config::schema;
    using rules::config::configuration::RandomEvent;
    using rules::config::configuration::RandomMethod;
    // The random event is recorded against a schema, so its parameter is defined here first, with
    // the participant scope and the random source that the event uses.
    auto schema = ConfigurationSchema<NoState>::make({ParameterDefinition<NoState>{
        ParameterId("seed.drawn"), "", rules::config::parameter::ValueType(rules::config::parameter::ValueType::Boolean{}),
        rules::config::parameter::Scope::Participant, {ValueSource::RandomlyDetermined}, DefaultValue::none(),
        Applicability<NoState>::unspecified(), true}});
    ASSERT_TRUE(schema.ok()) << schema.error().message();
    rules::config::configuration::TournamentConfiguration configuration;
    // Participant 42 gets into the configuration through an event and not through insert, so this
    // covers a second way for an unknown name to arrive there.
    auto recorded = configuration.record_random_event(
        schema.value(), RandomEvent{ParameterId("seed.drawn"), ScopeKey::participant(pid(42)), ParameterValue::boolean(false),
                                    RandomMethod::make("app:system_random").value(), rnd(1)});
    ASSERT_TRUE(recorded.ok()) << recorded.error().message();
    EXPECT_EQ(check(builder().participants(enrolments(1)).configuration(configuration)),
              (std::vector<SnapshotError>{ConfigurationUnknownParticipant{pid(42)}}));
}

TEST(ConsistencyCheck, SameFactsInAnotherOrderGiveTheSameList) {
    auto facts = [](bool reversed) {
        // These facts break many rules at once: round 3 is recorded twice and round 2 is absent,
        // encounter 5 is used in rounds 1 and 3, participants 8 and 9 are not enrolled,
        // participant 1 is enrolled twice, pairing number 1 is used twice, and participant 5
        // withdraws from its entry round.
        std::vector<ChessRound> rounds;
        rounds.push_back(round(1).encounter(played(5, 1, 9)).encounter(played(3, 2, 5)));
        rounds.push_back(round(3).participation(record(8, ParticipationKind::absence())).encounter(played(5, 1, 2)));
        rounds.push_back(round(3));
        std::vector<snapshot::Enrolment> enrolled = {enrolment(1, 1), enrolment(2, 1), enrolment(5, 2, 2, 2), enrolment(1, 3)};
        // Rounds and enrolments are turned round, while the encounters and records inside a round
        // keep their order.
        if (reversed) {
            std::reverse(rounds.begin(), rounds.end());
            std::reverse(enrolled.begin(), enrolled.end());
        }
        ChessBuilder b = builder().participants(enrolled);
        for (auto& r : rounds) b = std::move(b).round(std::move(r));
        return check(b);
    };
    const std::vector<SnapshotError> forward = facts(false);
    // A lower bound is enough here: it makes sure that the order is tested on a long list and not
    // on one or two errors.
    EXPECT_GE(forward.size(), 8u);
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
    // In a sorted list equal errors stand side by side, so finding no equal neighbours proves that
    // no error is given twice.
    EXPECT_EQ(std::adjacent_find(forward.begin(), forward.end()), forward.end());
    EXPECT_EQ(forward, facts(true));
}

TEST(InconsistentSnapshot, PrintsEveryCodeAndMessage) {
    // The facts of the RepeatedRoundAndGap case, this time passed through build, which refuses
    // them with one error that holds the whole list. Its display joins the code and message of
    // each entry with semicolons.
    auto built = builder().round(round(1)).round(round(2)).round(round(2)).round(round(4)).build();
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().display(),
              "inconsistent tournament snapshot: SNP_DUPLICATE_ROUND: round 2 is recorded more than once; "
              "SNP_ROUNDS_NOT_CONTIGUOUS: expected round 3 next but found round 4");
    EXPECT_EQ(fmt::format("{}", built.error()), built.error().display());
    EXPECT_EQ(built.error().codes(),
              (std::vector<std::string_view>{"SNP_DUPLICATE_ROUND", "SNP_ROUNDS_NOT_CONTIGUOUS"}));
}

// Each refusal's code, message and arguments, one per kind.
TEST(SnapshotError, CarriesCodeMessageAndArguments) {
    using arguments::Argument;
    // Too large for a signed 64-bit integer. The message still prints the number in full, while
    // the integer argument stops at INT64_MAX, so a reader of the arguments may see a smaller
    // number than a reader of the message.
    const std::uint64_t huge = UINT64_MAX;
    struct Row {
        SnapshotError error;
        std::string_view code;
        std::string message;
        std::vector<Argument> arguments;
    };
    // Arguments follow the order of the error's fields, which is not always that of the message:
    // "encounter 9 of round 1" gives the round first and then the encounter.
    const Row rows[] = {
        {DuplicateParticipant{pid(4)}, "SNP_DUPLICATE_PARTICIPANT", "participant 4 is listed more than once",
         {Argument::participant("participant", 4)}},
        {DuplicatePairingNumber{pn(6)}, "SNP_DUPLICATE_PAIRING_NUMBER", "pairing number 6 is used more than once",
         {Argument::integer("pairing_number", 6)}},
        {DuplicateEncounter{eid(huge)}, "SNP_DUPLICATE_ENCOUNTER", "encounter 18446744073709551615 occurs more than once",
         {Argument::integer("encounter", INT64_MAX)}},
        {UnregisteredRuleset{fide_dutch()}, "SNP_UNREGISTERED_RULESET", "ruleset fide:dutch:2026-02-01 is not registered",
         {Argument::text("ruleset", "fide:dutch:2026-02-01")}},
        {ParticipantTwiceInRound{rnd(2), pid(3)}, "SNP_PARTICIPANT_TWICE_IN_ROUND", "participant 3 appears twice in round 2",
         {Argument::integer("round", 2), Argument::participant("participant", 3)}},
        {EncounterArity{rnd(1), eid(huge), 2, huge}, "SNP_ENCOUNTER_ARITY",
         "encounter 18446744073709551615 of round 1 has 18446744073709551615 participants, expected 2",
         {Argument::integer("round", 1), Argument::integer("encounter", INT64_MAX), Argument::integer("expected", 2),
          Argument::integer("found", INT64_MAX)}},
        {EncounterRoles{rnd(1), eid(9)}, "SNP_ENCOUNTER_ROLES", "encounter 9 of round 1 does not have the tournament's roles",
         {Argument::integer("round", 1), Argument::integer("encounter", 9)}},
        {WithdrawalNotAfterEntry{pid(5), rnd(3), rnd(2)}, "SNP_WITHDRAWAL_NOT_AFTER_ENTRY",
         "participant 5 withdraws from round 2, not after entering in round 3",
         {Argument::participant("participant", 5), Argument::integer("entry_round", 3), Argument::integer("withdrawal_round", 2)}},
        {PairedBeforeEntry{rnd(1), pid(5), rnd(3)}, "SNP_PAIRED_BEFORE_ENTRY",
         "participant 5 takes part in round 1, before entering in round 3",
         {Argument::integer("round", 1), Argument::participant("participant", 5), Argument::integer("entry_round", 3)}},
        {PairedAfterWithdrawal{rnd(4), pid(5), rnd(4)}, "SNP_PAIRED_AFTER_WITHDRAWAL",
         "participant 5 takes part in round 4, after withdrawing from round 4",
         {Argument::integer("round", 4), Argument::participant("participant", 5), Argument::integer("withdrawal_round", 4)}},
        {NotYetEnteredAfterEntry{rnd(3), pid(5), rnd(2)}, "SNP_NOT_YET_ENTERED_AFTER_ENTRY",
         "participant 5 is recorded as not yet entered in round 3, but entered in round 2",
         {Argument::integer("round", 3), Argument::participant("participant", 5), Argument::integer("entry_round", 2)}},
        {WithdrawnBeforeWithdrawal{rnd(3), pid(5)}, "SNP_WITHDRAWN_BEFORE_WITHDRAWAL",
         "participant 5 is recorded as withdrawn in round 3, before their withdrawal",
         {Argument::integer("round", 3), Argument::participant("participant", 5)}},
        {WithdrewNotWithdrawn{rnd(1), eid(2), pid(5)}, "SNP_WITHDREW_NOT_WITHDRAWN",
         "encounter 2 of round 1 records a withdrawal of participant 5, who has no withdrawal round",
         {Argument::integer("round", 1), Argument::integer("encounter", 2), Argument::participant("participant", 5)}},
        {ConfigurationUnknownParticipant{pid(99)}, "SNP_CONFIG_UNKNOWN_PARTICIPANT",
         "configuration addresses unknown participant 99", {Argument::participant("participant", 99)}},
        {UnknownParticipant{rnd(2), pid(7)}, "SNP_UNKNOWN_PARTICIPANT", "round 2 names unknown participant 7",
         {Argument::integer("round", 2), Argument::participant("participant", 7)}},
        {RoundsNotContiguous{rnd(3), rnd(4)}, "SNP_ROUNDS_NOT_CONTIGUOUS", "expected round 3 next but found round 4",
         {Argument::integer("expected", 3), Argument::integer("found", 4)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_EQ(fmt::format("{}", row.error), row.message);
        EXPECT_EQ(row.error.arguments(), row.arguments);
    }
}

TEST(SnapshotError, OrdersByKindThenFields) {
    // The kind outranks the fields: DuplicateParticipant with 9 stands before
    // DuplicatePairingNumber with 1. Within a kind the fields count from left to right, so an
    // unknown participant 9 in round 1 precedes participant 1 in round 2, and the two
    // EncounterArity entries are decided by the last field, 3 against 4.
    const std::vector<SnapshotError> ascending = {
        DuplicateParticipant{pid(9)},
        DuplicatePairingNumber{pn(1)},
        DuplicateRound{rnd(9)},
        RoundsNotContiguous{rnd(1), rnd(2)},
        UnknownParticipant{rnd(1), pid(9)},
        UnknownParticipant{rnd(2), pid(1)},
        ParticipantTwiceInRound{rnd(1), pid(1)},
        EncounterArity{rnd(1), eid(2), 2, 3},
        EncounterArity{rnd(1), eid(2), 2, 4},
        LayoutTooSmall{},
        WithdrewNotWithdrawn{rnd(1), eid(1), pid(1)},
    };
    // Comparing neighbours is enough, as a strict order carries over from one pair to the next.
    // The bound is written as i + 1 so that the second index stays inside the list.
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(ascending[i].code());
        EXPECT_LT(ascending[i], ascending[i + 1]);
    }
}

}  // namespace
}  // namespace quorvane_core::state::consistency
