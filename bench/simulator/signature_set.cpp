#include "simulator/signature_set.hpp"

#include <array>

namespace bench::simulator {

std::span<const TournamentSpec> bench_set() {
    // Fields of 8 to 40 players over 5 to 9 rounds, odd and even, both scorings. The rule-order
    // walk is exponential in a bracket without a perfect candidate, and many seeds of the larger
    // fields meet such a bracket (a round of minutes or hours): these seeds pair every round of
    // their tournament in well under a second in a Release build.
    static constexpr std::array<TournamentSpec, 12> tournaments = {{
        {8, 5, 1, Scoring::Standard},
        {9, 7, 2, Scoring::ThreeOneZero},
        {12, 6, 3, Scoring::Standard},
        {15, 9, 3, Scoring::ThreeOneZero},
        {16, 7, 2, Scoring::Standard},
        {19, 8, 6, Scoring::Standard},
        {20, 7, 8, Scoring::ThreeOneZero},
        {24, 9, 3, Scoring::Standard},
        {27, 7, 2, Scoring::ThreeOneZero},
        {30, 9, 7, Scoring::Standard},
        {33, 9, 6, Scoring::ThreeOneZero},
        {40, 9, 6, Scoring::Standard},
    }};
    return tournaments;
}

quorvane_core::Result<std::string, SimulationError> signature_of(
    std::span<const TournamentSpec> tournaments, BracketSelector selector,
    const std::function<void(const TournamentSpec&, std::chrono::nanoseconds)>& on_tournament) {
    Signature signature;
    for (const TournamentSpec& spec : tournaments) {
        const auto start = std::chrono::steady_clock::now();
        signature.add(TRY(simulate(spec, SimulationOptions{selector, false, true})));
        if (on_tournament)
            on_tournament(spec, std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                                     start));
    }
    return signature.hex();
}

}  // namespace bench::simulator
