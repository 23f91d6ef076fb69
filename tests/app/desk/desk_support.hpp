#pragma once

// What the tests of the tournament desk share: a channel to run commands through
// `dispatch_command` exactly as the page sends them, and scripted sequences of steps, each a
// command with its arguments and what its answer must hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/platform/app_handle.hpp"
#include "app/wire/value.hpp"

namespace quorvane_app::desk_testing {

/// A session, an application handle and a dispatcher over them.
class Desk {
public:
    Desk();

    /// Dispatches one command with its JSON arguments and waits for its answer.
    dispatcher::request::Answer call(std::string_view command, std::string arguments = "{}");
    /// The reply text of a command that must succeed; a failure throws with the error record.
    std::string ok(std::string_view command, std::string arguments = "{}");

    bridge::shared_session::SharedSession shared;
    platform::app_handle::FixedAppHandle app;
    dispatcher::dispatcher::Dispatcher dispatcher;
};

/// One scripted step: the command, its arguments, whether it must succeed, and texts its answer
/// must contain (`holds`) and must not contain (`lacks`).
struct Step {
    std::string command;
    std::string arguments = "{}";
    bool succeeds = true;
    std::vector<std::string> holds = {};
    std::vector<std::string> lacks = {};
};

/// The texts an error record holds for its code: `"code":"CODE"`.
std::string code(std::string_view code);
/// The text of an argument record with this name and keyword value, as the error record writes it.
std::string keyword(std::string_view name, std::string_view value);

/// Runs the steps in order, each checked with gtest; `where` names the script in the failures.
void run(Desk& desk, const std::vector<Step>& steps, std::string_view where = {});

/// A parsed reply; the values refer into it.
struct Parsed {
    explicit Parsed(std::string_view text);
    wire::value::Json root() const { return wire::value::Json(document.root()); }
    wire::value::Document document;
};

/// The member of an object, or a defect when it lacks it.
wire::value::Json at(const wire::value::Json& object, std::string_view key);
std::uint64_t number(const wire::value::Json& value);

/// The boards (White's and Black's identifier) of a pairing reply.
std::vector<std::pair<std::uint64_t, std::uint64_t>> boards_of(std::string_view pairing);
/// The game identifiers of a "games" reply.
std::vector<std::uint64_t> games_of(std::string_view games);

/// The arguments of a tournament with the rounds given and White as initial colour.
std::string new_tournament(std::uint32_t rounds, std::string_view configuration = "{}");
/// The arguments of "add_player" with a surname and a rating.
std::string new_player(std::string_view surname, std::uint32_t rating);
/// The arguments of "record_result" or "correct_result" for a game and a kind without fields.
std::string result(std::uint64_t game, std::string_view kind);

}  // namespace quorvane_app::desk_testing
