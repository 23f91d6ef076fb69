#include "quorvane_core/systems/swiss/fide_dutch/validation/level3.hpp"

#include <set>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level3 {

namespace {

using brackets::parameters::BracketParameters;
using colour::allocation::PairColours;
using compatibility::PairCompatibility;
using error::as_defect;
using error::as_input;
using level2::ProposedBoard;
using level2::RoundInputs;
using quality::BracketQuality;
using quality::QualityComparison;
using quorvane_core::validation::result::Finding;
using quorvane_core::validation::result::Reference;

/// A verdict and the initial colour it implies.
struct Judged {
    Verdict verdict;
    std::optional<ChessColour> implied_initial_colour;
};

/// The proposal has the engine's pairs: its colours against C.04.3 Art. 5.2, board by board in
/// the engine's board order, the first departure being the divergence. "swiss.initial_colour" is
/// read once, before any board, so that a value that is no colour is refused whether or not a
/// board is left to it (Art. 5.2.5); without a value the first such board sets the colour the
/// proposal implies, and every later one is held to it.
Result<Judged, ValidationError> judge_colours(const TournamentSnapshot<ChessColour>& snapshot,
                                              const ProposedRound<ChessColour>& proposal,
                                              const facts::RoundFacts& facts, const RoundPairing& engine) {
    const common::parameters::SwissAccess access(common::parameters::schema(), snapshot.configuration());
    const std::vector<ProposedBoard> boards = level2::boards_of(proposal);
    std::optional<ChessColour> initial = TRY(as_input(common::parameters::initial_colour(access)));
    std::optional<ChessColour> implied;
    for (const auto& engine_board : engine.boards) {
        const ProposedBoard* held = level2::board_holding(boards, engine_board.white, engine_board.black);
        if (held == nullptr) throw Defect("the proposal has the engine's pairs");
        const ProposedBoard& board = *held;
        const PairColours allocation = TRY(level2::allocation_of(facts, board));

        if (std::holds_alternative<PairColours::Waiting>(allocation.which()) && !initial) {
            // The first board that needs it sets the colour the proposal implies: the one under
            // which its White is the expected White.
            const auto& waiting = std::get<PairColours::Waiting>(allocation.which());
            initial = waiting.with_initial_colour(ChessColour::White).white == board.white ? ChessColour::White
                                                                                             : ChessColour::Black;
            implied = initial;
        }
        const level2::ExpectedWhite expected = *level2::expected_white(allocation, initial);
        if (expected.white != board.white)
            return Judged{
                Verdict::Diverges{Divergence::Colour{board.encounter, board.white, board.black, expected.rule}},
                std::nullopt};
    }
    return Judged{Verdict::FideDutchPairing{}, implied};
}

/// The first bracket whose pairs differ, bracket number `number`: worse by a criterion, no
/// candidate, or a candidate of equal quality later in the rule order than the engine's.
Result<Judged, ValidationError> judge_bracket(const RoundInputs& inputs, const QualityReport& quality,
                                              std::uint32_t number) {
    if (!quality.engine) throw Defect("compared with the engine");
    const std::size_t k = number - 1;
    if (k >= quality.proposal.size() || k >= quality.engine->size())
        throw Defect("the first bracket that differs is a bracket of both pairings");
    const BracketQuality& proposed = quality.proposal[k];
    const BracketQuality& engine = (*quality.engine)[k];
    auto diverges = [&](DivergenceReason reason) {
        return Judged{Verdict::Diverges{Divergence::InBracket{std::move(reason),
                                                              quality::differing_players(proposed, engine)}},
                      std::nullopt};
    };

    const auto* decided = std::get_if<QualityComparison::Decided>(&quality.comparison.which());
    if (decided != nullptr && decided->proposal_worse) {
        const auto criterion = QualityCriterion::of_id(decided->criterion.text());
        if (!criterion) throw Defect("a decided comparison names its criterion");
        return diverges(DivergenceReason::Criterion{*criterion});
    }

    // Equal quality, or a better proposal: where do both stand in the bracket's rule order? The
    // brackets before this one are the same in both pairings, so this is the bracket of both.
    const PairCompatibility compatibility = TRY(as_input(level2::strict_compatibility(inputs)));
    const auto groups = brackets::scoregroup::ScoreGroups::of(inputs.facts);
    auto bracket = groups.first_bracket();
    if (!bracket) throw Defect("a pairing with a bracket has players");
    for (std::size_t i = 0; i < k; ++i) {
        auto downfloaters = TRY(as_defect(bracket->downfloaters(quality.proposal[i].pairs)));
        if (bracket->number >= groups.groups.size()) throw Defect("the pairing has a bracket below");
        bracket = groups.bracket(bracket->number, std::move(downfloaters));
    }
    const auto parameters = TRY(as_defect(BracketParameters::of(compatibility, *bracket)));
    if (!parameters) return fail(error::EngineDefect{fide_dutch::error::NoBracketParameters{number}});

    const auto engine_place = TRY(as_defect(place::place(*bracket, *parameters, engine.pairs)));
    const auto* engine_at = std::get_if<Place>(&engine_place);
    if (engine_at == nullptr) return fail(error::EngineDefect{fide_dutch::error::EnginePairingNotSelected{number}});
    const auto proposal_place = TRY(as_defect(place::place(*bracket, *parameters, proposed.pairs)));
    if (const auto* broken = std::get_if<place::NotACandidate>(&proposal_place))
        return diverges(DivergenceReason::NotACandidate{*broken});
    const Place& proposal_at = std::get<Place>(proposal_place);
    if (decided == nullptr && engine_at->position < proposal_at.position)
        return diverges(DivergenceReason::LaterInSequence{proposal_at, *engine_at});
    return fail(error::EngineDefect{fide_dutch::error::EnginePairingNotSelected{number}});
}

/// DUT_VAL_NOT_FIDE_DUTCH_PAIRING with the divergence's rule, its participants, for a board its
/// encounter, and the round.
Finding divergence_finding(const Divergence& divergence, domain::round::RoundNumber round) {
    std::vector<Reference> references{level2::rule_reference(divergence.rule()), Reference::round(round)};
    for (ParticipantId participant : divergence.participants()) references.push_back(Reference::participant(participant));
    if (const auto* board = std::get_if<Divergence::Colour>(&divergence.which()))
        references.push_back(Reference::encounter(board->encounter));
    return Finding::make(kLevel, kNotFideDutchPairing, quorvane_core::validation::result::kSeverityWarning,
                         std::move(references));
}

}  // namespace

RuleReference Divergence::rule() const {
    struct Rule {
        RuleReference operator()(const Colour& board) const { return colour::allocation::reference(board.rule); }
        RuleReference operator()(const InBracket& bracket) const {
            struct Reason {
                RuleReference operator()(const DivergenceReason::Criterion& worse) const {
                    return worse.criterion.rule();
                }
                RuleReference operator()(const DivergenceReason::NotACandidate& broken) const {
                    return {"C.04.3", broken.requirement.article()};
                }
                RuleReference operator()(const DivergenceReason::LaterInSequence&) const { return {"C.04.3", "3.8.1"}; }
            };
            return std::visit(Reason{}, bracket.reason.which());
        }
    };
    return std::visit(Rule{}, case_);
}

std::vector<ParticipantId> Divergence::participants() const {
    struct Participants {
        std::vector<ParticipantId> operator()(const Colour& board) const { return {board.white, board.black}; }
        std::vector<ParticipantId> operator()(const InBracket& bracket) const { return bracket.participants; }
    };
    return std::visit(Participants{}, case_);
}

Result<Level3Report, ValidationError> check_level3(const TournamentSnapshot<ChessColour>& snapshot,
                                                   const ProposedRound<ChessColour>& proposal,
                                                   const RoundPairing& engine) {
    auto level2 = TRY(level2::check_level2(snapshot, proposal, &engine));
    if (!level2.quality || level2.validation.errors() != 0)
        return Level3Report{Verdict::Invalid{}, std::move(level2.validation), std::move(level2.quality), std::nullopt};

    const RoundInputs inputs = TRY(as_input(level2::facts_of(snapshot, proposal.round, level2::absent_of(proposal))));
    const QualityReport& quality = *level2.quality;
    const auto differing = quality.comparison.bracket();
    Judged judged = TRY(differing ? judge_bracket(inputs, quality, *differing)
                                  : judge_colours(snapshot, proposal, inputs.facts, engine));

    std::vector<Finding> findings;
    if (const auto* diverges = std::get_if<Verdict::Diverges>(&judged.verdict.which()))
        findings.push_back(divergence_finding(diverges->divergence, proposal.round));
    return Level3Report{std::move(judged.verdict),
                        ValidationResult::merged(std::move(level2.validation), ValidationResult::make(std::move(findings))),
                        std::move(level2.quality), judged.implied_initial_colour};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level3
