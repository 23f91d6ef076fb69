#pragma once

// The next round paired by hand instead of by the engine. A hand-made pairing is judged at the
// engine's three levels of validation: level 1 (a well-formed round of known, eligible players,
// each once), level 2 (the rules of the FIDE Dutch System) and level 3 (the engine's own pairing
// of the same facts). A pairing that fails level 1 or 2 is never recorded; one that departs from
// the engine's is recorded only with the arbiter's override, which is kept with the rule it
// departs from. Like a generated round, a hand-made one is judged on the adjourned reading of
// games still without a result (C.04.2 Art. 3.1), and only with the arbiter's acknowledgement.
//
// A verdict holds only for the pairing it judged and for the facts it judged it on: the report
// carries both, and recording refuses a report of another pairing or of facts that have changed
// since, as accepting refuses a stale generated round.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/services/manual/override_record.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/validation/level3.hpp"

namespace quorvane_application::services::manual {

using errors::ApplicationError;
using missing_results::MissingResultsAcknowledgement;
using missing_results::facts::MissingResultsFacts;
using override_record::OverrideRecord;
using pairing::Basis;
using quorvane_core::Result;
using quorvane_core::systems::swiss::fide_dutch::validation::level3::Level3Report;
using tournament::Tournament;
using types::GameId;
using types::PlayerId;
using types::Points;
using types::Round;

/// A pairing entered by hand.
struct ManualPairing {
    /// (White, Black) of each board, in the order entered.
    std::vector<std::pair<PlayerId, PlayerId>> boards;
    /// The arbiter's consent to pair although games of earlier rounds have no result.
    std::optional<MissingResultsAcknowledgement> acknowledgement;
    /// The player given the pairing-allocated bye.
    std::optional<PlayerId> bye;
    Round round;

    /// Appends one board.
    ManualPairing& board(PlayerId white, PlayerId black);
    /// The pairing with the acknowledgement set, replacing any.
    ManualPairing acknowledging_missing_results(MissingResultsAcknowledgement given) const&;

    bool operator==(const ManualPairing&) const = default;
};

/// The verdict on a manual pairing and what it was reached on.
struct ManualPairingReport {
    /// The engine's pairing of the round.
    struct FideDutchPairing {
        bool operator==(const FideDutchPairing&) const = default;
    };
    /// Valid, but not the engine's pairing: the rule at which it first departs from it, written
    /// "{document} Art. {article}" (always exactly one).
    struct ValidButNotFideDutch {
        std::vector<std::string> diverging_rules;
        bool operator==(const ValidButNotFideDutch&) const = default;
    };
    /// It breaks a level-1 or level-2 rule; the findings are not kept.
    struct Invalid {
        bool operator==(const Invalid&) const = default;
    };
    using Value = std::variant<FideDutchPairing, ValidButNotFideDutch, Invalid>;
    Value value;

    /// The pairing judged and the facts it was judged from.
    struct Judged {
        ManualPairing pairing;
        Basis basis;
        bool operator==(const Judged&) const = default;
    };
    /// Present in every report `validate_pairing` gives; a report without it records nothing.
    std::optional<Judged> judged;

    /// The verdict of the engine's level-3 report, judging nothing in particular (`judged`
    /// absent).
    static ManualPairingReport of(const Level3Report& report);

    /// "FIDE_DUTCH_PAIRING", "VALID_BUT_NOT_FIDE_DUTCH" or "INVALID".
    std::string_view keyword() const;
    /// Whether the pairing may be recorded: every verdict but Invalid.
    bool recordable() const;

    bool operator==(const ManualPairingReport&) const = default;
};

/// The arbiter's statement for a pairing that departs from the engine's. Neither text is checked.
struct Override {
    std::string reason_code;
    std::string explanation;
    bool operator==(const Override&) const = default;
};

/// The facts a manual pairing is judged and recorded on.
struct ManualReading {
    /// The games of earlier rounds read as adjourned, in the order of `outstanding_games`; empty
    /// when none is.
    std::vector<GameId> read_as_adjourned;
    /// The pairing record the round will keep.
    MissingResultsFacts facts;
};

/// What a manual pairing of its round is judged on. Without games of earlier rounds missing a
/// result, the snapshot itself, with no game read as adjourned; with some, only under an
/// acknowledgement that names the current facts (APP_MISSING_RESULTS_NOT_ACKNOWLEDGED without
/// one, APP_MISSING_RESULTS_ACKNOWLEDGEMENT_STALE for a stale one), its games read as adjourned.
Result<ManualReading, ApplicationError> manual_reading(const Tournament& tournament, const ManualPairing& pairing);

/// The points of "swiss.pab.points": its CFG_ error, SWS_MISSING_PARAMETER or SWS_PARAMETER_TYPE.
Result<Points, ApplicationError> pab_points(const Tournament& tournament);

/// The verdict on a pairing of the next round; the tournament is only read. Refused with
/// APP_ROUND_ALREADY_PAIRED for an earlier round and APP_ROUND_NOT_PAIRED (naming the next
/// round) for a later one, with the refusals of `manual_reading`, with APP_NO_ENGINE_PAIRING
/// when the engine does not pair the round (no FIDE pairing, configuration incomplete, invalid
/// input), with the engine's errors, with the DOM_ error of a game identifier past the largest,
/// and with the error of the bye's points when a bye is given.
Result<ManualPairingReport, ApplicationError> validate_pairing(const Tournament& tournament,
                                                               const ManualPairing& pairing);

/// Records the pairing as the next round: provenance MANUAL for the FIDE Dutch pairing (given an
/// override, APP_NOTHING_TO_OVERRIDE); MANUAL_OVERRIDE for a valid pairing that departs from it,
/// only with an override (APP_OVERRIDE_REQUIRED without), which is kept with the report's rule;
/// never an invalid one (APP_INVALID_MANUAL_PAIRING). The report must be `validate_pairing`'s for
/// this very pairing, and its facts must still hold (APP_STALE_PAIRING otherwise, as for a
/// generated round); the round checks and the acknowledgement are those of `validate_pairing`.
/// The round is made as an accepted generated round is; a refusal changes nothing.
Result<void, ApplicationError> record_manual_round(Tournament& tournament, const ManualPairing& pairing,
                                                   const ManualPairingReport& report,
                                                   const std::optional<Override>& override_given);

/// The override records of the round, in the order recorded; empty when there is none.
std::vector<OverrideRecord> overrides(const Tournament& tournament, Round round);

}  // namespace quorvane_application::services::manual
