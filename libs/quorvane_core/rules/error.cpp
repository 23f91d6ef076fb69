/*
 * Supplies the texts and arguments that need formatting or a lookup, so the header does without
 * fmt. A departure kind has two spellings here: name() gives the upper-case one for messages, and
 * the keyword table gives the lower-case one for arguments.
 */
#include "quorvane_core/rules/error.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::rules::error {

namespace {

// Indexed by the numeric value of DepartureKind, so the order must follow the enumerators:
// ColourConflict is 2 and picks "colour_conflict".
constexpr std::array<std::string_view, 3> kDepartureKeywords = {"repeated_game", "ineligible_bye", "colour_conflict"};

}  // namespace

std::string_view name(DepartureKind kind) {
    switch (kind) {
        case DepartureKind::RepeatedGame: return "REPEATED_GAME";
        case DepartureKind::IneligibleBye: return "INELIGIBLE_BYE";
        case DepartureKind::ColourConflict: return "COLOUR_CONFLICT";
    }
    // Reached only by a value outside the enumerators, such as one cast from a larger integer.
    unreachable("departure kind out of range");
}

std::string UnregisteredRuleset::message() const { return fmt::format("ruleset {} is not registered", ruleset); }

std::string ConflictingRegistration::message() const {
    return fmt::format("ruleset {} is already registered with different content", ruleset);
}

std::string StateTypeMismatch::message() const {
    return fmt::format("ruleset {} was registered with another state type", ruleset);
}

std::string DuplicateDocument::message() const { return fmt::format("manifest lists {} more than once", name); }

std::string RelaxationZeroMaximum::message() const {
    return fmt::format("the most {} departures in a round must be at least 1; leave the kind out to permit none",
                       error::name(kind));
}

std::vector<Argument> RelaxationZeroMaximum::arguments() const {
    auto index = static_cast<std::size_t>(kind);
    // The bound is checked first, because operator[] on the array does not check it.
    if (index >= kDepartureKeywords.size()) unreachable("departure kind out of range");
    return {Argument::keyword("kind", kDepartureKeywords[index], kDepartureKeywords)};
}

}  // namespace quorvane_core::rules::error
