/*
 * Builds the error texts that depend on data: the code and message of a refused identifier follow
 * its kind, and the duplicate message names the participant.
 */
#include "quorvane_core/domain/error.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::domain::error {

std::string_view word(IdentifierKind kind) {
    switch (kind) {
        case IdentifierKind::Tournament: return "tournament";
        case IdentifierKind::Participant: return "participant";
        case IdentifierKind::Encounter: return "encounter";
    }
    // The switch has no default, so a kind added to the enum needs a case here and in
    // InvalidIdentifier::code, or it ends at this call.
    unreachable("a case of the switch on kind");
}

std::string_view InvalidIdentifier::code() const {
    switch (kind) {
        case IdentifierKind::Tournament: return "DOM_INVALID_TOURNAMENT_ID";
        case IdentifierKind::Participant: return "DOM_INVALID_PARTICIPANT_ID";
        case IdentifierKind::Encounter: return "DOM_INVALID_ENCOUNTER_ID";
    }
    unreachable("a case of the switch on kind");
}

std::string InvalidIdentifier::message() const {
    return fmt::format("{} identifier must be positive", word(kind));
}

std::string DuplicateEncounterParticipant::message() const {
    return fmt::format("participant {} occupies more than one seat", participant);
}

}  // namespace quorvane_core::domain::error
