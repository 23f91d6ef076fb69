/*
 * Judges a proposed round against the pairing rules and, if an engine pairing is given, against
 * its quality. Level 1 runs first, and its errors end the check, because the later steps rely on
 * what it established. The tournament state is then turned into facts about the round's players,
 * from which the absolute criteria, completeness and colours are checked, all adding to one shared
 * list of findings. Bracket quality is worked out only if that list holds no error. A failure to
 * judge leaves as a ValidationError instead of a finding, blamed on the input or on the engine.
 */
#include "quorvane_core/systems/swiss/fide_dutch/validation/level2.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/admission.hpp"
#include "quorvane_core/systems/swiss/common/eligibility.hpp"
#include "quorvane_core/systems/swiss/common/rematch.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/brackets/scoregroup.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/colour/allocation.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/compatibility.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/criteria/completion.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::validation::level2 {

namespace {

using colour::allocation::ColourRule;
using colour::allocation::PairColours;
using common::admission::AbsoluteCriterion;
using compatibility::PairCompatibility;
using compatibility::ParticipantPair;
using domain::participation::ParticipationKind;
using error::as_defect;
using error::as_input;
using quorvane_core::validation::result::kSeverityError;
using quorvane_core::validation::result::kSeverityWarning;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;

/// The first pairing-allocated bye of the proposal; level 1 allows at most one.
const ParticipationRecord* bye_of(const ProposedRound<ChessColour>& proposal) {
    // The result points into the proposal, so it is valid only as long as the proposal is; null
    // means that no bye was proposed.
    for (const auto& record : proposal.participations)
        if (record.kind.kind() == ParticipationKind::Kind::PairingAllocatedBye) return &record;
    return nullptr;
}

/// The findings of the absolute criteria the pairs and the bye break (C.04.3 Art. 2.1).
void record_violations(std::span<const criteria::absolute::Violation> violations, std::span<const ProposedBoard> boards,
                       Findings& findings) {
    for (const auto& violation : violations) {
        std::vector<Reference> references{rule_reference(common::admission::rule(violation.criterion))};
        for (ParticipantId participant : violation.participants) references.push_back(Reference::participant(participant));
        // C2 concerns the bye and has no board to cite. For the other criteria the board is added
        // only if one seats these two participants.
        if (violation.criterion != AbsoluteCriterion::C2 && violation.participants.size() == 2)
            if (const ProposedBoard* board = board_holding(boards, violation.participants[0], violation.participants[1]))
                references.push_back(Reference::encounter(board->encounter));
        // Exactly one case consumes the references, so one violation yields at most one finding.
        switch (violation.criterion) {
            case AbsoluteCriterion::C1: findings.add(kC1Rematch, kSeverityError, std::move(references)); break;
            case AbsoluteCriterion::C2: findings.add(kC2PabNotEligible, kSeverityError, std::move(references)); break;
            case AbsoluteCriterion::C3:
                findings.add(kC3SameAbsolutePreference, kSeverityError, std::move(references));
                break;
        }
    }
}

/// After a colour deviation, the basic rules' limits for players who are not topscorers: a
/// colour difference beyond 2 (C.04.1 Art. 6) and the same colour three times running (Art. 7).
void record_colour_limits(const facts::PlayerFacts& white, const facts::PlayerFacts& black, EncounterId encounter,
                          Findings& findings) {
    // One topscorer on the board is enough to skip the check for both players.
    if (white.topscorer || black.topscorer) return;
    auto check = [&](const facts::PlayerFacts& player, ChessColour given) {
        const std::int64_t step = given == ChessColour::White ? 1 : -1;
        // The difference is White games less Black games, including this one: a player at +2 given
        // White reaches +3 and is reported, while Black would bring the same player to +1.
        const std::int64_t difference = player.colour.difference + step;
        const std::vector<Reference> about{Reference::participant(player.participant), Reference::encounter(encounter)};
        if (difference > 2 || difference < -2) {
            auto references = about;
            references.push_back(Reference::rule("C.04.1", "6"));
            findings.add(kColourDifferenceBeyondTwo, kSeverityWarning, std::move(references));
        }
        const auto& played = player.colour.played;
        // Only the last two played colours matter, since this board would be the third in a row.
        // With fewer than two there can be no such run.
        if (played.size() >= 2 && played[played.size() - 1] == given && played[played.size() - 2] == given) {
            // Works on a copy because the same player can break both limits, and each finding
            // cites its own article.
            auto references = about;
            references.push_back(Reference::rule("C.04.1", "7"));
            findings.add(kSameColourThreeTimes, kSeverityWarning, std::move(references));
        }
    };
    check(white, ChessColour::White);
    check(black, ChessColour::Black);
}

}  // namespace

Reference rule_reference(RuleReference rule) { return Reference::rule(rule.document, rule.article); }

// Here the rule comes first among the references, whereas warning() puts it last.
void Findings::error(RuleReference rule, Reference reference) {
    add(kNoFidePairing, kSeverityError, {rule_reference(rule), reference});
}

void Findings::warning(RuleReference rule, std::vector<Reference> references) {
    references.push_back(rule_reference(rule));
    add(kQualityBelowEngine, kSeverityWarning, std::move(references));
}

// The one place where findings are created, so they share the same level and keep the order in
// which the checks ran.
void Findings::add(std::string_view code, std::uint8_t severity, std::vector<Reference> references) {
    findings_.push_back(Finding::make(kLevel, code, severity, std::move(references)));
}

// Warnings do not count. check_level2 uses this to decide whether comparing quality makes sense.
bool Findings::has_error() const {
    return std::any_of(findings_.begin(), findings_.end(),
                       [](const Finding& finding) { return finding.severity() == kSeverityError; });
}

// Must run after level 1 has passed, because a round that does not follow the history is treated
// here as a defect and not as an error to return.
Result<RoundInputs, DutchError> facts_of(const TournamentSnapshot<ChessColour>& snapshot, RoundNumber round,
                                         const std::set<ParticipantId>& absent) {
    const SwissAccess access(common::parameters::schema(), snapshot.configuration());
    auto derived = state::derive::derive(snapshot, round);
    if (!derived.ok()) {
        // A score overflow can come from the data itself, so it is passed on as a Dutch error
        // naming the participant. Any other derivation error contradicts what level 1 established.
        const auto* overflow = std::get_if<state::derive::ScoreOverflow>(&derived.error().which());
        if (overflow == nullptr) throw Defect("Level 1 checked that the round follows the history");
        return fail(common::error::ScoreOverflow{overflow->participant});
    }
    auto state = std::move(derived).value();
    const auto eligibility = TRY(common::eligibility::RoundEligibility::of(state, absent));
    const auto scoring = TRY(common::parameters::ScoringPoints::read(access));
    const auto rounds = TRY(common::parameters::number_of_rounds(access));
    // The parameter may be read successfully and still be absent; the facts cannot be derived
    // without it, so absence becomes an error here.
    if (!rounds) return fail(common::error::MissingParameter{common::parameters::kNumberOfRounds});
    auto facts = TRY(RoundFacts::derive(state, eligibility, scoring, *rounds));
    return RoundInputs{std::move(state), std::move(facts)};
}

std::set<ParticipantId> absent_of(const ProposedRound<ChessColour>& proposal) {
    std::set<ParticipantId> absent;
    for (const auto& record : proposal.participations)
        if (record.kind.kind() != ParticipationKind::Kind::PairingAllocatedBye) absent.insert(record.participant);
    return absent;
}

Result<PairCompatibility, DutchError> strict_compatibility(const RoundInputs& inputs) {
    // The played pairs are read among the round's players in ascending order.
    std::vector<ParticipantId> players;
    players.reserve(inputs.facts.index.size());
    // The index is keyed by participant, so walking it gives the ascending order without a
    // separate sort.
    for (const auto& [participant, position] : inputs.facts.index) players.push_back(participant);
    auto played = TRY(common::rematch::PlayedPairs::among(inputs.state, players));
    return PairCompatibility(std::nullopt, inputs.facts, std::move(played));
}

// Matches the two players whichever colours they have. The result points into `boards` and is null
// if they do not meet.
const ProposedBoard* board_holding(std::span<const ProposedBoard> boards, ParticipantId a, ParticipantId b) {
    for (const ProposedBoard& board : boards)
        if ((board.white == a && board.black == b) || (board.white == b && board.black == a)) return &board;
    return nullptr;
}

Result<PairColours, ValidationError> allocation_of(const RoundFacts& facts, const ProposedBoard& board) {
    const auto* white = facts.player(board.white);
    // A seated player unknown to the facts stops the validation with an error instead of adding a
    // finding. White is looked up first, so White is the one named if both are unknown.
    if (white == nullptr) return fail(error::EngineDefect{fide_dutch::error::PlayerNotToBePaired{board.white}});
    const auto* black = facts.player(board.black);
    if (black == nullptr) return fail(error::EngineDefect{fide_dutch::error::PlayerNotToBePaired{board.black}});
    return as_defect(colour::allocation::allocate_colours(*white, *black));
}

// None is returned only if the allocation waits for the initial colour and no such colour is
// given. A decided allocation ignores `initial` and keeps the rule that decided it.
std::optional<ExpectedWhite> expected_white(const PairColours& allocation, std::optional<ChessColour> initial) {
    if (const auto* decided = std::get_if<PairColours::Decided>(&allocation.which()))
        return ExpectedWhite{decided->allocation.white, decided->allocation.rule};
    if (!initial) return std::nullopt;
    const auto& waiting = std::get<PairColours::Waiting>(allocation.which());
    return ExpectedWhite{waiting.with_initial_colour(*initial).white, ColourRule::InitialColour};
}

std::vector<ProposedBoard> boards_of(const ProposedRound<ChessColour>& proposal) {
    std::vector<ProposedBoard> boards;
    boards.reserve(proposal.encounters.size());
    for (const auto& encounter : proposal.encounters) {
        std::optional<ParticipantId> white;
        std::optional<ParticipantId> black;
        for (const auto& seat : encounter.seats) {
            // A seat that is not White counts as Black, and the first seat of each colour is the
            // one kept.
            auto& side = seat.role == ChessColour::White ? white : black;
            if (!side) side = seat.participant;
        }
        // Relies on level 1 having passed; without both colours no board could be formed.
        if (!white || !black) throw Defect("Level 1 checked the roles of every encounter");
        boards.push_back({encounter.id, *white, *black});
    }
    return boards;
}

// Confirms that the engine's pairing covers exactly this round's players before its boards are
// compared with the proposal.
Result<void, DutchError> check_engine(const RoundFacts& facts, const RoundPairing& engine, RoundNumber round) {
    std::vector<ParticipantId> listed;
    if (engine.bye) listed.push_back(engine.bye->participant);
    for (const auto& board : engine.boards) {
        listed.push_back(board.white);
        listed.push_back(board.black);
    }
    const std::set<ParticipantId> distinct(listed.begin(), listed.end());
    // Together the three tests make the list a rearrangement of the round's players: no repeats,
    // the same number, and each one known. For players 1 to 4, the list 1, 2, 3, 3 fails at once,
    // with 3 distinct entries against 4 listed.
    const bool same_players = distinct.size() == listed.size() && listed.size() == facts.players.size() &&
                              std::all_of(listed.begin(), listed.end(), [&facts](ParticipantId participant) {
                                  return facts.index.contains(participant);
                              });
    if (engine.round != round || !same_players) return fail(fide_dutch::error::EnginePairingOfOtherPlayers{round});
    return {};
}

Result<void, ValidationError> check_completeness(const RoundFacts& facts, const SwissAccess& access,
                                                 std::span<const ProposedBoard> boards,
                                                 const ParticipationRecord* bye, Findings& findings) {
    std::set<ParticipantId> paired;
    // The bye holder counts as paired, so only players with neither a board nor the bye are
    // reported below.
    if (bye != nullptr) paired.insert(bye->participant);
    for (const ProposedBoard& board : boards) {
        paired.insert(board.white);
        paired.insert(board.black);
    }
    for (const auto& player : facts.players)
        if (!paired.contains(player.participant))
            findings.add(kPlayerNotPaired, kSeverityError,
                         {Reference::participant(player.participant), Reference::rule("C.04.3", "1.9.1")});
    // The remaining checks concern the bye alone. If an odd player was left without a board, the
    // loop above has already reported it.
    if (bye == nullptr) return {};

    const std::vector<Reference> about{Reference::participant(bye->participant), Reference::rule("C.04.1", "3")};
    // The player count includes the bye holder. Nine players fill four boards and leave one for
    // the bye, while eight fill four boards and need none.
    if (facts.players.size() % 2 == 0) findings.add(kPabNotRequired, kSeverityError, about);
    constexpr auto parameter = common::parameters::kPabPoints;
    const auto points = TRY(as_input(access.get_at(parameter, ScopeKey::tournament())));
    // A missing or wrongly typed parameter says nothing about the proposal, so it is returned as
    // invalid input and ends the validation instead of becoming a finding.
    if (!points) return fail(error::InvalidInput{common::error::MissingParameter{parameter}});
    const auto* value = std::get_if<ParameterValue::Points>(&points->value.which());
    if (value == nullptr) return fail(error::InvalidInput{common::error::ParameterType{parameter}});
    // Both are in lowest terms, so equal points are equal field by field.
    if (value->value != bye->points) findings.add(kPabPoints, kSeverityError, about);
    return {};
}

// Compares the White player of each board with the one the allocation expects. Deviations are
// warnings, so they do not keep the quality comparison from running.
Result<void, ValidationError> check_colours(const RoundFacts& facts, const SwissAccess& access,
                                            std::span<const ProposedBoard> boards, Findings& findings) {
    for (const ProposedBoard& board : boards) {
        const PairColours allocation = TRY(allocation_of(facts, board));
        std::vector<Reference> references{Reference::participant(board.white), Reference::participant(board.black),
                                          Reference::encounter(board.encounter)};
        // Starts empty for each board and is filled only if the allocation waits for it. A round
        // whose boards are all decided by the players' colours therefore never reads the
        // parameter.
        std::optional<ChessColour> initial;
        if (std::holds_alternative<PairColours::Waiting>(allocation.which())) {
            // Left to the initial colour (C.04.3 Art. 5.2.5), read for this board.
            initial = TRY(as_input(common::parameters::initial_colour(access)));
            if (!initial) {
                references.push_back(rule_reference(colour::allocation::reference(ColourRule::InitialColour)));
                findings.add(kColoursUndecided, kSeverityWarning, std::move(references));
                // Without an initial colour there is no expected White to compare with, and the
                // references have already been moved into the finding.
                continue;
            }
        }
        // The value is present at this point: either the allocation is decided, or the branch
        // above has obtained an initial colour.
        const ExpectedWhite expected = *expected_white(allocation, initial);
        // A board with the expected colours ends here, so the colour limits below are checked only
        // for a deviation.
        if (expected.white == board.white) continue;
        references.push_back(rule_reference(colour::allocation::reference(expected.rule)));
        findings.add(kColoursNotArticle5, kSeverityWarning, std::move(references));
        // allocation_of found both players.
        record_colour_limits(*facts.player(board.white), *facts.player(board.black), board.encounter, findings);
    }
    return {};
}

Result<Level2Report, ValidationError> check_level2(const TournamentSnapshot<ChessColour>& snapshot,
                                                   const ProposedRound<ChessColour>& proposal,
                                                   const RoundPairing* engine) {
    ValidationResult level1 = quorvane_core::validation::level1::check_level1(snapshot, proposal);
    // The later steps throw or misread the proposal if roles or history are wrong, so level 1
    // errors are returned alone, without a quality report.
    if (level1.errors() != 0) return Level2Report{std::move(level1), std::nullopt};

    const RoundNumber round = proposal.round;
    const SwissAccess access(common::parameters::schema(), snapshot.configuration());
    // Failures while reading the state and the played pairs are blamed on the input; from the
    // engine check on, failures of the judgement itself are blamed on the engine.
    const RoundInputs inputs = TRY(as_input(facts_of(snapshot, round, absent_of(proposal))));
    const RoundFacts& facts = inputs.facts;
    const PairCompatibility compatibility = TRY(as_input(strict_compatibility(inputs)));
    // Checked before any findings are gathered, so a pairing of other players or of another round
    // is rejected before its boards are used below.
    if (engine != nullptr) TRY(as_defect(check_engine(facts, *engine, round)));

    const std::vector<ProposedBoard> boards = boards_of(proposal);
    std::vector<ParticipantPair> pairs;
    pairs.reserve(boards.size());
    // Keeps the order of the boards, with White first in each pair.
    for (const ProposedBoard& board : boards) pairs.emplace_back(board.white, board.black);
    const ParticipationRecord* bye = bye_of(proposal);
    const std::optional<ParticipantId> bye_holder =
        bye != nullptr ? std::optional<ParticipantId>(bye->participant) : std::nullopt;

    Findings findings;
    // Whether the round can be paired at all under the absolute criteria (C.04.3 Art. 1.9.3);
    // the other checks still run.
    const auto completion = TRY(as_defect(criteria::completion::check_round(compatibility)));
    // This finding is about the round and not about the proposed boards, so it cites the round
    // number.
    if (std::holds_alternative<criteria::completion::Incompleteness>(completion))
        findings.error({"C.04.3", "1.9.3"}, Reference::round(round));
    const auto violations = TRY(as_defect(compatibility.evaluate(pairs, bye_holder)));
    record_violations(violations, boards, findings);
    TRY(check_completeness(facts, access, boards, bye, findings));
    TRY(check_colours(facts, access, boards, findings));

    std::optional<QualityReport> report;
    // Quality is compared only between pairings that are allowed. Warnings, such as those about
    // colours, do not prevent it.
    if (!findings.has_error()) {
        // Both pairings are split into brackets from the same scoregroups, which gives the
        // comparison a common basis.
        const auto groups = brackets::scoregroup::ScoreGroups::of(facts);
        auto proposed = TRY(as_defect(quality::brackets(compatibility, groups, pairs)));
        std::optional<std::vector<quality::BracketQuality>> engine_brackets;
        // This value stays in the report if no engine pairing was given; the absent engine
        // brackets tell that case from a real comparison.
        quality::QualityComparison comparison = quality::QualityComparison::Identical{};
        if (engine != nullptr) {
            std::vector<ParticipantPair> engine_pairs;
            engine_pairs.reserve(engine->boards.size());
            for (const auto& board : engine->boards) engine_pairs.emplace_back(board.white, board.black);
            engine_brackets = TRY(as_defect(quality::brackets(compatibility, groups, engine_pairs)));
            comparison = quality::compare(proposed, *engine_brackets);
            const auto* decided = std::get_if<quality::QualityComparison::Decided>(&comparison.which());
            // Only a worse proposal earns a warning. Other outcomes are still kept in the report.
            if (decided != nullptr && decided->proposal_worse) {
                if (const auto criterion = selection::QualityCriterion::of_id(decided->criterion.text())) {
                    // Brackets are numbered from 1 and the vectors from 0, so bracket 1 is read at
                    // position 0 in both.
                    const std::size_t position = decided->bracket - 1;
                    std::vector<Reference> references{Reference::round(round)};
                    for (ParticipantId player : quality::differing_players(proposed[position], (*engine_brackets)[position]))
                        references.push_back(Reference::participant(player));
                    findings.warning(criterion->rule(), std::move(references));
                }
            }
        }
        // The brackets are moved only now, because the comparison and the search for differing
        // players above still read them.
        report = QualityReport{std::move(proposed), std::move(engine_brackets), std::move(comparison)};
    }
    // Level 1 had no errors, but its result is still merged in so that its other findings are not
    // lost.
    return Level2Report{ValidationResult::merged(std::move(level1), ValidationResult::make(findings.findings())),
                        std::move(report)};
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::validation::level2
