/*
 * Reads the JSON arguments that set up a tournament: rounds, initial colour, points and
 * descriptive data. The top reader requires its four parts and passes the last two to readers in
 * which every key may be left out. Point values share one reader, which the awards of unplayed
 * games use as well, so a fraction has a single wire form throughout.
 */
#include "app/arguments/setup.hpp"

#include "quorvane_application/types/bounds.hpp"

namespace quorvane_app::arguments::setup {

using namespace wire::read;
namespace bounds = quorvane_application::types::bounds;

// "draw" is a choice of its own next to the two colours, and is passed on as such; no colour is
// picked here.
Read<InitialColourChoice> read_initial_colour(const Json& value) {
    static const std::vector<Keyword<InitialColourChoice>> table = {
        {"white", InitialColourChoice::White}, {"black", InitialColourChoice::Black}, {"draw", InitialColourChoice::Draw}};
    return keyword(value, table);
}

// Points travel as a fraction, which keeps halves exact: half a point is {"numerator": 1,
// "denominator": 2}. The parts are stored as sent, so 2/4 is not reduced. The numerator is signed,
// the denominator is not.
Read<PointsValue> read_points_value(const Json& value) {
    static const std::vector<Field<PointsValue>> fields = {
        required("numerator", &PointsValue::numerator, i64),
        required("denominator", &PointsValue::denominator, u64),
    };
    return record(value, {"PointsValue"}, fields);
}

Read<TournamentConfiguration> read_configuration(const Json& value) {
    using C = TournamentConfiguration;
    // A value left out stays unset instead of becoming zero, so later code can tell "not
    // configured" from "worth nothing".
    static const std::vector<Field<C>> fields = {
        optional("pointsWin", &C::points_win, read_points_value),
        optional("pointsDraw", &C::points_draw, read_points_value),
        optional("pointsLoss", &C::points_loss, read_points_value),
        optional("pabPoints", &C::pab_points, read_points_value),
        optional("absencePoints", &C::absence_points, read_points_value),
        optional("lateEntryMissedRoundPoints", &C::late_entry_missed_round_points, read_points_value),
    };
    return record(value, {"TournamentConfiguration"}, fields);
}

Read<NewTournamentInfo> read_tournament_info(const Json& value) {
    using I = NewTournamentInfo;
    // The deputies are bounded twice, in their number and in the length of each name; left out,
    // the list is empty. Dates are read as short text with no calendar check.
    static const std::vector<Field<I>> fields = {
        optional("name", &I::name, bounded_text(bounds::kLine)),
        optional("place", &I::place, bounded_text(bounds::kLine)),
        optional("federation", &I::federation, bounded_text(bounds::kCode)),
        optional("startDate", &I::start_date, bounded_text(bounds::kCode)),
        optional("endDate", &I::end_date, bounded_text(bounds::kCode)),
        optional("chiefArbiter", &I::chief_arbiter, bounded_text(bounds::kName)),
        defaulted("deputyChiefArbiters", &I::deputy_chief_arbiters,
                  bounded_list(bounds::kListItems, bounded_text(bounds::kName))),
        optional("timeControl", &I::time_control, bounded_text(bounds::kLine)),
        optional("nationalRatingFederation", &I::national_rating_federation, bounded_text(bounds::kCode)),
    };
    return record(value, {"NewTournamentInfo"}, fields);
}

Read<NewTournament> read_new_tournament(const Json& value) {
    using N = NewTournament;
    // "configuration" and "info" must be present although nothing inside them is required, so a
    // minimal request sends `{}` for both.
    static const std::vector<Field<N>> fields = {
        required("numberOfRounds", &N::number_of_rounds, u32),
        required("initialColour", &N::initial_colour, read_initial_colour),
        required("configuration", &N::configuration, read_configuration),
        required("info", &N::info, read_tournament_info),
    };
    return record(value, {"NewTournament"}, fields);
}

// The rule is only compared with the two rule texts, never kept, so a text of any length is read
// and refused by the bridge like any other unknown rule.
Read<std::string> read_remaining_ties(const Json& value) { return text(value); }

}  // namespace quorvane_app::arguments::setup
