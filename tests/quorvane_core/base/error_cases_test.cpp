#include "quorvane_core/base/error_cases.hpp"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/algorithms/matching/error.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/diagnostics/error.hpp"
#include "quorvane_core/evaluation/error.hpp"
#include "quorvane_core/procedures/error.hpp"

namespace quorvane_core {
namespace {

using arguments::Argument;
using arguments::Refusal;

struct Plain {
    std::string_view code() const { return "TST_PLAIN"; }
    std::string message() const { return "plain"; }
    std::vector<Argument> arguments() const { return {}; }
    bool operator==(const Plain&) const = default;
};

struct Counted {
    std::uint64_t count;
    std::string_view code() const { return "TST_COUNTED"; }
    std::string message() const { return "counted " + std::to_string(count); }
    std::vector<Argument> arguments() const { return {Argument::count("count", count)}; }
    bool operator==(const Counted&) const = default;
};

struct Silent {
    bool operator==(const Silent&) const = default;
};

class TestError : public ErrorCases<Plain, Counted> {
public:
    using ErrorCases::ErrorCases;
};

class SilentError : public ErrorCases<Silent, Counted> {
public:
    using ErrorCases::ErrorCases;
};

// An error answers as a refusal only when every case does; one case without a code (or the
// defect-only errors, whose cases have none) leaves code(), message() and arguments() out.
static_assert(Refusal<TestError>);
static_assert(!Refusal<SilentError>);
static_assert(!Refusal<evaluation::error::EvaluationError>);
static_assert(!Refusal<algorithms::matching::error::MatchingError>);
static_assert(Refusal<diagnostics::error::DiagnosticsError>);

// Components built on the same shell stay distinct types: one error does not silently become
// another, even where one of them could wrap it.
static_assert(!std::constructible_from<TestError, SilentError>);
static_assert(!std::convertible_to<procedures::error::DecisionError, diagnostics::error::DiagnosticsError>);
static_assert(!std::convertible_to<diagnostics::error::DiagnosticsError, procedures::error::DecisionError>);
static_assert(!std::constructible_from<TestError, Silent>);

TEST(ErrorCases, AnswersForTheCaseItHolds) {
    const TestError plain = Plain{};
    const TestError counted = Counted{7};

    EXPECT_EQ(plain.code(), "TST_PLAIN");
    EXPECT_EQ(plain.message(), "plain");
    EXPECT_TRUE(plain.arguments().empty());
    EXPECT_TRUE(std::holds_alternative<Plain>(plain.which()));

    EXPECT_EQ(counted.code(), "TST_COUNTED");
    EXPECT_EQ(counted.message(), "counted 7");
    EXPECT_EQ(counted.arguments(), (std::vector<Argument>{Argument::count("count", 7)}));
    ASSERT_TRUE(std::holds_alternative<Counted>(counted.which()));
    EXPECT_EQ(std::get<Counted>(counted.which()).count, 7u);
}

TEST(ErrorCases, EqualityComparesTheCaseAndItsFields) {
    EXPECT_EQ(TestError(Counted{1}), TestError(Counted{1}));
    EXPECT_NE(TestError(Counted{1}), TestError(Counted{2}));
    EXPECT_NE(TestError(Counted{1}), TestError(Plain{}));
}

}  // namespace
}  // namespace quorvane_core
