/*
 * Checks how a configuration access resolves a parameter at a scope key and which reads it logs on
 * the way. Each test builds an access over the shared toy schema and a configuration of its own,
 * calls get_at and compares the log from reads with what those calls should have left there. The
 * log is keyed by parameter and scope key, so its size counts distinct places and not calls.
 */
#include "quorvane_core/rules/config/access.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::rules::config::access {
namespace {

using parameter::ParameterValue;
using parameter::ValueSource;
using namespace testing;

using ToyAccess = ConfigurationAccess<ToyState>;

// The access borrows its schema and configuration, so it cannot be built over temporaries.
static_assert(!std::is_constructible_v<ToyAccess, const ConfigurationSchema<ToyState>&, TournamentConfiguration&&>);
static_assert(!std::is_constructible_v<ToyAccess, ConfigurationSchema<ToyState>&&, const TournamentConfiguration&>);
// The positive check gives the two refusals above their meaning: without it they would also hold
// if no constructor took a schema and a configuration at all.
static_assert(std::is_constructible_v<ToyAccess, const ConfigurationSchema<ToyState>&, const TournamentConfiguration&>);

TEST(AccessGetAt, LogsTheDefaultsTargetBeforeTheParameterItself) {
    TournamentConfiguration empty;
    ToyAccess access(toy_schema(), empty);
    auto bye = access.get_at(kBye, ScopeKey::tournament());
    ASSERT_TRUE(bye.ok());
    // The amount comes from toy.points.win, but the source is the one named in the bye default, so
    // the 1 point arrives as RulesetDerived and not as the target's ImplementationDefault.
    const ConfiguredValue one_derived{ParameterValue::points(points(1)), ValueSource::RulesetDerived};
    EXPECT_EQ(bye.value(), one_derived);

    // One call leaves two records, because following the bye default reads the win points through
    // the same log. The closing true in both matches the last flag of their toy definitions.
    ReadLog expected{
        {{kBye, ScopeKey::tournament()}, {ScopeKey::tournament(), one_derived, kBye, true}},
        {{kWin, ScopeKey::tournament()},
         {ScopeKey::tournament(), ConfiguredValue{ParameterValue::points(points(1)), ValueSource::ImplementationDefault},
          kWin, true}},
    };
    EXPECT_EQ(access.reads(), expected);
}

TEST(AccessGetAt, LogsAReadWithoutValue) {
    TournamentConfiguration empty;
    ToyAccess access(toy_schema(), empty);
    auto rounds = access.get_at(kRounds, ScopeKey::tournament());
    ASSERT_TRUE(rounds.ok());
    // A parameter with neither a stored value nor a default is a successful read of an empty
    // optional, not an error.
    EXPECT_FALSE(rounds.value().has_value());
    ASSERT_EQ(access.reads().size(), 1u);
    const ParameterRead& read = access.reads().begin()->second;
    EXPECT_EQ(read.parameter, kRounds);
    EXPECT_FALSE(read.resolved.has_value());
}

TEST(AccessGetAt, AFailedReadLogsNothing) {
    TournamentConfiguration empty;
    ToyAccess access(toy_schema(), empty);
    ASSERT_TRUE(access.get_at(kWin, ScopeKey::tournament()).ok());
    // The log already holds one record, so the comparison at the end would notice a failed read
    // that clears the log as well as one that adds to it.
    const ReadLog before = access.reads();

    auto wrong_scope = access.get_at(kBye, ScopeKey::group(2));
    ASSERT_FALSE(wrong_scope.ok());
    EXPECT_EQ(wrong_scope.error().code(), "CFG_SCOPE_MISMATCH");
    auto undefined = access.get_at(kUndefined, ScopeKey::tournament());
    ASSERT_FALSE(undefined.ok());
    EXPECT_EQ(undefined.error().code(), "CFG_UNDEFINED_PARAMETER");
    EXPECT_EQ(access.reads(), before);
}

TEST(AccessGetAt, KeepsOneRecordPerParameterAndKey) {
    TournamentConfiguration configuration;
    ASSERT_TRUE(configuration.record_random_event(
        toy_schema(), {kColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                       configuration::RandomMethod::make("app:system_random").value(),
                       domain::round::RoundNumber::first()}).ok());
    ToyAccess access(toy_schema(), configuration);
    ASSERT_TRUE(access.get_at(kColour, ScopeKey::tournament()).ok());
    ASSERT_TRUE(access.get_at(kColour, ScopeKey::tournament()).ok());
    ASSERT_TRUE(access.get_at(kWin, ScopeKey::tournament()).ok());
    ASSERT_TRUE(access.get_at(kBye, ScopeKey::tournament()).ok());  // reads the win points again
    // Four calls make five reads: colour twice, win once, then bye and win again through the
    // default of bye. Only three distinct pairs of parameter and key remain.
    EXPECT_EQ(access.reads().size(), 3u);

    const ParameterRead& colour = access.reads().at({kColour, ScopeKey::tournament()});
    EXPECT_EQ(colour.resolved, (ConfiguredValue{ParameterValue::choice("white"), ValueSource::RandomlyDetermined}));
    EXPECT_FALSE(colour.determinacy_exempt) << "copied from the definition";

    // This gives up the access to take the log out, so it has to stay the last use of it.
    ReadLog handed_on = std::move(access).into_reads();
    EXPECT_EQ(handed_on.size(), 3u);
}

}  // namespace
}  // namespace quorvane_core::rules::config::access
