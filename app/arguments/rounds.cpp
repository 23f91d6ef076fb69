/*
 * Reads the JSON arguments for pairings and results. Most readers pass a static field table to
 * `record`; read_result differs, because the key "kind" decides which other keys count. It finds
 * the kind by its position in a word table and then reads the remaining keys as a small record
 * where that kind has fields. The function `word` uses the same table in the other direction, so
 * reading and writing a kind cannot drift apart.
 */
#include "app/arguments/rounds.hpp"

#include <array>

#include "quorvane_application/types/bounds.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::arguments::rounds {

using namespace wire::read;
namespace bounds = quorvane_application::types::bounds;

namespace {

using Kind = GameResultChoice::Kind;

// The order must be that of GameResultChoice::Kind, because positions are cast to the enumeration
// and back: "draw" stands at index 2 and Kind::Draw has the value 2. A new kind needs its word at
// the same position and a larger array size.
constexpr std::array<std::string_view, 11> kKindWords = {
    "whiteWins", "blackWins", "draw",      "bothLose",      "whiteDrawBlackLoss", "whiteLossBlackDraw",
    "forfeitWin", "withdrawalForfeit", "doubleForfeit", "unplayed", "adjourned"};

Read<ColourChoice> read_colour(const Json& value) {
    static const std::vector<Keyword<ColourChoice>> table = {{"white", ColourChoice::White},
                                                             {"black", ColourChoice::Black}};
    return keyword(value, table);
}

Read<NominalChoice> read_nominal(const Json& value) {
    static const std::vector<Keyword<NominalChoice>> table = {
        {"win", NominalChoice::Win}, {"draw", NominalChoice::Draw}, {"loss", NominalChoice::Loss}};
    return keyword(value, table);
}

}  // namespace

// `at` throws for a value beyond the table, so a kind without a word does not read past the end.
std::string_view word(Kind kind) { return kKindWords.at(static_cast<std::size_t>(kind)); }

// The `true` in the record's shape is what lets unknown keys pass, unlike in the other records
// here. The page returns this record as the pairing reply gave it, so extra keys in that reply do
// no harm.
Read<MissingResultsAcknowledgementView> read_acknowledgement(const Json& value) {
    using A = MissingResultsAcknowledgementView;
    static const std::vector<Field<A>> fields = {
        required("round", &A::round, u32),
        required("games", &A::games, list_of(u64)),
        required("snapshot", &A::snapshot, bounded_text(bounds::kLine)),
        required("knownAbsences", &A::known_absences, list_of(u64)),
    };
    return record(value, {"MissingResultsAcknowledgementView", true}, fields);
}

Read<ManualBoardInput> read_board(const Json& value) {
    static const std::vector<Field<ManualBoardInput>> fields = {
        required("white", &ManualBoardInput::white, u64),
        required("black", &ManualBoardInput::black, u64),
    };
    return record(value, {"ManualBoardInput"}, fields);
}

// The acknowledgement is optional, but once sent it must be complete. That a player sits on two
// boards, or has both a board and the bye, is not noticed here.
Read<ManualPairingInput> read_manual_pairing(const Json& value) {
    using M = ManualPairingInput;
    static const std::vector<Field<M>> fields = {
        required("round", &M::round, u32),
        required("boards", &M::boards, list_of(read_board)),
        optional("bye", &M::bye, u64),
        optional("acknowledgingMissingResults", &M::acknowledging_missing_results, read_acknowledgement),
    };
    return record(value, {"ManualPairingInput"}, fields);
}

// Both texts are required, each with its own bound; the reason code is not compared with a list of
// codes.
Read<OverrideInput> read_override(const Json& value) {
    static const std::vector<Field<OverrideInput>> fields = {
        required("reasonCode", &OverrideInput::reason_code, bounded_text(bounds::kLabel)),
        required("explanation", &OverrideInput::explanation, bounded_text(bounds::kExplanation)),
    };
    return record(value, {"OverrideInput"}, fields);
}

// Points and nominal result are read independently, so a "loss" with one point is accepted here.
Read<AwardInput> read_award(const Json& value) {
    static const std::vector<Field<AwardInput>> fields = {
        required("points", &AwardInput::points, setup::read_points_value),
        required("nominal", &AwardInput::nominal, read_nominal),
    };
    return record(value, {"AwardInput"}, fields);
}

Read<GameResultChoice> read_result(const Json& value) {
    if (!value.is_object()) return quorvane_core::fail(invalid_type(value, "internally tagged enum GameResultChoice"));
    const std::optional<Json> tag = value.find("kind");
    // A missing kind and a kind of the wrong type give different complaints: `{}` lacks the field,
    // while {"kind": 3} fails the string check that follows.
    if (!tag) return quorvane_core::fail(Complaint{"missing field `kind`"});
    if (!tag->is_string()) return quorvane_core::fail(invalid_type(*tag, "variant identifier"));
    const std::string_view text = tag->text();
    // A linear search whose end position, 11, means that no word matched. The check after it must
    // come before the cast, which would otherwise produce a value outside the enumeration.
    std::size_t index = 0;
    while (index < kKindWords.size() && kKindWords[index] != text) ++index;
    if (index == kKindWords.size()) {
        return quorvane_core::fail(unknown_variant(text, {kKindWords.begin(), kKindWords.end()}));
    }
    GameResultChoice result;
    // The members a kind does not use keep their defaults, so two results of the same fieldless
    // kind compare equal.
    result.kind = static_cast<Kind>(index);

    // The kinds with fields read the other keys as their own record.
    const RecordShape rest{"GameResultChoice", false, "kind"};
    switch (result.kind) {
        case Kind::ForfeitWin:
        case Kind::WithdrawalForfeit: {
            // A local record with just the colour, so that "white" or "black" awards sent with a
            // forfeit are refused as unknown keys.
            struct Sided {
                ColourChoice colour = ColourChoice::White;
            };
            static const std::vector<Field<Sided>> fields = {required("colour", &Sided::colour, read_colour)};
            result.colour = TRY(record(value, rest, fields)).colour;
            return result;
        }
        case Kind::Unplayed: {
            struct Awards {
                AwardInput white;
                AwardInput black;
            };
            static const std::vector<Field<Awards>> fields = {required("white", &Awards::white, read_award),
                                                              required("black", &Awards::black, read_award)};
            // Both sides are required: an unplayed game with an award for White alone is refused,
            // not completed with a default.
            Awards awards = TRY(record(value, rest, fields));
            result.white = awards.white;
            result.black = awards.black;
            return result;
        }
        // These kinds return without calling `record`, which is why their other keys are ignored.
        // There is no default case, so a compiler that warns about missing cases can point out a
        // new kind.
        case Kind::WhiteWins:
        case Kind::BlackWins:
        case Kind::Draw:
        case Kind::BothLose:
        case Kind::WhiteDrawBlackLoss:
        case Kind::WhiteLossBlackDraw:
        case Kind::DoubleForfeit:
        case Kind::Adjourned: return result;
    }
    quorvane_core::unreachable("a case of the result kinds");
}

// The game id is read apart from its result; whether the kind suits that game is not decided here.
Read<GameResultInput> read_result_input(const Json& value) {
    static const std::vector<Field<GameResultInput>> fields = {
        required("game", &GameResultInput::game, u64),
        required("result", &GameResultInput::result, read_result),
    };
    return record(value, {"GameResultInput"}, fields);
}

}  // namespace quorvane_app::arguments::rounds
