/*
 * Turns digests to and from hexadecimal text, names determinacy statuses, and compares nested
 * measure tuples.
 */
#include "quorvane_application/diagnostics/data.hpp"

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::diagnostics::data {

std::optional<Digest> Digest::from_hex(std::string_view text) {
    Bytes bytes{};
    // Both letter cases are accepted but to_hex writes lower case, so an upper-case text parses
    // yet does not come back unchanged.
    if (!text::from_hex(text, bytes, text::HexLetters::EitherCase)) return std::nullopt;
    return Digest(bytes);
}

std::string Digest::to_hex() const { return text::to_hex(bytes_); }

std::string_view keyword(Status status) {
    switch (status) {
        case Status::RulesetDetermined: return "RULESET_DETERMINED";
        case Status::ConfigurationDetermined: return "CONFIGURATION_DETERMINED";
        case Status::Underdetermined: return "UNDERDETERMINED";
    }
    quorvane_core::unreachable("a determinacy status outside its three cases");
}

// Vector equality recurses through nested tuples; length and order count, so (1, 2) differs from
// (2, 1).
bool MeasureData::Tuple::operator==(const Tuple& other) const { return members == other.members; }

}  // namespace quorvane_application::diagnostics::data
