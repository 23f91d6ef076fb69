#pragma once

// What the tests of the application's native side share: tournaments made through the service.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_application/tournament.hpp"

namespace quorvane_app::testing_support {

using quorvane_application::tournament::Tournament;

/// A player's surname and given name.
struct Name {
    std::string surname;
    std::string given_name;
};

/// A tournament of the rounds given, White as initial colour, with the players entered in the
/// order given (identifiers and pairing numbers 1, 2, ...).
Tournament tournament_of(const std::vector<Name>& players, std::uint32_t rounds);

/// A tournament of `count` players with distinct names and ratings.
Tournament field_of(std::uint64_t count, std::uint32_t rounds);

}  // namespace quorvane_app::testing_support
