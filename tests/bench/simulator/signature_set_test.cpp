#include "simulator/signature_set.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"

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

TEST(BenchSignature, MatchesTheRecordedValue) {
    const auto expected = recorded("bench");
    ASSERT_TRUE(expected) << "bench/signature.txt records no bench signature";
    const auto signature =
        signature_of(bench_set(), quorvane_core::systems::swiss::fide_dutch::selection::reference::select_reference);
    ASSERT_TRUE(signature.ok()) << signature.error().message();
    EXPECT_EQ(signature.value(), *expected)
        << "the engine pairs a tournament of the bench set otherwise: if that is intended, record the new "
           "value in bench/signature.txt and explain the change in the commit";
}

}  // namespace
}  // namespace bench::simulator
