#pragma once

// The top level of the validation of a proposed round: after levels 1 and 2, the proposal is
// compared with the engine's own pairing of the same round, for one of three verdicts. It is the
// FIDE Dutch pairing when it has the engine's pairs bracket by bracket and the colours C.04.3
// Art. 5 allocates; it is valid but not the FIDE Dutch pairing when it passes levels 1 and 2
// without error but departs from the rules' choice, and the first departure is named with the
// article it departs from; it is invalid when level 1 or level 2 found an error.
//
// A bracket whose pairs differ from the engine's is either worse by a quality criterion, or no
// candidate of the bracket at all, or a candidate of equal quality that comes later in the rule
// order (Art. 3.8.1). In every other case the engine's own pairing is not the one the rules
// select, and the validation fails with that defect of the engine.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/place.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/quality.hpp"
#include "quorvane_core/validation/level1.hpp"
#include "quorvane_core/validation/result.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level3 {

using chess::colour::ChessColour;
using colour::allocation::ColourRule;
using domain::ids::EncounterId;
using domain::ids::ParticipantId;
using error::ValidationError;
using place::Place;
using procedures::decision::RuleReference;
using quality::QualityReport;
using quorvane_core::validation::level1::ProposedRound;
using quorvane_core::validation::result::ValidationResult;
using round::boards::RoundPairing;
using selection::QualityCriterion;
using state::snapshot::TournamentSnapshot;

/// The level of the finding made here.
inline constexpr std::uint8_t kLevel = 2;

inline constexpr std::string_view kNotFideDutchPairing = "DUT_VAL_NOT_FIDE_DUTCH_PAIRING";

/// Why a bracket of the proposal is not the engine's.
class DivergenceReason {
public:
    /// Worse than the engine's by this criterion, the first of C5 to C21 on which they differ.
    struct Criterion {
        QualityCriterion criterion;
        bool operator==(const Criterion&) const = default;
    };
    /// No candidate of the bracket at all.
    struct NotACandidate {
        place::NotACandidate requirement;
        bool operator==(const NotACandidate&) const = default;
    };
    /// A candidate of the same quality as the engine's, later in the rule order.
    struct LaterInSequence {
        Place proposal;
        Place engine;
        bool operator==(const LaterInSequence&) const = default;
    };
    using Case = std::variant<Criterion, NotACandidate, LaterInSequence>;

    template <class C>
        requires std::constructible_from<Case, C>
    DivergenceReason(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const DivergenceReason&) const = default;

private:
    Case case_;
};

/// The first departure of a valid proposal from the rules' choice.
class Divergence {
public:
    /// The pairs of one bracket, the first whose pairs differ from the engine's.
    struct InBracket {
        DivergenceReason reason;
        /// The bracket's players whose partner (or lack of one) differs from the engine's.
        std::vector<ParticipantId> participants;
        bool operator==(const InBracket&) const = default;
    };
    /// The colours of one board, the first in the engine's board order that departs.
    struct Colour {
        /// The proposal's encounter of the board, with its White and Black.
        EncounterId encounter;
        ParticipantId white;
        ParticipantId black;
        /// The rule of C.04.3 Art. 5.2 whose allocation the board departs from.
        ColourRule rule;
        bool operator==(const Colour&) const = default;
    };
    using Case = std::variant<InBracket, Colour>;

    template <class C>
        requires std::constructible_from<Case, C>
    Divergence(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    /// The article departed from: the colour rule of a board; the criterion of a worse bracket;
    /// C.04.3 Art. 3.3.3, 3.1.2, 3.1.3 or 4.4.1 for a bracket pairing that is no candidate; Art.
    /// 3.8.1 for a candidate later in the rule order.
    RuleReference rule() const;
    /// A board's White and Black; a bracket's differing players.
    std::vector<ParticipantId> participants() const;

    bool operator==(const Divergence&) const = default;

private:
    Case case_;
};

/// The level-3 verdict on a proposal.
class Verdict {
public:
    /// Valid, but not the FIDE Dutch pairing.
    struct Diverges {
        Divergence divergence;
        bool operator==(const Diverges&) const = default;
    };
    struct FideDutchPairing {
        bool operator==(const FideDutchPairing&) const = default;
    };
    /// Level 1 or level 2 found an error.
    struct Invalid {
        bool operator==(const Invalid&) const = default;
    };
    using Case = std::variant<Diverges, FideDutchPairing, Invalid>;

    template <class C>
        requires std::constructible_from<Case, C>
    Verdict(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }
    bool operator==(const Verdict&) const = default;

private:
    Case case_;
};

struct Level3Report {
    Verdict verdict;
    /// The findings of the three levels; a divergence adds DUT_VAL_NOT_FIDE_DUTCH_PAIRING.
    ValidationResult validation;
    /// Level 2's quality report, as level 2 gave it.
    std::optional<QualityReport> quality;
    /// The initial colour the proposal's colours imply, for a FIDE Dutch pairing whose boards
    /// need one while "swiss.initial_colour" has no value; absent otherwise.
    std::optional<ChessColour> implied_initial_colour;

    bool operator==(const Level3Report&) const = default;
};

/// The verdict on the proposal against the snapshot and the engine's pairing of the same round.
/// Fails with invalid input for a problem of the tournament's data or configuration (those of
/// level 2, and "swiss.initial_colour" when a board needs it but its value is not "white" or
/// "black"), and with an engine defect for every error of the engine's own judgement, among them
/// DUT_ENGINE_PAIRING_NOT_SELECTED when the engine's bracket pairing is not the one the rules
/// select. Nothing is changed.
Result<Level3Report, ValidationError> check_level3(const TournamentSnapshot<ChessColour>& snapshot,
                                                   const ProposedRound<ChessColour>& proposal,
                                                   const RoundPairing& engine);

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level3
