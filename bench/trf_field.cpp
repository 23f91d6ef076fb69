// Writes the TRF file of a simulated tournament as it stands before one of its rounds: the
// simulator's seeded field (see tournament_simulator), every earlier round paired by the
// tournament service and given the simulator's results, the round's absences and requested byes
// announced. `pair_next_round FILE` then pairs that round, for timing it as another program
// would be timed on the same file.
//
//   trf_field --players N --rounds R --seed S --before K [--scoring 1-0.5-0|3-1-0]
//             [--events rare|everyday] FILE
//
// Exit status 0 when the file is written; 1 when the service refuses an earlier round or the
// file cannot be written; 2 for a bad command line.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "next_round/field.hpp"
#include "quorvane_trf/map/exporting.hpp"
#include "quorvane_trf/write.hpp"

namespace {

using bench::simulator::Events;
using bench::simulator::Scoring;

constexpr std::string_view kUsage =
    "usage: trf_field --players N --rounds R --seed S --before K [--scoring 1-0.5-0|3-1-0] "
    "[--events rare|everyday] FILE\n";

template <class T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int refuse(std::string_view reason) {
    fmt::print(stderr, "trf_field: {}\n{}", reason, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> words(argv + 1, argv + argc);
    if (words.empty() || words.size() % 2 == 0) return refuse("the options go in pairs, then the file");
    std::optional<std::uint32_t> players;
    std::optional<std::uint32_t> rounds;
    std::optional<std::uint64_t> seed;
    std::optional<std::uint32_t> before;
    Scoring scoring = Scoring::Standard;
    Events events = Events::Rare;
    for (std::size_t i = 0; i + 1 < words.size(); i += 2) {
        const std::string_view option = words[i];
        const std::string_view value = words[i + 1];
        if (option == "--players") players = number<std::uint32_t>(value);
        else if (option == "--rounds") rounds = number<std::uint32_t>(value);
        else if (option == "--seed") seed = number<std::uint64_t>(value);
        else if (option == "--before") before = number<std::uint32_t>(value);
        else if (option == "--scoring" && value == name(Scoring::Standard)) scoring = Scoring::Standard;
        else if (option == "--scoring" && value == name(Scoring::ThreeOneZero)) scoring = Scoring::ThreeOneZero;
        else if (option == "--events" && value == name(Events::Rare)) events = Events::Rare;
        else if (option == "--events" && value == name(Events::Everyday)) events = Events::Everyday;
        else return refuse(fmt::format("{} {} is not understood", option, value));
    }
    if (!players || *players < 2 || *players > bench::simulator::kMostPlayers)
        return refuse("--players takes a number from 2 to 9999");
    if (!rounds || *rounds < 1 || *rounds > 99) return refuse("--rounds takes a number from 1 to 99");
    if (!seed) return refuse("--seed takes an unsigned number");
    if (!before || *before < 1 || *before > *rounds) return refuse("--before takes a round of the tournament");

    auto tournament =
        bench::next_round::before_round(bench::simulator::TournamentSpec{*players, *rounds, *seed, scoring, events}, *before);
    if (!tournament.ok()) {
        fmt::print(stderr, "{}\n", bench::next_round::coded(tournament.error().code, tournament.error().message));
        return 1;
    }
    auto exported = quorvane_trf::map::exporting::export_tournament(tournament.value());
    if (!exported.ok()) {
        fmt::print(stderr, "{}\n", exported.error().message());
        return 1;
    }
    auto text = quorvane_trf::write::write(exported.value().file);
    if (!text.ok()) {
        fmt::print(stderr, "{}\n", text.error().message());
        return 1;
    }
    std::ofstream out(std::string(words.back()), std::ios::binary);
    out << text.value();
    out.close();
    if (!out) {
        fmt::print(stderr, "trf_field: cannot write {}\n", words.back());
        return 1;
    }
    return 0;
}
