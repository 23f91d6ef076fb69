/*
 * Drives a dispatcher through the tournament's JSON commands and takes the replies apart for the
 * tests. The builders at the end make argument texts, Desk sends them, and run checks each answer
 * by searching its text, while Parsed, at and number read single values. A wrong answer in a
 * script is recorded as a test failure and the script goes on; a reply that lacks what a helper
 * needs throws a Defect.
 */
#include "app/desk/desk_support.hpp"

#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::desk_testing {

// The class declares shared and app before dispatcher, so both exist when it is built over them
// and both outlive it.
Desk::Desk() : app("/nonexistent/data"), dispatcher(shared, app) {}

dispatcher::request::Answer Desk::call(std::string_view command, std::string arguments) {
    return testing_support::call(dispatcher, command, dispatcher::request::Body::json(std::move(arguments)));
}

std::string Desk::ok(std::string_view command, std::string arguments) {
    // Passes a copy of the arguments on, because the Defect's message still quotes them.
    auto answer = call(command, arguments);
    if (!answer.ok) {
        throw quorvane_core::Defect(fmt::format("{} {} failed: {}", command, arguments, answer.json));
    }
    return std::move(answer.json);
}

// Searched for as plain text, so it matches a reply that writes the pair without spaces.
std::string code(std::string_view code) { return fmt::format(R"("code":"{}")", code); }

std::string keyword(std::string_view name, std::string_view value) {
    return fmt::format(R"({{"name":"{}","kind":"keyword","value":"{}"}})", name, value);
}

// The steps share the desk, so each one sees the state the earlier ones left. Step numbers in the
// trace start at 1.
void run(Desk& desk, const std::vector<Step>& steps, std::string_view where) {
    std::size_t index = 0;
    for (const Step& step : steps) {
        ++index;
        SCOPED_TRACE(fmt::format("{} step {}: {} {}", where, index, step.command, step.arguments));
        const auto answer = desk.call(step.command, step.arguments);
        EXPECT_EQ(answer.ok, step.succeeds) << answer.json;
        for (const std::string& text : step.holds) EXPECT_NE(answer.json.find(text), std::string::npos) << text << "\nin " << answer.json;
        for (const std::string& text : step.lacks) EXPECT_EQ(answer.json.find(text), std::string::npos) << text << "\nin " << answer.json;
    }
}

namespace {
wire::value::Document parsed(std::string_view text) {
    auto document = wire::value::parse(text);
    if (!document.ok()) throw quorvane_core::Defect("a reply is not JSON: " + document.error().text);
    return std::move(document).value();
}
}  // namespace

Parsed::Parsed(std::string_view text) : document(parsed(text)) {}

wire::value::Json at(const wire::value::Json& object, std::string_view key) {
    const auto found = object.find(key);
    if (!found) throw quorvane_core::Defect(fmt::format("a reply lacks {}", key));
    return *found;
}

std::uint64_t number(const wire::value::Json& value) {
    const auto found = value.as_unsigned();
    if (!found) throw quorvane_core::Defect("a reply's value is no number");
    return *found;
}

// Copies the numbers out, so the result does not depend on reply, which ends with the call.
std::vector<std::pair<std::uint64_t, std::uint64_t>> boards_of(std::string_view pairing) {
    const Parsed reply(pairing);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> boards;
    for (const auto& board : at(reply.root(), "boards").elements()) {
        boards.emplace_back(number(at(at(board, "white"), "id")), number(at(at(board, "black"), "id")));
    }
    return boards;
}

std::vector<std::uint64_t> games_of(std::string_view games) {
    const Parsed reply(games);
    std::vector<std::uint64_t> ids;
    for (const auto& game : reply.root().elements()) ids.push_back(number(at(game, "id")));
    return ids;
}

// Doubled braces are literal braces to fmt. configuration goes in unquoted and must be JSON
// itself.
std::string new_tournament(std::uint32_t rounds, std::string_view configuration) {
    return fmt::format(
        R"({{"setup":{{"numberOfRounds":{},"initialColour":"white","configuration":{},"info":{{"name":"Desk Open"}}}}}})",
        rounds, configuration);
}

// The surname is not escaped, so it must not hold a quote or a backslash.
std::string new_player(std::string_view surname, std::uint32_t rating) {
    return fmt::format(R"({{"player":{{"surname":"{}","givenName":"A","internationalRating":{}}}}})", surname, rating);
}

std::string result(std::uint64_t game, std::string_view kind) {
    return fmt::format(R"({{"input":{{"game":{},"result":{{"kind":"{}"}}}}}})", game, kind);
}

}  // namespace quorvane_app::desk_testing
