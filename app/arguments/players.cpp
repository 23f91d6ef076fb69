/*
 * Reads the JSON arguments for players, absences, byes and the starting list. Larger records are
 * built from smaller readers: a late entry contains a new player, which contains details, and the
 * numbering and move requests share read_reason. Texts are held to the application's bounds as
 * they are read, so an overlong one is refused before an operation runs. Whether a player or round
 * exists is not looked at here.
 */
#include "app/arguments/players.hpp"

#include "quorvane_application/types/bounds.hpp"

namespace quorvane_app::arguments::players {

using namespace wire::read;
namespace bounds = quorvane_application::types::bounds;

// Shared by new players and updates, so a detail added here is accepted by both. Sex and birth
// date are read as short text without a check of their content.
Read<PlayerDetailsInput> read_details(const Json& value) {
    using D = PlayerDetailsInput;
    static const std::vector<Field<D>> fields = {
        optional("federation", &D::federation, bounded_text(bounds::kCode)),
        optional("title", &D::title, bounded_text(bounds::kCode)),
        optional("unrecognizedTitle", &D::unrecognized_title, bounded_text(bounds::kLabel)),
        optional("fideId", &D::fide_id, bounded_text(bounds::kCode)),
        optional("sex", &D::sex, bounded_text(bounds::kCode)),
        optional("birthDate", &D::birth_date, bounded_text(bounds::kCode)),
    };
    return record(value, {"PlayerDetailsInput"}, fields);
}

Read<NewPlayer> read_new_player(const Json& value) {
    using P = NewPlayer;
    // The surname is the one required key: {"surname": "Novak"} gives a player with no ratings, no
    // `tpn` and empty details.
    static const std::vector<Field<P>> fields = {
        required("surname", &P::surname, bounded_text(bounds::kName)),
        optional("givenName", &P::given_name, bounded_text(bounds::kName)),
        optional("internationalRating", &P::international_rating, u32),
        optional("nationalRating", &P::national_rating, u32),
        optional("tpn", &P::tpn, u32),
        defaulted("details", &P::details, read_details),
    };
    return record(value, {"NewPlayer"}, fields);
}

// There is no "tpn" key here, unlike for a new player; starting numbers change through the
// numbering and move requests. The surname must be sent even when the change concerns just a
// rating.
Read<PlayerDetailsUpdate> read_details_update(const Json& value) {
    using U = PlayerDetailsUpdate;
    static const std::vector<Field<U>> fields = {
        required("player", &U::player, u64),
        required("surname", &U::surname, bounded_text(bounds::kName)),
        optional("givenName", &U::given_name, bounded_text(bounds::kName)),
        optional("internationalRating", &U::international_rating, u32),
        optional("nationalRating", &U::national_rating, u32),
        defaulted("details", &U::details, read_details),
    };
    return record(value, {"PlayerDetailsUpdate"}, fields);
}

// The player is read by read_new_player, so a late entry follows the same rules and bounds as an
// ordinary new player.
Read<LateEntry> read_late_entry(const Json& value) {
    static const std::vector<Field<LateEntry>> fields = {
        required("player", &LateEntry::player, read_new_player),
        required("round", &LateEntry::round, u32),
    };
    return record(value, {"LateEntry"}, fields);
}

// Carries no sign of whether the absence is announced or cancelled; the record is the same for
// both, so the command has to tell them apart.
Read<Announcement> read_announcement(const Json& value) {
    static const std::vector<Field<Announcement>> fields = {
        required("player", &Announcement::player, u64),
        required("round", &Announcement::round, u32),
    };
    return record(value, {"Announcement"}, fields);
}

// The value stays a choice and is not turned into points here: "half" gives ByeValueChoice::Half.
Read<RequestedBye> read_requested_bye(const Json& value) {
    static const std::vector<Field<RequestedBye>> fields = {
        required("player", &RequestedBye::player, u64),
        required("round", &RequestedBye::round, u32),
        required("value", &RequestedBye::value,
                 keywords<ByeValueChoice>(
                     {{"full", ByeValueChoice::Full}, {"half", ByeValueChoice::Half}, {"zero", ByeValueChoice::Zero}})),
    };
    return record(value, {"RequestedBye"}, fields);
}

// The key may be any text within the bound, but the direction must be one of two words. Those
// words have to match what both_ways::word writes, since replies carry order keys in the same
// form.
Read<OrderKeyView> read_order_key(const Json& value) {
    static const std::vector<Field<OrderKeyView>> fields = {
        required("key", &OrderKeyView::key, bounded_text(bounds::kLabel)),
        required("direction", &OrderKeyView::direction,
                 keywords<DirectionChoice>(
                     {{"ascending", DirectionChoice::Ascending}, {"descending", DirectionChoice::Descending}})),
    };
    return record(value, {"OrderKeyView"}, fields);
}

// Has a name of its own so that field tables can take it as a value reader, here and in the file
// commands.
Read<std::vector<OrderKeyView>> read_order(const Json& value) { return list(value, read_order_key); }

Read<NumberingReasonChoice> read_reason(const Json& value) {
    // These keywords are in upper case, unlike the others in this file. The table is static
    // because it is used on every call, not held inside a field table.
    static const std::vector<Keyword<NumberingReasonChoice>> table = {
        {"CORRECTION", NumberingReasonChoice::Correction}, {"LATE_ENTRIES", NumberingReasonChoice::LateEntries}};
    return keyword(value, table);
}

// Every key may be left out, so `{}` is a valid request. `acknowledged` keeps "not sent" apart
// from an explicit false.
Read<NumberingRequest> read_numbering_request(const Json& value) {
    using N = NumberingRequest;
    static const std::vector<Field<N>> fields = {
        optional("order", &N::order, read_order),
        optional("reason", &N::reason, read_reason),
        optional("acknowledged", &N::acknowledged, boolean),
    };
    return record(value, {"NumberingRequest"}, fields);
}

// Player and place are required, with the player as a 64-bit id and the place as a 32-bit number.
// Whether the place lies within the list is not checked here.
Read<MoveRequest> read_move_request(const Json& value) {
    using M = MoveRequest;
    static const std::vector<Field<M>> fields = {
        required("player", &M::player, u64),
        required("place", &M::place, u32),
        optional("reason", &M::reason, read_reason),
        optional("acknowledged", &M::acknowledged, boolean),
    };
    return record(value, {"MoveRequest"}, fields);
}

}  // namespace quorvane_app::arguments::players
