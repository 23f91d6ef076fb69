// The snapshot section read into the engine's snapshot with every refusal at its path, the paths
// of consistency violations, and the round trips on simulated tournaments.

#include "quorvane_json/map/snapshot.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/printing_support.hpp"
#include "simulator/simulation.hpp"

namespace json_snapshot_test {

using namespace quorvane_json;
using namespace quorvane_json::dto;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::TextArgument;
using quorvane_core::rules::registry::RulesetRegistry;
using result::NominalOutcomeDto;
using result::OutcomeDto;
using result::RealizationDto;
using Refusals = std::vector<std::pair<std::string, std::string>>;

const RulesetRegistry& registry() {
    static const RulesetRegistry made = [] {
        RulesetRegistry registry;
        quorvane_core::systems::swiss::fide_dutch::ruleset::register_ruleset(registry).value();
        return registry;
    }();
    return made;
}

/// An outcome worth `halves` half points, written in lowest terms as the writer writes it.
OutcomeDto outcome(std::int64_t halves, NominalOutcomeDto nominal, RealizationDto realization = {RealizationDto::Played{}}) {
    const result::PointsDto points = halves % 2 == 0 ? result::PointsDto{halves / 2, 1} : result::PointsDto{halves, 2};
    return {points, std::move(nominal), std::move(realization)};
}

encounter::EncounterSeatDto seat(std::uint64_t participant, const char* role, std::optional<OutcomeDto> result = std::nullopt) {
    return {participant, role, std::move(result)};
}

/// Four players; round 1 played on two boards; round 2 paired with one board, the bye and an
/// absence; player 4 withdraws before round 3. The initial colour was drawn.
snapshot::SnapshotDto valid_section() {
    using encounter::EncounterStatusDto;
    snapshot::SnapshotDto section;
    section.schema_version = 1;
    section.tournament_id = 77;
    section.ruleset = "fide:dutch:2026-02-01";
    section.layout = {"WHITE", "BLACK"};
    section.configuration.values = {{"scoring.points.win", {config::ScopeKeyDto::Tournament{}},
                                     {config::ParameterValueDto::Points{{1, 1}}}, config::ValueSourceDto::TournamentDefined}};
    section.configuration.random_events = {{"swiss.initial_colour", {config::ScopeKeyDto::Tournament{}},
                                            {config::ParameterValueDto::Choice{"white"}}, "app:system_random",
                                            {config::RecordingPointDto::BeforeRound{1}}}};
    section.participants = {{1, 1, 1, std::nullopt}, {2, 2, 1, std::nullopt}, {3, 3, 1, std::nullopt}, {4, 4, 1, 3}};
    section.rounds = {
        {1,
         snapshot::ProvenanceDto::Generated,
         {{10001,
           EncounterStatusDto::Completed,
           {seat(1, "WHITE", outcome(2, {NominalOutcomeDto::Win{}})), seat(2, "BLACK", outcome(0, {NominalOutcomeDto::Loss{}}))}},
          {10002,
           EncounterStatusDto::Completed,
           {seat(3, "WHITE", outcome(1, {NominalOutcomeDto::Draw{}})), seat(4, "BLACK", outcome(1, {NominalOutcomeDto::Draw{}}))}}},
         {}},
        {2,
         snapshot::ProvenanceDto::Manual,
         {{20001, EncounterStatusDto::Scheduled, {seat(3, "WHITE"), seat(1, "BLACK")}}},
         {{2, {result::ParticipationKindDto::PairingAllocatedBye{}}, {1, 1}},
          {4, {result::ParticipationKindDto::Absence{}}, {0, 1}}}},
    };
    return section;
}

Refusals refusals_of(const snapshot::SnapshotDto& section) {
    auto read = map::snapshot_from_dto(section, registry());
    if (read.ok()) return {};
    Refusals refusals;
    for (const error::FieldError& refusal : read.error().errors()) refusals.emplace_back(refusal.path(), refusal.code());
    return refusals;
}

struct SectionCase {
    const char* why;
    std::function<void(snapshot::SnapshotDto&)> change;
    Refusals refusals;
};

const std::string kOutcome = "rounds[0].encounters[0].seats[1].outcome";

TEST(SnapshotReading, CollectsEveryRefusalAtItsPath) {
    using encounter::EncounterStatusDto;
    const SectionCase rows[] = {
        {"a later version, with every other refusal besides it",
         [](auto& s) {
             s.schema_version = 2;
             s.participants[1].pairing_number = 0;
         },
         {{"participants[1].pairing_number", "DOM_INVALID_PAIRING_NUMBER"}, {"schema_version", "JSN_UNSUPPORTED_SCHEMA_VERSION"}}},
        {"tournament 0 and inconsistent rounds: the builder does not run",
         [](auto& s) {
             s.tournament_id = 0;
             s.rounds[1].number = 1;
         },
         {{"tournament_id", "DOM_INVALID_TOURNAMENT_ID"}}},
        {"a layout of one role", [](auto& s) { s.layout = {"WHITE"}; }, {{"layout", "SNP_LAYOUT_TOO_SMALL"}}},
        {"a role in lower case: no layout, so no layout refusal", [](auto& s) { s.layout = {"WHITE", "black"}; },
         {{"layout[1]", "JSN_UNKNOWN_ROLE"}}},
        {"an unknown ruleset: its configuration is not read, the rest is",
         [](auto& s) {
             s.ruleset = "fide:dutch:2030-01-01";
             s.configuration.values[0].parameter = "x";
             s.participants[0].id = 0;
         },
         {{"participants[0].id", "DOM_INVALID_PARTICIPANT_ID"}, {"ruleset", "RSL_UNKNOWN_RULESET_NAME"}}},
        {"a ruleset text that is no identifier", [](auto& s) { s.ruleset = "dutch"; }, {{"ruleset", "RSL_INVALID_RULESET_ID"}}},
        {"a configuration refusal stands under configuration",
         [](auto& s) { s.configuration.values[0].value = {config::ParameterValueDto::Points{{1, 0}}}; },
         {{"configuration.values[0].value.value", "DOM_POINTS_ZERO_DENOMINATOR"}}},
        {"a completed game's seat without outcome", [](auto& s) { s.rounds[0].encounters[0].seats[1].outcome.reset(); },
         {{"rounds[0].encounters[0].seats[1]", "JSN_MISSING_OUTCOME"}}},
        {"an outcome on a scheduled game's seat",
         [](auto& s) { s.rounds[1].encounters[0].seats[0].outcome = outcome(1, {NominalOutcomeDto::Draw{}}); },
         {{"rounds[1].encounters[0].seats[0].outcome", "JSN_UNEXPECTED_OUTCOME"}}},
        {"the seat without its outcome is still judged by the engine",
         [](auto& s) {
             s.rounds[1].encounters[0].seats[0].outcome = outcome(1, {NominalOutcomeDto::Draw{}});
             s.rounds[1].encounters[0].seats[1].participant = 3;
         },
         {{"rounds[1].encounters[0]", "DOM_ENCOUNTER_DUPLICATE_PARTICIPANT"},
          {"rounds[1].encounters[0].seats[0].outcome", "JSN_UNEXPECTED_OUTCOME"}}},
        {"a zero denominator", [](auto& s) { s.rounds[0].encounters[0].seats[1].outcome->points.denominator = 0; },
         {{kOutcome + ".points", "DOM_POINTS_ZERO_DENOMINATOR"}}},
        {"a result code with a capital",
         [](auto& s) { s.rounds[0].encounters[0].seats[1].outcome->realization = {RealizationDto::Other{"X", true}}; },
         {{kOutcome + ".realization.code", "DOM_INVALID_RESULT_CODE"}}},
        {"a forfeit win that is a draw",
         [](auto& s) {
             s.rounds[0].encounters[0].seats[1].outcome = outcome(1, {NominalOutcomeDto::Draw{}}, {RealizationDto::ForfeitWin{}});
         },
         {{kOutcome, "DOM_RESULT_FORFEIT_WIN_NOT_WIN"}}},
        {"a special outcome and a participation with malformed codes",
         [](auto& s) {
             s.rounds[0].encounters[0].seats[1].outcome->nominal = {NominalOutcomeDto::Special{""}};
             s.rounds[1].participations[1].kind = {result::ParticipationKindDto::Other{"bad code"}};
             s.rounds[1].participations[1].points.denominator = 0;
         },
         {{kOutcome + ".nominal.code", "DOM_INVALID_RESULT_CODE"},
          {"rounds[1].participations[1].kind.code", "DOM_INVALID_RESULT_CODE"},
          {"rounds[1].participations[1].points", "DOM_POINTS_ZERO_DENOMINATOR"}}},
        {"a role no encounter has", [](auto& s) { s.rounds[0].encounters[1].seats[0].role = "RED"; },
         {{"rounds[0].encounters[1].seats[0].role", "JSN_UNKNOWN_ROLE"}}},
        {"zeros everywhere an identifier or number must be positive",
         [](auto& s) {
             s.participants[3] = {4, 4, 0, 0};
             s.rounds[0].encounters[0].id = 0;
             s.rounds[0].encounters[1].seats[0].participant = 0;
             s.rounds[1].number = 0;
             s.rounds[1].participations[0].participant = 0;
         },
         {{"participants[3].entry_round", "DOM_INVALID_ROUND_NUMBER"},
          {"participants[3].withdrawal_round", "DOM_INVALID_ROUND_NUMBER"},
          {"rounds[0].encounters[0].id", "DOM_INVALID_ENCOUNTER_ID"},
          {"rounds[0].encounters[1].seats[0].participant", "DOM_INVALID_PARTICIPANT_ID"},
          {"rounds[1].number", "DOM_INVALID_ROUND_NUMBER"},
          {"rounds[1].participations[0].participant", "DOM_INVALID_PARTICIPANT_ID"}}},
        {"duplicate identifiers at 0 and 3",
         [](auto& s) {
             s.participants[3].id = 1;
             s.participants[3].withdrawal_round.reset();
             s.rounds[0].encounters.pop_back();
             s.rounds[1].participations.pop_back();
         },
         {{"participants[3]", "SNP_DUPLICATE_PARTICIPANT"}}},
        {"duplicate pairing numbers at 0 and 3", [](auto& s) { s.participants[3].pairing_number = 1; },
         {{"participants[3].pairing_number", "SNP_DUPLICATE_PAIRING_NUMBER"}}},
        {"a participant seated twice in a round: the second seat",
         [](auto& s) { s.rounds[0].encounters[1].seats[1].participant = 1; },
         {{"rounds[0].encounters[1].seats[1].participant", "SNP_PARTICIPANT_TWICE_IN_ROUND"}}},
        {"paired before entering: the first seat",
         [](auto& s) { s.participants[0].entry_round = 2; },
         {{"rounds[0].encounters[0].seats[0].participant", "SNP_PAIRED_BEFORE_ENTRY"}}},
        {"every unknown role at its own place", [](auto& s) { s.layout = {"GREEN", "BLACK", "GREEN"}; },
         {{"layout[0]", "JSN_UNKNOWN_ROLE"}, {"layout[2]", "JSN_UNKNOWN_ROLE"}}},
    };
    EXPECT_EQ(refusals_of(valid_section()), Refusals{});
    for (const SectionCase& row : rows) {
        SCOPED_TRACE(row.why);
        snapshot::SnapshotDto section = valid_section();
        row.change(section);
        EXPECT_EQ(refusals_of(section), row.refusals);
    }
}

TEST(SnapshotReading, GivesItsOwnRefusalsTheirMessagesAndArguments) {
    snapshot::SnapshotDto section = valid_section();
    section.schema_version = 2;
    section.layout = {"WHITE", "black"};
    section.rounds[0].encounters[0].seats[1].outcome.reset();
    section.rounds[1].encounters[0].seats[0].outcome = outcome(1, {NominalOutcomeDto::Draw{}});
    const auto read = map::snapshot_from_dto(section, registry());
    ASSERT_FALSE(read.ok());
    const std::vector<error::FieldError> expected{
        error::FieldError("layout[1]", "JSN_UNKNOWN_ROLE", "`black` is not a role of this tournament")
            .with_arguments({{"role", {TextArgument{"black"}}}}),
        error::FieldError("rounds[0].encounters[0].seats[1]", "JSN_MISSING_OUTCOME",
                          "every seat of a completed encounter needs an outcome"),
        error::FieldError("rounds[1].encounters[0].seats[0].outcome", "JSN_UNEXPECTED_OUTCOME",
                          "only a completed encounter has outcomes"),
        error::FieldError("schema_version", "JSN_UNSUPPORTED_SCHEMA_VERSION",
                          "schema version 2 is not supported; this reader reads 1")
            .with_arguments({Argument::integer("found", 2), Argument::integer("oldest", 1), Argument::integer("newest", 1)}),
    };
    EXPECT_EQ(read.error().errors(), expected);
}

struct OtherState {
    bool operator==(const OtherState&) const = default;
};

TEST(SnapshotReading, RefusesARulesetOfAnotherStateType) {
    using namespace quorvane_core::rules;
    RulesetRegistry other = registry();
    constexpr ruleset::RulesetId kOther{"test:other:2026-01-01"};
    other.register_ruleset(ruleset::RulesetDefinition<OtherState>{
                               kOther, "", {}, quorvane_core::rules::config::schema::ConfigurationSchema<OtherState>::make({}).value()})
        .value();
    snapshot::SnapshotDto section = valid_section();
    section.ruleset = "test:other:2026-01-01";
    section.configuration.values[0].parameter = "faulty";
    auto read = map::snapshot_from_dto(section, other);
    ASSERT_FALSE(read.ok());
    ASSERT_EQ(read.error().errors().size(), 1u);
    EXPECT_EQ(read.error().errors()[0].path(), "ruleset");
    EXPECT_EQ(read.error().errors()[0].code(), "RSL_STATE_TYPE_MISMATCH");
}

TEST(SnapshotReading, PlacesEveryViolationByItsRule) {
    using namespace quorvane_core::state::consistency;
    using quorvane_core::domain::ids::EncounterId;
    using quorvane_core::domain::ids::PairingNumber;
    using quorvane_core::domain::ids::ParticipantId;
    using quorvane_core::domain::round::RoundNumber;
    const auto round = [](std::uint32_t n) { return RoundNumber::make(n).value(); };
    const auto player = [](std::uint64_t n) { return ParticipantId::make(n).value(); };
    const auto game = [](std::uint64_t n) { return EncounterId::make(n).value(); };
    snapshot::SnapshotDto section = valid_section();
    section.participants.push_back({2, 1, 1, std::nullopt});             // participants[4]: a second 2, a second number 1
    section.rounds.push_back(section.rounds[1]);                          // rounds[2]: a second round 2 and game 20001
    section.rounds[1].participations.push_back({3, {result::ParticipationKindDto::Absence{}}, {0, 1}});
    const std::pair<SnapshotError, std::string> cases[] = {
        {DuplicateParticipant{player(2)}, "participants[4]"},
        {DuplicateParticipant{player(3)}, ""},
        {DuplicatePairingNumber{PairingNumber::make(1).value()}, "participants[4].pairing_number"},
        {DuplicateEncounter{game(20001)}, "rounds[2].encounters[0]"},
        {DuplicateEncounter{game(10001)}, ""},
        {DuplicateRound{round(2)}, "rounds[2]"},
        {RoundsNotContiguous{round(3), round(2)}, "rounds[1]"},
        {UnknownParticipant{round(1), player(2)}, "rounds[0].encounters[0].seats[1].participant"},
        {ConfigurationUnknownParticipant{player(9)}, "configuration"},
        {UnregisteredRuleset{quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch}, "ruleset"},
        {ParticipantTwiceInRound{round(2), player(3)}, "rounds[1].participations[2].participant"},
        {ParticipantTwiceInRound{round(2), player(1)}, "rounds[1]"},
        {EncounterArity{round(1), game(10002), 2, 3}, "rounds[0].encounters[1]"},
        {EncounterRoles{round(2), game(10002)}, ""},
        {LayoutTooSmall{}, "layout"},
        {WithdrawalNotAfterEntry{player(4), round(1), round(3)}, "participants[3].withdrawal_round"},
        {PairedBeforeEntry{round(2), player(4), round(1)}, "rounds[1].participations[1].participant"},
        {PairedAfterWithdrawal{round(9), player(1), round(3)}, ""},
        {NotYetEnteredAfterEntry{round(1), player(9), round(1)}, "rounds[0]"},
        {WithdrawnBeforeWithdrawal{round(1), player(3)}, "rounds[0].encounters[1].seats[0].participant"},
        {WithdrewNotWithdrawn{round(1), game(10002), player(4)}, "rounds[0].encounters[1].seats[1]"},
        {WithdrewNotWithdrawn{round(1), game(10002), player(1)}, "rounds[0].encounters[1]"},
        {WithdrewNotWithdrawn{round(1), game(99), player(1)}, ""},
    };
    for (const auto& [violation, path] : cases) {
        SCOPED_TRACE(violation.code());
        EXPECT_EQ(map::snapshot_error_path(violation, section), path);
    }
}

// --- Round trips ---------------------------------------------------------------------------------

struct SimulatedCase {
    const char* name;
    bench::simulator::TournamentSpec spec;
};

void PrintTo(const SimulatedCase& c, std::ostream* out) { *out << c.name; }

class SimulatedSnapshot : public ::testing::TestWithParam<SimulatedCase> {};

TEST_P(SimulatedSnapshot, ReadsBackAsTheSameSnapshot) {
    using quorvane_core::encoding::canonical::CandidateDigest;
    const map::ChessSnapshot played =
        bench::simulator::played_snapshot(GetParam().spec, {quorvane_core::systems::swiss::fide_dutch::round::pair_round::default_selector, false, false})
            .value();

    auto written = map::snapshot_to_dto(played);
    ASSERT_TRUE(written.ok()) << written.error().display();
    const std::string text = codec::write_document(written.value()).value();
    const auto record = codec::read_plain_document<snapshot::SnapshotDto>(text);
    ASSERT_TRUE(record.ok()) << record.error().display();
    EXPECT_EQ(record.value(), written.value());
    auto read = map::snapshot_from_dto(record.value(), registry());
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_EQ(read.value(), played);
    EXPECT_EQ(CandidateDigest::of(read.value()).hex(), CandidateDigest::of(played).hex());

    // The written form is what the snapshot read from it writes.
    EXPECT_EQ(codec::write_document(map::snapshot_to_dto(read.value()).value()).value(), text);
}

const SimulatedCase kSimulated[] = {
    {"Fifteen_7Rounds", {15, 7, 2601, bench::simulator::Scoring::Standard}},
    {"FortyOne_9Rounds_310", {41, 9, 2603, bench::simulator::Scoring::ThreeOneZero}},
};

INSTANTIATE_TEST_SUITE_P(Fields, SimulatedSnapshot, ::testing::ValuesIn(kSimulated),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SnapshotRecord, ReadsBackAsTheSameWrittenForm) {
    const std::string text = codec::write_document(valid_section()).value();
    const auto snapshot = map::snapshot_from_dto(codec::read_plain_document<snapshot::SnapshotDto>(text).value(), registry());
    ASSERT_TRUE(snapshot.ok()) << snapshot.error().display();
    EXPECT_EQ(codec::write_document(map::snapshot_to_dto(snapshot.value()).value()).value(), text);

    // An empty tournament writes its lists as [] and reads back.
    snapshot::SnapshotDto empty = valid_section();
    empty.participants.clear();
    empty.rounds.clear();
    const auto read = map::snapshot_from_dto(empty, registry());
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_EQ(map::snapshot_to_dto(read.value()).value(), empty);
}

}  // namespace json_snapshot_test
