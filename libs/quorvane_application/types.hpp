#pragma once

// The small values in which the service, the standings and the reports speak of players,
// rounds, games, points, titles and results: the kernel's identifiers and numbers under the
// application's names, the FIDE titles with their two recognisers, a player's details and the
// tournament's information with their builders and name rules, the player records handed to
// and from the tournament, and a side's result as the application holds it.
//
// The builders never fail and never refuse a text: an empty optional text means absent, and
// nothing is trimmed or validated (the rating report checks the contents).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/result.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::types {

using errors::ApplicationError;
using quorvane_core::Result;

// The application's identifiers and numbers are the kernel's: compared and ordered by value,
// printed as their decimal number (points as "3", "1/2", "-1/2").
using PlayerId = quorvane_core::domain::ids::ParticipantId;
using Round = quorvane_core::domain::round::RoundNumber;
using GameId = quorvane_core::domain::ids::EncounterId;
using Tpn = quorvane_core::domain::ids::PairingNumber;
using Points = quorvane_core::domain::points::Points;

/// A FIDE title, in the order GM, IM, WGM, FM, WIM, CM, WFM, WCM.
class Title {
public:
    enum class Value : std::uint8_t { GM, IM, WGM, FM, WIM, CM, WFM, WCM };

    constexpr Title(Value value) : value_(value) {}

    /// The title whose code word is exactly the text, letter case included ("GM", not "gm").
    static std::optional<Title> from_code(std::string_view text);
    /// The title a person typed or a file holds: the text without surrounding Unicode white
    /// space must be 2 or 3 bytes and equal a code word up to ASCII letter case (" gm ", "Wgm").
    static std::optional<Title> recognize(std::string_view text);

    constexpr Value value() const { return value_; }
    /// The code word: "GM", "IM", "WGM", "FM", "WIM", "CM", "WFM", "WCM".
    std::string_view code() const;
    std::string display() const { return std::string(code()); }

    constexpr bool operator==(const Title&) const = default;
    constexpr auto operator<=>(const Title&) const = default;

private:
    Value value_;
};

/// A player's personal data. `title` and `title_text` are never both present, and an optional
/// text is never present and empty, as long as the builders set them. The empty details stand
/// for a participant whose details are not kept.
struct PlayerDetails {
    std::string surname;
    std::string given_name;
    std::optional<Title> title;
    /// A title word that was given but is none of the FIDE titles, kept so that the user can
    /// choose a title later.
    std::optional<std::string> title_text;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    std::optional<std::string> birth_date;

    /// The surname as given; an empty text is stored.
    PlayerDetails with_surname(std::string text) &&;
    /// The given name as given; an empty text is stored.
    PlayerDetails with_given_name(std::string text) &&;
    /// The title, without a title text.
    PlayerDetails with_title(Title title) &&;
    /// A recognised title word sets the title; any other non-empty text is kept untrimmed as the
    /// title text; an empty or absent text leaves neither.
    PlayerDetails with_title_text(std::optional<std::string> text) &&;
    // An empty or absent text makes the field absent; any other is stored unchanged.
    PlayerDetails with_federation(std::optional<std::string> text) &&;
    PlayerDetails with_fide_id(std::optional<std::string> text) &&;
    PlayerDetails with_sex(std::optional<std::string> text) &&;
    PlayerDetails with_birth_date(std::optional<std::string> text) &&;

    /// "Berg, Anna" when both names are given, the one given alone otherwise, or the empty text.
    std::string full_name() const;

    bool operator==(const PlayerDetails&) const = default;
};

/// The tournament's descriptive data; every optional text is absent or non-empty.
struct TournamentInfo {
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> federation;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::vector<std::string> deputy_chief_arbiters;  // none empty, in the order given
    std::optional<std::string> time_control;
    std::optional<std::string> national_rating_federation;

    // An empty or absent text makes the field absent; any other is stored unchanged.
    TournamentInfo with_name(std::optional<std::string> text) &&;
    TournamentInfo with_place(std::optional<std::string> text) &&;
    TournamentInfo with_federation(std::optional<std::string> text) &&;
    TournamentInfo with_start_date(std::optional<std::string> text) &&;
    TournamentInfo with_end_date(std::optional<std::string> text) &&;
    TournamentInfo with_chief_arbiter(std::optional<std::string> text) &&;
    TournamentInfo with_time_control(std::optional<std::string> text) &&;
    TournamentInfo with_national_rating_federation(std::optional<std::string> text) &&;
    /// The non-empty texts, in their order.
    TournamentInfo with_deputy_chief_arbiters(std::vector<std::string> texts) &&;

    bool operator==(const TournamentInfo&) const = default;
};

/// A player to be added, with the pairing number it asks for (unchecked; 0 is refused by
/// `into_parts`).
struct Player {
    PlayerDetails details;
    std::optional<std::uint32_t> tpn;

    struct Parts {
        std::optional<Tpn> tpn;
        PlayerDetails details;
    };
    /// The requested pairing number and the details; APP_ZERO_NUMBER ("TPN") for a requested
    /// number 0, then APP_UNRECOGNIZED_TITLE (no player) for details that carry a title text, so
    /// a participant never enters with an unresolved title word.
    Result<Parts, ApplicationError> into_parts() const;

    bool operator==(const Player&) const = default;
};

/// A participant as the application shows it: its details (empty when none are kept) and what
/// its enrolment says.
struct PlayerInfo {
    PlayerDetails details;
    PlayerId player;
    Tpn tpn;
    Round entry;
    std::optional<Round> withdrawal;

    /// The full name of the details.
    std::string full_name() const { return details.full_name(); }

    bool operator==(const PlayerInfo&) const = default;
};

/// The player record of the earlier versions of a tournament document: one name field, one
/// rating and the title as text.
struct EarlierPlayerDetails {
    std::string name;
    std::optional<std::uint32_t> rating;
    std::optional<std::string> title;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    std::optional<std::string> birth_date;

    bool operator==(const EarlierPlayerDetails&) const = default;
};

struct SplitName {
    std::string surname;
    std::string given_name;
    /// Whether the name was split at white space rather than at a comma into two parts, which
    /// may have guessed the surname wrong.
    bool split_without_comma;

    bool operator==(const SplitName&) const = default;
};

/// A one-field name as surname and given name: split at the first comma ("Smith, John"), each
/// part trimmed; otherwise the last word is the surname and the words before it, joined by
/// single spaces, the given name.
SplitName split_earlier_name(std::string_view name);

/// A side's nominal result as the application holds it, its special code not yet checked.
struct Nominal {
    struct Win {
        bool operator==(const Win&) const = default;
    };
    struct Draw {
        bool operator==(const Draw&) const = default;
    };
    struct Loss {
        bool operator==(const Loss&) const = default;
    };
    struct Special {
        std::string code;
        bool operator==(const Special&) const = default;
    };
    std::variant<Win, Draw, Loss, Special> value;

    bool operator==(const Nominal&) const = default;
};

/// How a side's result came about, its code not yet checked.
struct Realization {
    struct Played {
        bool operator==(const Played&) const = default;
    };
    struct ForfeitWin {
        bool operator==(const ForfeitWin&) const = default;
    };
    struct ForfeitLoss {
        bool operator==(const ForfeitLoss&) const = default;
    };
    /// A forfeit loss because of a withdrawal.
    struct Withdrew {
        bool operator==(const Withdrew&) const = default;
    };
    struct Unplayed {
        bool operator==(const Unplayed&) const = default;
    };
    struct Other {
        std::string code;
        bool played;  // whether the game counts as played
        bool operator==(const Other&) const = default;
    };
    std::variant<Played, ForfeitWin, ForfeitLoss, Withdrew, Unplayed, Other> value;

    bool operator==(const Realization&) const = default;
};

/// One side's nominal result with its points.
struct Award {
    Nominal nominal;
    Points points;

    /// The kernel's award; a special code is checked (DOM_INVALID_RESULT_CODE).
    Result<quorvane_core::chess::result::UnplayedAward, ApplicationError> core() const;

    bool operator==(const Award&) const = default;
};

/// One side's outcome of a completed game.
struct Outcome {
    Nominal nominal;
    Points points;
    Realization realization;

    /// The kernel's outcome, checked in this order: the realization's code, the nominal code,
    /// then the kernel's rules of an outcome; every refusal keeps its DOM_ code.
    Result<quorvane_core::domain::result::ParticipantOutcome, ApplicationError> core() const;
    static Outcome from_core(const quorvane_core::domain::result::ParticipantOutcome& outcome);

    bool operator==(const Outcome&) const = default;
};

}  // namespace quorvane_application::types
