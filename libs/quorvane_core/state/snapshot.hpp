#pragma once

// The tournament snapshot: the immutable, checked picture of one tournament that pairing and
// everything derived from the tournament's history read. It is made only by `SnapshotBuilder`,
// whose `build` runs the whole consistency check, so a snapshot that exists is consistent. Its
// lists are in a canonical order (enrolments by participant, rounds by number, encounters by
// identifier, participation records by participant), so snapshots built from the same facts in
// another order are equal and encode to the same bytes.
//
// Everything is generic over the role type R of encounters; this program uses the chess colour.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/encounter.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/consistency.hpp"

namespace quorvane_core::state::snapshot {

using encoding::canonical::CanonicalWriter;
using domain::encounter::Encounter;
using domain::encounter::Role;
using domain::ids::PairingNumber;
using domain::ids::ParticipantId;
using domain::ids::TournamentId;
using domain::participation::ParticipationRecord;
using domain::round::RoundNumber;
using rules::config::configuration::TournamentConfiguration;
using rules::ruleset::RulesetId;

/// The roles every encounter of a tournament has, sorted ascending; at least two. Duplicate
/// roles are not refused here.
template <Role R>
class EncounterLayout {
public:
    /// The roles sorted, or LayoutTooSmall for fewer than two.
    static Result<EncounterLayout, consistency::SnapshotError> make(std::vector<R> roles) {
        if (roles.size() < 2) return fail(consistency::SnapshotError(consistency::LayoutTooSmall{}));
        std::sort(roles.begin(), roles.end());
        return EncounterLayout(std::move(roles));
    }

    const std::vector<R>& roles() const { return roles_; }

    /// The set of the roles.
    void encode(CanonicalWriter& writer) const { writer.set(roles_); }

    bool operator==(const EncounterLayout&) const = default;

private:
    explicit EncounterLayout(std::vector<R> roles) : roles_(std::move(roles)) {}
    std::vector<R> roles_;
};

/// A participant's place in the tournament: its pairing number and the rounds it takes part in,
/// from `entry_round` up to, not including, `withdrawal_round`. The fields are declared in the
/// order the consistency check visits enrolments (an absent withdrawal first).
struct Enrolment {
    ParticipantId participant;
    PairingNumber pairing_number;
    RoundNumber entry_round;
    std::optional<RoundNumber> withdrawal_round;

    /// The participant (u64), pairing number and entry round (u32), then a presence byte and the
    /// withdrawal round.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const Enrolment&) const = default;
    auto operator<=>(const Enrolment&) const = default;
};

/// How a round was recorded. The kernel attaches no rule to it.
enum class Provenance : std::uint8_t { Generated, Manual, ManualOverride };

/// "GENERATED", "MANUAL", "MANUAL_OVERRIDE".
std::string_view keyword(Provenance provenance);

template <Role R>
class SnapshotBuilder;

/// One recorded round: its encounters and participation records. Inside a snapshot both lists
/// are sorted, by encounter identifier and by participant.
template <Role R>
class RoundRecord {
public:
    /// An empty round record.
    static RoundRecord make(RoundNumber round, Provenance provenance) { return RoundRecord(round, provenance); }

    /// The record with the encounter appended.
    RoundRecord encounter(Encounter<R> encounter) && {
        encounters_.push_back(std::move(encounter));
        return std::move(*this);
    }
    /// The record with the participation record appended.
    RoundRecord participation(ParticipationRecord record) && {
        participations_.push_back(std::move(record));
        return std::move(*this);
    }

    const std::vector<Encounter<R>>& encounters() const { return encounters_; }
    const std::vector<ParticipationRecord>& participations() const { return participations_; }
    RoundNumber round() const { return round_; }
    Provenance provenance() const { return provenance_; }

    /// The round (u32), the provenance's keyword as text, the set of encounters, the set of
    /// participation records.
    void encode(CanonicalWriter& writer) const {
        round_.encode(writer);
        writer.str(keyword(provenance_));
        writer.set(encounters_);
        writer.set(participations_);
    }

    bool operator==(const RoundRecord&) const = default;

private:
    friend class SnapshotBuilder<R>;
    RoundRecord(RoundNumber round, Provenance provenance) : round_(round), provenance_(provenance) {}

    std::vector<Encounter<R>> encounters_;
    std::vector<ParticipationRecord> participations_;
    RoundNumber round_;
    Provenance provenance_;
};

/// A fact recorded outside the encounters. Chess records none: the type has no values, so the
/// list of a chess snapshot is always empty, and it still takes part in the encoding.
class ExternalFact {
public:
    ExternalFact() = delete;
    void encode(CanonicalWriter&) const { unreachable("an external fact exists"); }
    bool operator==(const ExternalFact&) const = default;
};

template <Role R>
class TournamentSnapshot {
public:
    TournamentId tournament() const { return contents_->tournament; }
    RulesetId ruleset() const { return contents_->ruleset; }
    const EncounterLayout<R>& layout() const { return contents_->layout; }
    const TournamentConfiguration& configuration() const { return contents_->configuration; }
    /// Sorted by participant.
    const std::vector<Enrolment>& enrolments() const { return contents_->enrolments; }
    /// Sorted by round number, numbered 1, 2, 3 ... without gaps.
    const std::vector<RoundRecord<R>>& rounds() const { return contents_->rounds; }
    /// Always empty for chess.
    const std::vector<ExternalFact>& external_facts() const { return contents_->external_facts; }

    /// The round after the last recorded one, round 1 when none is recorded; refused with
    /// RoundNumberOverflow after round 4294967295.
    Result<RoundNumber, domain::error::DomainError> next_round() const {
        if (rounds().empty()) return RoundNumber::first();
        return rounds().back().round().next();
    }

    /// The tag "quorvane.snapshot", the tournament (u64), the ruleset (text), the set of roles,
    /// the configuration, the sets of enrolments, rounds and external facts.
    void encode(CanonicalWriter& writer) const {
        writer.tag("quorvane.snapshot");
        tournament().encode(writer);
        writer.str(ruleset().text());
        layout().encode(writer);
        configuration().encode(writer);
        writer.set(enrolments());
        writer.set(rounds());
        writer.set(external_facts());
    }

    bool operator==(const TournamentSnapshot& other) const {
        return contents_ == other.contents_ || *contents_ == *other.contents_;
    }

private:
    friend class SnapshotBuilder<R>;

    // A snapshot never changes, so copies share one set of contents.
    struct Contents {
        TournamentId tournament;
        RulesetId ruleset;
        EncounterLayout<R> layout;
        TournamentConfiguration configuration;
        std::vector<Enrolment> enrolments;
        std::vector<RoundRecord<R>> rounds;
        std::vector<ExternalFact> external_facts;
        bool operator==(const Contents&) const = default;
    };

    explicit TournamentSnapshot(std::shared_ptr<const Contents> contents) : contents_(std::move(contents)) {}
    std::shared_ptr<const Contents> contents_;
};

/// Gathers a snapshot's facts in any order, unchecked; `build` checks them all and sorts them.
template <Role R>
class SnapshotBuilder {
public:
    /// A builder with an empty configuration and no enrolments, rounds or external facts.
    static SnapshotBuilder make(TournamentId tournament, RulesetId ruleset, EncounterLayout<R> layout) {
        return SnapshotBuilder(tournament, ruleset, std::move(layout));
    }

    /// The builder with the enrolments appended to those it holds.
    SnapshotBuilder participants(std::vector<Enrolment> enrolments) && {
        enrolments_.insert(enrolments_.end(), std::make_move_iterator(enrolments.begin()),
                           std::make_move_iterator(enrolments.end()));
        return std::move(*this);
    }
    /// The builder with its configuration replaced.
    SnapshotBuilder configuration(TournamentConfiguration configuration) && {
        configuration_ = std::move(configuration);
        return std::move(*this);
    }
    /// The builder with the round appended.
    SnapshotBuilder round(RoundRecord<R> round) && {
        rounds_.push_back(std::move(round));
        return std::move(*this);
    }

    /// The snapshot, or every violation of consistency at once. The builder is consumed.
    Result<TournamentSnapshot<R>, consistency::InconsistentSnapshot> build() && {
        std::vector<consistency::SnapshotError> errors = consistency::check(*this);
        if (!errors.empty()) return fail(consistency::InconsistentSnapshot(std::move(errors)));
        // The check found no duplicates, so every sort key is unique and the order is fully
        // determined by the facts.
        std::stable_sort(enrolments_.begin(), enrolments_.end(),
                         [](const Enrolment& a, const Enrolment& b) { return a.participant < b.participant; });
        std::stable_sort(rounds_.begin(), rounds_.end(),
                         [](const RoundRecord<R>& a, const RoundRecord<R>& b) { return a.round() < b.round(); });
        for (RoundRecord<R>& round : rounds_) {
            std::stable_sort(round.encounters_.begin(), round.encounters_.end(),
                             [](const Encounter<R>& a, const Encounter<R>& b) { return a.id() < b.id(); });
            std::stable_sort(round.participations_.begin(), round.participations_.end(),
                             [](const ParticipationRecord& a, const ParticipationRecord& b) {
                                 return a.participant < b.participant;
                             });
        }
        using Contents = typename TournamentSnapshot<R>::Contents;
        return TournamentSnapshot<R>(std::make_shared<const Contents>(
            Contents{tournament_, ruleset_, std::move(layout_), std::move(configuration_), std::move(enrolments_),
                     std::move(rounds_), std::move(external_facts_)}));
    }

    // The fields as gathered, for the consistency check.
    TournamentId tournament() const { return tournament_; }
    RulesetId ruleset() const { return ruleset_; }
    const EncounterLayout<R>& layout() const { return layout_; }
    const TournamentConfiguration& configuration() const { return configuration_; }
    const std::vector<Enrolment>& enrolments() const { return enrolments_; }
    const std::vector<RoundRecord<R>>& rounds() const { return rounds_; }
    const std::vector<ExternalFact>& external_facts() const { return external_facts_; }

private:
    SnapshotBuilder(TournamentId tournament, RulesetId ruleset, EncounterLayout<R> layout)
        : tournament_(tournament), ruleset_(ruleset), layout_(std::move(layout)) {}

    TournamentId tournament_;
    RulesetId ruleset_;
    EncounterLayout<R> layout_;
    TournamentConfiguration configuration_;
    std::vector<Enrolment> enrolments_;
    std::vector<RoundRecord<R>> rounds_;
    std::vector<ExternalFact> external_facts_;
};

}  // namespace quorvane_core::state::snapshot

#include "quorvane_core/state/detail/consistency_check.hpp"
