#pragma once

// What the tests of the application's native side share: tournaments made through the service,
// and a reply handle that records the answers it is given.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dispatcher/request.hpp"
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

/// Reply handles whose answers are kept, in the order they arrive, from any thread.
class Recorder {
public:
    /// A handle whose answer is kept under `tag`.
    dispatcher::request::Reply reply(std::string tag = {});

    struct Entry {
        std::string tag;
        dispatcher::request::Answer answer;
    };
    /// Waits until `count` answers have arrived (at most ten seconds) and gives all so far.
    std::vector<Entry> wait(std::size_t count) const;
    /// The answers so far.
    std::vector<Entry> answers() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<Entry> entries_;
};

}  // namespace quorvane_app::testing_support

namespace quorvane_app::dispatcher::request {
/// Prints an answer in a failing test's message.
inline void PrintTo(const Answer& answer, std::ostream* out) {
    *out << (answer.ok ? "ok " : "failed ") << answer.json;
}
}  // namespace quorvane_app::dispatcher::request
