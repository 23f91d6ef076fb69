/*
 * Builds rounds with float histories for the selector tests, either from given rows or drawn from
 * a seed. RandomBracket::draw first fills a Drawn with plain data, and the constructor then builds
 * the round, the bracket, its parameters and its context from it, in that order, since each step
 * needs the one before. All draws come from one running stream, so adding, removing or moving a
 * draw changes what every later one yields for the same seed.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection/floating_round_support.hpp"

#include <algorithm>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::testing_support {

namespace {

using namespace systems::swiss::fide_dutch;
using facts::floats::Float;
using facts::floats::FloatHistory;
using facts::floats::NoFloat;
using facts::floats::PairingAllocatedBye;
using facts::floats::RoundFloat;
using facts::floats::ScoredWithoutPlaying;
using procedures::relaxation_profile::RelaxationEntry;
using procedures::relaxation_profile::RelaxationProfile;

// Replaces the floats of the players found in the map; the others keep what table() gave them.
facts::RoundFacts with_floats(facts::RoundFacts facts, const FloatRows& floats) {
    for (auto& player : facts.players) {
        const auto found = floats.find(player.participant.value());
        if (found != floats.end()) player.floats = FloatHistory{found->second, facts.round};
    }
    return facts;
}

/// Draws from the engine's raw output only, so that one seed draws one round everywhere.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    /// 0 to bound - 1.
    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    /// True with probability percent / 100.
    bool chance(std::uint64_t percent) { return below(100) < percent; }

private:
    // The standard fixes this engine's output for a given seed but leaves the algorithms of the
    // library's distributions open, so none is used. below() takes a remainder instead, and its
    // bound must not be 0.
    std::mt19937_64 engine_;
};

}  // namespace

// The members are initialized in the order of the class, so facts is complete before compatibility
// and groups read it. The round is 4, which leaves rounds 1 to 3 for the floats.
FloatingRound::FloatingRound(std::vector<PlayerRow> rows, const FloatRows& floats, const Meetings& meetings,
                             std::optional<RelaxationProfile> profile)
    : facts(with_floats(table(4, std::move(rows)), floats)),
      compatibility(std::move(profile), facts, met(meetings)),
      groups(brackets::scoregroup::ScoreGroups::of(facts)) {}

// The flag of Float gives the direction: false is down, true is up.
RoundFloat down(std::uint64_t opponent) { return Float{pid(opponent), false}; }
RoundFloat up(std::uint64_t opponent) { return Float{pid(opponent), true}; }
RoundFloat level() { return NoFloat{}; }

std::unique_ptr<RandomBracket> RandomBracket::draw(std::uint64_t seed) {
    Draw draw(seed);
    Drawn drawn;
    const std::uint64_t players = 4 + draw.below(9);  // 4 to 12
    const std::uint64_t levels = 1 + draw.below(4);   // distinct scores at most
    static constexpr const char* kColours = "WB-";
    for (std::uint64_t id = 1; id <= players; ++id) {
        // The score is in halves. The largest deduction is 3 * 2 = 6, so the numerator runs from 6
        // (three points) down to 0 and the unsigned subtraction cannot wrap.
        const auto score = pts(static_cast<std::int64_t>(6 - draw.below(levels) * (1 + draw.below(2))), 2);
        std::string colours;
        for (int r = 0; r < 3; ++r) colours += kColours[draw.below(3)];
        // The colours are set later by rows_of: a pointer to the local string would dangle once
        // that string is moved or destroyed.
        PlayerRow row{id, static_cast<std::uint32_t>(id), score, "", draw.chance(10), {}};
        if (draw.chance(15)) {
            const auto round = 1 + static_cast<std::uint32_t>(draw.below(3));
            row.byes.push_back(draw.chance(50) ? earlier_bye(round) : scored_unplayed(round));
        }
        drawn.description += fmt::format("{}:{}/{}:{}{}{} ", id, score.numerator(), score.denominator(), colours,
                                         row.topscorer ? "T" : "", row.byes.empty() ? "" : "Y");
        drawn.rows.push_back(std::move(row));
        drawn.colours.push_back(std::move(colours));
        std::vector<RoundFloat> floats;
        // Of the 20 kinds, 0 to 3 float down, 4 to 7 float up, 8 and 9 are the two special entries
        // and the other ten are level, so half of the entries are no float. The opponent is drawn
        // even where it is not used, which keeps the number of draws per round constant.
        for (int r = 0; r < 3; ++r) {
            const std::uint64_t kind = draw.below(20);
            const std::uint64_t opponent = 1 + draw.below(players);
            floats.push_back(kind < 4    ? down(opponent)
                             : kind < 8  ? up(opponent)
                             : kind == 8 ? RoundFloat(PairingAllocatedBye{})
                             : kind == 9 ? RoundFloat(ScoredWithoutPlaying{})
                                         : level());
        }
        drawn.floats.emplace(id, std::move(floats));
    }
    // Visits each pair once, with a below b. Twelve players form 66 pairs, so 12 percent gives
    // about eight meetings.
    for (std::uint64_t a = 1; a <= players; ++a)
        for (std::uint64_t b = a + 1; b <= players; ++b)
            if (draw.chance(12)) {
                drawn.meetings.push_back({{a, b}, {1 + static_cast<std::uint32_t>(draw.below(3))}});
                drawn.description += fmt::format("{}-{} ", a, b);
            }
    // Six of the ten values set no profile, so most rounds are strict.
    switch (draw.below(10)) {
        case 0: drawn.profile = repeats_permitted(); break;
        case 1: drawn.profile = byes_permitted(); break;
        case 2:
            drawn.profile = RelaxationProfile{RelaxationEntry::forbidden(), RelaxationEntry::forbidden(),
                                              RelaxationEntry::unlimited()};
            break;
        case 3:
            drawn.profile = RelaxationProfile{RelaxationEntry::unlimited(), RelaxationEntry::unlimited(),
                                              RelaxationEntry::unlimited()};
            break;
        default: break;
    }
    drawn.group = draw.below(levels);
    // The players above the bracket are not known until the round is built, so a seed for choosing
    // them is kept instead.
    drawn.mdp_seed = draw.below(std::uint64_t{1} << 32);
    auto made = std::unique_ptr<RandomBracket>(new RandomBracket(seed, std::move(drawn)));
    // Covers each early end of the constructor; callers skip such a seed.
    if (!made->context) return nullptr;
    return made;
}

namespace {

// The pointers hold as long as drawn and its strings stay unchanged, so the rows must be used
// while it lives.
std::vector<PlayerRow> rows_of(const RandomBracket::Drawn& drawn) {
    std::vector<PlayerRow> rows = drawn.rows;
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].colours = drawn.colours[i].c_str();
    return rows;
}

/// The bracket of the drawn group, with up to three MDPs drawn from the groups above it.
brackets::bracket::Bracket bracket_of(const brackets::scoregroup::ScoreGroups& groups,
                                      const RandomBracket::Drawn& drawn) {
    // Fewer groups may form than were drawn: group 3 with two groups formed becomes 3 % 2 = 1.
    const std::size_t index = drawn.group % groups.groups.size();
    std::vector<domain::ids::ParticipantId> above;
    for (std::size_t g = 0; g < index; ++g)
        above.insert(above.end(), groups.groups[g].members.begin(), groups.groups[g].members.end());
    Draw draw(drawn.mdp_seed);
    std::vector<domain::ids::ParticipantId> moved_down;
    // Goes from the highest group downwards and stops drawing after three. For index 0 the list is
    // empty and nobody moves down.
    for (const auto player : above)
        if (moved_down.size() < 3 && draw.chance(40)) moved_down.push_back(player);
    return groups.bracket(index, std::move(moved_down));
}

}  // namespace

RandomBracket::RandomBracket(std::uint64_t seed, Drawn drawn)
    : seed(seed),
      description(drawn.description),
      round(rows_of(drawn), drawn.floats, drawn.meetings, drawn.profile),
      bracket(bracket_of(round.groups, drawn)) {
    description += fmt::format("group {} mdps {} profile {}", bracket.number, bracket.moved_down.size(),
                               drawn.profile ? "relaxed" : "strict");
    // On an error or without parameters, context stays empty, which draw() turns into null.
    auto computed = brackets::parameters::BracketParameters::of(round.compatibility, bracket);
    if (!computed.ok() || !computed.value()) return;
    parameters = *computed.value();
    auto made = criteria::context::BracketContext::make(round.compatibility, round.groups, bracket, *parameters);
    if (made.ok()) context = made.value();
}

}  // namespace quorvane_core::testing_support
