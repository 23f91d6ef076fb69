/*
 * Turns TRF text, or a tournament already built, into a paired round and renders the result as
 * plain lines. The text overload parses, imports, then passes the tournament to the other
 * overload, which asks the service for a proposal and translates its player identifiers into
 * pairing numbers. A refusal at any stage ends the work and becomes a Failure.
 */
#include "next_round/next_round.hpp"

#include <variant>

#include <fmt/format.h>

#include "quorvane_application/services/pairing.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/parse.hpp"

namespace bench::next_round {

namespace {

using quorvane_application::services::pairing::PairingStatus;
using quorvane_application::tournament::Tournament;
using quorvane_core::fail;

template <class Error>
Failure failure(const Error& error) {
    return {std::string(error.code()), std::string(error.message())};
}

/// What a status other than success reports.
Failure failure(const PairingStatus& status, std::uint32_t round) {
    const std::string code(status.keyword());
    // The lambda names its return type because a braced list gives no type to deduce, and
    // std::visit needs the same one for every alternative.
    return std::visit(
        [&](const auto& reported) -> Failure {
            using Reported = std::decay_t<decltype(reported)>;
            if constexpr (std::is_same_v<Reported, PairingStatus::NoFidePairing>)
                return {code, fmt::format("round {} has no pairing under the rules ({}, {})", round, reported.decision,
                                          reported.rule)};
            else if constexpr (std::is_same_v<Reported, PairingStatus::ConfigurationIncomplete>)
                return {code, fmt::format("round {} needs a value of {}", round, fmt::join(reported.parameters, ", "))};
            else if constexpr (std::is_same_v<Reported, PairingStatus::InvalidInput>) {
                std::vector<std::string> problems;
                // Each problem keeps its own code inside the message, since the Failure's code
                // holds only the status keyword.
                for (const auto& problem : reported.problems)
                    problems.push_back(coded(problem.code(), problem.message()));
                return {code, fmt::format("round {} cannot be paired from these facts: {}", round,
                                          fmt::join(problems, "; "))};
            } else if constexpr (std::is_same_v<Reported, PairingStatus::ResultsMissing>)
                return {code, fmt::format("round {} cannot be paired: games of earlier rounds have no result", round)};
            else return {code, fmt::format("round {} was paired", round)};
        },
        status.value);
}

}  // namespace

std::string coded(std::string_view code, std::string message) {
    // The colon is part of the test: with code "X1", "X1: bad" is returned unchanged, while "X10:
    // bad" becomes "X1: X10: bad".
    if (message.starts_with(fmt::format("{}:", code))) return message;
    return fmt::format("{}: {}", code, message);
}

quorvane_core::Result<NextRound, Failure> pair_next_round(const Tournament& tournament) {
    namespace pairing = quorvane_application::services::pairing;
    auto generated = pairing::generate_next_round(tournament, pairing::PairingOptions{});
    if (!generated.ok()) return fail(failure(generated.error()));
    // This reference points into `generated`, which must stay alive until the round is built.
    const pairing::PairingResult& result = generated.value();
    if (!result.proposal) return fail(failure(result.status, result.round.value()));
    auto rank = [&](quorvane_application::types::PlayerId player) {
        const auto* enrolment = tournament.enrolment(player.value());
        // Thrown rather than returned as a Failure: an unknown player contradicts the proposal and
        // is no refusal of the input.
        if (enrolment == nullptr) throw quorvane_core::Defect("a proposal names enrolled players");
        return enrolment->pairing_number.value();
    };
    NextRound round{result.round.value(), {}, std::nullopt};
    for (const pairing::ProposedBoard& board : result.proposal->boards)
        round.boards.push_back({rank(board.white), rank(board.black)});
    if (result.proposal->bye) round.bye = rank(result.proposal->bye->player);
    return round;
}

quorvane_core::Result<NextRound, Failure> pair_next_round(std::string_view text, Timing& timing) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto parsed = quorvane_trf::parse::parse(text);
    if (!parsed.ok()) return fail(failure(parsed.error()));
    auto imported =
        quorvane_trf::map::import_tournament(parsed.value(), quorvane_trf::map::ImportContext::for_ruleset(1),
                                             quorvane_application::tournament::default_decision_policy());
    if (!imported.ok()) return fail(failure(imported.error()));
    // One clock reading ends the import and starts the pairing, so the two times leave no gap.
    const Clock::time_point read = Clock::now();
    auto round = pair_next_round(imported.value().tournament);
    // Both times are set even when the pairing fails; a parse or import error returns earlier and
    // leaves `timing` untouched.
    timing.import = read - start;
    timing.pairing = Clock::now() - read;
    return round;
}

// A board of 5 against 1 with a bye for 9 gives "5 1" and then "9 0".
std::string lines(const NextRound& round) {
    std::string text;
    for (const Board& board : round.boards) text += fmt::format("{} {}\n", board.white, board.black);
    if (round.bye) text += fmt::format("{} 0\n", *round.bye);
    return text;
}

std::string time_line(const Timing& timing) {
    auto ms = [](std::chrono::nanoseconds time) { return static_cast<double>(time.count()) / 1e6; };
    // The total is summed before rounding, so it can differ from the printed parts: two times of
    // 1,000,400 ns print as 1.000 each and 2.001 together.
    return fmt::format("time {:.3f} ms (import {:.3f} ms, pairing {:.3f} ms)\n", ms(timing.import + timing.pairing),
                       ms(timing.import), ms(timing.pairing));
}

}  // namespace bench::next_round
