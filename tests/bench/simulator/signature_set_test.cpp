#include "simulator/signature_set.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"
#include "simulator/simulation.hpp"

namespace bench::simulator {
namespace {

/// The value recorded under `name` in bench/signature.txt: the line "name value"; lines
/// starting with '#' explain.
std::optional<std::string> recorded(std::string_view name) {
    std::ifstream file(QUORVANE_BENCH_SIGNATURE_FILE);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream words(line);
        std::string key;
        std::string value;
        if (words >> key >> value && key == name) return value;
    }
    return std::nullopt;
}

struct SelectorCase {
    const char* name;
    BracketSelector selector;
};
void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.name; }

// The engine's default selector and the rule-order walk it stands for pair alike.
const SelectorCase kSelectors[] = {
    {"RuleOrderWalk", quorvane_core::systems::swiss::fide_dutch::selection::reference::select_reference},
    {"EngineDefault", quorvane_core::systems::swiss::fide_dutch::round::pair_round::default_selector},
};

class BenchSignature : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(BenchSignature, MatchesTheRecordedValue) {
    const auto expected = recorded("bench");
    ASSERT_TRUE(expected) << "bench/signature.txt records no bench signature";
    const auto signature = signature_of(bench_set(), GetParam().selector);
    ASSERT_TRUE(signature.ok()) << signature.error().message();
    EXPECT_EQ(signature.value(), *expected)
        << "the engine pairs a tournament of the bench set otherwise: if that is intended, record the new "
           "value in bench/signature.txt and explain the change in the commit";
}

INSTANTIATE_TEST_SUITE_P(Selectors, BenchSignature, ::testing::ValuesIn(kSelectors),
                         [](const auto& info) { return std::string(info.param.name); });

// Fields as busy as an everyday open (several byes announced for every round, more forfeits,
// late entries up to round 4) hold brackets the bench set does not: many players without a
// played game, a bye barred by an unplayed win, scores spread by half points. The walk and the
// engine's default selector pair every round of them alike.
TEST(EverydayFields, TheWalkAndTheEngineDefaultPairAlike) {
    const TournamentSpec fields[] = {
        {12, 7, 1, Scoring::Standard, Events::Everyday},     {16, 8, 2, Scoring::Standard, Events::Everyday},
        {19, 9, 3, Scoring::Standard, Events::Everyday},     {22, 9, 4, Scoring::Standard, Events::Everyday},
        {27, 9, 16, Scoring::Standard, Events::Everyday},    {28, 9, 6, Scoring::Standard, Events::Everyday},
        {29, 8, 20, Scoring::Standard, Events::Everyday},    {15, 7, 21, Scoring::ThreeOneZero, Events::Everyday},
        {20, 8, 22, Scoring::ThreeOneZero, Events::Everyday}, {23, 9, 23, Scoring::ThreeOneZero, Events::Everyday},
    };
    for (const TournamentSpec& spec : fields) {
        SCOPED_TRACE(::testing::Message() << spec.players << " players, " << spec.rounds << " rounds, seed " << spec.seed);
        const auto walked = simulate(spec, SimulationOptions{kSelectors[0].selector, false, true});
        const auto engine = simulate(spec, SimulationOptions{kSelectors[1].selector, false, true});
        ASSERT_TRUE(walked.ok()) << walked.error().message();
        ASSERT_TRUE(engine.ok()) << engine.error().message();
        EXPECT_EQ(engine.value(), walked.value());
    }
}

}  // namespace
}  // namespace bench::simulator
