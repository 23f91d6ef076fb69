/*
 * Tests a Result that holds either a value or an error, and TRY, which unwraps one or returns its
 * error to the caller. Small functions fail on chosen inputs and others forward those failures.
 */
#include "quorvane_core/base/result.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_core {
namespace {

struct Oops {
    std::string what;
};
struct Wider {
    // Lets TRY turn an Oops into the error type of boxed; the prefix shows that the conversion
    // ran.
    Wider(Oops o) : what("wider: " + o.what) {}
    std::string what;
};

Result<int, Oops> parse(int x) {
    if (x < 0) return fail(Oops{"negative"});
    return x * 2;
}

Result<std::unique_ptr<int>, Wider> boxed(int x) {
    int doubled = TRY(parse(x));
    return std::make_unique<int>(doubled);
}

Result<void, Oops> check(int x) {
    if (x == 0) return fail(Oops{"zero"});
    return {};
}

Result<int, Oops> checked_twice(int x) {
    TRY(check(x));
    return x;
}

TEST(Result, TryPassesValuesAndConvertsErrors) {
    auto good = boxed(4);
    ASSERT_TRUE(good.ok());
    // The unique_ptr cannot be copied, so the Result is moved from.
    EXPECT_EQ(*std::move(good).value(), 8);
    auto bad = boxed(-1);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().what, "wider: negative");
    EXPECT_EQ(checked_twice(0).error().what, "zero");
    EXPECT_EQ(checked_twice(3).value(), 3);
}

TEST(Result, SameTypeOnBothSidesStaysApart) {
    Result<std::string, std::string> value = std::string("v");
    // Both sides are strings, so only fail() marks this as the error.
    Result<std::string, std::string> error = fail(std::string("e"));
    EXPECT_TRUE(value.ok());
    EXPECT_FALSE(error.ok());
    EXPECT_EQ(error.error(), "e");
}

TEST(Result, ReadingTheWrongSideIsADefect) {
    EXPECT_THROW((void)parse(-1).value(), Defect);
    EXPECT_THROW((void)parse(1).error(), Defect);
}

}  // namespace
}  // namespace quorvane_core
