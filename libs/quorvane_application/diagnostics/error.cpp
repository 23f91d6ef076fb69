/*
 * Builds the texts of diagnostics errors. A record inconsistency is mapped to a fixed sentence,
 * which a factory copies into an InconsistentRecord; a snapshot that cannot be read ends up in the
 * same case, with the underlying error's text appended. The final message is put together on
 * request from whichever case the error holds.
 */
#include "quorvane_application/diagnostics/error.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::diagnostics::error {

// The views refer to string literals, so they stay valid for the whole program. With no default
// label, a compiler that checks enum switches can point out a new enumerator that has no sentence
// here.
std::string_view reason(Inconsistency inconsistency) {
    switch (inconsistency) {
        case Inconsistency::RulesetDiffers: return "the snapshot names another ruleset than the recorded versions";
        case Inconsistency::EngineBuildNotAVersion:
            return "the engine build is not a version (MAJOR.MINOR.PATCH with an optional +revision)";
        case Inconsistency::PolicyVersionZero: return "the implementation policy version is zero";
        case Inconsistency::AbsencesNotAscending:
            return "the known absences are not in ascending order or repeat a player";
        case Inconsistency::NotAnAdjournedGame:
            return "a game read as adjourned is not an adjourned game of its round in the snapshot, or is named twice";
        case Inconsistency::ReportsDisagreeWithStatus:
            return "the ambiguity reports do not agree with the determinacy: an execution is underdetermined "
                   "exactly when it has a report";
        case Inconsistency::DeterminedWithSelection: return "a determined execution has an implementation selection";
        case Inconsistency::InputsDisagreeWithStatus:
            return "the determining inputs do not agree with the status: none for RULESET_DETERMINED, at least one "
                   "for CONFIGURATION_DETERMINED";
        case Inconsistency::SelectionsNotFallbacks:
            return "the implementation selections are not the reports' fallbacks, in order";
        case Inconsistency::TruncationMismatch: return "the trace's truncation marker does not match its events";
    }
    quorvane_core::unreachable("a record inconsistency outside its cases");
}

std::string AbsentNotInRound::sentence() const {
    return fmt::format("player {} is recorded as a known absent but does not take part in the round paired", player);
}

DiagnosticsError DiagnosticsError::inconsistent(Inconsistency inconsistency) {
    return InconsistentRecord{std::string(reason(inconsistency))};
}

// Only the displayed text of the cause is kept, so a caller cannot get the original application
// error back from the result.
DiagnosticsError DiagnosticsError::unreadable_snapshot(const errors::ApplicationError& error) {
    return InconsistentRecord{
        fmt::format("the tournament's snapshot could not be read with the games of read_as_adjourned adjourned: {}",
                    error.display())};
}

// The generic lambda is instantiated for each alternative of which(), so a new error case compiles
// here only if it offers code() and sentence(), both formattable. The code comes first, then a
// colon and the sentence.
std::string DiagnosticsError::message() const {
    return std::visit([](const auto& error) { return fmt::format("{}: {}", error.code(), error.sentence()); }, which());
}

}  // namespace quorvane_application::diagnostics::error
