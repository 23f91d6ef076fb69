/*
 * Turns the outcome of one pairing run into a record that has been checked against itself and
 * carries a digest as its identity. The conversion path picks the snapshot the run must have used,
 * refuses diagnostics made from other facts, and gathers the rest into parts. It ends in
 * from_parts, the entry for parts that already exist, which checks first and hashes afterwards, so
 * the encoding may rely on what the checks established. The record version is derived from the
 * parts and decides which sections are hashed.
 */
#include "quorvane_application/diagnostics/record.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/diagnostics/convert.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/fingerprint.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/versions.hpp"

namespace quorvane_application::diagnostics::record {

namespace {

using convert::digest;
using error::Inconsistency;
using missing_results::facts::ReadAsAdjourned;
using missing_results::facts::ReadState;
using quorvane_core::fail;
using quorvane_core::diagnostics::fingerprint::ConfigurationFingerprint;
using quorvane_core::encoding::canonical::CandidateDigest;
using quorvane_core::encoding::canonical::CanonicalWriter;
using quorvane_core::procedures::policy::MissingParametersPolicy;

// The order of the tests matters: a record with both adjourned readings and known absences is V3,
// whose encoding also holds the absences. Testing the absences first would label it V2 and leave
// the reading out of the identity.
RecordVersion version_of(const RecordParts& parts) {
    if (!parts.reading.read_as_adjourned().empty()) return RecordVersion::V3;
    if (!parts.known_absences.empty()) return RecordVersion::V2;
    return RecordVersion::V1;
}

// The numbers enter the identity encoding, so changing one would give records with that policy
// another identity. They are spelled out here so that they don't depend on the order of the
// enumerators.
std::uint8_t byte(MissingParametersPolicy policy) {
    switch (policy) {
        case MissingParametersPolicy::Reject: return 0;
        case MissingParametersPolicy::ImplementationSelect: return 1;
    }
    quorvane_core::unreachable("a missing-parameters policy outside its two cases");
}

// Written once per game in the V3 section of the identity; the values must stay fixed for the same
// reason as the policy's.
std::uint8_t byte(ReadState state) {
    switch (state) {
        case ReadState::Adjourned: return 0;
        case ReadState::NoResultYet: return 1;
    }
    quorvane_core::unreachable("a read state outside its two cases");
}

// Whether the participant takes part in the round: enrolled, entered by it and not withdrawn
// before or at it.
bool takes_part(const Snapshot& snapshot, std::uint64_t participant, std::uint32_t round) {
    // The binary search needs the enrolments in ascending participant order. With entry round 3
    // and withdrawal round 5, a participant takes part in rounds 3 and 4, but not in 2 or 5.
    const auto& enrolments = snapshot.enrolments();
    auto found =
        std::lower_bound(enrolments.begin(), enrolments.end(), participant,
                         [](const auto& enrolment, std::uint64_t id) { return enrolment.participant.value() < id; });
    if (found == enrolments.end() || found->participant.value() != participant) return false;
    if (found->entry_round.value() > round) return false;
    return !found->withdrawal_round || found->withdrawal_round->value() > round;
}

// Whether every game read as adjourned is adjourned in the first round that holds its
// identifier, that round is the one given with it, and no game is named twice.
bool games_read_as_adjourned_hold(const Snapshot& snapshot, const MissingResultsFacts& reading) {
    std::set<std::uint64_t> named;
    for (const ReadAsAdjourned& read : reading.read_as_adjourned()) {
        if (!named.insert(read.game.value()).second) return false;
        bool found = false;
        // The first round that holds the game decides. A wrong round or another state there fails
        // at once, without looking for the identifier in later rounds.
        for (const auto& record : snapshot.rounds()) {
            auto encounter = std::find_if(record.encounters().begin(), record.encounters().end(),
                                          [&](const auto& e) { return e.id() == read.game; });
            if (encounter == record.encounters().end()) continue;
            if (record.round() != read.round ||
                encounter->state().kind() != quorvane_core::domain::encounter::StateKind::Adjourned)
                return false;
            found = true;
            break;
        }
        if (!found) return false;
    }
    return true;
}

// Walks the reports once while next counts the selections matched so far. Reports without a
// fallback are skipped: fallbacks A, none, B match the selections A, B and end with next at 2. A
// third selection would leave next short of the size, and a third fallback would find no selection
// left; both fail.
bool fallbacks_are_selections(const RecordParts& parts) {
    const auto& selections = parts.determinacy.selections;
    std::size_t next = 0;
    for (const AmbiguityData& report : parts.ambiguities) {
        if (!report.fallback) continue;
        if (next == selections.size() || !(*report.fallback == selections[next])) return false;
        ++next;
    }
    return next == selections.size();
}

// Returns at the first failure, so the order decides which error a record with several faults
// reports. Later steps build on earlier ones, such as the absence lookup on a list already known
// to ascend.
Result<void, DiagnosticsError> check(const RecordParts& parts) {
    auto inconsistent = [](Inconsistency inconsistency) { return fail(DiagnosticsError::inconsistent(inconsistency)); };
    const Snapshot& snapshot = parts.snapshot;

    if (parts.versions.ruleset != snapshot.ruleset().text()) return inconsistent(Inconsistency::RulesetDiffers);
    if (!quorvane_core::rules::versions::EngineBuildVersion::parse(parts.versions.engine_build).ok())
        return inconsistent(Inconsistency::EngineBuildNotAVersion);
    if (parts.versions.implementation_policy_version == 0) return inconsistent(Inconsistency::PolicyVersionZero);
    // Both digests are computed again from the snapshot instead of being taken from the parts, so
    // a record cannot carry the digests of one snapshot beside the contents of another.
    if (digest(CandidateDigest::of(snapshot)) != parts.snapshot_digest ||
        digest(ConfigurationFingerprint::of(snapshot.configuration())) != parts.configuration_fingerprint)
        return fail(error::SnapshotMismatch{});

    const auto& absences = parts.known_absences;
    // greater_equal finds a neighbouring pair whose left value is not smaller, so 4, 4 is refused
    // as a duplicate just as 7, 4 is refused for its order.
    if (std::adjacent_find(absences.begin(), absences.end(), std::greater_equal<>()) != absences.end())
        return inconsistent(Inconsistency::AbsencesNotAscending);
    if (!absences.empty()) {
        // The round paired is the snapshot's next one; without one no absence can take part.
        auto paired = snapshot.next_round();
        // ok() is tested before value() is read. When there is no next round, the first absence in
        // the list is the one reported.
        for (std::uint64_t absent : absences)
            if (!paired.ok() || !takes_part(snapshot, absent, paired.value().value()))
                return fail(error::AbsentNotInRound{absent});
    }

    if (!games_read_as_adjourned_hold(snapshot, parts.reading)) return inconsistent(Inconsistency::NotAnAdjournedGame);

    const DeterminacyData& determinacy = parts.determinacy;
    // Two equal truth values mean a contradiction: underdetermined without a report gives true and
    // true, determined with a report gives false and false.
    if ((determinacy.status == data::Status::Underdetermined) == parts.ambiguities.empty())
        return inconsistent(Inconsistency::ReportsDisagreeWithStatus);
    if (determinacy.status != data::Status::Underdetermined) {
        if (!determinacy.selections.empty()) return inconsistent(Inconsistency::DeterminedWithSelection);
        // A run determined by the ruleset must list no inputs, and a run with the other determined
        // status must list at least one. Underdetermined runs don't reach this test, so their
        // inputs are not constrained here.
        if ((determinacy.status == data::Status::RulesetDetermined) != determinacy.inputs.empty())
            return inconsistent(Inconsistency::InputsDisagreeWithStatus);
    }
    // Runs for every status, but a determined run has neither reports nor selections by now and
    // passes with nothing to compare.
    if (!fallbacks_are_selections(parts)) return inconsistent(Inconsistency::SelectionsNotFallbacks);

    if (parts.trace && parts.trace->truncation) {
        const data::TruncationData& truncation = *parts.trace->truncation;
        // With a limit of 100, a truncated trace passes with 100 events and 5 dropped; 99 events
        // or 0 dropped is a mismatch.
        if (truncation.dropped == 0 || truncation.limit != parts.trace->events.size())
            return inconsistent(Inconsistency::TruncationMismatch);
    }
    return {};
}

// The canonical encoding the identity is the plain SHA-256 digest of. Counts are 64-bit, texts
// and byte strings carry their 64-bit length.
Digest identity_of(const RecordParts& parts, RecordVersion version) {
    // The order, width and presence of each write below form the encoding. Any change gives
    // existing records another identity, so a new section needs a new version and tag.
    CanonicalWriter writer;
    writer.tag(tag(version));
    writer.str(parts.versions.engine_build)
        .str(parts.versions.ruleset)
        .str(parts.versions.implementation_policy)
        .u32(parts.versions.implementation_policy_version);
    // The trace level enters as the enumerator's own number, so renumbering that enum would change
    // identities.
    writer.u8(byte(parts.decision_policy.missing_parameters))
        .u8(static_cast<std::uint8_t>(parts.decision_policy.trace_level));
    writer.bytes(parts.configuration_fingerprint.bytes()).bytes(parts.snapshot_digest.bytes());
    writer.str(data::keyword(parts.determinacy.status));

    // Each list is preceded by its count, so entries cannot shift between neighbouring lists and
    // still produce the same bytes.
    writer.length(parts.ambiguities.size());
    for (const AmbiguityData& report : parts.ambiguities) {
        writer.str(report.decision).length(report.candidates.size());
        for (const data::CandidateData& candidate : report.candidates) writer.bytes(candidate.digest.bytes());
        // The flag byte tells a report without a fallback from one whose fallback digest follows.
        writer.u8(report.fallback ? 1 : 0);
        if (report.fallback) writer.bytes(report.fallback->selected.bytes());
    }

    if (!parts.trace) {
        writer.u8(0);
    } else {
        // A dropped count of 0 stands for a trace without truncation. That is unambiguous because
        // check refuses a truncation that dropped nothing.
        writer.u8(1)
            .u8(static_cast<std::uint8_t>(parts.trace->level))
            .length(parts.trace->events.size())
            .u64(parts.trace->truncation ? parts.trace->truncation->dropped : 0);
    }

    // V1 writes no absence section at all, not even a zero count. V3 writes the count even when
    // nobody is absent.
    if (version != RecordVersion::V1) {
        writer.length(parts.known_absences.size());
        for (std::uint64_t absent : parts.known_absences) writer.u64(absent);
    }
    if (version == RecordVersion::V3) {
        const MissingResultsFacts& reading = parts.reading;
        writer.length(reading.read_as_adjourned().size());
        for (const ReadAsAdjourned& read : reading.read_as_adjourned())
            writer.u32(read.round.value()).u64(read.game.value()).u8(byte(read.state)).str(read.rule);
        writer.length(reading.earlier_rounds().size());
        for (types::Round round : reading.earlier_rounds()) writer.u32(round.value());
        writer.u8(reading.last_round() ? 1 : 0);
    }
    return digest(CandidateDigest::of_bytes(writer.view()));
}

}  // namespace

// The text is the first thing hashed into an identity, so it must never be altered for a version
// already in use.
std::string_view tag(RecordVersion version) {
    switch (version) {
        case RecordVersion::V1: return "quorvane.diagnostics.execution.v1";
        case RecordVersion::V2: return "quorvane.diagnostics.execution.v2";
        case RecordVersion::V3: return "quorvane.diagnostics.execution.v3";
    }
    quorvane_core::unreachable("a record version outside its three cases");
}

RecordVersion DiagnosticRecord::version() const { return version_of(parts_); }

Result<DiagnosticRecord, DiagnosticsError> DiagnosticRecord::from_parts(RecordParts parts) {
    TRY(check(parts));
    // The identity has to be computed before the parts are moved into the record on the next line.
    Digest identity = identity_of(parts, version_of(parts));
    return DiagnosticRecord(std::move(parts), identity);
}

Result<DiagnosticRecord, DiagnosticsError> DiagnosticRecord::of_execution(const Tournament& tournament,
                                                                        const ExecutionDiagnostics& diagnostics,
                                                                        std::uint64_t recorded_at) {
    // The empty reading makes the call below use the tournament's own snapshot.
    return of_execution_with_reading(tournament, diagnostics, recorded_at, MissingResultsFacts());
}

Result<DiagnosticRecord, DiagnosticsError> DiagnosticRecord::of_execution_with_reading(
    const Tournament& tournament, const ExecutionDiagnostics& diagnostics, std::uint64_t recorded_at,
    MissingResultsFacts reading) {
    // With games read as adjourned the run paired the adjourned copy, which is what the record
    // keeps; otherwise the tournament's own snapshot.
    std::optional<Snapshot> adjourned;
    if (!reading.read_as_adjourned().empty()) {
        auto read = missing_results::read_as_adjourned(tournament);
        if (!read.ok()) return fail(DiagnosticsError::unreadable_snapshot(read.error()));
        adjourned = std::move(read).value();
    }
    // Refers either into the local copy or into the tournament. The copy is moved from near the
    // end, so this reference must not be used after that.
    const Snapshot& snapshot = adjourned ? *adjourned : tournament.snapshot();

    // The run must have been made from exactly these facts; nothing is converted otherwise.
    if (CandidateDigest::of(snapshot) != diagnostics.snapshot_digest ||
        ConfigurationFingerprint::of(snapshot.configuration()) != diagnostics.configuration_fingerprint)
        return fail(error::SnapshotMismatch{});

    // The ruleset text comes from the run and not from the snapshot, which gives the comparison of
    // the two in check its meaning.
    RecordedVersions versions{diagnostics.engine_build.display(), std::string(diagnostics.ruleset),
                              std::string(diagnostics.tiebreak_policy.id.text()),
                              diagnostics.tiebreak_policy.version.value()};
    std::vector<std::uint64_t> known_absences;
    for (types::PlayerId absent : commands::attendance::known_absences(tournament, tournament.next_round()))
        known_absences.push_back(absent.value());

    DeterminacyData determinacy = convert::determinacy(diagnostics.determinacy.which());
    std::vector<AmbiguityData> ambiguities;
    ambiguities.reserve(diagnostics.ambiguities.size());
    for (const auto& report : diagnostics.ambiguities) ambiguities.push_back(convert::ambiguity(report));

    std::optional<TraceData> trace;
    if (diagnostics.trace) {
        const auto& kept = *diagnostics.trace;
        TraceData converted{std::nullopt, {}, kept.level};
        converted.events.reserve(kept.events.size());
        // TRY leaves the whole function on the first event that cannot be converted, so no record
        // with a partial trace is made.
        for (const auto& event : kept.events) converted.events.push_back(TRY(convert::event(event)));
        if (kept.truncation)
            converted.truncation = data::TruncationData{kept.truncation->kept, kept.truncation->dropped};
        trace = std::move(converted);
    }

    // The adjourned copy is local and can be moved out; the tournament keeps its own snapshot, so
    // that one is copied.
    Snapshot kept = adjourned ? std::move(*adjourned) : Snapshot(tournament.snapshot());
    // The digests stored are the run's own, already compared above; from_parts compares them with
    // the kept snapshot again.
    return from_parts(RecordParts{std::move(trace), std::move(versions), std::move(kept), std::move(known_absences),
                                  std::move(reading), std::move(determinacy), std::move(ambiguities),
                                  tournament.decision_policy(), recorded_at,
                                  digest(diagnostics.configuration_fingerprint), digest(diagnostics.snapshot_digest)});
}

}  // namespace quorvane_application::diagnostics::record
