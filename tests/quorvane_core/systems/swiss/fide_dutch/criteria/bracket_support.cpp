/*
 * Builds the round and bracket fixtures that criteria tests judge candidates against. A TableRound
 * turns rows of players into facts, pair compatibility and score groups; a TableBracket then
 * derives a bracket, its parameters and its context from that round, and makes candidates from
 * pairs. Any step that is refused throws a Defect, so a badly written fixture stops the test at
 * once.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/bracket_support.hpp"

#include <string>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::testing_support {

namespace {

using namespace systems::swiss::fide_dutch;

brackets::parameters::BracketParameters parameters_of(const TableRound& round,
                                                       const brackets::bracket::Bracket& bracket) {
    // Two outcomes are turned into exceptions: an error, and a successful result that holds no
    // parameters.
    auto parameters = brackets::parameters::BracketParameters::of(round.compatibility, bracket);
    if (!parameters.ok()) throw Defect("fixture bracket parameters refused: " + parameters.error().message());
    if (!parameters.value()) throw Defect("fixture bracket has no parameters");
    return *parameters.value();
}

criteria::context::BracketContext context_of(const TableRound& round, const brackets::bracket::Bracket& bracket,
                                             const brackets::parameters::BracketParameters& parameters) {
    auto context = criteria::context::BracketContext::make(round.compatibility, round.groups, bracket, parameters);
    if (!context.ok()) throw Defect("fixture bracket context refused: " + context.error().message());
    return context.value();
}

}  // namespace

// Members are initialised in the order the class declares them, facts first, because the
// compatibility and the score groups are both built from the facts.
TableRound::TableRound(std::vector<PlayerRow> rows, const Meetings& meetings,
                       std::optional<procedures::relaxation_profile::RelaxationProfile> profile)
    : facts(table(4, std::move(rows))),
      compatibility(std::move(profile), facts, met(meetings)),
      groups(brackets::scoregroup::ScoreGroups::of(facts)) {}

// The declaration order matters here as well: the parameters need the bracket, and the context
// needs both.
TableBracket::TableBracket(const TableRound& round, std::size_t index, const std::vector<std::uint64_t>& moved_down)
    : bracket(round.groups.bracket(index, pids(moved_down))),
      parameters(parameters_of(round, bracket)),
      context(context_of(round, bracket, parameters)) {}

criteria::context::CandidateContext TableBracket::candidate(const RawPairs& pairs) const {
    auto candidate = context.candidate(pairs_of(pairs));
    if (!candidate.ok()) throw Defect("fixture candidate refused: " + candidate.error().message());
    // Failing C4 is reported as an absent value, not an error, so it needs its own check before
    // the value is moved out.
    if (!candidate.value()) throw Defect("fixture candidate fails C4");
    return std::move(*candidate.value());
}

}  // namespace quorvane_core::testing_support
