#pragma once

// The absolute criteria of the FIDE Dutch System (C.04.3 Art. 2.1.1 to 2.1.3), which decide which
// pairs and byes are legal at all: C1, two players meet at most once; C2, a player who already
// had the pairing-allocated bye, or scored a win's points without playing, does not get it; C3,
// two players who are not topscorers and share an absolute colour preference do not meet.

#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "quorvane_core/procedures/decision.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute {

using procedures::decision::RuleReference;

enum class AbsoluteCriterion : std::uint8_t { C1 = 0, C2 = 1, C3 = 2 };

/// C.04.3 Art. 2.1.1, 2.1.2 or 2.1.3.
constexpr RuleReference rule(AbsoluteCriterion criterion) {
    switch (criterion) {
        case AbsoluteCriterion::C1: return {"C.04.3", "2.1.1"};
        case AbsoluteCriterion::C2: return {"C.04.3", "2.1.2"};
        case AbsoluteCriterion::C3: return {"C.04.3", "2.1.3"};
    }
    return {"C.04.3", "2.1.1"};
}

/// "C1", "C2" or "C3": the printed form.
constexpr std::string_view name(AbsoluteCriterion criterion) {
    switch (criterion) {
        case AbsoluteCriterion::C1: return "C1";
        case AbsoluteCriterion::C2: return "C2";
        case AbsoluteCriterion::C3: return "C3";
    }
    return "C1";
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::criteria::absolute

template <>
struct fmt::formatter<quorvane_core::systems::swiss::fide_dutch::criteria::absolute::AbsoluteCriterion>
    : fmt::formatter<std::string_view> {
    auto format(quorvane_core::systems::swiss::fide_dutch::criteria::absolute::AbsoluteCriterion criterion,
                fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(
            quorvane_core::systems::swiss::fide_dutch::criteria::absolute::name(criterion), context);
    }
};
