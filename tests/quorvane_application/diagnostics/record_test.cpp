/*
 * Pins down how a DiagnosticRecord is made, versioned, identified and refused. There are two
 * routes to a record: from_parts takes a RecordParts value, which the tests get from parts_of and
 * then alter, while of_execution and of_execution_with_reading take a tournament together with the
 * diagnostics of a run. For the second route, run pairs a bare snapshot and explained goes through
 * the pairing service. The diagnostics have to come from the same snapshot that the record is
 * checked against, so tests that change the tournament or leave out the reading expect a mismatch.
 */
#include "quorvane_application/diagnostics/record.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/commands/participants.hpp"
#include "quorvane_application/diagnostics/run_support.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_application::diagnostics::record {
namespace {

using data::Digest;
using data::Status;
using missing_results::facts::ReadAsAdjourned;
using missing_results::facts::ReadState;
using testing_support::explained;
using testing_support::must;
using testing_support::parts_of;
using testing_support::RoundOne;
using testing_support::run;
using testing_support::six_players;
using testing_support::six_players_tournament;

constexpr std::string_view kRule = "C.04.2 Art. 3.1; ledger DQ-27";

// Sets all 32 bytes to one value, so 0x10 reads 1010...10 in hex and two different fills never
// give equal digests.
Digest digest_of(std::uint8_t fill) {
    Digest::Bytes bytes;
    bytes.fill(fill);
    return Digest(bytes);
}

// Two candidates with neighbouring fills, the first of them selected: selection(5) lists the
// digests filled with 05 and 06 and picks 05. Keep the values used in one test at least two apart,
// as 1 and 5 are, so that no candidate is shared. A fill of 255 would wrap the second candidate
// round to 0.
data::SelectionData selection(std::uint8_t selected) {
    return {"dutch.bracket.candidate_selection",
            "quorvane.tiebreak.canonical-sha256",
            {digest_of(selected), digest_of(selected + 1)},
            digest_of(selected),
            1};
}

// With a fallback, the report lists the same candidates as that selection, in the same order. With
// std::nullopt it lists none and stands for an ambiguity that no selection settled.
data::AmbiguityData report(std::optional<data::SelectionData> fallback) {
    data::AmbiguityData report{"dutch.bracket.candidate_selection", {}, {}, {}, {}, std::nullopt, std::move(fallback)};
    // Reads the member rather than the parameter, which has already been moved from.
    if (report.fallback)
        for (const Digest& candidate : report.fallback->candidates) report.candidates.push_back({candidate, {}});
    return report;
}

// One tournament-wide input with the value 5, for the cases where the determinacy must, or must
// not, name an input.
data::InputData rounds_input() {
    return {"swiss.number_of_rounds",
            {data::ValueData::Integer{5}},
            {data::ScopeData::Tournament{}},
            data::ValueSource::TournamentDefined};
}

// A reading that names a single game. Only the game and round numbers vary, so a test can point at
// a game that is adjourned, has a result, sits in another round or does not exist.
MissingResultsFacts adjourned_game(std::uint64_t game, std::uint32_t round) {
    return MissingResultsFacts(
        {{testing_support::round(round), testing_support::game(game), ReadState::Adjourned, std::string(kRule)}}, {},
        false);
}

// ---------------------------------------------------------------------------------------------
// The version follows what the run was made under.

struct VersionCase {
    const char* name;
    RoundOne round_one;
    // Players announced absent for round 2, in the order of announcement.
    std::vector<std::uint64_t> absent;
    RecordVersion version;
};

// The later version wins when both conditions hold: a game read as adjourned gives V3 with or
// without absences, absences alone give V2, and neither gives V1. The last row announces 5 before
// 3, so it also shows that the record sorts them.
const VersionCase kVersions[] = {
    {"CurrentFactsNoAbsence", RoundOne::Played, {}, RecordVersion::V1},
    {"OneKnownAbsence", RoundOne::Played, {2}, RecordVersion::V2},
    {"OneGameReadAsAdjournedWithoutAbsence", RoundOne::OneAdjourned, {}, RecordVersion::V3},
    {"GameReadAsAdjournedAndAbsences", RoundOne::OneAdjourned, {5, 3}, RecordVersion::V3},
};

class RecordVersionOfRun : public ::testing::TestWithParam<VersionCase> {};

TEST_P(RecordVersionOfRun, FollowsAbsencesAndGamesReadAsAdjourned) {
    const VersionCase& c = GetParam();
    // Round 1 is already paired in every row, so the run pairs round 2, the round the absences are
    // announced for.
    tournament::Tournament tournament = six_players_tournament(c.round_one);
    // The announcements have to come before the run, which pairs the tournament as it stands at
    // that moment.
    for (std::uint64_t absent : c.absent)
        must(commands::attendance::announce_absence(tournament, testing_support::player(absent),
                                                    testing_support::round(2)));
    const DiagnosticRecord record = explained(tournament).record;
    EXPECT_EQ(record.version(), c.version);
    // "quorvane.diagnostics.execution" has 30 characters and ".v1" adds 3; the length is the same
    // for all three versions.
    EXPECT_EQ(tag(record.version()).size(), 33u);
    // The round's known absences, ascending whatever order they were announced in.
    std::vector<std::uint64_t> absent = c.absent;
    // The record is expected to be sorted already, so only the expectation is sorted here: {5, 3}
    // becomes {3, 5}.
    std::sort(absent.begin(), absent.end());
    EXPECT_EQ(record.known_absences(), absent);
    // Game 1 of round 1 is adjourned: the round is paired with it read as adjourned.
    const bool read = c.round_one == RoundOne::OneAdjourned;
    EXPECT_EQ(record.reading().read_as_adjourned().size(), read ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordVersionOfRun, ::testing::ValuesIn(kVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// The tags are spelled out because the tag is the first text in the encoding that is hashed:
// changing one would change the identity of the records of that version.
TEST(RecordVersion, TagsNameTheirVersion) {
    EXPECT_EQ(tag(RecordVersion::V1), "quorvane.diagnostics.execution.v1");
    EXPECT_EQ(tag(RecordVersion::V2), "quorvane.diagnostics.execution.v2");
    EXPECT_EQ(tag(RecordVersion::V3), "quorvane.diagnostics.execution.v3");
}

// ---------------------------------------------------------------------------------------------
// Identity.

TEST(RecordIdentity, IgnoresTheTimeOfMaking) {
    const tournament::Tournament tournament = six_players_tournament(RoundOne::Played);
    // Both records share one run, so the time passed as the last argument is the only thing that
    // differs between them.
    auto diagnostics = run(tournament.snapshot());
    auto early = DiagnosticRecord::of_execution(tournament, diagnostics, 1000);
    auto late = DiagnosticRecord::of_execution(tournament, diagnostics, 2000);
    ASSERT_TRUE(early.ok() && late.ok());
    EXPECT_EQ(early.value().identity(), late.value().identity());
    EXPECT_EQ(early.value().recorded_at(), 1000u);
    EXPECT_EQ(late.value().recorded_at(), 2000u);
}

// The encoding written out byte by byte, without the canonical writer.
class Encoding {
public:
    // Writes the value with its highest byte first, in exactly the given number of bytes.
    // number(1, 4) runs through the shifts 24, 16, 8 and 0 and appends 00 00 00 01. Bits above
    // that width are dropped, so the width has to fit the value.
    Encoding& number(std::uint64_t value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out_.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    // The length in bytes goes first, as eight bytes, so that neighbouring texts cannot run
    // together: "ab" then "c" encodes differently from "a" then "bc".
    Encoding& text(std::string_view text) {
        number(text.size(), 8);
        out_.insert(out_.end(), text.begin(), text.end());
        return *this;
    }
    // Carries a length like a text does, although it is always 32, so a digest takes 40 bytes in
    // all.
    Encoding& digest(const Digest& digest) {
        number(32, 8);
        out_.insert(out_.end(), digest.bytes().begin(), digest.bytes().end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

TEST(RecordIdentity, IsTheSha256OfTheRecordsEncoding) {
    // Version 3 without a known absence: one game read as adjourned, an underdetermined run
    // with one report settled by the tie-break, a full trace without events.
    RecordParts parts = parts_of(six_players(RoundOne::OneAdjourned));
    parts.reading = MissingResultsFacts(
        {{testing_support::round(1), testing_support::game(1), ReadState::Adjourned, std::string(kRule)}},
        {testing_support::round(1)}, true);
    // Determinacy and reports have to be set together: an underdetermined run needs a report, and
    // the selections must equal the reports' fallbacks. Both lines therefore use selection(0x10),
    // with candidates 0x10 and 0x11.
    parts.determinacy = {Status::Underdetermined, {}, {selection(0x10)}};
    parts.ambiguities = {report(selection(0x10))};
    parts.trace = data::TraceData{std::nullopt, {}, data::TraceLevel::Full};
    // This time has no counterpart in the expected bytes below, so the test would fail if the
    // identity came to depend on it.
    parts.recorded_at = 123456789;

    // Built before from_parts is called, because the two digests are read from parts and parts is
    // moved away there.
    Encoding expected;
    // The values follow one another without names, so order and width are part of the format.
    // Counts and the game number take eight bytes, the round and the policy version four, flags
    // and enumerators one. The game read as adjourned is thus a count of 1 in eight bytes, round 1
    // in four, game 1 in eight, a state byte and the rule text.
    expected.text("quorvane.diagnostics.execution.v3")
        .text("0.1.0")
        .text("fide:dutch:2026-02-01")
        .text("quorvane.tiebreak.canonical-sha256")
        .number(1, 4)
        .number(0, 1)  // REJECT
        .number(0, 1)  // OFF
        .digest(parts.configuration_fingerprint)
        .digest(parts.snapshot_digest)
        .text("UNDERDETERMINED")
        .number(1, 8)
        .text("dutch.bracket.candidate_selection")
        .number(2, 8)
        .digest(digest_of(0x10))
        .digest(digest_of(0x11))
        .number(1, 1)
        .digest(digest_of(0x10))
        .number(1, 1)  // a trace
        .number(3, 1)  // FULL
        .number(0, 8)
        .number(0, 8)
        .number(0, 8)  // no known absence
        .number(1, 8)
        .number(1, 4)
        .number(1, 8)
        .number(0, 1)  // ADJOURNED
        .text(kRule)
        .number(1, 8)
        .number(1, 4)
        .number(1, 1);

    // The snapshot's digests are the kernel's; they are fixed here so that the digest below
    // stands on its own.
    ASSERT_EQ(parts.snapshot_digest.to_hex(), "77ee640bb0089a2f2c622ab7856bd0b104b84ca28891308acdfcb569f6317fdb");
    ASSERT_EQ(parts.configuration_fingerprint.to_hex(),
              "41d23fa2e97206f13d138b23decfd7f95a0ba84fc9ad8b583c1385e55b354ee9");
    auto made = DiagnosticRecord::from_parts(std::move(parts));
    ASSERT_TRUE(made.ok()) << made.error().message();
    // Compares with the hand-written bytes, so a field that is added, dropped or moved in the
    // record's own encoding shows up here.
    EXPECT_EQ(made.value().identity().to_hex(),
              quorvane_core::encoding::canonical::CandidateDigest::of_bytes(expected.bytes()).hex());
    // The literal also catches a change made to the record and to the expected bytes alike, which
    // the comparison above would let through.
    EXPECT_EQ(made.value().identity().to_hex(), "ad68a17dffcea534d994968a15f8604209b8c1852db9561dbf240581be888f27");
}

// ---------------------------------------------------------------------------------------------
// The checks of the parts.

struct CheckCase {
    const char* name;
    // A function rather than a value, so that the parts are built while the test runs and not
    // while the table is being initialised.
    std::function<RecordParts()> parts;
    // This field decides the branch in the test: when it is empty the parts must be accepted and
    // the message is not read.
    std::string_view code;
    std::string message;  // empty: accepted
};

// The usual starting point: round 1 has all its results and the parts are accepted unchanged in
// substance, as the row that only adds a build revision shows.
RecordParts played() { return parts_of(six_players(RoundOne::Played)); }
// Same field, but game 1 of round 1 is adjourned, so a reading can name it; games 2 and 3 have
// results.
RecordParts adjourned() { return parts_of(six_players(RoundOne::OneAdjourned)); }

// Returns a function that builds fresh parts from base and then applies change to them. Since both
// are captured by value and the parts are made anew on each call, one row's change cannot reach
// another row.
template <class Change>
std::function<RecordParts()> changed(RecordParts (*base)(), Change change) {
    return [base, change] {
        RecordParts parts = base();
        change(parts);
        return parts;
    };
}

// The message starts with the code itself, so expected texts have to include it although the code
// is also checked separately.
std::string inconsistent(std::string_view reason) { return "DIA_INCONSISTENT_RECORD: " + std::string(reason); }

// These texts must stay above kChecks: objects in one source file are initialised in the order
// they are defined, and the table copies the strings while it is initialised.
const std::string kAbsencesReason = inconsistent("the known absences are not in ascending order or repeat a player");
const std::string kGameReason =
    inconsistent("a game read as adjourned is not an adjourned game of its round in the snapshot, or is named twice");
const std::string kReportsReason = inconsistent(
    "the ambiguity reports do not agree with the determinacy: an execution is underdetermined exactly when it has a "
    "report");
const std::string kInputsReason = inconsistent(
    "the determining inputs do not agree with the status: none for RULESET_DETERMINED, at least one for "
    "CONFIGURATION_DETERMINED");
const std::string kFallbacksReason =
    inconsistent("the implementation selections are not the reports' fallbacks, in order");
const std::string kTruncationReason = inconsistent("the trace's truncation marker does not match its events");
const std::string kMismatch =
    "DIA_SNAPSHOT_MISMATCH: the execution's diagnostics were not made from this tournament's facts";

// Accepted rows sit beside refused ones to mark where a rule ends: a withdrawal from round 2 is
// refused and one from round 3 is not. A new check needs a row whose other parts are consistent,
// since only one error is reported and another rule could otherwise answer first.
const CheckCase kChecks[] = {
    {"RulesetOfAnotherEdition", changed(played, [](RecordParts& p) { p.versions.ruleset = "fide:dutch:2017-07-01"; }),
     "DIA_INCONSISTENT_RECORD", inconsistent("the snapshot names another ruleset than the recorded versions")},
    {"EngineBuildWithoutPatch", changed(played, [](RecordParts& p) { p.versions.engine_build = "0.1"; }),
     "DIA_INCONSISTENT_RECORD",
     inconsistent("the engine build is not a version (MAJOR.MINOR.PATCH with an optional +revision)")},
    {"EngineBuildWithRevision", changed(played, [](RecordParts& p) { p.versions.engine_build = "0.1.0+abc.12"; }), "",
     ""},
    {"PolicyVersionZero", changed(played, [](RecordParts& p) { p.versions.implementation_policy_version = 0; }),
     "DIA_INCONSISTENT_RECORD", inconsistent("the implementation policy version is zero")},
    {"SnapshotDigestOfAnotherSnapshot",
     changed(played, [](RecordParts& p) { p.snapshot_digest = adjourned().snapshot_digest; }), "DIA_SNAPSHOT_MISMATCH",
     kMismatch},
    {"FingerprintOfAnotherConfiguration",
     changed(played,
             [](RecordParts& p) {
                 // Only the fingerprint is replaced; the snapshot and its digest still belong
                 // together. The colour is white in both configurations, but here it is recorded
                 // as a random event instead of being supplied, and that alone must give another
                 // fingerprint.
                 p.configuration_fingerprint =
                     parts_of(six_players(RoundOne::NotPaired, std::nullopt, true)).configuration_fingerprint;
             }),
     "DIA_SNAPSHOT_MISMATCH", kMismatch},
    {"AbsencesDescending",
     changed(played,
             [](RecordParts& p) {
                 // Both players take part in round 2, so the order is the only thing wrong.
                 p.known_absences = {3, 2};
             }),
     "DIA_INCONSISTENT_RECORD", kAbsencesReason},
    {"AbsenceRepeated",
     changed(played,
             [](RecordParts& p) {
                 // The order must be strictly ascending: equal neighbours are refused as well.
                 p.known_absences = {2, 2};
             }),
     "DIA_INCONSISTENT_RECORD", kAbsencesReason},
    {"AbsentWithdrawnFromTheRoundPaired",
     [] {
         // Round 1 is played, so round 2 is being paired, and player 6 is out from round 2 on.
         RecordParts parts = parts_of(six_players(RoundOne::Played, 2));
         parts.known_absences = {6};
         return parts;
     },
     "DIA_ABSENT_NOT_IN_ROUND",
     "DIA_ABSENT_NOT_IN_ROUND: player 6 is recorded as a known absent but does not take part in the round paired"},
    {"AbsentWithdrawnFromTheNextRound",
     [] {
         // Player 6 still plays round 2 and leaves only for round 3, so the absence is a real one
         // and is accepted.
         RecordParts parts = parts_of(six_players(RoundOne::Played, 3));
         parts.known_absences = {6};
         return parts;
     },
     "", ""},
    {"AbsentNotEnrolledAfterOneWhoIs",
     changed(played,
             [](RecordParts& p) {
                 // Player 2 passes and the error names 9, since only 1 to 6 are enrolled. The
                 // check has to go through the whole list and not stop at the first player.
                 p.known_absences = {2, 9};
             }),
     "DIA_ABSENT_NOT_IN_ROUND",
     "DIA_ABSENT_NOT_IN_ROUND: player 9 is recorded as a known absent but does not take part in the round paired"},
    {"GameReadAsAdjournedIsAdjourned", changed(adjourned, [](RecordParts& p) { p.reading = adjourned_game(1, 1); }), "",
     ""},
    {"GameReadAsAdjournedNotInSnapshot", changed(adjourned, [](RecordParts& p) { p.reading = adjourned_game(9, 1); }),
     "DIA_INCONSISTENT_RECORD", kGameReason},
    {"GameReadAsAdjournedInAnotherRound", changed(adjourned, [](RecordParts& p) { p.reading = adjourned_game(1, 2); }),
     "DIA_INCONSISTENT_RECORD", kGameReason},
    {"GameReadAsAdjournedHasAResult", changed(adjourned, [](RecordParts& p) { p.reading = adjourned_game(2, 1); }),
     "DIA_INCONSISTENT_RECORD", kGameReason},
    {"GameReadAsAdjournedTwice",
     changed(adjourned,
             [](RecordParts& p) {
                 // The entry is valid by itself, as an earlier row shows, so the repetition is
                 // what gets refused.
                 std::vector<ReadAsAdjourned> twice = adjourned_game(1, 1).read_as_adjourned();
                 twice.push_back(twice.front());
                 p.reading = MissingResultsFacts(std::move(twice), {}, false);
             }),
     "DIA_INCONSISTENT_RECORD", kGameReason},
    {"UnderdeterminedWithoutReport",
     changed(played,
             [](RecordParts& p) {
                 // The base parts carry no reports, so setting the status is enough to break the
                 // rule.
                 p.determinacy = {Status::Underdetermined, {}, {}};
             }),
     "DIA_INCONSISTENT_RECORD", kReportsReason},
    {"ReportOfADeterminedRun", changed(played, [](RecordParts& p) { p.ambiguities = {report(std::nullopt)}; }),
     "DIA_INCONSISTENT_RECORD", kReportsReason},
    {"DeterminedWithASelection",
     changed(played,
             [](RecordParts& p) {
                 // One input is given because this status requires one; what remains to be refused
                 // is the selection.
                 p.determinacy = {Status::ConfigurationDetermined, {rounds_input()}, {selection(1)}};
             }),
     "DIA_INCONSISTENT_RECORD", inconsistent("a determined execution has an implementation selection")},
    {"RulesetDeterminedWithAnInput",
     changed(played,
             [](RecordParts& p) {
                 p.determinacy = {Status::RulesetDetermined, {rounds_input()}, {}};
             }),
     "DIA_INCONSISTENT_RECORD", kInputsReason},
    {"ConfigurationDeterminedWithoutInput",
     changed(played,
             [](RecordParts& p) {
                 // The mirror of the row above: this status needs at least one input, the other
                 // must have none.
                 p.determinacy = {Status::ConfigurationDetermined, {}, {}};
             }),
     "DIA_INCONSISTENT_RECORD", kInputsReason},
    {"FallbacksAreTheSelectionsInOrder",
     changed(played,
             [](RecordParts& p) {
                 // The middle report has no fallback and is skipped, which leaves 1 and 5 to be
                 // compared with the selections 1 and 5.
                 p.determinacy = {Status::Underdetermined, {}, {selection(1), selection(5)}};
                 p.ambiguities = {report(selection(1)), report(std::nullopt), report(selection(5))};
             }),
     "", ""},
    {"FallbacksInTheOtherOrder",
     changed(played,
             [](RecordParts& p) {
                 // The same two selections as the reports' fallbacks, but 5 before 1: the lists
                 // are compared position by position, not as sets.
                 p.determinacy = {Status::Underdetermined, {}, {selection(5), selection(1)}};
                 p.ambiguities = {report(selection(1)), report(selection(5))};
             }),
     "DIA_INCONSISTENT_RECORD", kFallbacksReason},
    {"SelectionLeftOver",
     changed(played,
             [](RecordParts& p) {
                 // There is a report, so the status itself is in order, but no fallback matches
                 // the selection.
                 p.determinacy = {Status::Underdetermined, {}, {selection(1)}};
                 p.ambiguities = {report(std::nullopt)};
             }),
     "DIA_INCONSISTENT_RECORD", kFallbacksReason},
    {"TruncationThatDroppedNothing",
     changed(played,
             [](RecordParts& p) {
                 // The marker holds the limit and then the number of dropped events. A marker with
                 // nothing dropped is refused, even though the limit of 0 equals the number of
                 // events.
                 p.trace = data::TraceData{{{0, 0}}, {}, data::TraceLevel::Full};
             }),
     "DIA_INCONSISTENT_RECORD", kTruncationReason},
    {"TruncationLimitAboveTheEvents",
     changed(played,
             [](RecordParts& p) {
                 // Four events are said to be dropped at a limit of 1, yet the trace holds none: a
                 // truncated trace must hold exactly as many events as its limit.
                 p.trace = data::TraceData{{{1, 4}}, {}, data::TraceLevel::Full};
             }),
     "DIA_INCONSISTENT_RECORD", kTruncationReason},
    {"TruncationOfAnEmptyTrace",
     changed(played,
             [](RecordParts& p) {
                 // Limit 0, no events kept and four dropped: the numbers agree, so an empty trace
                 // may still be a truncated one.
                 p.trace = data::TraceData{{{0, 4}}, {}, data::TraceLevel::Summary};
             }),
     "", ""},
};

class RecordChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RecordChecks, RefuseInconsistentPartsWithTheirReason) {
    const CheckCase& c = GetParam();
    auto made = DiagnosticRecord::from_parts(c.parts());
    // An accepted row ends here, because reading the error below makes sense only for a refusal.
    if (c.code.empty()) {
        EXPECT_TRUE(made.ok()) << made.error().message();
        return;
    }
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().code(), c.code);
    EXPECT_EQ(made.error().message(), c.message);
    // Formatting the error must give the message alone, without printing the code a second time.
    EXPECT_EQ(fmt::format("{}", made.error()), c.message);
}

INSTANTIATE_TEST_SUITE_P(Parts, RecordChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordChecks, UnreadableSnapshotNamesTheServicesError) {
    // Any application error would do as the cause; the expected text takes its message from the
    // same factory, so rewording that error does not break this test.
    auto error = DiagnosticsError::unreadable_snapshot(errors::ApplicationError::not_one_round());
    EXPECT_EQ(error.code(), "DIA_INCONSISTENT_RECORD");
    EXPECT_EQ(
        error.message(),
        "DIA_INCONSISTENT_RECORD: the tournament's snapshot could not be read with the games of read_as_adjourned "
        "adjourned: " +
            errors::ApplicationError::not_one_round().message());
}

TEST(RecordChecks, FailureIsCarriedWholeByTheServicesError) {
    // The bridge reports a failed record through the service's error; its code and text must
    // reach the page unchanged, the code printed once.
    const DiagnosticsError failure = error::AbsentNotInRound{6};
    const errors::ApplicationError carried = errors::DiagnosticsFailure{errors::Carried::of(failure)};
    EXPECT_EQ(carried.code(), "DIA_ABSENT_NOT_IN_ROUND");
    EXPECT_EQ(carried.message(), failure.message());
    // The arguments are compared as well as the text, so the player number stays available apart
    // from the sentence.
    EXPECT_EQ(carried.arguments(), failure.arguments());
}

// ---------------------------------------------------------------------------------------------
// Making the record of a run of the tournament's next round.

TEST(RecordOfExecution, CopiesTheRunsVersionsDeterminacyAndTrace) {
    const tournament::Tournament tournament = six_players_tournament(RoundOne::Played);
    auto diagnostics = run(tournament.snapshot());
    auto made = DiagnosticRecord::of_execution(tournament, diagnostics, 5);
    ASSERT_TRUE(made.ok()) << made.error().message();
    const DiagnosticRecord& record = made.value();
    EXPECT_EQ(record.versions(),
              (RecordedVersions{"0.1.0", "fide:dutch:2026-02-01", "quorvane.tiebreak.canonical-sha256", 1}));
    EXPECT_EQ(record.snapshot(), tournament.snapshot());
    EXPECT_EQ(record.snapshot_digest().bytes(), diagnostics.snapshot_digest.bytes());
    EXPECT_EQ(record.decision_policy(), tournament.decision_policy());
    // of_execution is given no reading, so the record holds a default one that names no game.
    EXPECT_EQ(record.reading(), MissingResultsFacts());
    ASSERT_TRUE(record.trace());
    ASSERT_TRUE(diagnostics.trace);
    EXPECT_EQ(record.trace()->events.size(), diagnostics.trace->events.size());
    EXPECT_FALSE(record.trace()->truncation);
    EXPECT_EQ(record.ambiguities().size(), diagnostics.ambiguities.size());
    EXPECT_EQ(record.determinacy().inputs.size(), diagnostics.determinacy.inputs().values.size());
}

TEST(RecordOfExecution, KeepsTheTruncationOfALimitedTrace) {
    const tournament::Tournament tournament = six_players_tournament(RoundOne::Played);
    // The limit of 3 is below the number of events this run produces, which the next line makes
    // sure of before the marker is used.
    auto diagnostics = run(tournament.snapshot(), {}, testing_support::traced_policy(), 3);
    ASSERT_TRUE(diagnostics.trace && diagnostics.trace->truncation);
    auto made = DiagnosticRecord::of_execution(tournament, diagnostics, 5);
    ASSERT_TRUE(made.ok()) << made.error().message();
    ASSERT_TRUE(made.value().trace() && made.value().trace()->truncation);
    // As many events as the limit, the same agreement that from_parts demands of a truncated
    // trace.
    EXPECT_EQ(made.value().trace()->events.size(), 3u);
    EXPECT_EQ(made.value().trace()->truncation->limit, 3u);
    EXPECT_EQ(made.value().trace()->truncation->dropped, diagnostics.trace->truncation->dropped);
}

TEST(RecordOfExecution, RefusesDiagnosticsOfOtherFacts) {
    tournament::Tournament tournament = six_players_tournament(RoundOne::Played);
    auto diagnostics = run(tournament.snapshot());
    // A player withdrew after the run: the tournament's facts are no longer those of the run.
    must(commands::participants::withdraw(tournament, testing_support::player(4)));
    auto made = DiagnosticRecord::of_execution(tournament, diagnostics, 5);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().message(), kMismatch);
}

TEST(RecordOfExecution, RefusesARelaxationInTheTrace) {
    const tournament::Tournament tournament = six_players_tournament(RoundOne::Played);
    auto diagnostics = run(tournament.snapshot());
    ASSERT_TRUE(diagnostics.trace);
    // The event is added by hand after the run. The snapshot digest still matches the tournament,
    // so the refusal comes from the event and not from a mismatch.
    diagnostics.trace->events.push_back({quorvane_core::diagnostics::trace::context::TraceContext{},
                                         quorvane_core::diagnostics::trace::payload::RelaxationApplied{{}, {}, {}}});
    auto made = DiagnosticRecord::of_execution(tournament, diagnostics, 5);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().code(), "DIA_UNSUPPORTED_FACT");
    EXPECT_EQ(made.error().message(), "DIA_UNSUPPORTED_FACT: a trace event cannot be persisted by this version");
}

// A field whose first round was paired and accepted but has no result yet, so that its games are
// read as adjourned for the second round.
tournament::Tournament round_one_without_results() {
    tournament::Tournament tournament = testing_support::field(6, 5);
    // Three pairings for six players, hence the three games read as adjourned in the tests below.
    testing_support::pair_by_hand(tournament, {{1, 4}, {5, 2}, {3, 6}});
    return tournament;
}

TEST(RecordOfExecution, KeepsTheAdjournedReadingTheRunWasPairedFrom) {
    const tournament::Tournament tournament = round_one_without_results();
    // The pairing service first reports the missing results, and explained acknowledges them and
    // pairs again, which is what fills missing_results.
    const testing_support::Explanation explanation = explained(tournament, 7);
    ASSERT_TRUE(explanation.result.missing_results);
    const DiagnosticRecord& record = explanation.record;
    EXPECT_EQ(record.version(), RecordVersion::V3);
    EXPECT_EQ(record.reading(), *explanation.result.missing_results);
    EXPECT_EQ(record.reading().read_as_adjourned().size(), 3u);
    // The record keeps the copy the engine paired, in which the three games are adjourned.
    EXPECT_EQ(record.snapshot(), must(missing_results::read_as_adjourned(tournament)));
    // Without this the equality above would also hold if the reading had changed nothing.
    EXPECT_NE(record.snapshot(), tournament.snapshot());
}

TEST(RecordOfExecution, DiagnosticsOfTheAdjournedReadingNeedThatReading) {
    const tournament::Tournament tournament = round_one_without_results();
    const testing_support::Explanation explanation = explained(tournament);
    // Without the reading the record is checked against the tournament's own snapshot, which the
    // run did not pair.
    auto made = DiagnosticRecord::of_execution(tournament, *explanation.result.diagnostics, 5);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().message(), kMismatch);
}

TEST(RecordOfExecution, RunFromTheCurrentFactsIsNotTheAdjournedReading) {
    // With a reading that names a game, the record is checked against the adjourned copy; the
    // diagnostics of a run on the tournament's own snapshot do not match it.
    const tournament::Tournament tournament = round_one_without_results();
    // This run bypasses the pairing service, so no game is turned into an adjourned one before it
    // is paired.
    auto diagnostics = run(tournament.snapshot());
    auto made = DiagnosticRecord::of_execution_with_reading(tournament, diagnostics, 5, adjourned_game(1, 1));
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().message(), kMismatch);
}

}  // namespace
}  // namespace quorvane_application::diagnostics::record
