/*
 * Gives relaxation profiles their lookup by kind, their ordering and their debug text. The entry
 * comparison also decides equality, because operator== in the header calls it, and the defaulted
 * profile comparison applies it to each entry in turn. A change to the order therefore changes
 * which profiles count as equal.
 */
#include "quorvane_core/procedures/relaxation_profile.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::procedures::relaxation_profile {

std::string_view criterion_name(DepartureKind kind) {
    switch (kind) {
        case DepartureKind::RepeatedGame: return "C1";
        case DepartureKind::IneligibleBye: return "C2";
        case DepartureKind::ColourConflict: return "C3";
    }
    unreachable("a case of the switch on kind");
}

std::strong_ordering RelaxationEntry::operator<=>(const RelaxationEntry& other) const {
    // Here the permissions differ, and false sorts before true.
    if (permitted != other.permitted) return permitted <=> other.permitted;
    // Both are forbidden, so leftover maxima are ignored.
    if (!permitted) return std::strong_ordering::equal;
    if (maximum == other.maximum) return std::strong_ordering::equal;
    // No maximum (0) sorts after every count.
    if (maximum == 0) return std::strong_ordering::greater;
    // Together with the test above this gives, for example, at most 2, then at most 5, then no
    // maximum.
    if (other.maximum == 0) return std::strong_ordering::less;
    return maximum <=> other.maximum;
}

const RelaxationEntry& RelaxationProfile::entry(DepartureKind kind) const {
    switch (kind) {
        case DepartureKind::RepeatedGame: return repeated_game;
        case DepartureKind::IneligibleBye: return ineligible_bye;
        case DepartureKind::ColourConflict: return colour_conflict;
    }
    unreachable("a case of the switch on kind");
}

std::string RelaxationProfile::debug() const {
    std::string text = "RelaxationProfile {";
    for (DepartureKind kind : kDepartureKinds) {
        const RelaxationEntry& e = entry(kind);
        // Only the first kind goes without a comma, which relies on RepeatedGame leading
        // kDepartureKinds.
        text += fmt::format("{} {}: ", kind == DepartureKind::RepeatedGame ? "" : ",", criterion_name(kind));
        if (!e.permitted) text += "not permitted";
        else if (e.maximum == 0) text += "permitted";
        else text += fmt::format("permitted, at most {}", e.maximum);
    }
    return text + " }";
}

}  // namespace quorvane_core::procedures::relaxation_profile
