#include "app/app_support.hpp"

#include <chrono>

#include <fmt/format.h>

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

dispatcher::request::Reply Recorder::reply(std::string tag) {
    return dispatcher::request::Reply([this, tag](dispatcher::request::Answer answer) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back({tag, std::move(answer)});
        }
        arrived_.notify_all();
    });
}

std::vector<Recorder::Entry> Recorder::wait(std::size_t count) const {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return entries_.size() >= count; });
    return entries_;
}

std::vector<Recorder::Entry> Recorder::answers() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

}  // namespace quorvane_app::testing_support
