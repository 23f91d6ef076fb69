/*
 * Checks that a Digest is read from exactly 64 hex characters in either case, is written back in
 * lower case, and is not made from other text.
 */
#include "quorvane_application/diagnostics/data.hpp"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_application::diagnostics::data {
namespace {

// 8 + 48 + 8 = 64 characters, with letters among them so that the upper-case copy differs.
const std::string kLower = "00ff10ab" + std::string(48, '7') + "0123cdef";

TEST(Digest, ReadsEitherCaseAndWritesLowerCase) {
    std::string upper = kLower;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto from_lower = Digest::from_hex(kLower);
    auto from_upper = Digest::from_hex(upper);
    ASSERT_TRUE(from_lower && from_upper);
    EXPECT_EQ(*from_lower, *from_upper);
    EXPECT_EQ(from_upper->to_hex(), kLower);
    EXPECT_EQ(from_lower->bytes()[1], 0xff);
}

TEST(Digest, RefusesOtherLengthsAndCharacters) {
    // Lengths 63, 65 and 0, then the right length with a first character outside 0-9 and a-f.
    const std::vector<std::string> wrong_texts = {kLower.substr(0, 63), kLower + "0", "", "g" + kLower.substr(1)};
    for (const std::string& wrong : wrong_texts) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(Digest::from_hex(wrong));
    }
}

}  // namespace
}  // namespace quorvane_application::diagnostics::data
