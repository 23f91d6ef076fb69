/*
 * Tests one pair against C1 and C3 and builds the records that report breaches, C2 included. The
 * pair check ranks the two players first, since the factories store ids in the order given and do
 * not sort them. Both tests run independently, so one pair can yield two records.
 */
#include "quorvane_core/systems/swiss/fide_dutch/criteria/absolute.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute {

std::optional<ChessColour> absolute_preference(const PlayerFacts& player) {
    if (player.colour.strength != facts::colour::PreferenceStrength::Absolute) return std::nullopt;
    return player.colour.preference;
}

Violation Violation::repeated_game(ParticipantId higher, ParticipantId lower) {
    // Values fill the members by position, so this and the next two factories depend on the
    // declaration order in Violation.
    return {AbsoluteCriterion::C1, {higher, lower}, std::nullopt, std::nullopt};
}

Violation Violation::colour_conflict(ParticipantId higher, ParticipantId lower, ChessColour colour) {
    return {AbsoluteCriterion::C3, {higher, lower}, colour, std::nullopt};
}

Violation Violation::ineligible_bye(ParticipantId player, PabIneligibility ineligibility) {
    return {AbsoluteCriterion::C2, {player}, std::nullopt, ineligibility};
}

bool ranks_above(const PlayerFacts& a, const PlayerFacts& b) {
    // Players equal in score and TPN rank above each other in neither direction, which keeps the
    // comparison strict.
    if (a.score != b.score) return a.score > b.score;
    return a.tpn < b.tpn;
}

std::vector<Violation> pair_violations(const PlayedPairs& played, const PlayerFacts& a, const PlayerFacts& b) {
    // With equal scores and TPNs 7 for `a` and 4 for `b`, `b` becomes higher and `a` lower.
    const PlayerFacts& higher = ranks_above(a, b) ? a : b;
    const PlayerFacts& lower = ranks_above(a, b) ? b : a;
    std::vector<Violation> violations;
    if (played.met(a.participant, b.participant))
        violations.push_back(Violation::repeated_game(higher.participant, lower.participant));
    // Topscorers are exempt from C3 (C.04.3 Art. 2.1.3); a player without a preference never
    // takes part in a colour conflict.
    if (!a.topscorer && !b.topscorer) {
        auto colour_a = absolute_preference(a);
        auto colour_b = absolute_preference(b);
        // Two empty optionals compare equal, so `colour_a` must be tested first.
        if (colour_a && colour_a == colour_b)
            violations.push_back(Violation::colour_conflict(higher.participant, lower.participant, *colour_a));
    }
    return violations;
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute
