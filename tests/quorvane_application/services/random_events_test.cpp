/*
 * Tests for the draw that settles a tournament's initial colour. A source hands back a number, the
 * draw turns it into White or Black, and the tests then read the outcome twice: through the colour
 * query and in the configuration snapshot, where the value and a random event are both stored. A
 * scripted source makes the outcomes predictable, while one test uses the system source. The
 * parameterised half runs operations that must be refused and compares the whole tournament with a
 * copy taken beforehand.
 */
#include "quorvane_application/services/random_events.hpp"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::services::random_events {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::rules::config::configuration::RandomEvent;
using quorvane_core::rules::config::configuration::RandomMethod;
using quorvane_core::rules::config::parameter::ConfiguredValue;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using tournament::TournamentSetup;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

/// A source that always picks the same answer and remembers the bounds it was asked for.
struct FixedSource : RandomSource {
    explicit FixedSource(std::uint64_t answer) : answer(answer) {}
    std::uint64_t answer;
    std::vector<std::uint64_t> bounds;
    // The bound is recorded but not applied to the answer, so a test can script a pick that lies
    // outside the range asked for.
    std::uint64_t pick(std::uint64_t bound) override {
        bounds.push_back(bound);
        return answer;
    }
};

// The round count is set last, so it is 5 whatever the caller put in the setup; the other settings
// are kept.
Tournament created(TournamentSetup setup = {}) {
    setup.number_of_rounds(5);
    return setup.create().value();
}

TEST(DrawInitialColour, PicksWhiteForZeroAndBlackForOne) {
    struct Case {
        std::uint64_t answer;
        ChessColour colour;
        const char* option;
    };
    for (const Case& c : {Case{0, ChessColour::White, "white"}, Case{1, ChessColour::Black, "black"}}) {
        SCOPED_TRACE(c.option);
        Tournament tournament = created();
        // Without this check, a colour already present at set-up could pass for the result of the
        // draw.
        EXPECT_FALSE(initial_colour(tournament));
        FixedSource source(c.answer);
        auto drawn = draw_initial_colour(tournament, source);
        ASSERT_TRUE(drawn.ok()) << drawn.error().message();
        EXPECT_EQ(drawn.value(), c.colour);
        EXPECT_EQ(initial_colour(tournament), c.colour);
        // Comparing the whole list proves two things: the source was asked exactly once, and with
        // bound 2, one outcome per colour.
        EXPECT_EQ(source.bounds, std::vector<std::uint64_t>{2});

        const auto& configuration = tournament.snapshot().configuration();
        EXPECT_EQ(configuration.value(parameters::kInitialColour, ScopeKey::tournament()),
                  (ConfiguredValue{ParameterValue::choice(c.option), ValueSource::RandomlyDetermined}));
        // Must be an ASSERT: with no event recorded, the dereference of begin() below would be
        // undefined.
        ASSERT_EQ(configuration.random_events().size(), 1u);
        // No round has been recorded yet, so the event is stamped with round 1.
        EXPECT_EQ(configuration.random_events().begin()->second,
                  (RandomEvent{parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice(c.option),
                               RandomMethod::make("app:system_random").value(), round(1)}));
    }
}

// The stamp follows the rounds already recorded: with two in the imported tournament, the event
// carries round 3, not round 1.
TEST(DrawInitialColour, IsRecordedBeforeTheNextRound) {
    Tournament tournament = tournament::Tournament::import(two_rounds(with_rounds(5)), {},
                                                           tournament::default_decision_policy())
                                .value();
    FixedSource source(1);
    ASSERT_TRUE(draw_initial_colour(tournament, source).ok());
    EXPECT_EQ(tournament.snapshot().configuration().random_events().begin()->second.recorded_at, round(3));
}

// The outcome can't be predicted here, so the test only requires that the returned colour and the
// stored one agree.
TEST(DrawInitialColour, TheSystemSourceDrawsOneOfTheTwo) {
    Tournament tournament = created();
    SystemRandom source;
    auto drawn = draw_initial_colour(tournament, source);
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(initial_colour(tournament), drawn.value());
}

// A colour given at set-up is visible without any draw, and it alone is enough to make the
// undetermined check fail.
TEST(InitialColour, ReadsTheStoredValueOnly) {
    TournamentSetup given;
    given.initial_colour(ChessColour::White);
    EXPECT_EQ(initial_colour(created(given)), ChessColour::White);
    EXPECT_TRUE(check_undetermined(created()).ok());
    EXPECT_EQ(check_undetermined(created(given)).error(),
              ApplicationError(errors::AlreadyDetermined{parameters::kInitialColour}));
}

// The tournament is held as a factory, not a value, so each case builds its own when the test
// runs. The operation takes it by reference because the test inspects that same object afterwards.
struct Refusal {
    const char* name;
    std::function<Tournament()> tournament;
    std::function<Result<ChessColour, ApplicationError>(Tournament&)> operation;
    ApplicationError error;
};
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

/// A configuration that names a participant the tournament does not have.
TournamentConfiguration addressing_a_stranger(const Tournament& tournament) {
    // Works on a copy, so the tournament itself changes only if storing the result were to
    // succeed.
    TournamentConfiguration configuration = tournament.snapshot().configuration();
    configuration
        .insert(parameters::kPabPoints, ScopeKey::participant(player(99)), ParameterValue::points(points(1)),
                ValueSource::TournamentDefined)
        .value();
    return configuration;
}

// Every refusal leaves every field of the tournament as it was.
class RandomEventRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(RandomEventRefusal, LeavesTheTournamentAsItWas) {
    Tournament tournament = GetParam().tournament();
    // Copied before the operation runs, so even a partial write ahead of the refusal would show in
    // the final comparison.
    const Tournament before = tournament;
    auto refused = GetParam().operation(tournament);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), GetParam().error);
    EXPECT_EQ(tournament, before);
}

const Refusal kRefusals[] = {
    {"AlreadyGivenAtSetUp",
     [] {
         TournamentSetup setup;
         setup.initial_colour(ChessColour::Black);
         return created(setup);
     },
     [](Tournament& t) {
         FixedSource source(0);
         return draw_initial_colour(t, source);
     },
     errors::AlreadyDetermined{parameters::kInitialColour}},
    {"AlreadyDrawn",
     [] {
         Tournament t = created();
         FixedSource source(0);
         draw_initial_colour(t, source).value();
         return t;
     },
     [](Tournament& t) {
         // The first draw picked 0 (White) and this one would pick 1 (Black), so an overwrite
         // would change the stored colour and be noticed.
         FixedSource source(1);
         return draw_initial_colour(t, source);
     },
     errors::AlreadyDetermined{parameters::kInitialColour}},
    {"PickOutsideTheOutcomes", [] { return created(); },
     [](Tournament& t) {
         // With bound 2 the valid picks are 0 and 1, so 2 is the smallest pick out of range. The
         // expected error carries the pick and the bound, both 2 here.
         FixedSource source(2);
         return draw_initial_colour(t, source);
     },
     errors::InvalidDraw{2, 2}},
    {"InconsistentConfiguration", [] { return created(); },
     [](Tournament& t) { return store_configuration(t, addressing_a_stranger(t)); },
     ApplicationError(quorvane_core::state::consistency::InconsistentSnapshot(
         {quorvane_core::state::consistency::SnapshotError(
             quorvane_core::state::consistency::ConfigurationUnknownParticipant{player(99)})}))},
};
// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RandomEventRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane_application::services::random_events
