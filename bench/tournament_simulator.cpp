// Plays seeded random Swiss tournaments with the FIDE Dutch engine and prints what each round
// cost and a signature over every pairing made.
//
//   tournament_simulator --players N --rounds R --seed S [--selector reference|accelerated]
//                        [--scoring 1-0.5-0|3-1-0] [--events rare|everyday]
//       one tournament: a line per round (boards, brackets, candidates walked, brackets that
//       fell back to the rule-order walk, the widest objective board as components/bits,
//       pairing time wall-clock and on the processor, peak memory), then where the round's
//       processor time went ("steps": building its snapshot from the recorded facts as an
//       import does, the players' state and round facts, the completion check of the round, the
//       brackets together, the bye, the board order and the colours; the brackets are timed in a
//       second pairing of the round, which counts them), a line per bracket ("bracket": its
//       moved-down players and residents, its parameters and context, its selection), a summary
//       (brackets fallen back, widest board, the rounds' largest and median processor time, peak
//       memory), then its signature. Times are in milliseconds.
//       Without --selector the engine's default selector pairs (the accelerated one). The events
//       are rare by default (the bench signature's fields); everyday fields announce several
//       half-point and zero-point byes for every round, lose more games by forfeit and have late
//       entries up to round 4.
//   tournament_simulator
//       the fixed tournaments of the bench signature (bench/signature.txt): a line per
//       tournament, then the signature.
//
// The last line is always "signature " and 64 hexadecimal digits. Exit status 0, 1 when a
// tournament failed (the reason on standard error), 2 for a bad command line.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "quorvane_core/systems/swiss/fide_dutch/round/pair_round.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/accelerated.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/selection/reference.hpp"
#include "simulator/signature_set.hpp"
#include "simulator/simulation.hpp"

namespace {

using namespace bench::simulator;

constexpr std::string_view kUsage =
    "usage: tournament_simulator --players N --rounds R --seed S [--selector reference|accelerated] "
    "[--scoring 1-0.5-0|3-1-0] [--events rare|everyday]\n"
    "       tournament_simulator    (the bench signature's tournaments)\n";

// A Swiss tournament of more rounds than this is no tournament the simulator is meant for.
constexpr std::uint32_t kMostRounds = 99;

struct Arguments {
    std::optional<std::uint32_t> players;
    std::optional<std::uint32_t> rounds;
    std::optional<std::uint64_t> seed;
    /// None: the engine's default selector.
    std::optional<std::string_view> selector;
    Scoring scoring = Scoring::Standard;
    Events events = Events::Rare;
};

template <class T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The arguments, or the reason they are refused.
std::optional<std::string> parse(const std::vector<std::string_view>& words, Arguments& arguments) {
    for (std::size_t i = 0; i < words.size(); i += 2) {
        const std::string_view option = words[i];
        if (i + 1 == words.size()) return fmt::format("{} needs a value", option);
        const std::string_view value = words[i + 1];
        if (option == "--players") {
            arguments.players = number<std::uint32_t>(value);
            if (!arguments.players || *arguments.players < 2 || *arguments.players > kMostPlayers)
                return "--players takes a number from 2 to 9999";
        } else if (option == "--rounds") {
            arguments.rounds = number<std::uint32_t>(value);
            if (!arguments.rounds || *arguments.rounds < 1 || *arguments.rounds > kMostRounds)
                return "--rounds takes a number from 1 to 99";
        } else if (option == "--seed") {
            arguments.seed = number<std::uint64_t>(value);
            if (!arguments.seed) return "--seed takes an unsigned number";
        } else if (option == "--selector") {
            if (value != "reference" && value != "accelerated") return "--selector is reference or accelerated";
            arguments.selector = value;
        } else if (option == "--scoring") {
            if (value == name(Scoring::Standard))
                arguments.scoring = Scoring::Standard;
            else if (value == name(Scoring::ThreeOneZero))
                arguments.scoring = Scoring::ThreeOneZero;
            else
                return "--scoring is 1-0.5-0 or 3-1-0";
        } else if (option == "--events") {
            if (value == name(Events::Rare))
                arguments.events = Events::Rare;
            else if (value == name(Events::Everyday))
                arguments.events = Events::Everyday;
            else
                return "--events is rare or everyday";
        } else {
            return fmt::format("unknown option {}", option);
        }
    }
    if (!words.empty() && (!arguments.players || !arguments.rounds || !arguments.seed))
        return "--players, --rounds and --seed go together";
    return std::nullopt;
}

/// The selector the name stands for, the engine's default without a name; none for one that
/// does not exist.
std::optional<BracketSelector> selector_named(std::optional<std::string_view> name) {
    namespace fide_dutch = quorvane_core::systems::swiss::fide_dutch;
    if (!name) return fide_dutch::round::pair_round::default_selector;
    if (name == "reference") return fide_dutch::selection::reference::select_reference;
    if (name == "accelerated") return fide_dutch::selection::accelerated::select_accelerated;
    return std::nullopt;
}

double milliseconds(std::chrono::nanoseconds time) { return std::chrono::duration<double, std::milli>(time).count(); }

/// The "steps" line and a "bracket" line per bracket.
void print_steps(const StepTimes& steps) {
    std::chrono::nanoseconds brackets{0};
    for (const auto& bracket : steps.brackets) brackets += bracket.parameters + bracket.selection;
    fmt::print("  steps import {:.3f} derivation {:.3f} completion {:.3f} brackets {:.3f} bye {:.3f} "
               "board_order {:.3f} colours {:.3f}\n",
               milliseconds(steps.import), milliseconds(steps.derivation), milliseconds(steps.completion),
               milliseconds(brackets), milliseconds(steps.bye), milliseconds(steps.board_order),
               milliseconds(steps.colours));
    for (const auto& bracket : steps.brackets)
        fmt::print("  bracket {} players {} parameters {:.3f} selection {:.3f}\n", bracket.number, bracket.players,
                   milliseconds(bracket.parameters), milliseconds(bracket.selection));
}

std::string counted(const std::optional<std::uint64_t>& value) { return value ? std::to_string(*value) : "-"; }

/// "components/bits", e.g. "21/49.4"; "-" without a board.
std::string board_text(const std::optional<BoardSize>& board) {
    return board ? fmt::format("{}/{:.1f}", board->components, board->bits) : "-";
}

int play_one(const TournamentSpec& spec, BracketSelector selector, bool reference) {
    fmt::print("tournament players {} rounds {} seed {} scoring {} events {}\n", spec.players, spec.rounds, spec.seed,
               name(spec.scoring), name(spec.events));
    std::fflush(stdout);
    std::chrono::nanoseconds total{0};
    std::vector<double> cpu;
    std::uint64_t fell_back_total = 0;
    std::optional<BoardSize> largest;
    std::int64_t peak_kib = 0;
    auto on_round = [&](const RoundFigures& figures) {
        total += figures.time;
        cpu.push_back(milliseconds(figures.cpu_time));
        peak_kib = std::max(peak_kib, figures.peak_kib);
        // Under the rule-order walk every bracket is walked: nothing falls back.
        const std::string fell_back = reference ? "-" : counted(figures.walked_brackets);
        if (!reference) fell_back_total += figures.walked_brackets.value_or(0);
        const auto& board = figures.largest_board;
        if (board && (!largest || board->bits > largest->bits)) largest = board;
        fmt::print("round {} boards {} bye {} brackets {} candidates {} fell_back {} board {} time_ms {:.3f} "
                   "cpu_ms {:.3f} peak_mib {:.1f}{}\n",
                   figures.round, figures.boards, figures.bye ? "yes" : "no", counted(figures.brackets),
                   counted(figures.candidates), fell_back, board_text(board), milliseconds(figures.time),
                   milliseconds(figures.cpu_time), figures.peak_kib / 1024.0, figures.relaxed ? " relaxed" : "");
        if (figures.steps) print_steps(*figures.steps);
        std::fflush(stdout);
    };
    auto pairings = simulate(spec, SimulationOptions{selector, true, true}, on_round);
    if (!pairings.ok()) {
        fmt::print(stderr, "{}\n", pairings.error().message());
        return 1;
    }
    Signature signature;
    signature.add(pairings.value());
    fmt::print("total time_ms {:.3f}\n", milliseconds(total));
    std::sort(cpu.begin(), cpu.end());
    const double median = cpu.empty() ? 0 : cpu.size() % 2 == 1 ? cpu[cpu.size() / 2]
                                                                 : (cpu[cpu.size() / 2 - 1] + cpu[cpu.size() / 2]) / 2;
    fmt::print("summary fell_back {} largest_board {} round_cpu_ms max {:.3f} median {:.3f} peak_mib {:.1f}\n",
               reference ? "-" : std::to_string(fell_back_total), board_text(largest), cpu.empty() ? 0 : cpu.back(),
               median, peak_kib / 1024.0);
    fmt::print("signature {}\n", signature.hex());
    return 0;
}

int play_bench_set(BracketSelector selector) {
    auto on_tournament = [](const TournamentSpec& spec, std::chrono::nanoseconds time) {
        fmt::print("tournament players {} rounds {} seed {} scoring {} time_ms {:.3f}\n", spec.players, spec.rounds,
                   spec.seed, name(spec.scoring), milliseconds(time));
        std::fflush(stdout);
    };
    auto signature = signature_of(bench_set(), selector, on_tournament);
    if (!signature.ok()) {
        fmt::print(stderr, "{}\n", signature.error().message());
        return 1;
    }
    fmt::print("signature {}\n", signature.value());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> words(argv + 1, argv + argc);
    Arguments arguments;
    if (const auto refused = parse(words, arguments)) {
        fmt::print(stderr, "tournament_simulator: {}\n{}", *refused, kUsage);
        return 2;
    }
    const auto selector = selector_named(arguments.selector);
    if (!selector) {
        fmt::print(stderr, "tournament_simulator: the {} selection is not available in this build\n",
                   arguments.selector.value_or("default"));
        return 2;
    }
    if (words.empty()) return play_bench_set(*selector);
    return play_one(TournamentSpec{*arguments.players, *arguments.rounds, *arguments.seed, arguments.scoring,
                                   arguments.events},
                    *selector, arguments.selector == std::optional<std::string_view>("reference"));
}
