#pragma once

// A seeded tournament of the simulator named for a parameterised test.

#include <ostream>

#include "simulator/simulation.hpp"

namespace bench::simulator {

struct TournamentCase {
    const char* name;
    TournamentSpec spec;
};
inline void PrintTo(const TournamentCase& c, std::ostream* os) { *os << c.name; }

}  // namespace bench::simulator
