#pragma once

// The first level of the validation of a proposed round (in practice one the arbiter enters by
// hand): is it well formed against the tournament as recorded? It is the next round; every
// encounter has the layout's shape and seats nobody twice; nobody appears twice in the round;
// every participant named is enrolled and, when seated or given the pairing-allocated bye,
// eligible in that round; there is at most one pairing-allocated bye. It knows nothing of any
// pairing system, so it is generic over the role type of the encounters.
//
// Every check runs whatever the others found, and every problem is a finding of level 1 with
// severity error; the check itself cannot fail.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/validation/result.hpp"

namespace quorvane_core::validation::level1 {

using domain::encounter::Role;
using domain::encounter::Seat;
using domain::ids::EncounterId;
using domain::ids::ParticipantId;
using domain::participation::ParticipationKind;
using domain::participation::ParticipationRecord;
using domain::round::RoundNumber;
using result::Finding;
using result::Reference;
using result::ValidationResult;

/// The level of the findings made here.
inline constexpr std::uint8_t kLevel = 0;

inline constexpr std::string_view kRoundNotNext = "VAL_ROUND_NOT_NEXT";
inline constexpr std::string_view kDuplicateEncounter = "VAL_DUPLICATE_ENCOUNTER";
inline constexpr std::string_view kEncounterArity = "VAL_ENCOUNTER_ARITY";
inline constexpr std::string_view kEncounterRoles = "VAL_ENCOUNTER_ROLES";
inline constexpr std::string_view kSelfPairing = "VAL_SELF_PAIRING";
inline constexpr std::string_view kParticipantRepeated = "VAL_PARTICIPANT_REPEATED";
inline constexpr std::string_view kUnknownParticipant = "VAL_UNKNOWN_PARTICIPANT";
inline constexpr std::string_view kParticipantNotEligible = "VAL_PARTICIPANT_NOT_ELIGIBLE";
inline constexpr std::string_view kPabLimitExceeded = "VAL_PAB_LIMIT_EXCEEDED";

/// One proposed encounter as it was entered: its seats unchecked and in the order given, so that
/// a wrong number of seats, wrong roles or a participant seated twice can be reported.
template <Role R>
struct ProposedEncounter {
    EncounterId id;
    std::vector<Seat<R>> seats;

    bool operator==(const ProposedEncounter&) const = default;
};

/// A proposed round: its encounters (for chess one per board, a White and a Black seat), its
/// non-game participations (the pairing-allocated bye with its points, announced absences,
/// requested byes) and the round it is proposed for.
template <Role R>
struct ProposedRound {
    std::vector<ProposedEncounter<R>> encounters;
    std::vector<ParticipationRecord> participations;
    RoundNumber round;

    bool operator==(const ProposedRound&) const = default;
};

/// The level-1 findings of the proposal against the snapshot, sorted and without repeats.
template <Role R>
ValidationResult check_level1(const state::snapshot::TournamentSnapshot<R>& snapshot, const ProposedRound<R>& proposal) {
    std::vector<Finding> findings;
    auto error = [&findings](std::string_view code, std::vector<Reference> references) {
        findings.push_back(Finding::make(kLevel, code, result::kSeverityError, std::move(references)));
    };
    const RoundNumber round = proposal.round;

    // The round after the last recorded one; after round 4294967295 there is none.
    const auto expected = snapshot.next_round();
    if (!expected.ok())
        error(kRoundNotNext, {Reference::round(round)});
    else if (expected.value() != round)
        error(kRoundNotNext, {Reference::round(round), Reference::round(expected.value())});

    // Encounter identifiers: once in the proposal, and never one of a recorded round.
    std::map<EncounterId, std::size_t> uses;
    for (const auto& encounter : proposal.encounters) ++uses[encounter.id];
    std::set<EncounterId> recorded;
    for (const auto& record : snapshot.rounds())
        for (const auto& encounter : record.encounters()) recorded.insert(encounter.id());
    for (const auto& [id, count] : uses)
        if (count > 1 || recorded.contains(id)) error(kDuplicateEncounter, {Reference::encounter(id)});

    // The shape of each encounter: the layout's number of seats, one seat per role of the layout.
    const std::vector<R>& roles = snapshot.layout().roles();
    for (const auto& encounter : proposal.encounters) {
        if (encounter.seats.size() != roles.size()) {
            error(kEncounterArity, {Reference::encounter(encounter.id)});
        } else {
            std::vector<R> seated;
            seated.reserve(encounter.seats.size());
            for (const auto& seat : encounter.seats) seated.push_back(seat.role);
            std::sort(seated.begin(), seated.end());
            if (seated != roles) error(kEncounterRoles, {Reference::encounter(encounter.id)});
        }
        std::map<ParticipantId, std::size_t> seats_of;
        for (const auto& seat : encounter.seats) ++seats_of[seat.participant];
        for (const auto& [participant, count] : seats_of)
            if (count > 1)
                error(kSelfPairing, {Reference::participant(participant), Reference::encounter(encounter.id)});
    }

    // Appearances: each encounter a participant sits in (once, however often it sits there) and
    // each participation record naming it.
    struct Appearances {
        std::set<EncounterId> encounters;
        std::size_t records = 0;
        bool bye = false;
    };
    std::map<ParticipantId, Appearances> appearances;
    for (const auto& encounter : proposal.encounters)
        for (const auto& seat : encounter.seats) appearances[seat.participant].encounters.insert(encounter.id);
    for (const auto& record : proposal.participations) {
        Appearances& of = appearances[record.participant];
        ++of.records;
        of.bye = of.bye || record.kind.kind() == ParticipationKind::Kind::PairingAllocatedBye;
    }
    for (const auto& [participant, of] : appearances) {
        if (of.encounters.size() + of.records <= 1) continue;
        std::vector<Reference> references{Reference::participant(participant)};
        for (EncounterId id : of.encounters) references.push_back(Reference::encounter(id));
        error(kParticipantRepeated, std::move(references));
    }

    // Enrolment, and eligibility of whoever is seated or given the bye: entered by the round and
    // not withdrawn before it. An absence or a requested bye needs no eligibility.
    const auto& enrolments = snapshot.enrolments();
    for (const auto& [participant, of] : appearances) {
        const auto at = std::lower_bound(enrolments.begin(), enrolments.end(), participant,
                                         [](const auto& enrolment, ParticipantId id) { return enrolment.participant < id; });
        if (at == enrolments.end() || at->participant != participant) {
            error(kUnknownParticipant, {Reference::participant(participant)});
            continue;
        }
        if (of.encounters.empty() && !of.bye) continue;
        if (round < at->entry_round || (at->withdrawal_round && *at->withdrawal_round <= round))
            error(kParticipantNotEligible, {Reference::participant(participant)});
    }

    // At most one pairing-allocated bye.
    std::vector<Reference> byes;
    for (const auto& record : proposal.participations)
        if (record.kind.kind() == ParticipationKind::Kind::PairingAllocatedBye)
            byes.push_back(Reference::participant(record.participant));
    if (byes.size() > 1) {
        byes.push_back(Reference::round(round));
        error(kPabLimitExceeded, std::move(byes));
    }

    return ValidationResult::make(std::move(findings));
}

}  // namespace quorvane_core::validation::level1
