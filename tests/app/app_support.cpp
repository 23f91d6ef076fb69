/*
 * Makes the tournaments the tests run on and collects the answers that commands send back.
 * Tournaments go through the application's set-up object, and a refused set-up becomes an
 * exception. A reply handle appends its answer to state it shares with its recorder and signals a
 * condition variable; a wait sleeps on that condition until enough answers are in or the time is
 * up. Dispatching a command and waiting for its one answer is built from these two halves.
 */
#include "app/app_support.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/types.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/colour.hpp"

namespace quorvane_app::testing_support {

namespace {

using quorvane_application::types::Player;
using quorvane_application::types::PlayerDetails;

Tournament create(quorvane_application::tournament::TournamentSetup setup) {
    auto created = setup.create();
    if (!created.ok()) throw quorvane_core::Defect("the test's tournament was refused: " + created.error().message());
    return std::move(created).value();
}

}  // namespace

Tournament tournament_of(const std::vector<Name>& players, std::uint32_t rounds) {
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(rounds).initial_colour(quorvane_core::chess::colour::ChessColour::White);
    for (const Name& name : players) {
        setup.players.push_back(
            Player{PlayerDetails{}.with_surname(name.surname).with_given_name(name.given_name), std::nullopt});
    }
    return create(std::move(setup));
}

// Surnames carry the number padded to five digits, so they differ for each player. Ratings run
// from 2700 for i = 0 down to 1201 for i = 1499, and i = 1500 starts at 2700 again; the remainder
// keeps the unsigned subtraction from going below zero. Every third player, from the first, is
// given a federation.
Tournament field_of(std::uint64_t count, std::uint32_t rounds) {
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(rounds).initial_colour(quorvane_core::chess::colour::ChessColour::White);
    for (std::uint64_t i = 0; i < count; ++i) {
        PlayerDetails details = PlayerDetails{}
                                    .with_surname(fmt::format("Player{:05}", i + 1))
                                    .with_given_name(fmt::format("Given{}", i % 97))
                                    .with_federation(i % 3 == 0 ? std::optional<std::string>("NOR") : std::nullopt);
        details.international_rating = static_cast<std::uint32_t>(2700 - i % 1500);
        setup.players.push_back(Player{std::move(details), std::nullopt});
    }
    return create(std::move(setup));
}

// The mutex guards both lists; each access below takes it first.
struct Recorder::State {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> given;  // the tags of the handles, in the order they were made
    std::vector<Entry> entries;
};

Recorder::Recorder() : state_(std::make_shared<State>()) {}

dispatcher::request::Reply Recorder::reply(std::string tag) {
    {
        std::lock_guard lock(state_->mutex);
        state_->given.push_back(tag);
    }
    return dispatcher::request::Reply([state = state_, tag = std::move(tag)](dispatcher::request::Answer answer) {
        {
            std::lock_guard lock(state->mutex);
            state->entries.push_back({tag, std::move(answer)});
        }
        // Signalled after the lock is released, so a woken waiter does not at once block on the
        // mutex again.
        state->arrived.notify_all();
    });
}

std::vector<Recorder::Entry> Recorder::wait(std::size_t count, Deadline until) const {
    std::unique_lock lock(state_->mutex);
    if (wait_until(state_->arrived, lock, [&] { return state_->entries.size() >= count; }, until)) {
        return state_->entries;
    }
    // Each answer strikes out one handle with its tag, so of two handles that share a tag and got
    // one answer, one is still named.
    std::vector<std::string> unanswered = state_->given;
    for (const Entry& entry : state_->entries) {
        if (const auto found = std::find(unanswered.begin(), unanswered.end(), entry.tag); found != unanswered.end()) {
            unanswered.erase(found);
        }
    }
    std::string names;
    for (const std::string& tag : unanswered) names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", tag);
    // ADD_FAILURE does not end the test, so the answers so far are still returned, copied while
    // the lock is held.
    ADD_FAILURE() << fmt::format("no answer to {} within the test's time limit ({} of {} awaited answers came)", names,
                                 state_->entries.size(), count);
    return state_->entries;
}

std::vector<Recorder::Entry> Recorder::answers() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

dispatcher::request::Answer call(dispatcher::dispatcher::Dispatcher& dispatcher, std::string_view command,
                                 dispatcher::request::Body body) {
    Recorder recorder;
    dispatcher.dispatch_command(command, std::move(body), recorder.reply(std::string(command)));
    const auto answers = recorder.wait(1);
    if (answers.empty()) throw std::runtime_error(fmt::format("no answer to {}", command));
    return answers[0].answer;
}

}  // namespace quorvane_app::testing_support
