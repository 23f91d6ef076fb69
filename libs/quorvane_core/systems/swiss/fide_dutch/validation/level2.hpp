#pragma once

// The second level of the validation of a proposed round: a well-formed proposal judged by the
// FIDE Dutch System. Whether the round can be paired at all (C.04.3 Art. 1.9.3), the absolute
// criteria C1 to C3 (Art. 2.1), whether every player to be paired is paired or has the bye
// (Art. 1.9.1), whether the bye is required and carries the configured points (C.04.1 Art. 3),
// the colours by Art. 5, and, when none of that is an error, the quality of every bracket beside
// the engine's own pairing (Art. 2.3 and 2.4). Every judgement is strict: a proposal is never
// judged under relaxation.
//
// Level 1 runs first; any level-1 finding suppresses level 2, and any level-2 error suppresses
// the quality judgement. Within a level every finding is collected. The check fails only where
// the proposal cannot be judged at all, and says whether the tournament's data or the engine is
// at fault.

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/state/derive.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/boards.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/quality.hpp"
#include "quorvane_core/validation/level1.hpp"
#include "quorvane_core/validation/result.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level2 {

using chess::colour::ChessColour;
using common::parameters::SwissAccess;
using domain::ids::EncounterId;
using domain::ids::ParticipantId;
using domain::participation::ParticipationRecord;
using domain::round::RoundNumber;
using error::ValidationError;
using fide_dutch::error::DutchError;
using facts::RoundFacts;
using procedures::decision::RuleReference;
using quality::QualityReport;
using quorvane_core::validation::level1::ProposedRound;
using quorvane_core::validation::result::Finding;
using quorvane_core::validation::result::Reference;
using quorvane_core::validation::result::ValidationResult;
using round::boards::RoundPairing;
using state::snapshot::TournamentSnapshot;

/// The level of the findings made here.
inline constexpr std::uint8_t kLevel = 1;

inline constexpr std::string_view kNoFidePairing = "DUT_VAL_NO_FIDE_PAIRING";
inline constexpr std::string_view kC1Rematch = "DUT_VAL_C1_REMATCH";
inline constexpr std::string_view kC2PabNotEligible = "DUT_VAL_C2_PAB_NOT_ELIGIBLE";
inline constexpr std::string_view kC3SameAbsolutePreference = "DUT_VAL_C3_SAME_ABSOLUTE_PREFERENCE";
inline constexpr std::string_view kPlayerNotPaired = "DUT_VAL_PLAYER_NOT_PAIRED";
inline constexpr std::string_view kPabNotRequired = "DUT_VAL_PAB_NOT_REQUIRED";
inline constexpr std::string_view kPabPoints = "DUT_VAL_PAB_POINTS";
inline constexpr std::string_view kColoursNotArticle5 = "DUT_VAL_COLOURS_NOT_ARTICLE_5";
inline constexpr std::string_view kColoursUndecided = "DUT_VAL_COLOURS_UNDECIDED";
inline constexpr std::string_view kColourDifferenceBeyondTwo = "DUT_VAL_COLOUR_DIFFERENCE_BEYOND_TWO";
inline constexpr std::string_view kSameColourThreeTimes = "DUT_VAL_SAME_COLOUR_THREE_TIMES";
inline constexpr std::string_view kQualityBelowEngine = "DUT_VAL_QUALITY_BELOW_ENGINE";

/// The participants' state before the round and the facts of the round's players.
struct RoundInputs {
    state::derive::DerivedState<ChessColour> state;
    RoundFacts facts;
};

/// The inputs of round `round` with the `absent` participants left out, read as the round driver
/// reads them but without decisions or trace. The first error ends it: SWS_SCORE_OVERFLOW for a
/// participant whose score does not fit, the round eligibility's, the scoring points', the
/// number of rounds' (SWS_MISSING_PARAMETER without a value, SWS_PARAMETER_TYPE for a value that
/// is not an integer from 1 to 4294967295) and the round facts' errors. A round after the
/// recorded history is a defect of the caller: level 1 checks that the round follows it.
Result<RoundInputs, DutchError> facts_of(const TournamentSnapshot<ChessColour>& snapshot, RoundNumber round,
                                         const std::set<ParticipantId>& absent);

/// The participants of the proposal's participation records other than the pairing-allocated
/// bye: announced absent, so not to be paired.
std::set<ParticipantId> absent_of(const ProposedRound<ChessColour>& proposal);

/// The strict compatibility of the round's players (no relaxation: a proposal is judged by the
/// absolute criteria as they stand), with the pairs among them already played; it borrows the
/// inputs' facts. Fails with the played pairs' errors.
Result<compatibility::PairCompatibility, DutchError> strict_compatibility(const RoundInputs& inputs);

/// One proposed board: its encounter, its White and its Black.
struct ProposedBoard {
    EncounterId encounter;
    ParticipantId white;
    ParticipantId black;
    bool operator==(const ProposedBoard&) const = default;
};

/// The proposal's boards in proposal order: White the first seat with the role White, Black the
/// first with the other role. An encounter without both is a defect of the caller: level 1
/// checks the roles of every encounter.
std::vector<ProposedBoard> boards_of(const ProposedRound<ChessColour>& proposal);

/// The first board that seats the two players against each other, in either colour; null when
/// none does.
const ProposedBoard* board_holding(std::span<const ProposedBoard> boards, ParticipantId a, ParticipantId b);

/// What C.04.3 Art. 5.2 allocates to the board's two players. A player who is not a player of
/// the round (DUT_PLAYER_NOT_TO_BE_PAIRED) and a refused allocation are defects: level 1 checked
/// every seated participant.
Result<colour::allocation::PairColours, ValidationError> allocation_of(const RoundFacts& facts,
                                                                      const ProposedBoard& board);

/// The White that C.04.3 Art. 5.2 gives a pair, and the rule that decides it.
struct ExpectedWhite {
    ParticipantId white;
    colour::allocation::ColourRule rule;
};

/// The expected White of an allocation: the deciding rule's, or for a pair left to the initial
/// colour (Art. 5.2.5) that of `initial`; none when the pair needs the initial colour and
/// `initial` has none.
std::optional<ExpectedWhite> expected_white(const colour::allocation::PairColours& allocation,
                                            std::optional<ChessColour> initial);

/// The level-2 findings collected so far.
class Findings {
public:
    /// DUT_VAL_NO_FIDE_PAIRING, an error, with the reference and the rule.
    void error(RuleReference rule, Reference reference);
    /// DUT_VAL_QUALITY_BELOW_ENGINE, a warning, with the rule and the references.
    void warning(RuleReference rule, std::vector<Reference> references);
    /// Any other finding of this level.
    void add(std::string_view code, std::uint8_t severity, std::vector<Reference> references);

    const std::vector<Finding>& findings() const { return findings_; }
    bool has_error() const;

private:
    std::vector<Finding> findings_;
};

/// A rule reference as a finding refers to it.
Reference rule_reference(RuleReference rule);

/// Nothing, or DUT_ENGINE_PAIRING_OF_OTHER_PLAYERS for the round when the engine's pairing is of
/// another round or does not hold every player of the round exactly once (the bye included).
Result<void, DutchError> check_engine(const RoundFacts& facts, const RoundPairing& engine, RoundNumber round);

/// Every player of the round is paired or has the bye (C.04.3 Art. 1.9.1); a bye only for an
/// odd number of players, with the points of "swiss.pab.points" (C.04.1 Art. 3). Reading that
/// parameter can fail: invalid input.
Result<void, ValidationError> check_completeness(const RoundFacts& facts, const SwissAccess& access,
                                                 std::span<const ProposedBoard> boards,
                                                 const ParticipationRecord* bye, Findings& findings);

/// The colours of each board against C.04.3 Art. 5.2, with the basic rules' colour limits
/// (C.04.1 Art. 6 and 7) for a deviation between players who are not topscorers.
/// "swiss.initial_colour" is read afresh for every board that needs it; a failed read is invalid
/// input, a failed allocation a defect.
Result<void, ValidationError> check_colours(const RoundFacts& facts, const SwissAccess& access,
                                            std::span<const ProposedBoard> boards, Findings& findings);

/// The findings of levels 1 and 2 together, and the quality of the proposal's brackets beside
/// the engine's, present exactly when level 1 found nothing and level 2 no error.
struct Level2Report {
    ValidationResult validation;
    std::optional<QualityReport> quality;

    bool operator==(const Level2Report&) const = default;
};

/// Levels 1 and 2 of the proposal against the snapshot, and, when `engine` (the engine's pairing
/// of the round) is not null, the comparison with it.
Result<Level2Report, ValidationError> check_level2(const TournamentSnapshot<ChessColour>& snapshot,
                                                   const ProposedRound<ChessColour>& proposal,
                                                   const RoundPairing* engine);

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level2
