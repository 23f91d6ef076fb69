#pragma once

// The records of a round's results: exact points, the outcome of one seat of a completed game
// with its nominal result and how it came about, and the record of a participant without a game
// in a round. They hold what the JSON holds; the mapping (map/snapshot.hpp) checks and converts.

#include <cstdint>
#include <string>
#include <variant>

#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::result {

/// Exact points as a fraction, held as written: the mapping into the engine's points reduces
/// them and refuses a zero denominator.
struct PointsDto {
    std::int64_t numerator = 0;
    std::uint64_t denominator = 0;

    bool operator==(const PointsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PointsDto>("PointsDto", record::required("numerator", &PointsDto::numerator),
                                         record::required("denominator", &PointsDto::denominator));
    }
};

/// What a result says for one seat: {"kind": "WIN"}, "DRAW", "LOSS", or "SPECIAL" with a result
/// code.
struct NominalOutcomeDto {
    struct Win {
        bool operator==(const Win&) const = default;
        static constexpr auto json_record() { return record::variant<Win>("WIN"); }
    };
    struct Draw {
        bool operator==(const Draw&) const = default;
        static constexpr auto json_record() { return record::variant<Draw>("DRAW"); }
    };
    struct Loss {
        bool operator==(const Loss&) const = default;
        static constexpr auto json_record() { return record::variant<Loss>("LOSS"); }
    };
    struct Special {
        std::string code;
        bool operator==(const Special&) const = default;
        static constexpr auto json_record() { return record::variant<Special>("SPECIAL", record::required("code", &Special::code)); }
    };

    std::variant<Win, Draw, Loss, Special> value;

    bool operator==(const NominalOutcomeDto&) const = default;
    static constexpr auto json_record() {
        return record::tagged<NominalOutcomeDto>("NominalOutcomeDto", &NominalOutcomeDto::value);
    }
};

/// How a result came about: "PLAYED", "FORFEIT_WIN", "FORFEIT_LOSS", "WITHDREW", "UNPLAYED", or
/// "OTHER" with a result code and whether the game counts as played.
struct RealizationDto {
    struct Played {
        bool operator==(const Played&) const = default;
        static constexpr auto json_record() { return record::variant<Played>("PLAYED"); }
    };
    struct ForfeitWin {
        bool operator==(const ForfeitWin&) const = default;
        static constexpr auto json_record() { return record::variant<ForfeitWin>("FORFEIT_WIN"); }
    };
    struct ForfeitLoss {
        bool operator==(const ForfeitLoss&) const = default;
        static constexpr auto json_record() { return record::variant<ForfeitLoss>("FORFEIT_LOSS"); }
    };
    struct Withdrew {
        bool operator==(const Withdrew&) const = default;
        static constexpr auto json_record() { return record::variant<Withdrew>("WITHDREW"); }
    };
    struct Unplayed {
        bool operator==(const Unplayed&) const = default;
        static constexpr auto json_record() { return record::variant<Unplayed>("UNPLAYED"); }
    };
    struct Other {
        std::string code;
        bool played;
        bool operator==(const Other&) const = default;
        static constexpr auto json_record() {
            return record::variant<Other>("OTHER", record::required("code", &Other::code),
                                          record::required("played", &Other::played));
        }
    };

    std::variant<Played, ForfeitWin, ForfeitLoss, Withdrew, Unplayed, Other> value;

    bool operator==(const RealizationDto&) const = default;
    static constexpr auto json_record() { return record::tagged<RealizationDto>("RealizationDto", &RealizationDto::value); }
};

/// The outcome of one seat of a completed game.
struct OutcomeDto {
    PointsDto points;
    NominalOutcomeDto nominal;
    RealizationDto realization;

    bool operator==(const OutcomeDto&) const = default;
    static constexpr auto json_record() {
        return record::object<OutcomeDto>("OutcomeDto", record::required("points", &OutcomeDto::points),
                                          record::required("nominal", &OutcomeDto::nominal),
                                          record::required("realization", &OutcomeDto::realization));
    }
};

/// Why a participant has no game in a round, always an object: {"kind": "ABSENCE"}, or "OTHER"
/// with a result code.
struct ParticipationKindDto {
    struct PairingAllocatedBye {
        bool operator==(const PairingAllocatedBye&) const = default;
        static constexpr auto json_record() { return record::variant<PairingAllocatedBye>("PAIRING_ALLOCATED_BYE"); }
    };
    struct RequestedBye {
        bool operator==(const RequestedBye&) const = default;
        static constexpr auto json_record() { return record::variant<RequestedBye>("REQUESTED_BYE"); }
    };
    struct Absence {
        bool operator==(const Absence&) const = default;
        static constexpr auto json_record() { return record::variant<Absence>("ABSENCE"); }
    };
    struct NotYetEntered {
        bool operator==(const NotYetEntered&) const = default;
        static constexpr auto json_record() { return record::variant<NotYetEntered>("NOT_YET_ENTERED"); }
    };
    struct Withdrawn {
        bool operator==(const Withdrawn&) const = default;
        static constexpr auto json_record() { return record::variant<Withdrawn>("WITHDRAWN"); }
    };
    struct Other {
        std::string code;
        bool operator==(const Other&) const = default;
        static constexpr auto json_record() { return record::variant<Other>("OTHER", record::required("code", &Other::code)); }
    };

    std::variant<PairingAllocatedBye, RequestedBye, Absence, NotYetEntered, Withdrawn, Other> value;

    bool operator==(const ParticipationKindDto&) const = default;
    static constexpr auto json_record() {
        return record::tagged<ParticipationKindDto>("ParticipationKindDto", &ParticipationKindDto::value);
    }
};

/// One participant without a game in a round.
struct ParticipationDto {
    std::uint64_t participant = 0;
    ParticipationKindDto kind;
    PointsDto points;

    bool operator==(const ParticipationDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ParticipationDto>("ParticipationDto",
                                                record::required("participant", &ParticipationDto::participant),
                                                record::required("kind", &ParticipationDto::kind),
                                                record::required("points", &ParticipationDto::points));
    }
};

}  // namespace quorvane_json::dto::result
