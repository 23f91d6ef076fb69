/*
 * Words the scheduling cross-check failures for people to read. Each sentence takes its prefix
 * from code(), so the printed code and the reported one cannot drift apart.
 */
#include "quorvane_core/procedures/scheduling_error.hpp"

#include <fmt/format.h>

namespace quorvane_core::procedures::scheduling_error {

std::string StopIgnored::message() const {
    return fmt::format("{}: a round returned a pairing after decision {} stopped it", code(), decision);
}

std::string UnrecordedStop::message() const {
    return fmt::format("{}: a round reported a stop that no decision of its execution made", code());
}

std::string EmptyInvalidInput::message() const {
    return fmt::format("{}: a round reported invalid input without naming a problem", code());
}

// Shared by several branches of classify, for example a rule stop under a policy with relaxation
// but no recorded refusal.
std::string RelaxationMismatch::message() const {
    return fmt::format("{}: a round's relaxation outcome contradicts the policy or how the round ended", code());
}

}  // namespace quorvane_core::procedures::scheduling_error
