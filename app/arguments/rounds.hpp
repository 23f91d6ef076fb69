#pragma once

// The argument records of rounds and results: the acknowledgement of earlier games still
// without result, a manual pairing with its boards, the override that records a pairing unlike
// the system's, and a game's result.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments/both_ways.hpp"
#include "app/arguments/setup.hpp"
#include "app/wire/read.hpp"

namespace quorvane_app::arguments::rounds {

using both_ways::MissingResultsAcknowledgementView;
using wire::read::Read;
using wire::value::Json;

struct ManualBoardInput {
    std::uint64_t white = 0;
    std::uint64_t black = 0;
    bool operator==(const ManualBoardInput&) const = default;
};

struct ManualPairingInput {
    std::uint32_t round = 0;
    std::vector<ManualBoardInput> boards;  // in board order
    std::optional<std::uint64_t> bye;
    std::optional<MissingResultsAcknowledgementView> acknowledging_missing_results;
    bool operator==(const ManualPairingInput&) const = default;
};

struct OverrideInput {
    std::string reason_code;
    std::string explanation;
    bool operator==(const OverrideInput&) const = default;
};

/// "white", "black".
enum class ColourChoice : std::uint8_t { White, Black };
/// "win", "draw", "loss".
enum class NominalChoice : std::uint8_t { Win, Draw, Loss };

/// What one side of an unplayed game is awarded.
struct AwardInput {
    setup::PointsValue points;
    NominalChoice nominal = NominalChoice::Win;
    bool operator==(const AwardInput&) const = default;
};

/// A game's result, tagged by its key "kind". The kinds with fields carry them: `colour` for a
/// forfeit win and a withdrawal forfeit, `white` and `black` for an unplayed game.
struct GameResultChoice {
    enum class Kind : std::uint8_t {
        WhiteWins,
        BlackWins,
        Draw,
        BothLose,
        WhiteDrawBlackLoss,
        WhiteLossBlackDraw,
        ForfeitWin,
        WithdrawalForfeit,
        DoubleForfeit,
        Unplayed,
        Adjourned,
    };
    Kind kind = Kind::WhiteWins;
    ColourChoice colour = ColourChoice::White;  // ForfeitWin, WithdrawalForfeit
    AwardInput white;                           // Unplayed
    AwardInput black;                           // Unplayed
    bool operator==(const GameResultChoice&) const = default;
};

struct GameResultInput {
    std::uint64_t game = 0;
    GameResultChoice result;
    bool operator==(const GameResultInput&) const = default;
};

/// The keyword of a result kind: "whiteWins", ..., "adjourned".
std::string_view word(GameResultChoice::Kind kind);

/// Keys that are none of its four fields are skipped.
Read<MissingResultsAcknowledgementView> read_acknowledgement(const Json& value);
Read<ManualBoardInput> read_board(const Json& value);
Read<ManualPairingInput> read_manual_pairing(const Json& value);
Read<OverrideInput> read_override(const Json& value);
Read<AwardInput> read_award(const Json& value);
/// Reads the kind first; a kind without fields ignores every other key, one with fields refuses
/// keys that are not its fields.
Read<GameResultChoice> read_result(const Json& value);
Read<GameResultInput> read_result_input(const Json& value);

}  // namespace quorvane_app::arguments::rounds
