/*
 * Decides whether a round can go ahead under the absolute criteria or with a permitted departure,
 * and afterwards collects the departures the finished round holds. The feasibility decision turns
 * a completion computed beforehand into a strict candidate, a relaxed candidate or none, and the
 * permission decision then compares the least departure with the profile. The collecting functions
 * run at the other end of the round, because a colour conflict can name its player only once the
 * boards have colours.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round/feasibility.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/trace/payload.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/measure.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility {

namespace {

using chess::colour::ChessColour;
using procedures::relaxation::ColourConflict;
using criteria::completion::Incompleteness;
using criteria::completion::LegalCompletion;
using criteria::completion::NoByeCandidate;
using criteria::completion::PartnerShortage;
using criteria::completion::RelaxedCompletion;
using rules::config::error::ConfigurationError;
using R = ProcedureResult<FeasibleRound>;

// Both encodings share this writer, so the five counts keep one order. Reordering them changes the
// bytes of relaxed rounds and permitted departures alike.
void encode_measure(CanonicalWriter& writer, const DepartureMeasure& measure) {
    writer.u64(measure.repeated_games)
        .u64(measure.earlier_meetings)
        .u64(measure.ineligible_byes)
        .u64(measure.ineligibility_reasons)
        .u64(measure.colour_conflicts);
}

/// A scoring parameter the procedure cannot use, as the procedure's configuration error: a
/// refused read as it is, a value that is missing or not points as a type mismatch naming it.
ConfigurationError scoring_failure(common::error::SwissError error) {
    using namespace common::error;
    // The error type covers more cases than a scoring read can produce. The final branch marks
    // those as impossible here, so a new way for that read to fail needs its own branch above.
    return std::visit(
        [](auto&& failure) -> ConfigurationError {
            using F = std::decay_t<decltype(failure)>;
            if constexpr (std::same_as<F, Configuration>) return std::move(failure.error);
            else if constexpr (std::same_as<F, ParameterType> || std::same_as<F, MissingParameter>)
                return rules::config::error::ValueTypeMismatch{failure.parameter};
            else unreachable("reading the scoring points fails only for a scoring parameter");
        },
        std::move(error).which());
}

}  // namespace

std::uint64_t FeasibleRound::players() const {
    return std::visit([](const auto& round) { return round.players; }, case_);
}

void FeasibleRound::encode(CanonicalWriter& writer) const {
    // The two cases use different tags, so a strict and a relaxed round with the same number of
    // players do not encode alike.
    if (const auto* relaxed = std::get_if<Relaxed>(&case_)) {
        writer.tag("quorvane.dutch.relaxed_feasible_round").u64(relaxed->players);
        encode_measure(writer, relaxed->departures);
        return;
    }
    writer.tag("quorvane.dutch.feasible_round").u64(players());
}

Summary FeasibleRound::summarize() const { return {diagnostics::ambiguity::SummaryItem::players(players())}; }

ProcedureResult<FeasibleRound> RoundFeasibility::run(const SwissRoundContext& state, const SwissAccess& access) const {
    using rules::config::parameter::ParameterValue;
    // The points are only checked, not used further: the read itself is what counts. Coming first,
    // it also lets a bad scoring value be reported ahead of a bad number of rounds.
    auto scoring = common::parameters::ScoringPoints::read(access);
    if (!scoring.ok()) return R::configuration_failed(scoring_failure(std::move(scoring).error()));

    constexpr auto parameter = common::parameters::kNumberOfRounds;
    auto rounds = access.get_at(parameter, rules::config::parameter::ScopeKey::tournament());
    if (!rounds.ok()) return R::configuration_failed(std::move(rounds).error());
    // A successful read may still hold no value. That is missing input, kept apart from the
    // refused read above, which is a configuration error.
    if (!rounds.value()) return R::missing_input();
    const auto* integer = std::get_if<ParameterValue::Integer>(&rounds.value()->value.which());
    if (integer == nullptr) return R::configuration_failed(rules::config::error::ValueTypeMismatch{parameter});
    // 0 is refused and 1 accepted; at the top 4294967295 still passes and 4294967296 does not, so
    // an accepted value fits 32 bits.
    if (integer->value < 1 || integer->value > std::numeric_limits<std::uint32_t>::max())
        return R::configuration_failed(rules::config::error::ValueOutOfRange{parameter});

    // Tested after the reads, so a decision built without a completion still records the
    // parameters it depends on and reports their errors first.
    if (completion == nullptr) return R::missing_input();
    if (std::holds_alternative<LegalCompletion>(*completion))
        return R::candidates({FeasibleRound::Strict{state.players}});
    if (const auto* relaxed = std::get_if<RelaxedCompletion>(completion))
        return R::candidates({FeasibleRound::Relaxed{state.players, relaxed->least()}});
    // An incomplete round is the case left over once the legal and relaxed completions are
    // handled.
    return R::no_candidate(kInfeasibleRoundRule);
}

void PermittedDeparture::encode(CanonicalWriter& writer) const {
    writer.tag("quorvane.dutch.permitted_departure");
    encode_measure(writer, measure);
}

Summary PermittedDeparture::summarize() const {
    // The summary leaves out the earlier meetings and the ineligibility reasons, which the
    // encoding does include. Two measures can therefore share a summary and still encode
    // differently.
    return {diagnostics::ambiguity::SummaryItem::departures(measure.repeated_games, measure.ineligible_byes,
                                                            measure.colour_conflicts)};
}

ProcedureResult<PermittedDeparture> RelaxationPermission::run(const SwissRoundContext&, const SwissAccess&) const {
    // An empty list of breaches is the permission. Which breach was found does not reach the
    // result, only that there was one.
    if (!procedures::relaxation::profile_breaches(profile, least).empty())
        return ProcedureResult<PermittedDeparture>::no_candidate(kInfeasibleRoundRule);
    return ProcedureResult<PermittedDeparture>::candidates({PermittedDeparture{least}});
}

TraceContext feasibility_context(const Completion& completion, TraceContext context, TraceSink& sink) {
    using namespace diagnostics::trace::payload;
    context.rule = kInfeasibleRoundRule;
    const Incompleteness* strict = std::get_if<Incompleteness>(&completion);
    // A relaxed completion keeps the reason the strict round failed, so a round that goes on to be
    // paired with departures is still explained by its strict obstruction.
    if (const auto* relaxed = std::get_if<RelaxedCompletion>(&completion)) strict = &relaxed->incompleteness;
    if (strict == nullptr) return context;

    std::optional<evaluation::criterion::CriterionId> criterion;
    std::string_view article;
    std::vector<ParticipantId> players;
    if (const auto* no_bye = std::get_if<NoByeCandidate>(&strict->obstruction)) {
        criterion = evaluation::criterion::CriterionId("c2");
        article = "2.1.2";
        for (const auto& entry : no_bye->players) players.push_back(entry.participant);
    } else {
        criterion = evaluation::criterion::CriterionId("c4");
        article = "2.2.1";
        players = strict->unpartnered;
        if (players.empty())
            for (const auto& group : std::get<PartnerShortage>(strict->obstruction).groups)
                players.insert(players.end(), group.players.begin(), group.players.end());
    }
    // The players are set before the copy for the rejection is taken, so both contexts name the
    // same ones. The copy then cites the article of C2 or C4, while the returned context keeps
    // Art. 1.9.3.
    context = std::move(context).about(players);

    if (sink.accepts(kind_of<CandidateRejected>())) {
        TraceContext rejected = context;
        rejected.decision = procedures::decision::kRoundFeasibility;
        rejected.rule = RuleReference{"C.04.3", article};
        sink.emit(std::move(rejected), CandidateRejected{std::nullopt, *criterion,
                                                         evaluation::measure::CriterionMeasure::boolean(true)});
    }
    return context;
}

Result<Departure, DutchError> colour_conflict_allocated(const RoundFacts& facts, std::span<const RoundBoard> boards,
                                                        Departure departure) {
    // The detail is a view into the departure, which must therefore stay unmoved until the last
    // line has used the conflict and the pair.
    const auto* conflict = std::get_if<ColourConflict>(&departure.detail());
    if (conflict == nullptr) return departure;
    const auto& pair = departure.participants();
    if (pair.size() != 2) throw Defect("a colour conflict names the two players of a pair");

    // The departure lists its two players without regard to colour, so the board is matched either
    // way round.
    const auto board = std::find_if(boards.begin(), boards.end(), [&pair](const RoundBoard& b) {
        return (b.white == pair[0] && b.black == pair[1]) || (b.white == pair[1] && b.black == pair[0]);
    });
    if (board == boards.end())
        return fail(error::RelaxedRoundInconsistent{procedures::relaxation::RelaxedRoundCondition::NotAdmissible});

    // The player who did not get the colour both prefer received the other one.
    const ChessColour received = conflict->colour.opposite();
    const ParticipantId player = received == ChessColour::White ? board->white : board->black;
    const auto* facts_of = facts.player(player);
    if (facts_of == nullptr) return fail(error::PlayerNotToBePaired{player});

    std::vector<RuleReference> broken;
    // C.04.1 Art. 6: a colour difference beyond +2 or -2.
    const std::int64_t step = received == ChessColour::White ? 1 : -1;
    // The stored difference does not yet include this round, so the game being allocated is added
    // here. A player at +2 who receives White reaches 3 and breaks the rule; receiving Black he
    // goes to 1 and does not.
    const std::int64_t difference = facts_of->colour.difference + step;
    if (difference >= 3 || difference <= -3) broken.push_back({"C.04.1", "6"});
    // C.04.1 Art. 7: the same colour three times running, counting played games only.
    const auto& played = facts_of->colour.played;
    // The size test comes first because the indexes would wrap around on a shorter history. After
    // White, White a third White is reported; after White, Black it is not. Both articles can be
    // broken at once, and then 6 is listed before 7.
    if (played.size() >= 2 && played[played.size() - 1] == received && played[played.size() - 2] == received)
        broken.push_back({"C.04.1", "7"});
    // The allocation is recorded even when no rule is broken; the list is then empty and the
    // player is still named.
    return Departure::with_allocation(std::move(departure), player, std::move(broken));
}

Result<RoundRelaxation, DutchError> round_relaxation(const PairCompatibility& compatibility,
                                                     std::span<const ParticipantPair> pairs,
                                                     std::optional<ParticipantId> bye,
                                                     std::span<const RoundBoard> boards,
                                                     const RelaxationProfile& profile, const DepartureMeasure& least) {
    using procedures::relaxation::RelaxedRoundCondition;
    // Two outcomes are kept apart: an error of the compatibility is passed on as it is, while an
    // empty optional means that a pair or the bye is not admissible.
    auto departures = TRY(compatibility.departures(pairs, bye));
    if (!departures) return fail(error::RelaxedRoundInconsistent{RelaxedRoundCondition::NotAdmissible});
    std::vector<Departure> allocated;
    allocated.reserve(departures->size());
    for (Departure& departure : *departures)
        allocated.push_back(TRY(colour_conflict_allocated(compatibility.facts(), boards, std::move(departure))));
    // Sorting makes the order follow from the departures themselves and not from the order in
    // which the pairs were given.
    std::sort(allocated.begin(), allocated.end());
    // The departures are collected afresh from the finished round and only here held against the
    // profile and the granted measure, so a pairing that strayed from its permission ends as an
    // error naming the failed condition.
    auto relaxation = RoundRelaxation::make(profile, least, std::move(allocated));
    if (!relaxation.ok()) return fail(error::RelaxedRoundInconsistent{relaxation.error()});
    return std::move(relaxation).value();
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::round::feasibility
