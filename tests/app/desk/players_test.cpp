// Set-up, players, the starting list and attendance, as scripted command sequences through
// `dispatch_command`: each command's own order of checks, what it leaves in the session, and
// what the tournament view shows afterwards.

#include <gtest/gtest.h>

#include "app/app_support.hpp"
#include "app/desk/desk_support.hpp"

namespace quorvane_app::desk_testing::players_steps {
namespace {

// Expected in the answer of a command that is refused because no tournament is open. Steps that
// pair it with otherwise bad arguments prove that the open tournament is checked before those
// arguments.
const std::string kNoTournament = code("BRIDGE_NO_TOURNAMENT");
// The code alone does not tell which number was zero. Where a request holds several numbers that
// could be refused, the step adds `keyword("what", ...)` to pin down the one that was checked
// first.
const std::string kZero = code("APP_ZERO_NUMBER");

// The script runs on one session, so the order of its steps matters. Berg is added after the first
// creation so that the view after the refused 9-round set-up can show both the old 7 rounds and
// Berg. The later creation with 5 rounds then has a player to discard, which its empty `players`
// list proves. Empty texts count as absent: the name `""` comes back as null and the deputies
// `["","Dahl"]` shrink to `["Dahl"]`.
TEST(DeskSetUp, CreatesReplacesAndRefusesWithoutTouchingTheOpenTournament) {
    Desk desk;
    // A step gives the command, its JSON arguments, whether it must succeed, and fragments its
    // answer must contain. An optional last list holds fragments that must not appear. The steps
    // share `desk`, so inserting or moving one changes the state the following ones start from.
    run(desk,
        {
            // Nothing open: every command that needs a tournament says so; creating needs none.
            {"tournament", "{}", true, {"null"}},
            {"add_player", new_player("Berg", 2100), false, {kNoTournament, R"("message":"No tournament is open.")"}},
            {"add_late_entry", R"({"entry":{"player":{"surname":"Late"},"round":0}})", false, {kNoTournament}},
            {"withdraw_player", R"({"player":0})", false, {kNoTournament}},
            {"set_tournament_info", R"({"info":{"name":"X"}})", false, {kNoTournament}},
            // Every configuration value left out adds no scoring setting.
            {"create_tournament",
             R"({"setup":{"numberOfRounds":7,"initialColour":"black","configuration":{"pointsWin":null},"info":{"name":"","place":"Oslo","deputyChiefArbiters":["","Dahl"]}}})",
             true,
             {R"("numberOfRounds":7)", R"("nextRound":1)", R"("initialColour":"black")", R"("players":[])",
              R"("name":null,"place":"Oslo")", R"("deputyChiefArbiters":["Dahl"])", R"("documentPath":null)",
              R"("unsavedChanges":true)", R"("numberedByOrder":true)", R"("ruleset":"fide:dutch:2026-02-01")"}},
            {"add_player", new_player("Berg", 2100), true, {R"("fullName":"Berg, A")"}},
            // A zero denominator anywhere fails and the open tournament stays as it was.
            {"create_tournament",
             R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":{"numerator":1,"denominator":1},"absencePoints":{"numerator":1,"denominator":0}},"info":{}}})",
             false, {code("DOM_POINTS_ZERO_DENOMINATOR")}},
            {"tournament", "{}", true, {R"("numberOfRounds":7)", R"("surname":"Berg")"}},
            // A win worth nothing is not worth more than the draw.
            {"create_tournament",
             R"({"setup":{"numberOfRounds":9,"initialColour":"white","configuration":{"pointsWin":{"numerator":0,"denominator":1}},"info":{}}})",
             false, {code("APP_SCORING_NOT_ORDERED")}},
            // A new tournament replaces the open one without asking.
            {"create_tournament", new_tournament(5, R"({"pointsDraw":{"numerator":1,"denominator":2}})"), true,
             {R"("numberOfRounds":5)", R"("players":[])", R"("initialColour":"white")", R"("unsavedChanges":true)"}},
            {"set_tournament_info", R"({"info":{"name":"Only a name"}})", true,
             {R"("info":{"name":"Only a name","place":null,"federation":null)", R"("deputyChiefArbiters":[])"}},
        },
        "set-up");
}

// A number of rounds outside its parameter's range is refused naming the parameter alone, and
// the tournament open before stays.
TEST(DeskSetUp, ANumberOfRoundsOutOfRangeNamesItsParameterOnly) {
    Desk desk;
    // Opened first so that the refused creation has something it could wrongly replace; the last
    // step of the test looks for these 7 rounds.
    desk.ok("create_tournament", new_tournament(7));
    // The whole answer is compared, not fragments of it, because the test is also about what must
    // not be there: an additional argument or a violation would pass a search for fragments. The
    // value 0 itself does not appear in the message or the arguments.
    EXPECT_EQ(desk.call("create_tournament", new_tournament(0)),
              (dispatcher::request::Answer{
                  false, R"({"code":"CFG_VALUE_OUT_OF_RANGE",)"
                         R"("message":"CFG_VALUE_OUT_OF_RANGE: value is out of range for parameter swiss.number_of_rounds",)"
                         R"("violations":[],)"
                         R"("arguments":[{"name":"parameter","kind":"parameter","value":"swiss.number_of_rounds"}]})"}));
    run(desk, {{"tournament", "{}", true, {R"("numberOfRounds":7)"}}}, "after the refusal");
}

// The request's `draw` has to be settled when the tournament is created: the view must name a real
// colour, and one that still said `draw` would fail.
TEST(DeskSetUp, DrawsTheInitialColourWhenAsked) {
    Desk desk;
    const std::string view = desk.ok(
        "create_tournament", R"({"setup":{"numberOfRounds":5,"initialColour":"draw","configuration":{},"info":{}}})");
    // Either colour passes because the request does not fix the outcome. Expecting a particular
    // one would make the test depend on chance.
    EXPECT_TRUE(view.find(R"("initialColour":"white")") != std::string::npos ||
                view.find(R"("initialColour":"black")") != std::string::npos)
        << view;
}

// Players are addressed by number, so the script depends on how many additions succeeded before.
// Refused ones use up no number: `Lower`, `Text` and `Zero` fail, which leaves `Both` as 1, `Only`
// as 2, `Solo` as 3 and `Late` as 4. That is why the refused title of player 2 is reported with
// the name `Only`. An additional successful step near the top would shift these numbers.
TEST(DeskPlayers, ConvertsTitlesAndDetailsAndChecksInOrder) {
    Desk desk;
    // Five rounds keep the late entries for rounds 2 and 3 inside the schedule, so that those
    // steps are decided by the title or succeed.
    desk.ok("create_tournament", new_tournament(5));
    // Titles are matched by case, so `gm` is refused. A recognised title wins over an unrecognised
    // one sent with it, which is dropped to null. An empty title is refused and not read as
    // absent, whereas an empty `fideId` becomes null. Steps with two faults show the order of
    // checks: player 0 with title `gm` fails on the zero, and round 0 with title `x` fails on the
    // round.
    run(desk,
        {
            {"add_player", R"({"player":{"surname":"Lower","details":{"title":"gm"}}})", false,
             {code("APP_UNRECOGNIZED_TITLE")}},
            {"add_player", R"({"player":{"surname":"Both","details":{"title":"GM","unrecognizedTitle":"AGM"}}})", true,
             {R"("title":"GM","unrecognizedTitle":null)"}},
            {"add_player", R"({"player":{"surname":"Text","details":{"title":"","unrecognizedTitle":"AGM"}}})", false,
             {code("APP_UNRECOGNIZED_TITLE")}},
            {"add_player", R"({"player":{"surname":"Zero","tpn":0}})", false, {kZero}},
            {"add_player", R"({"player":{"surname":"","givenName":"Only","details":{"federation":"NOR","fideId":""}}})",
             true, {R"("fullName":"Only")", R"("federation":"NOR","title":null,"unrecognizedTitle":null,"fideId":null)"}},
            {"add_player", R"({"player":{"surname":"Solo"}})", true, {R"("fullName":"Solo")"}},
            // The open tournament, then round 0, then the title.
            {"add_late_entry", R"({"entry":{"player":{"surname":"L","details":{"title":"x"}},"round":0}})", false,
             {kZero, keyword("what", "round")}},
            {"add_late_entry", R"({"entry":{"player":{"surname":"L","details":{"title":"x"}},"round":2}})", false,
             {code("APP_UNRECOGNIZED_TITLE")}},
            {"add_late_entry", R"({"entry":{"player":{"surname":"Late"},"round":3}})", true,
             {R"("surname":"Late")", R"("entryRound":3)"}},
            {"set_player_details", R"({"update":{"player":0,"surname":"X","details":{"title":"gm"}}})", false,
             {kZero, keyword("what", "player")}},
            {"set_player_details", R"({"update":{"player":2,"surname":"X","details":{"title":"gm"}}})", false,
             {code("APP_UNRECOGNIZED_TITLE"), R"("value":{"id":2,"tpn":2,"name":"Only"})"}},
            {"set_player_details", R"({"update":{"player":99,"surname":"X"}})", false, {code("APP_UNKNOWN_PLAYER")}},
            {"set_player_details", R"({"update":{"player":1,"surname":"Changed","nationalRating":1800}})", true,
             {R"("surname":"Changed","givenName":"","fullName":"Changed","internationalRating":null,"nationalRating":1800)"}},
            {"withdraw_player", R"({"player":0})", false, {kZero}},
            {"withdraw_player", R"({"player":99})", false, {code("APP_UNKNOWN_PLAYER")}},
        },
        "players");
}

TEST(DeskPlayers, AWithdrawalTwiceIsRefusedTheSecondTime) {
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    // Four players pair without a bye. The index starts at 0 and the player numbers at 1, so
    // player 2 of the script is `P1`.
    for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player("P" + std::to_string(i), 2000 - i));
    // Generating leaves the round waiting and accepting puts it into the tournament, so the two
    // must come in this order. With round 1 accepted the next round is 2, which is the
    // `withdrawalRound` the first withdrawal must show.
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    run(desk, {
                  {"withdraw_player", R"({"player":2})", true, {R"("withdrawalRound":2)"}},
                  {"withdraw_player", R"({"player":2})", false, {code("APP_ALREADY_WITHDRAWN")}},
              });
}

// The same kinds of fault are sent with and without an open tournament, since the commands differ
// in which they check first. Once the players exist, the steps build on each other: the previews
// must leave the numbers alone, and the move at the end relies on the numbering made before it.
TEST(DeskStartingList, OrdersNumbersAndMovesInTheirOwnCheckOrder) {
    Desk desk;
    // These requests are faulty in themselves as well, apart from the plain `number_players`, so
    // the code that comes back shows which check ran first. The key `Surname` is unknown because
    // keys are matched by case. Player 0 in `move_player` is not reached before the tournament is
    // found to be absent.
    run(desk,
        {
            // Conversion before the open tournament for storing the order, after it for a preview.
            {"set_order_specification", R"({"order":[]})", false, {code("APP_ORDER_WITHOUT_KEY")}},
            {"starting_order", R"({"order":[{"key":"elo","direction":"ascending"}]})", false, {kNoTournament}},
            {"number_players", R"({"request":{"order":[{"key":"Surname","direction":"ascending"}]}})", false,
             {code("APP_UNKNOWN_ORDER_KEY")}},
            {"number_players", R"({"request":{}})", false, {kNoTournament}},
            {"move_player", R"({"request":{"player":0,"place":1}})", false, {kNoTournament}},
        },
        "no tournament");

    desk.ok("create_tournament", new_tournament(5, R"({"pointsDraw":{"numerator":1,"denominator":2}})"));
    // The order of entry differs on purpose from the starting order. Cole, Abel and Beck get the
    // numbers 1, 2 and 3, while both rating and surname give Abel, Beck, Cole, that is `[2,3,1]`.
    // Abel therefore moves from place 2 to 1 in the first preview, and ordering by `tpn` gives
    // `[1,2,3]` with no changes.
    desk.ok("add_player", new_player("Cole", 1500));
    desk.ok("add_player", new_player("Abel", 2500));
    desk.ok("add_player", new_player("Beck", 2000));
    // After `number_players` the places are Abel 1, Beck 2, Cole 3, while the requests go on
    // naming players by id. Moving player 2 to place 1 therefore changes nothing, and moving
    // player 3 there swaps Beck and Abel; Cole keeps place 3 and is not listed. With three players
    // the places run from 1 to 3, so 0 and 4 are refused. Carrying out the move makes the numbers
    // depart from the stored order, hence `numberedByOrder` false.
    run(desk,
        {
            {"starting_order", "{}", true, {R"({"order":[2,3,1],"changes":[)", R"({"player":2,"before":2,"after":1})"}},
            {"tournament", "{}", true, {R"("numberedByOrder":false)"}},
            {"starting_order", R"({"order":[{"key":"surname","direction":"ascending"},{"key":"surname","direction":"descending"}]})",
             false, {code("APP_REPEATED_ORDER_KEY")}},
            {"starting_order", R"({"order":[{"key":"tpn","direction":"ascending"}]})", true,
             {R"({"order":[1,2,3],"changes":[]})"}},
            {"set_order_specification", R"({"order":[{"key":"surname","direction":"ascending"}]})", true,
             {R"("orderSpecification":[{"key":"surname","direction":"ascending"}])", R"("numberedByOrder":false)"}},
            {"number_players", R"({"request":{}})", true, {R"("numberedByOrder":true)"}},
            {"move_changes", R"({"player":0,"place":1})", false, {kZero}},
            {"move_changes", R"({"player":2,"place":1})", true, {"[]"}},
            {"move_changes", R"({"player":1,"place":0})", false, {code("APP_PLACE_OUT_OF_RANGE")}},
            {"move_changes", R"({"player":1,"place":4})", false, {code("APP_PLACE_OUT_OF_RANGE")}},
            {"move_changes", R"({"player":7,"place":1})", false, {code("APP_UNKNOWN_PLAYER")}},
            {"move_changes", R"({"player":3,"place":1})", true,
             {R"([{"player":3,"before":2,"after":1},{"player":2,"before":1,"after":2}])"}},
            {"move_player", R"({"request":{"player":3,"place":1}})", true, {R"("numberedByOrder":false)"}},
        },
        "starting list");
}

TEST(DeskStartingList, NumberingThatChangesNothingLeavesTheSessionAlone) {
    Desk desk;
    desk.ok("create_tournament", new_tournament(5));
    // Ratings fall with the order of entry, 2000, 1900, 1800 and 1700, so numbering by rating
    // gives the players the places they entered in.
    for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player("P" + std::to_string(i), 2000 - 100 * i));
    desk.ok("number_players", R"({"request":{}})");
    // A generated round survives a numbering that changes nothing and storing an order.
    desk.ok("generate_next_round");
    // The successful `accept_round` is the proof that the generated round was still waiting.
    // Storing surnames in descending order would reverse `P0` to `P3`, so the later
    // `number_players` is a real change, and after round 1 it needs both a reason and
    // `acknowledged` true. Leaving `acknowledged` out counts the same as false.
    run(desk, {
                  {"number_players", R"({"request":{}})", true, {R"("unsavedChanges":true)"}},
                  {"set_order_specification", R"({"order":[{"key":"surname","direction":"descending"}]})", true,
                   {R"("numberedByOrder":false)"}},
                  {"accept_round", "{}", true, {R"("nextRound":2)"}},
                  // After a round a renumbering needs an acknowledged reason.
                  {"number_players", R"({"request":{"reason":"CORRECTION"}})", false,
                   {code("APP_RENUMBERING_NEEDS_REASON")}},
                  {"number_players", R"({"request":{"reason":"CORRECTION","acknowledged":false}})", false,
                   {code("APP_RENUMBERING_NEEDS_REASON")}},
                  {"number_players", R"({"request":{"reason":"CORRECTION","acknowledged":true}})", true,
                   {R"("renumberings":[{"afterRound":1,"reason":"CORRECTION","numbers":[)"}},
              });
}

// An announcement belongs to one player and one round. Cancelling for player 4 in round 2 fails
// although player 1 is announced for that round.
TEST(DeskAttendance, AnnouncesAndCancelsAbsencesAndByes) {
    Desk desk;
    run(desk, {{"announce_absence", R"({"announcement":{"player":0,"round":0}})", false, {kNoTournament}}});
    // With 3 rounds, round 4 is the first one beyond the schedule. The draw is set to 1/2, the
    // value the half-point bye must show.
    desk.ok("create_tournament", new_tournament(3, R"({"pointsDraw":{"numerator":1,"denominator":2}})"));
    for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player("P" + std::to_string(i), 2000 - 100 * i));
    // The first steps remove one fault at a time: player 0 with round 0 fails on the player,
    // player 9 with round 0 on the round, and player 9 with round 1 as unknown. After the
    // cancellation, player 2's half-point bye must still be listed, while no announcement of
    // player 3 may be left.
    run(desk,
        {
            {"announce_absence", R"({"announcement":{"player":0,"round":0}})", false, {kZero, keyword("what", "player")}},
            {"announce_absence", R"({"announcement":{"player":9,"round":0}})", false, {kZero, keyword("what", "round")}},
            {"announce_absence", R"({"announcement":{"player":9,"round":1}})", false, {code("APP_UNKNOWN_PLAYER")}},
            {"announce_absence", R"({"announcement":{"player":1,"round":4}})", false,
             {code("APP_ROUND_BEYOND_SCHEDULE")}},
            {"announce_absence", R"({"announcement":{"player":1,"round":2}})", true,
             {R"("announcements":[{"player":{"id":1,"tpn":1,"name":"P0, A"},"round":2,"kind":"absence","points":"0"}])"}},
            {"announce_absence", R"({"announcement":{"player":1,"round":2}})", false, {code("APP_ALREADY_ANNOUNCED")}},
            {"request_bye", R"({"request":{"player":2,"round":3,"value":"half"}})", true,
             {R"({"player":{"id":2,"tpn":2,"name":"P1, A"},"round":3,"kind":"requestedBye","points":"1/2"})"}},
            {"request_bye", R"({"request":{"player":3,"round":3,"value":"full"}})", true,
             {R"("round":3,"kind":"requestedBye","points":"1"})"}},
            {"cancel_announcement", R"({"announcement":{"player":4,"round":2}})", false,
             {code("APP_NOTHING_ANNOUNCED")}},
            {"cancel_announcement", R"({"announcement":{"player":3,"round":3}})", true},
            {"tournament", "{}", true, {R"("points":"1/2")"}, {R"({"player":{"id":3,)"}},
        },
        "attendance");
}

}  // namespace
}  // namespace quorvane_app::desk_testing::players_steps
