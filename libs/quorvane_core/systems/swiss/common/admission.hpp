#pragma once

// The absolute criteria (C.04.3 Art. 2.1.1 to 2.1.3), which decide which pairs and byes are legal
// at all: C1, two players meet at most once; C2, a player who already had the pairing-allocated
// bye, or scored a win's points without playing, does not get it; C3, two players who are not
// topscorers and share an absolute colour preference do not meet. C1 and C2 restate the basic
// rules of every Swiss system (C.04.1 Art. 2 and 4), so the played pairs and the bye record give
// their verdicts here as admissions.

#include <concepts>
#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/relaxation.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::systems::swiss::common::admission {

using procedures::decision::RuleReference;
using procedures::relaxation::Departure;

enum class AbsoluteCriterion : std::uint8_t { C1 = 0, C2 = 1, C3 = 2 };

/// C.04.3 Art. 2.1.1, 2.1.2 or 2.1.3.
constexpr RuleReference rule(AbsoluteCriterion criterion) {
    switch (criterion) {
        case AbsoluteCriterion::C1: return {"C.04.3", "2.1.1"};
        case AbsoluteCriterion::C2: return {"C.04.3", "2.1.2"};
        case AbsoluteCriterion::C3: return {"C.04.3", "2.1.3"};
    }
    unreachable("a case of the switch on criterion");
}

/// "C1", "C2" or "C3": the printed form.
constexpr std::string_view name(AbsoluteCriterion criterion) {
    switch (criterion) {
        case AbsoluteCriterion::C1: return "C1";
        case AbsoluteCriterion::C2: return "C2";
        case AbsoluteCriterion::C3: return "C3";
    }
    unreachable("a case of the switch on criterion");
}

/// The verdict on one pair or one bye under the absolute criteria: admitted; admitted as a
/// departure the relaxation profile permits; or rejected for the criterion it breaks.
class Admission {
public:
    struct Admitted {
        bool operator==(const Admitted&) const = default;
    };
    struct Rejected {
        AbsoluteCriterion criterion;
        bool operator==(const Rejected&) const = default;
    };
    using Case = std::variant<Admitted, Departure, Rejected>;

    template <class C>
        requires std::constructible_from<Case, C>
    Admission(C c) : case_(std::move(c)) {}

    bool rejected() const { return std::holds_alternative<Rejected>(case_); }
    /// The departure, or null when the verdict is no departure.
    const Departure* departure() const { return std::get_if<Departure>(&case_); }
    const Case& which() const { return case_; }
    bool operator==(const Admission&) const = default;

private:
    Case case_;
};

}  // namespace quorvane_core::systems::swiss::common::admission

template <>
struct fmt::formatter<quorvane_core::systems::swiss::common::admission::AbsoluteCriterion>
    : fmt::formatter<std::string_view> {
    auto format(quorvane_core::systems::swiss::common::admission::AbsoluteCriterion criterion,
                fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(
            quorvane_core::systems::swiss::common::admission::name(criterion), context);
    }
};
