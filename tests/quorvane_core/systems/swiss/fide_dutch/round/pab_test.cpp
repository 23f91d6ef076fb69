#include "quorvane_core/systems/swiss/fide_dutch/round/pab.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical_support.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/procedures/pipeline.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/state/snapshot_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round/round_support.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"
#include "quorvane_core/systems/swiss/swiss_support.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::round::pab {
namespace {

using namespace testing_support;
using common::parameters::SwissRoundContext;
using encoding::canonical::testing::cat;
using encoding::canonical::testing::encoded;
using encoding::canonical::testing::text;
using encoding::canonical::testing::u64;
using procedures::pipeline::Execution;
using procedures::pipeline::Interrupt;
using procedures::pipeline::StopReason;
using rules::config::parameter::ParameterValue;
using rules::config::parameter::ScopeKey;
using rules::config::parameter::ValueSource;

TEST(PabAward, EncodesTheParticipantAndThePointsIn56Bytes) {
    const auto bytes = encoded(PabAward{pid(7), pts(1, 2)});
    EXPECT_EQ(bytes.size(), 56u);
    EXPECT_EQ(bytes, cat({text("quorvane.dutch.pab_award"), u64(7), u64(1), u64(2)}));
    EXPECT_EQ((PabAward{pid(7), pts(1, 2)}.summarize()),
              diagnostics::ambiguity::Summary{diagnostics::ambiguity::SummaryItem::Bye{pid(7)}});
}

struct AssigneeCase {
    const char* name;
    std::uint64_t players;             // players 1 to n on 0 points
    std::vector<std::uint64_t> left;   // the players the last bracket left over
    std::optional<std::uint64_t> bye;  // empty with `refused`: DUT_PLAYERS_LEFT_UNPAIRED naming `left`
    bool refused = false;
};

// Player 3 has had the bye already; only a profile that permits ineligible byes admits him.
const AssigneeCase kAssignees[] = {
    {"OddRoundOnePlayerLeft", 5, {5}, 5},
    {"EvenRoundNobodyLeft", 4, {}, std::nullopt},
    {"OddRoundNobodyLeft", 5, {}, std::nullopt, true},
    {"EvenRoundOnePlayerLeft", 4, {4}, std::nullopt, true},
    {"TwoPlayersLeft", 5, {4, 2}, std::nullopt, true},
    {"ThreePlayersLeft", 5, {1, 4, 5}, std::nullopt, true},
    {"LeftPlayerNotInTheRound", 5, {9}, std::nullopt, true},
    {"LeftPlayerNotAdmitted", 5, {3}, std::nullopt, true},
};

void PrintTo(const AssigneeCase& c, std::ostream* out) { *out << c.name; }
class PabAssignee : public ::testing::TestWithParam<AssigneeCase> {};

TEST_P(PabAssignee, IsTheOnePlayerLeftInAnOddRound) {
    const AssigneeCase& c = GetParam();
    auto rows = plain_rows(1, c.players);
    rows[2].byes = {earlier_bye(1)};
    const auto facts = table(4, rows);
    const PairCompatibility compatibility(std::nullopt, facts, {});
    const auto left = pids(c.left);
    auto assignee = pab_assignee(compatibility, left);
    if (c.refused) {
        ASSERT_FALSE(assignee.ok());
        EXPECT_EQ(assignee.error(), DutchError(error::PlayersLeftUnpaired{left}));
        return;
    }
    ASSERT_TRUE(assignee.ok()) << assignee.error().message();
    EXPECT_EQ(assignee.value(), c.bye ? std::optional(pid(*c.bye)) : std::nullopt);
}
INSTANTIATE_TEST_SUITE_P(LeftOver, PabAssignee, ::testing::ValuesIn(kAssignees),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PabAssignee, AProfilePermittingIneligibleByesAdmitsThePlayer) {
    auto rows = plain_rows(1, 5);
    rows[2].byes = {earlier_bye(1)};
    const auto facts = table(4, rows);
    const PairCompatibility relaxed(byes_permitted(), facts, {});
    const auto left = pids({3});
    auto assignee = pab_assignee(relaxed, left);
    ASSERT_TRUE(assignee.ok()) << assignee.error().message();
    EXPECT_EQ(assignee.value(), pid(3));
}

/// The bye decision taken through an execution record over the configuration and schema.
Result<PabAward, Interrupt> decide(const rules::config::configuration::TournamentConfiguration& configuration,
                                   const rules::config::schema::ConfigurationSchema<SwissRoundContext>& schema) {
    diagnostics::trace::sink::NoTrace no_trace;
    Execution execution(dutch_policy(), configuration, no_trace, rnd(3));
    return execution.decide(PabAssignment{pid(5)}, SwissRoundContext{5, 0, 5, rnd(3)}, schema,
                            diagnostics::trace::context::TraceContext::of_round(rnd(3)));
}

TEST(PabAssignment, AwardsTheConfiguredPointsUnchanged) {
    auto configuration = swiss_configuration({.pab_points = pts(1, 2)});
    auto award = decide(configuration, common::parameters::schema());
    ASSERT_TRUE(award.ok());
    EXPECT_EQ(award.value(), (PabAward{pid(5), pts(1, 2)}));

    // Not configured: the points of a win (C.04.1 Art. 3), here their default of 1.
    award = decide(swiss_configuration(), common::parameters::schema());
    ASSERT_TRUE(award.ok());
    EXPECT_EQ(award.value(), (PabAward{pid(5), pts(1)}));
}

TEST(PabAssignment, RefusesPointsOfAnotherType) {
    auto configuration = swiss_configuration();
    ASSERT_TRUE(configuration
                    .insert(common::parameters::kPabPoints, ScopeKey::tournament(), ParameterValue::integer(1),
                            ValueSource::TournamentDefined)
                    .ok());
    auto award = decide(configuration, common::parameters::schema());
    ASSERT_FALSE(award.ok());
    const auto* failed = std::get_if<Interrupt::Scheduling>(&award.error().which());
    ASSERT_NE(failed, nullptr);
    const auto* decision = std::get_if<procedures::scheduling_error::DecisionFailed>(&failed->error.which());
    ASSERT_NE(decision, nullptr);
    const auto* configuration_failure = std::get_if<procedures::error::ConfigurationFailure>(&decision->error.which());
    ASSERT_NE(configuration_failure, nullptr);
    EXPECT_EQ(configuration_failure->error.code(), "CFG_VALUE_TYPE_MISMATCH");
}

TEST(PabAssignment, WithoutPointsTheDecisionStopsForMissingInput) {
    // A schema whose bye points have no default, so that they can be missing.
    using rules::config::schema::ParameterDefinition;
    auto schema = rules::config::schema::ConfigurationSchema<SwissRoundContext>::make(
        {ParameterDefinition<SwissRoundContext>{common::parameters::kPabPoints,
                                                "the points of a bye",
                                                rules::config::parameter::ValueType::points(),
                                                rules::config::parameter::Scope::Tournament,
                                                {ValueSource::TournamentDefined},
                                                rules::config::schema::DefaultValue::none(),
                                                rules::config::schema::Applicability<SwissRoundContext>::always(),
                                                false}});
    ASSERT_TRUE(schema.ok());
    const rules::config::configuration::TournamentConfiguration configuration;
    auto award = decide(configuration, schema.value());
    ASSERT_FALSE(award.ok());
    const auto* stopped = std::get_if<Interrupt::Stopped>(&award.error().which());
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->decision, procedures::decision::kPabAssignment);
    EXPECT_TRUE(std::holds_alternative<StopReason::MissingInput>(stopped->reason.which()));
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::round::pab
