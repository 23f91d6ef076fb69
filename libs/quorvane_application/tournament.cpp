/*
 * Creates or imports a chess tournament under the one supported ruleset, holds it as a snapshot
 * plus the details kept beside it, and guards changes to it. Set-up runs from settings and players
 * through the schema into a built snapshot; import rebuilds a given configuration through the same
 * schema. Both then check the order of the scoring and the size of its points before a Tournament
 * is constructed. Later changes of rounds or enrolments arrive as whole snapshots through commit,
 * while the setters touch only the data beside the snapshot. Whether the snapshot has recorded
 * rounds decides which tie-break changes are open. Refusals come back as ApplicationError; a
 * broken internal promise throws Defect or ends in unreachable.
 */
#include "quorvane_application/tournament.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

#include "quorvane_application/random/source.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/diagnostics/tiebreak_policy.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"

namespace quorvane_application::tournament {

namespace {

using quorvane_core::fail;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::ids::TournamentId;
using quorvane_core::rules::config::error::ConfigurationError;
using quorvane_core::rules::config::parameter::ConfiguredValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::state::snapshot::SnapshotBuilder;
using quorvane_core::systems::swiss::common::parameters::ScoringPoints;
using quorvane_core::systems::swiss::common::parameters::SwissAccess;
using quorvane_core::systems::swiss::fide_dutch::ruleset::kFideDutch;
namespace config_error = quorvane_core::rules::config::error;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

// Upper bound shared by round counts, pairing numbers and round numbers here; code that adds one
// to such a number tests against it first, since the sum would wrap to 0.
constexpr std::uint32_t kLargestNumber = std::numeric_limits<std::uint32_t>::max();

/// The configured value a setting stands for.
Result<ParameterValue, ApplicationError> value_of(const Schema& schema, ParameterId parameter,
                                                  const Setting& setting) {
    // Only a Choice needs the schema, because its option text has to be matched against the
    // options the parameter defines. The other alternatives convert directly.
    return std::visit(
        [&](const auto& given) -> Result<ParameterValue, ApplicationError> {
            if constexpr (std::is_same_v<std::decay_t<decltype(given)>, Setting::Choice>)
                return choice(schema, parameter.text(), given.option);
            else return ParameterValue(given);
        },
        setting.value);
}

/// The configuration given at set-up, every setting checked in order; the first refusal wins.
Result<TournamentConfiguration, ApplicationError> configure(const Schema& schema,
                                                            const std::vector<TournamentSetup::Entry>& settings) {
    // Built up locally and returned only when the last entry has passed, so a refusal leaves no
    // half-filled configuration behind.
    TournamentConfiguration configuration;
    for (const TournamentSetup::Entry& entry : settings) {
        // The form of the name is tested before the lookup, so a malformed name and a well-formed
        // but unknown one are refused with different errors.
        if (!quorvane_core::rules::config::parameter::is_valid_parameter_id(entry.parameter))
            return fail(ConfigurationError(config_error::InvalidParameterId{}));
        const auto* definition = schema.find(entry.parameter);
        if (definition == nullptr) return fail(ConfigurationError(config_error::UnknownParameterName{}));
        ParameterId parameter = definition->id;  // the schema's own identifier from here on
        ParameterValue value = TRY(value_of(schema, parameter, entry.setting));
        ValueSource value_source = source(entry.origin);
        // The check comes before the insert and sees the source as well as the value. This loop
        // does not compare entries with each other; a parameter given twice reaches insert twice.
        TRY(schema.check_value(parameter, ScopeKey::tournament(), value, value_source));
        TRY(configuration.insert(parameter, ScopeKey::tournament(), value, value_source));
    }
    return configuration;
}

/// The configuration of an imported snapshot, rebuilt value by value through the schema.
Result<TournamentConfiguration, ApplicationError> reconfigure(const Schema& schema,
                                                              const TournamentConfiguration& given) {
    // Starts empty instead of copying the given configuration, so that a value gets in only
    // through a schema-aware call. The result may therefore differ from what was given, which
    // import tests for.
    TournamentConfiguration configuration;
    // The random events first: each puts its drawn value back with its source.
    for (const auto& [key, event] : given.random_events()) TRY(configuration.record_random_event(schema, event));
    // Values are keyed by parameter and scope together, and the scope is carried over; set-up, by
    // contrast, writes at tournament scope only.
    for (const auto& [key, configured] : given.values()) {
        const auto& [parameter, at] = key;
        if (configured.source == ValueSource::RandomlyDetermined) {
            // Restored with its event above. A drawn value whose draw was not recorded cannot be
            // shown to have been drawn; it is refused rather than silently dropped.
            if (!given.random_events().contains(key))
                return fail(ConfigurationError(config_error::RandomValueWithoutEvent{parameter}));
            // Inserting it here as well would enter the same key a second time.
            continue;
        }
        TRY(schema.check_value(parameter, at, configured.value, configured.source));
        TRY(configuration.insert(parameter, at, configured.value, configured.source));
    }
    return configuration;
}

/// "swiss.number_of_rounds" of a configuration, schema default included; 0 when it has no value,
/// cannot be read, is not an integer or not in 1 to 4294967295.
std::uint32_t configured_rounds(const TournamentConfiguration& configuration) {
    // The result 0 serves as "no round is scheduled": check_future_round then refuses any round
    // number from 1 up, and check_points_range falls back on the rounds recorded.
    SwissAccess access(parameters::schema(), configuration);
    auto read = access.get_at(parameters::kNumberOfRounds, ScopeKey::tournament());
    // Two different misses are folded together here: the read failed, or it succeeded and found no
    // value.
    if (!read.ok() || !read.value()) return 0;
    const auto* integer = std::get_if<ParameterValue::Integer>(&read.value()->value.which());
    // The range is tested before the narrowing cast. Without it 4294967297 would be cut to 1 and
    // pass for a one-round tournament.
    if (integer == nullptr || integer->value < 1 || integer->value > kLargestNumber) return 0;
    return static_cast<std::uint32_t>(integer->value);
}

using u128 = unsigned __int128;

/// The points of a points parameter at tournament scope, schema default included, with whether
/// that default is what applies; none when it cannot be read or holds no points.
std::optional<errors::ScoringValue> configured_points(const SwissAccess& access, ParameterId parameter) {
    // The reason for a failed read is dropped. Callers that need a readable scoring call
    // ScoringPoints::read first, as check_scoring_order does, or use points_parameter, which keeps
    // the reason.
    auto read = access.get_at(parameter, ScopeKey::tournament());
    if (!read.ok() || !read.value()) return std::nullopt;
    std::optional<Points> points = read.value()->value.as_points();
    if (!points) return std::nullopt;
    const ValueSource source = read.value()->source;
    // The last field is true for an implementation default and for a value derived from the
    // ruleset, so a message can tell these from points somebody set.
    return errors::ScoringValue{parameter.text(), *points,
                                source == ValueSource::ImplementationDefault || source == ValueSource::RulesetDerived};
}

/// The scoring's points first, in a fixed order, then each other value a round records, once,
/// in round order.
std::vector<errors::ScoringValue> awards_of(const Snapshot& snapshot) {
    // Keeps the first award of each distinct number of points. With 1 for a win and 1 for
    // kPabPoints only the win is listed, so a later refusal names the win.
    std::vector<errors::ScoringValue> awards;
    std::set<Points> seen;
    const auto add = [&](const errors::ScoringValue& award) {
        if (seen.insert(award.points).second) awards.push_back(award);
    };
    SwissAccess access(parameters::schema(), snapshot.configuration());
    // The order matters beyond looks: on equal points the earlier parameter gives its name to the
    // award. A parameter without readable points is skipped.
    for (ParameterId parameter : {parameters::kWinPoints, parameters::kDrawPoints, parameters::kLossPoints,
                                  parameters::kPabPoints, parameters::kAbsencePoints,
                                  parameters::kLateEntryMissedRoundPoints})
        if (std::optional<errors::ScoringValue> award = configured_points(access, parameter)) add(*award);
    constexpr std::string_view kRecorded = "round.points";
    // Recorded points are gathered as well as configured ones, since a round may hold values that
    // the present scoring no longer contains. They share one name and never count as defaults.
    for (const RoundRecord& round : snapshot.rounds()) {
        for (const Encounter& encounter : round.encounters())
            for (const auto& outcome : encounter.state().outcomes()) add({kRecorded, outcome.points(), false});
        for (const auto& participation : round.participations()) add({kRecorded, participation.points, false});
    }
    return awards;
}

/// The least common multiple of the points' denominators. Each divides the common denominator
/// of all the points given (below 2^96), so no multiple taken leaves 128 bits.
u128 common_denominator(const std::vector<const errors::ScoringValue*>& values) {
    // The empty list gives 1, the neutral value for a least common multiple.
    u128 common = 1;
    for (const errors::ScoringValue* value : values) {
        const u128 given = value->points.denominator();
        // Dividing before multiplying keeps the intermediate value no larger than the result. For
        // 4 and 6 the divisor is 2, so 4 / 2 * 6 = 12.
        common = common / std::gcd(common, given) * given;
    }
    return common;
}

/// Of the points that made a common denominator above `limit`, in their order, those that
/// together need one above it: each left out in turn, it stays out while the rest still pass
/// the bound, so that every point named is needed and no finer points stand for the others.
/// Each maker at least doubled the denominator, which was below 2^32 before the last, so they
/// are few.
std::vector<const errors::ScoringValue*> needing_more(std::vector<const errors::ScoringValue*> makers,
                                                      u128 limit) {
    // With denominators 2, 3, 4 and a limit of 10, leaving out 2 still gives 12, so 2 goes.
    // Leaving out 3 gives 4 and leaving out 4 gives 3, both within the limit, so 3 and 4 stay. The
    // index stands still after a removal because the next maker has moved into its place.
    for (std::size_t at = 0; at < makers.size();) {
        std::vector<const errors::ScoringValue*> rest = makers;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
        if (common_denominator(rest) > limit) makers = std::move(rest);
        else ++at;
    }
    return makers;
}

// The absolute value as an unsigned number. Widening to 128 bits comes before the negation,
// because the lowest 64-bit value, -2^63, has no positive counterpart in 64 bits.
u128 magnitude(std::int64_t numerator) {
    return numerator < 0 ? u128(0) - static_cast<u128>(static_cast<__int128>(numerator)) : u128(numerator);
}

}  // namespace

// The largest number of units, in the common denominator, that one round may award. It is the
// smaller of two shares: one of the points range over all rounds, one of the standings range over
// at most kStandingsRounds rounds.
std::uint64_t points_per_round_limit(std::uint64_t rounds) {
    // Counting zero rounds as one avoids a division by zero and gives a tournament without a round
    // count the bound for a single round.
    const std::uint64_t counted = std::max<std::uint64_t>(rounds, 1);
    // Both divisions round down, so the limit times the rounds counted stays within each range; a
    // range of 1000 over 3 rounds would allow 333 a round, 999 in all. Past kStandingsRounds the
    // second share stops shrinking while the first goes on.
    return std::min(kPointsTotalRange / counted, kStandingsTotalRange / std::min(counted, kStandingsRounds));
}

// Works in two passes over the same awards: the first finds a common denominator and refuses one
// that is too fine, the second expresses the awards in it and holds the largest against the limit
// per round.
Result<void, ApplicationError> check_points_range(const Snapshot& snapshot) {
    const std::vector<errors::ScoringValue> awards = awards_of(snapshot);
    // The larger of the planned and the recorded rounds, so that a missing or lower configured
    // number cannot loosen the limit for rounds already held.
    const std::uint64_t rounds =
        std::max<std::uint64_t>(configured_rounds(snapshot.configuration()), snapshot.rounds().size());

    // The common denominator, refused once it passes the bound, naming the points that together
    // need one beyond it; it stays below 2^32, so the next least common multiple cannot leave 128
    // bits. The finest points are those of the largest denominator.
    u128 denominator = 1;
    // This pointer, like the makers and the largest award below, points into the awards vector,
    // which is const and so never reallocates while they are in use.
    const errors::ScoringValue* finest = nullptr;
    std::vector<const errors::ScoringValue*> makers;  // the points that changed the denominator
    for (const errors::ScoringValue& award : awards) {
        const u128 given = award.points.denominator();
        // Denominators 2, 3, 6 take this from 1 to 2, to 6, and leave it at 6; the first two
        // awards become makers and the third does not.
        const u128 common = denominator / std::gcd(denominator, given) * given;
        if (common != denominator) makers.push_back(&award);
        denominator = common;
        if (denominator > kPointsDenominatorRange) {
            std::vector<errors::ScoringValue> named;
            // The denominator reported is that of the awards named, not the running one, which may
            // be larger because of awards that were left out. The numbers in the message therefore
            // agree with the points it lists.
            const std::vector<const errors::ScoringValue*> needing = needing_more(makers, kPointsDenominatorRange);
            for (const errors::ScoringValue* value : needing) named.push_back(*value);
            return fail(ApplicationError::scoring_denominator_out_of_range(named, common_denominator(needing),
                                                                           kPointsDenominatorRange));
        }
        // The strict comparison keeps the earliest award among equal denominators, so a configured
        // parameter is named before a recorded value.
        if (finest == nullptr || given > finest->points.denominator()) finest = &award;
    }
    // The largest points in that denominator (below 2^64 · 2^32), against a bound below 2^41.
    const errors::ScoringValue* largest = nullptr;
    u128 most = 0;
    for (const errors::ScoringValue& award : awards) {
        // The inner division is exact, the common denominator being a multiple of each award's
        // own. With a common denominator of 6, 1/2 becomes 1 * (6 / 2) = 3 units. The sign is
        // dropped, so large negative points are bounded too.
        const u128 units = magnitude(award.points.numerator()) * (denominator / award.points.denominator());
        // The null test lets the first award in even at zero units, so the pointer stays null only
        // when there are no awards.
        if (largest == nullptr || units > most) {
            largest = &award;
            most = units;
        }
    }
    // The limit depends on the rounds alone, while the units grow with the denominator: one very
    // fine award can push ordinary points over it. That is why the refusal carries the finest
    // award next to the largest.
    const std::uint64_t limit = points_per_round_limit(rounds);
    // A non-null largest means there was an award, and then the first pass has set the finest too,
    // so dereferencing both is sound.
    if (largest != nullptr && most > limit)
        return fail(ApplicationError::scoring_total_out_of_range(
            *largest, rounds, static_cast<std::uint64_t>(denominator), most, *finest, limit));
    return {};
}

// Accepts only win above draw above loss, with loss at zero or more: 3, 1, 0 passes, while 1, 1, 0
// is refused as WinNotAboveDraw. Only the first problem in that order is reported, always with the
// three values.
Result<void, ApplicationError> check_scoring_order(const TournamentConfiguration& configuration) {
    SwissAccess access(parameters::schema(), configuration);
    TRY(ScoringPoints::read(access));  // a scoring that cannot be read is refused as it reads
    const auto read = [&](ParameterId parameter) {
        std::optional<errors::ScoringValue> value = configured_points(access, parameter);
        // Unreadable points were already refused by the read above, so a miss here contradicts
        // that read and is thrown as a defect instead of returned to the caller.
        if (!value) throw quorvane_core::Defect("a scoring that reads has the points of a win, a draw and a loss");
        return *std::move(value);
    };
    const errors::ScoringValue win = read(parameters::kWinPoints);
    const errors::ScoringValue draw = read(parameters::kDrawPoints);
    const errors::ScoringValue loss = read(parameters::kLossPoints);
    using errors::ScoringOrder;
    const auto refuse = [&](ScoringOrder problem) {
        return fail(ApplicationError::scoring_not_ordered(problem, win, draw, loss));
    };
    if (!(win.points > draw.points)) return refuse(ScoringOrder::WinNotAboveDraw);
    if (!(draw.points > loss.points)) return refuse(ScoringOrder::DrawNotAboveLoss);
    if (loss.points < Points::zero()) return refuse(ScoringOrder::LossBelowZero);
    return {};
}

DecisionPolicy default_decision_policy() {
    using quorvane_core::diagnostics::tiebreak_policy::TiebreakPolicy;
    return DecisionPolicy{std::nullopt, TiebreakPolicy::canonical_sha256_v1(),
                          quorvane_core::procedures::policy::MissingParametersPolicy::Reject,
                          quorvane_core::diagnostics::trace::level::TraceLevel::Off};
}

// The fallback takes the last recorded round, so it relies on the snapshot failing to give a next
// round only when it has at least one.
Round next_round(const Snapshot& snapshot) {
    auto next = snapshot.next_round();
    // Past the largest round number the last one stands.
    return next.ok() ? next.value() : snapshot.rounds().back().round();
}

// The gate for ruleset identifiers: an exact comparison with the single supported one. Import
// calls it only for its refusal and drops the value.
Result<Ruleset, ApplicationError> Ruleset::of(std::string_view identifier) {
    if (identifier != kFideDutch.text()) return fail(errors::UnsupportedRuleset{std::string(identifier)});
    return Ruleset();
}

const Schema& Ruleset::schema() { return parameters::schema(); }

// Fills a fresh registry on each call, which is why a conflict is treated as a defect and not as
// an error for the caller.
quorvane_core::rules::registry::RulesetRegistry Ruleset::registry() {
    quorvane_core::rules::registry::RulesetRegistry registry;
    if (!quorvane_core::systems::swiss::fide_dutch::ruleset::register_ruleset(registry).ok())
        throw quorvane_core::Defect("registering into an empty registry cannot conflict");
    return registry;
}

quorvane_core::rules::ruleset::RulesetId Ruleset::id() const { return kFideDutch; }

// Turns an option's text into a value of the parameter. An unknown parameter and an unknown option
// are refused separately, and the second refusal names the parameter by the schema's own
// identifier.
Result<ParameterValue, ApplicationError> choice(const Schema& schema, std::string_view parameter,
                                                std::string_view option) {
    const auto* definition = schema.find(parameter);
    if (definition == nullptr) return fail(ApplicationError::undefined_parameter(parameter));
    using quorvane_core::rules::config::parameter::ValueType;
    if (!std::holds_alternative<ValueType::Choice>(definition->value_type.which()))
        return ParameterValue::boolean(false);
    std::optional<ParameterValue> value = definition->value_type.choice(option);
    if (!value) return fail(ApplicationError::unknown_option(option, definition->id.text()));
    return *value;
}

// No origin maps to RandomlyDetermined, so a setting given at set-up cannot pass for a drawn
// value. The switch has no default, which lets a compiler warn when an origin is added without a
// case.
ValueSource source(Origin origin) {
    switch (origin) {
        case Origin::TournamentDefined: return ValueSource::TournamentDefined;
        case Origin::OrganizerDefined: return ValueSource::OrganizerDefined;
        case Origin::ExternallySupplied: return ValueSource::ExternallySupplied;
    }
    quorvane_core::unreachable("an origin outside its cases");
}

// Only appends; names and values are checked in create, in the order they were set. Returning the
// object allows calls to be chained.
TournamentSetup& TournamentSetup::set(std::string_view parameter, Setting setting, Origin origin) {
    settings.push_back({std::string(parameter), std::move(setting), origin});
    return *this;
}

// No range is tested here: any number is stored, and the schema judges it when create configures
// the tournament.
TournamentSetup& TournamentSetup::number_of_rounds(std::uint32_t rounds) {
    return set(parameters::kNumberOfRounds.text(), {Setting::Integer{rounds}}, Origin::TournamentDefined);
}

// The colour is stored as option text and resolved by choice in create, so these two words have to
// match the options the schema defines.
TournamentSetup& TournamentSetup::initial_colour(ChessColour colour) {
    return set(parameters::kInitialColour.text(), {Setting::Choice{colour == ChessColour::White ? "white" : "black"}},
               Origin::ExternallySupplied);
}

// Leaves the set-up unchanged, so it can be called again; without a given identity each call draws
// another. The steps run from configuration to players to snapshot to scoring checks, and the
// first refusal ends them.
Result<Tournament, ApplicationError> TournamentSetup::create() const {
    const Schema& schema = Ruleset::schema();
    TournamentConfiguration configuration = TRY(configure(schema, settings));

    std::vector<Player::Parts> parts;
    parts.reserve(players.size());
    for (const Player& player : players) parts.push_back(TRY(player.into_parts()));

    // Players without a number are numbered after every given number, in list order; given
    // numbers are not compared here, the snapshot's check refuses a repeated one.
    std::uint32_t largest = 0;
    // With 3 and 7 given and two players without a number, those two get 8 and 9. With none given,
    // the numbering starts at 1.
    for (const Player::Parts& part : parts)
        if (part.tpn) largest = std::max(largest, part.tpn->value());
    // At the top of the range the number stays where it is instead of wrapping to 0, which keeps
    // the make call below on a number of at least 1. The repeated number is then left for the
    // snapshot's check.
    std::uint32_t next = largest == kLargestNumber ? kLargestNumber : largest + 1;

    std::vector<Enrolment> enrolments;
    std::map<PlayerId, PlayerDetails> details;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // Player identifiers are the list positions from 1 and do not depend on the pairing
        // numbers: the first player listed is 1 even with pairing number 7.
        auto player = ParticipantId::make(static_cast<std::uint64_t>(index) + 1);
        if (!player.ok()) return fail(errors::ZeroNumber{"player"});
        types::Tpn tpn = parts[index].tpn ? *parts[index].tpn : types::Tpn::make(next).value();
        // Only a player who took the next free number moves it on, so given numbers leave no gaps
        // among the assigned ones.
        if (!parts[index].tpn && next < kLargestNumber) ++next;
        enrolments.push_back({player.value(), tpn, Round::first(), std::nullopt});
        details.insert_or_assign(player.value(), std::move(parts[index].details));
    }

    Snapshot snapshot = TRY(SnapshotBuilder<ChessColour>::make(TournamentId::make(1).value(), kFideDutch,
                                                               quorvane_core::chess::snapshot::chess_layout())
                                .configuration(std::move(configuration))
                                .participants(std::move(enrolments))
                                .build());
    // Both checks read the built snapshot, so they see the configuration actually stored. The
    // order check goes first, as in import.
    TRY(check_scoring_order(snapshot.configuration()));
    TRY(check_points_range(snapshot));
    // Drawn after the last step that can refuse the set-up, so a refused one uses no system
    // randomness. A given identity is taken as it is.
    document::TournamentIdentity drawn = [&] {
        if (identity) return *identity;
        random::source::SystemRandom system_random;
        return document::TournamentIdentity::draw(system_random);
    }();
    return Tournament(std::move(snapshot), info, std::move(details), decision_policy, drawn);
}

// Finds the sides by colour and not by seat position, so White may sit in either seat of the
// encounter.
Game Game::of(Round round, const Encounter& encounter) {
    const auto& seats = encounter.seats();
    auto seat_of = [&](ChessColour colour) {
        auto found = std::ranges::find_if(seats, [&](const auto& seat) { return seat.role == colour; });
        if (found == seats.end()) quorvane_core::unreachable("chess encounter without two colours");
        return found;
    };
    auto white = seat_of(ChessColour::White);
    auto black = seat_of(ChessColour::Black);
    // Starts as a game without a result, which is what a scheduled encounter keeps.
    GameState state{GameState::NoResultYet{}};
    switch (encounter.state().kind()) {
        case quorvane_core::domain::encounter::StateKind::Scheduled: break;
        case quorvane_core::domain::encounter::StateKind::Adjourned: state = {GameState::Adjourned{}}; break;
        case quorvane_core::domain::encounter::StateKind::Completed: {
            // The outcomes are in seat order.
            const auto& outcomes = encounter.state().outcomes();
            // The sizes are compared first because each outcome is then indexed by its seat's
            // position. With Black in seat 0 and White in seat 1, White's outcome is the second
            // one.
            if (outcomes.size() != seats.size()) quorvane_core::unreachable("completed encounter without outcome");
            auto outcome_of = [&](auto seat) { return Outcome::from_core(outcomes[std::size_t(seat - seats.begin())]); };
            state = {GameState::Completed{outcome_of(white), outcome_of(black)}};
            break;
        }
    }
    return Game{encounter.id(), round, white->participant, black->participant, std::move(state)};
}

// Splits a snapshot in two: tournament, ruleset and layout go into the builder at once and stay
// fixed, while enrolments, rounds and configuration are copied to fields that a caller can edit
// before build.
Draft Draft::of(const Snapshot& snapshot) {
    Draft draft(SnapshotBuilder<ChessColour>::make(snapshot.tournament(), snapshot.ruleset(), snapshot.layout()));
    draft.enrolments = snapshot.enrolments();
    draft.rounds = snapshot.rounds();
    draft.configuration = snapshot.configuration();
    return draft;
}

// Callable only on an expiring draft, because it moves the fields out. Edits are judged here and
// not when they are made, so several that are valid only together can be combined.
Result<Snapshot, ApplicationError> Draft::build() && {
    SnapshotBuilder<ChessColour> builder =
        std::move(builder_).configuration(std::move(configuration)).participants(std::move(enrolments));
    // Rounds go in one at a time in stored order; the builder is passed through each call and
    // assigned back.
    for (RoundRecord& round : rounds) builder = std::move(builder).round(std::move(round));
    return TRY(std::move(builder).build());
}

// Checks nothing itself; create and import have run their checks before they come here. The schema
// is kept as a pointer to the ruleset's own, not as a copy.
Tournament::Tournament(Snapshot snapshot, TournamentInfo info, std::map<PlayerId, PlayerDetails> players,
                       DecisionPolicy decision_policy, document::TournamentIdentity identity)
    : schema_(&Ruleset::schema()),
      snapshot_(std::move(snapshot)),
      info_(std::move(info)),
      players_(std::move(players)),
      decision_policy_(std::move(decision_policy)),
      identity_(identity) {}

// Takes over an existing snapshot after passing its ruleset, configuration, players and scoring
// through checks. Title data starts empty and a new identity is drawn, so two imports of one
// snapshot do not share theirs by design.
Result<Tournament, ApplicationError> Tournament::import(const Snapshot& snapshot,
                                                       const std::vector<std::pair<PlayerId, PlayerDetails>>& players,
                                                       DecisionPolicy decision_policy) {
    TRY(Ruleset::of(snapshot.ruleset().text()));
    const Schema& schema = Ruleset::schema();
    TournamentConfiguration configuration = TRY(reconfigure(schema, snapshot.configuration()));

    std::map<PlayerId, PlayerDetails> details;
    for (const auto& [player, player_details] : players) {
        // The binary search relies on the enrolments being sorted by participant. Details for
        // somebody not enrolled are refused; of two entries for one player the later wins.
        auto enrolled = std::ranges::binary_search(snapshot.enrolments(), player, {}, &Enrolment::participant);
        if (!enrolled) return fail(errors::UnknownPlayer{player});
        details.insert_or_assign(player, player_details);
    }
    // Gives empty details to enrolled players for whom none came; try_emplace leaves those already
    // stored untouched.
    for (const Enrolment& enrolment : snapshot.enrolments()) details.try_emplace(enrolment.participant);

    // A snapshot exists only consistent: rebuilt with the configuration it holds, it is itself.
    Snapshot rebuilt = snapshot;
    // Rebuilding is needed only when the configuration changed on its way through the schema; the
    // builder then judges the rounds against the new one.
    if (!(configuration == snapshot.configuration())) {
        Draft draft = Draft::of(snapshot);
        draft.configuration = std::move(configuration);
        rebuilt = TRY(std::move(draft).build());
    }
    TRY(check_scoring_order(rebuilt.configuration()));
    TRY(check_points_range(rebuilt));

    random::source::SystemRandom system_random;
    document::TournamentIdentity identity = document::TournamentIdentity::draw(system_random);
    return Tournament(std::move(rebuilt), TournamentInfo{}, std::move(details), std::move(decision_policy), identity);
}

// Places the sequence directly in the standings settings instead of calling
// set_tie_break_sequence, which would refuse a snapshot that already has rounds. Without a
// sequence the result is that of a plain import.
Result<Tournament, ApplicationError> Tournament::import_with_tie_breaks(
    const Snapshot& snapshot, const std::vector<std::pair<PlayerId, PlayerDetails>>& players,
    DecisionPolicy decision_policy, std::optional<TieBreakSequence> sequence) {
    Tournament tournament = TRY(import(snapshot, players, std::move(decision_policy)));
    if (sequence)
        tournament.standings_ =
            std::move(tournament.standings_).with_sequence(std::move(*sequence), SequenceSource::ExternallySupplied);
    return tournament;
}

std::uint32_t Tournament::number_of_rounds() const { return configured_rounds(snapshot_.configuration()); }

// The namespace is written out because the bare name would find this member and hide the free
// function.
Round Tournament::next_round() const { return tournament::next_round(snapshot_); }

std::vector<PlayerInfo> Tournament::players() const {
    std::vector<PlayerInfo> list;
    list.reserve(snapshot_.enrolments().size());
    for (const Enrolment& enrolment : snapshot_.enrolments()) list.push_back(player_info(enrolment));
    return list;
}

std::optional<PlayerInfo> Tournament::player(PlayerId player) const {
    const Enrolment* found = enrolment(player.value());
    if (found == nullptr) return std::nullopt;
    return player_info(*found);
}

// Joins the two places a player lives in: details from the map, numbers and rounds from the
// enrolment. A player missing from the map gets empty details instead of an error.
PlayerInfo Tournament::player_info(const Enrolment& enrolment) const {
    auto found = players_.find(enrolment.participant);
    return PlayerInfo{found == players_.end() ? PlayerDetails{} : found->second, enrolment.participant,
                      enrolment.pairing_number, enrolment.entry_round, enrolment.withdrawal_round};
}

// Searches the rounds one after another and each round by halves. The place is a pair of indices
// from 0, so a game in round 3 has round index 2; it holds only for the present snapshot, which
// commit replaces.
std::optional<Tournament::GamePlace> Tournament::locate(GameId game) const {
    const auto& rounds = snapshot_.rounds();
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        // A snapshot keeps the encounters of a round sorted by identifier.
        const auto& encounters = rounds[round].encounters();
        auto found = std::ranges::lower_bound(encounters, game, {}, &Encounter::id);
        // The lower bound is merely the first identifier not below the one sought, so equality has
        // to be tested before it counts as found.
        if (found != encounters.end() && found->id() == game)
            return GamePlace{round, static_cast<std::size_t>(found - encounters.begin())};
    }
    return std::nullopt;
}

// A round not yet recorded gives an empty list, not an error: with three rounds recorded, round 4
// has no games. The index below needs a round number of at least 1.
std::vector<Game> Tournament::games(Round round) const {
    const auto& rounds = snapshot_.rounds();
    // The record of round n is the n-th.
    if (round.value() > rounds.size()) return {};
    const RoundRecord& record = rounds[round.value() - 1];
    std::vector<Game> list;
    list.reserve(record.encounters().size());
    for (const Encounter& encounter : record.encounters()) list.push_back(Game::of(round, encounter));
    return list;
}

// Read from the snapshot's configuration on each call, so a committed change of scoring shows at
// once.
Result<ChessScoring, ApplicationError> Tournament::scoring() const {
    SwissAccess access(schema(), snapshot_.configuration());
    ScoringPoints points = TRY(ScoringPoints::read(access));
    // A side that did not appear is never awarded positive points (the kernel refuses it), so
    // with loss points above zero a forfeited side gets zero rather than every forfeit being
    // impossible to record.
    return ChessScoring{points.win, points.draw, points.loss, std::min(points.loss, Points::zero())};
}

Result<Points, ApplicationError> Tournament::points_parameter(ParameterId parameter) const {
    namespace swiss_error = quorvane_core::systems::swiss::common::error;
    SwissAccess access(schema(), snapshot_.configuration());
    // The inner function speaks in the kernel's error type, and the outer TRY turns that into an
    // ApplicationError. It keeps apart a failed read, a missing value and a value that holds no
    // points.
    auto read = [&]() -> Result<Points, swiss_error::SwissError> {
        std::optional<ConfiguredValue> value = TRY(access.get_at(parameter, ScopeKey::tournament()));
        if (!value) return fail(swiss_error::MissingParameter{parameter});
        std::optional<Points> points = value->value.as_points();
        if (!points) return fail(swiss_error::ParameterType{parameter});
        return *points;
    };
    return TRY(read());
}

// With three rounds recorded and five scheduled, 1 to 3 are refused as already paired, 4 and 5
// pass, and 6 is beyond the schedule. The paired test comes first, so a held round is never
// reported as beyond a schedule shortened later.
Result<void, ApplicationError> Tournament::check_future_round(Round round) const {
    if (!snapshot_.rounds().empty() && round < next_round()) return fail(errors::RoundAlreadyPaired{round});
    std::uint32_t rounds = number_of_rounds();
    if (round.value() > rounds) return fail(errors::RoundBeyondSchedule{round, rounds});
    return {};
}

// Returns copies in which participants carry their pairing number and full name from the present
// snapshot. The arguments passed in are not changed.
std::vector<Argument> Tournament::resolve_arguments(const std::vector<Argument>& arguments) const {
    auto resolve = [this](const ArgumentValue& value) -> ArgumentValue {
        // The get throws for another kind of value, so this function may be handed participant
        // arguments only.
        const auto& participant = std::get<ParticipantArgument>(value.value);
        // Number 0 is not looked up at all, and a participant who is not enrolled keeps the
        // original value, so nothing is lost from a message.
        const Enrolment* found = participant.id == 0 ? nullptr : enrolment(participant.id);
        if (found == nullptr) return value;
        return {ParticipantArgument{participant.id, found->pairing_number.value(), player_info(*found).full_name()}};
    };
    std::vector<Argument> resolved;
    resolved.reserve(arguments.size());
    for (const Argument& argument : arguments) resolved.push_back(argument.map_participants(resolve));
    return resolved;
}

// Open only while no round is recorded. From the first one on, correct_tie_breaks is the way to
// change the rules, and it leaves a record.
Result<void, ApplicationError> Tournament::set_tie_break_sequence(TieBreakSequence sequence, SequenceSource source) {
    if (!snapshot_.rounds().empty()) return fail(errors::TieBreaksFixed{});
    standings_.sequence = standings::settings::SequenceInForce{std::move(sequence), source};
    return {};
}

Result<void, ApplicationError> Tournament::clear_tie_break_sequence() {
    if (!snapshot_.rounds().empty()) return fail(errors::TieBreaksFixed{});
    standings_.sequence.reset();
    return {};
}

Result<void, ApplicationError> Tournament::set_remaining_ties(RemainingTies rule) {
    if (!snapshot_.rounds().empty()) return fail(errors::TieBreaksFixed{});
    standings_.remaining_ties = rule;
    return {};
}

// The counterpart of the setters above: it works only once a round is recorded, and it keeps the
// old and new rules together in the list of corrections.
Result<TieBreakCorrection, ApplicationError> Tournament::correct_tie_breaks(std::optional<TieBreakSequence> sequence,
                                                                            RemainingTies rule) {
    if (snapshot_.rounds().empty()) return fail(errors::TieBreaksNotFixed{});
    std::optional<TieBreakSequence> in_force;
    if (standings_.sequence) in_force = standings_.sequence->sequence;
    // Sequence and rule are compared, the source is not: the same sequence from another source
    // counts as unchanged and is refused. An absent sequence equals only an absent one.
    if (sequence == in_force && rule == standings_.remaining_ties) return fail(errors::TieBreaksUnchanged{});
    // The correction concerns the standings from the round after the last one paired.
    const Round last = snapshot_.rounds().back().round();
    // After three recorded rounds the correction is marked with round 4. At the largest number the
    // last round itself is used, since adding one would wrap.
    const Round before = last.value() == kLargestNumber ? last : Round::make(last.value() + 1).value();
    // Filled before the settings are overwritten, while the old rule can still be read. The new
    // sequence is copied here because the next statement moves it away.
    TieBreakCorrection correction{before, std::move(in_force), standings_.remaining_ties, sequence, rule};
    if (sequence) standings_.sequence = standings::settings::SequenceInForce{std::move(*sequence), SequenceSource::TournamentDefined};
    else standings_.sequence.reset();
    standings_.remaining_ties = rule;
    standings_.corrections.push_back(correction);
    return correction;
}

// Returns the stored entry as a copy, which stays good when a later draw makes the vector
// reallocate. The parameter itself cannot be returned, having been moved from.
DrawingOfLots Tournament::push_draw(DrawingOfLots drawing) {
    standings_.drawings_of_lots.push_back(std::move(drawing));
    return standings_.drawings_of_lots.back();
}

// Unlike check_future_round this accepts rounds already paired; only a number beyond the schedule
// is refused.
Result<void, ApplicationError> Tournament::set_round_date(Round round,
                                                          std::optional<rating_report::inputs::CalendarDate> date) {
    std::uint32_t rounds = number_of_rounds();
    if (round.value() > rounds) return fail(errors::RoundBeyondSchedule{round, rounds});
    report_inputs_ = report_inputs_.with_round_date(round.value(), date);
    return {};
}

void Tournament::set_time_control_code(std::optional<rating_report::inputs::TimeControlCode> code) {
    report_inputs_ = report_inputs_.with_time_control_code(std::move(code));
}

// Judged against the snapshot and round count of this moment, so settings accepted earlier may
// show problems after a commit.
std::vector<standings::settings::PathError> Tournament::publication_settings_problems(
    const publication::settings::PublicationSettings& settings) const {
    return publication::settings::problems(settings, snapshot_, number_of_rounds());
}

Result<void, ApplicationError> Tournament::set_publication_settings(
    publication::settings::PublicationSettings settings) {
    std::vector<standings::settings::PathError> problems = publication_settings_problems(settings);
    // The list starts with the problem found last.
    if (!problems.empty()) return fail(std::move(problems.back().error));
    publication_ = std::move(settings);
    return {};
}

// Replaces the snapshot as a whole, after the test, so a defect leaves the old one in place. The
// scoring checks of create and import are not repeated here. Pointers and places obtained from the
// old snapshot end with this call.
void Tournament::commit(Snapshot snapshot) {
    if (snapshot.tournament() != snapshot_.tournament() || snapshot.ruleset() != snapshot_.ruleset())
        throw quorvane_core::Defect("a snapshot of another tournament was committed");
    snapshot_ = std::move(snapshot);
}

void Tournament::put_details(PlayerId player, PlayerDetails details) {
    players_.insert_or_assign(player, std::move(details));
}

// Storing over an existing announcement is a defect, so a caller replacing one has to remove the
// old one first.
void Tournament::insert_announcement(Announcement announcement) {
    // The key is copied out before the announcement is moved into the map.
    AnnouncementKey key{announcement.round, announcement.player};
    if (!announcements_.try_emplace(key, std::move(announcement)).second)
        throw quorvane_core::Defect("an announcement was stored over another for the same round and player");
}

// True when there was an announcement to remove; a miss is not an error.
bool Tournament::remove_announcement(Round round, PlayerId player) { return announcements_.erase({round, player}) != 0; }

// The player is the second part of the key, so the matching entries are scattered over the rounds
// and the whole map is scanned.
void Tournament::remove_announcements_of(PlayerId player) {
    std::erase_if(announcements_, [&](const auto& entry) { return entry.first.second == player; });
}

void Tournament::remove_announcements_in(Round round) {
    // The round leads the key, so its announcements lie side by side and can be erased as one
    // range; an empty range erases nothing.
    auto [first, last] = commands::attendance::announcement::of_round(announcements_, round);
    announcements_.erase(first, last);
}

// A second record for the same round replaces the first.
void Tournament::set_pairing_record(Round round, MissingResultsFacts facts) {
    pairing_records_.insert_or_assign(round, std::move(facts));
}

void Tournament::add_renumbering(RenumberingRecord record) { starting_list_.renumberings.push_back(std::move(record)); }

// Compares member by member, so a new member has to be added here by hand or differences in it go
// unnoticed. The schema is compared by address, not by content.
bool Tournament::operator==(const Tournament& other) const {
    return schema_ == other.schema_ && snapshot_ == other.snapshot_ && info_ == other.info_ &&
           players_ == other.players_ && announcements_ == other.announcements_ &&
           decision_policy_ == other.decision_policy_ && overrides_ == other.overrides_ &&
           pairing_records_ == other.pairing_records_ && identity_ == other.identity_ &&
           saved_by_ == other.saved_by_ && publication_ == other.publication_ && starting_list_ == other.starting_list_ &&
           standings_ == other.standings_ && report_inputs_ == other.report_inputs_ &&
           registration_ == other.registration_;
}

// Takes a bare number so that identifiers from message arguments can be looked up without first
// being made into a ParticipantId. The halving search needs enrolments sorted by participant; a
// miss gives null. The pointer leads into the snapshot and lasts only until that is replaced.
const Enrolment* Tournament::enrolment(std::uint64_t participant) const {
    const auto& enrolments = snapshot_.enrolments();
    auto found = std::ranges::lower_bound(enrolments, participant, {},
                                          [](const Enrolment& e) { return e.participant.value(); });
    return found != enrolments.end() && found->participant.value() == participant ? &*found : nullptr;
}

}  // namespace quorvane_application::tournament
