#pragma once

// The contract table of a component's closed error: one row per case, in the order of the
// error's variant, with the code, message and arguments the case must give.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/display.hpp"

namespace quorvane_core::testing_support {

template <class E>
struct ErrorRow {
    E error;
    std::string_view code;
    std::string message;
    std::vector<arguments::Argument> arguments;
};

/// Checks that the table has a row for every case, that each row's case sits at the row's index
/// of the variant, and that its code, message, printed form and arguments are the row's. The
/// printed form of these errors is their message.
template <class E, std::size_t N>
void expect_error_table(const ErrorRow<E> (&rows)[N]) {
    ASSERT_EQ(N, std::variant_size_v<typename E::Case>);
    for (std::size_t i = 0; i < N; ++i) {
        const ErrorRow<E>& row = rows[i];
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.error.which().index(), i) << "variants keep their order";
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_EQ(fmt::format("{}", row.error), row.message);
        EXPECT_EQ(row.error.arguments(), row.arguments);
    }
}

}  // namespace quorvane_core::testing_support
