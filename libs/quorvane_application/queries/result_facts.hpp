#pragma once

// The facts of one paired round as standings, the rating report and the published view read
// them: each game with its players and result, each participation without a game, the round's
// missing-results record and its provenance.

#include <optional>
#include <utility>
#include <vector>

#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_application::queries::result_facts {

using missing_results::MissingResultsRecord;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::state::snapshot::Provenance;
using tournament::Tournament;
using types::Outcome;
using types::PlayerId;
using types::Points;
using types::Round;

/// One game: its players and, once it is completed, each side's outcome. A scheduled and an
/// adjourned game both have none.
struct BoardFact {
    struct Result {
        Outcome white;
        Outcome black;
        bool operator==(const Result&) const = default;
    };
    PlayerId white;
    PlayerId black;
    std::optional<Result> result;
    bool operator==(const BoardFact&) const = default;
};

/// A participant's round without a game: the kind (an Other kind with its code), the
/// participant and its points.
struct ParticipationFact {
    ParticipationKind kind;
    PlayerId player;
    Points points;
    bool operator==(const ParticipationFact&) const = default;
};

struct RoundFacts {
    /// In the order of the round's encounters.
    std::vector<BoardFact> boards;
    /// In the order of the round's participation records.
    std::vector<ParticipationFact> participations;
    MissingResultsRecord missing_results;
    Round round;
    Provenance provenance;
    bool operator==(const RoundFacts&) const = default;
};

/// The facts of a recorded round; absent for a round not recorded (round 0 included).
std::optional<RoundFacts> round_facts(const Tournament& tournament, Round round);

}  // namespace quorvane_application::queries::result_facts
