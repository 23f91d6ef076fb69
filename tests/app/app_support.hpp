#pragma once

// What the tests of the application's native side share: tournaments made through the service,
// reply handles that record the answers they are given, and a command dispatched and waited for.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dispatcher/dispatcher.hpp"
#include "app/dispatcher/request.hpp"
#include "app/time_limit_support.hpp"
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

/// Reply handles whose answers are kept, in the order they arrive, from any thread. The answers
/// live in state the handles share, so a handle answered after its recorder is gone (a wait that
/// ran out, a test that failed meanwhile) still writes into live memory.
class Recorder {
public:
    Recorder();

    /// A handle whose answer is kept under `tag`.
    dispatcher::request::Reply reply(std::string tag = {});

    struct Entry {
        std::string tag;
        dispatcher::request::Answer answer;
    };
    /// Waits until `count` answers have arrived and gives all so far. When the deadline comes
    /// first (the program's own, see time_limit_support.hpp), the running test fails naming the
    /// handles still unanswered, and fewer answers are given.
    std::vector<Entry> wait(std::size_t count, Deadline until = deadline()) const;
    /// The answers so far.
    std::vector<Entry> answers() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// Dispatches one command and waits for its answer. When none comes before the deadline, the
/// test has failed naming the command, and this throws to end it.
dispatcher::request::Answer call(dispatcher::dispatcher::Dispatcher& dispatcher, std::string_view command,
                                 dispatcher::request::Body body);

}  // namespace quorvane_app::testing_support

namespace quorvane_app::dispatcher::request {
/// Prints an answer in a failing test's message.
inline void PrintTo(const Answer& answer, std::ostream* out) {
    *out << (answer.ok ? "ok " : "failed ") << answer.json;
}
}  // namespace quorvane_app::dispatcher::request
