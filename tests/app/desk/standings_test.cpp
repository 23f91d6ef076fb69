// Standings and tie-breaks, rating-report inputs and the publication, as scripted command
// sequences through `dispatch_command`: each command's own order of checks (the conversions that
// come before the check for an open tournament), what is fixed once a round is paired, and what
// only reads.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/bridge/standings.hpp"
#include "app/app_support.hpp"
#include "app/desk/desk_support.hpp"

namespace quorvane_app::desk_testing::standings_steps {
namespace {

const std::string kNoTournament = code("BRIDGE_NO_TOURNAMENT");

// The publication settings record as the argument's JSON string, with the released rounds and
// whether the participants were informed given.
std::string publication_settings(const std::string& released, const std::string& informed) {
    return R"("{\"fields\":{\"rating\":true,\"title\":true,\"federation\":true,\"fide_id\":false,\"sex\":false},)"
           R"(\"name_form\":\"FULL\",\"withheld\":[],)" +
           released + R"(,\"schedule\":[],\"participants_informed\":)" + informed + R"(,\"online\":null}")";
}
const std::string kDefaultPublication = publication_settings(R"(\"released_rounds\":[])", "false");
const std::string kRuleMessage = R"("message":"the rule for remaining ties is DRAWING_OF_LOTS or SHARED")";

/// Four players, round 1 paired, accepted and played.
std::vector<std::uint64_t> played_round(Desk& desk) {
    desk.ok("create_tournament", new_tournament(3));
    for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
    desk.ok("generate_next_round");
    desk.ok("accept_round");
    const auto games = games_of(desk.ok("games", R"({"round":1})"));
    for (const auto game : games) desk.ok("record_result", result(game, "draw"));
    return games;
}

TEST(DeskStandings, WritesTheSequenceDocumentCompactly) {
    EXPECT_EQ(bridge::standings::sequence_document({}), R"({"schema_version":1,"sequence":[]})");
    EXPECT_EQ(bridge::standings::sequence_document({"BH/C1", "say \"x\""}),
              R"({"schema_version":1,"sequence":["BH/C1","say \"x\""]})");
}

TEST(DeskStandings, ConvertsBeforeOrAfterTheOpenTournamentAsEachCommandSays) {
    Desk desk;
    run(desk,
        {
            {"set_remaining_ties", R"({"rule":"shared"})", false, {code("BRIDGE_FAILURE"), kRuleMessage, R"("arguments":[])"}},
            {"set_remaining_ties", R"({"rule":"SHARED"})", false, {kNoTournament}},
            {"set_sequence", R"({"sequence":["BH","XYZ/"]})", false, {R"("code":"APP_TIEBREAK_)", R"("violations":[{)"}},
            {"set_sequence", R"({"sequence":["BH"]})", false, {kNoTournament}},
            {"correct_sequence", R"({"sequence":["??"],"remainingTies":"x"})", false, {R"("code":"APP_TIEBREAK_)"}},
            {"correct_sequence", R"({"sequence":null,"remainingTies":"x"})", false, {code("BRIDGE_FAILURE"), kRuleMessage}},
            {"correct_sequence", R"({"remainingTies":"SHARED"})", false, {kNoTournament}},
            {"draw_lots", R"({"round":0,"group":[1,0]})", false, {code("APP_ZERO_NUMBER"), keyword("what", "player")}},
            {"draw_lots", R"({"round":0,"group":[1,2]})", false, {kNoTournament}},
            {"record_drawing_of_lots", R"({"round":1,"order":[0]})", false, {code("APP_ZERO_NUMBER")}},
            {"rank_order", "{}", false, {kNoTournament}},
            {"standings", R"({"round":0})", false, {kNoTournament}},
            {"clear_sequence", "{}", false, {kNoTournament}},
            {"set_unrated_rating", R"({"rating":1000})", false, {kNoTournament}},
            // The report inputs and the publication.
            {"set_round_date", R"({"round":0,"date":"bad"})", false, {code("APP_ZERO_NUMBER"), keyword("what", "round")}},
            {"set_round_date", R"({"round":1,"date":"2026-02-30"})", false, {code("APP_INVALID_REPORT_INPUT")}},
            {"set_round_date", R"({"round":1,"date":"2026-02-28"})", false, {kNoTournament}},
            {"set_time_control_code", R"({"code":"ninety"})", false, {code("APP_INVALID_REPORT_INPUT")}},
            {"set_time_control_code", R"({"code":"90+30"})", false, {kNoTournament}},
            {"set_rating_list", R"({"list":"Standard"})", false, {code("APP_INVALID_REPORT_INPUT")}},
            {"set_rating_list", R"({"list":null})", false, {kNoTournament}},
            {"report_inputs", "{}", false, {kNoTournament}},
            {"rating_report", "{}", false, {kNoTournament}},
            {"publication", R"({"publishedAt":"2026-03-01T12:00:00Z"})", false, {kNoTournament}},
            // The settings' text is read before the open tournament is looked for.
            {"set_publication_settings", R"({"settings":"{\"schema_version\":1}"})", false,
             {code("JSN_UNKNOWN_FIELD")}},
            {"set_publication_settings", R"({"settings":"not JSON"})", false, {R"("code":"JSN_)"}},
            {"set_publication_settings", R"({"settings":)" + kDefaultPublication + "}", false, {kNoTournament}},
            {"publication_settings", "{}", false, {kNoTournament}},
        },
        "no tournament");
}

// Which texts name a rule for the remaining ties is the bridge's to judge: any other text is its
// own failure, whole and without arguments, before the open tournament, the rounds played or the
// correction's change are looked at, and it leaves the tournament as it was.
TEST(DeskStandings, AnUnknownRuleForTheRemainingTiesIsRefusedBeforeAnythingElse) {
    const std::string refusal =
        R"({"code":"BRIDGE_FAILURE","message":"the rule for remaining ties is DRAWING_OF_LOTS or SHARED",)"
        R"("violations":[],"arguments":[]})";
    // JSON texts: the case, the blanks and the spelling of the two rules all count, and a text
    // is compared whole, past a NUL and however long.
    const std::string longer = fmt::format(R"("{}")", std::string(65, 'S'));
    const char* const unknown[] = {R"("shared")", R"("")", R"(" SHARED")", R"("SHARED ")",
                                   R"("Drawing_Of_Lots")", R"("DRAWING OF LOTS")", R"("SHARED\u0000")",
                                   longer.c_str()};
    struct Command {
        const char* name;
        const char* arguments;  // {} stands for the rule's JSON text
    };
    const Command commands[] = {
        {"set_remaining_ties", R"({{"rule":{}}})"},
        {"correct_sequence", R"({{"sequence":null,"remainingTies":{}}})"},
        {"correct_sequence", R"({{"sequence":["BH"],"remainingTies":{}}})"},
    };
    struct Stage {
        const char* name;
        void (*prepare)(Desk&);
    };
    const Stage stages[] = {
        {"no tournament", [](Desk&) {}},
        {"no round played",
         [](Desk& desk) {
             desk.ok("create_tournament", new_tournament(3));
             for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
         }},
        {"round 1 played", [](Desk& desk) { played_round(desk); }},
    };
    for (const Stage& stage : stages) {
        Desk desk;
        stage.prepare(desk);
        const std::string before = desk.ok("tournament");
        for (const Command& command : commands) {
            for (const char* rule : unknown) {
                const std::string arguments = fmt::format(fmt::runtime(command.arguments), rule);
                SCOPED_TRACE(fmt::format("{}: {} {}", stage.name, command.name, arguments));
                EXPECT_EQ(desk.call(command.name, arguments), (dispatcher::request::Answer{false, refusal}));
            }
        }
        EXPECT_EQ(desk.ok("tournament"), before) << stage.name;
    }
}

TEST(DeskStandings, TieBreakSettingsAreFixedOnceARoundIsPaired) {
    Desk desk;
    desk.ok("create_tournament", new_tournament(3));
    for (int i = 0; i < 4; ++i) desk.ok("add_player", new_player(fmt::format("P{}", i), 2000 - 10 * i));
    run(desk,
        {
            {"correct_sequence", R"({"sequence":["BH"],"remainingTies":"SHARED"})", false,
             {code("APP_TIEBREAKS_NOT_FIXED")}},
            {"set_sequence", R"({"sequence":[]})", true},
            {"rank_order", "{}", true, {R"(\"sequence\")"}},
            {"set_sequence", R"({"sequence":["BH/C1","SB"]})", true},
            {"rank_order", "{}", true, {R"(BH/C1)", R"(SB)"}},
            {"set_remaining_ties", R"({"rule":"SHARED"})", true},
            {"clear_sequence", "{}", true},
            {"set_sequence", R"({"sequence":["BH/C1","SB"]})", true},
            {"generate_next_round", "{}", true},
            {"accept_round", "{}", true},
            // Fixed from now on, but the unrated rating may change at any time.
            {"set_sequence", R"({"sequence":["BH"]})", false, {code("APP_TIEBREAKS_FIXED")}},
            {"clear_sequence", "{}", false, {code("APP_TIEBREAKS_FIXED")}},
            {"set_remaining_ties", R"({"rule":"DRAWING_OF_LOTS"})", false, {code("APP_TIEBREAKS_FIXED")}},
            {"set_unrated_rating", R"({"rating":1000})", true},
            {"set_unrated_rating", R"({"rating":null})", true},
            {"correct_sequence", R"({"sequence":["BH/C1","SB"],"remainingTies":"SHARED"})", false,
             {code("APP_TIEBREAKS_UNCHANGED")}},
            {"correct_sequence", R"({"sequence":null,"remainingTies":"SHARED"})", true},
            // A null sequence is unchanged once no sequence is in force.
            {"correct_sequence", R"({"sequence":null,"remainingTies":"SHARED"})", false,
             {code("APP_TIEBREAKS_UNCHANGED")}},
        },
        "fixed");
}

TEST(DeskStandings, StandingsOnlyReadAndDrawingsOfLotsSettleTies) {
    Desk desk;
    played_round(desk);
    desk.ok("generate_next_round");
    const std::string before = desk.ok("tournament");
    run(desk,
        {
            {"standings", R"({"round":0})", false, {code("APP_ZERO_NUMBER"), keyword("what", "round")}},
            {"standings", R"({"round":2})", false, {R"("code":"APP_)"}},
            {"standings", R"({"round":1})", true, {R"(schema_version)"}},
            {"rank_order", "{}", true},
            {"draw_lots", R"({"round":0,"group":[1,2]})", false, {code("APP_ZERO_NUMBER"), keyword("what", "round")}},
            {"draw_lots", R"({"round":1,"group":[1,2]})", false, {code("APP_NO_PENDING_DRAWING_OF_LOTS")}},
            {"record_drawing_of_lots", R"({"round":1,"order":[1,2]})", false, {code("APP_NO_PENDING_DRAWING_OF_LOTS")}},
        },
        "standings");
    // Reading changes nothing: the document stays as it was and the round still waits.
    EXPECT_EQ(desk.ok("tournament"), before);
    desk.ok("accept_round");
}

TEST(DeskReports, SetsTheReportInputsAndReadsTheReportAndThePublication) {
    Desk desk;
    played_round(desk);
    desk.ok("generate_next_round");
    const std::string before = desk.ok("tournament");
    run(desk,
        {
            {"rating_report", "{}", true, {R"(Brenmoor 0.1.0)"}},
            {"publication", R"({"publishedAt":"2026-03-01T12:00:00+01:00"})", false,
             {code("APP_INVALID_PUBLICATION_TIME")}},
            {"publication", R"({"publishedAt":"2026-03-01T12:00:00Z"})", true, {R"(2026-03-01T12:00:00Z)"}},
            {"publication_settings", "{}", true, {R"(name_form\": \"FULL)", R"(participants_informed\": false)"}},
        },
        "reading");
    EXPECT_EQ(desk.ok("tournament"), before) << "reading the report and the page changes nothing";
    run(desk,
        {
            {"set_round_date", R"({"round":4,"date":"2026-03-04"})", false, {code("APP_ROUND_BEYOND_SCHEDULE")}},
            {"set_round_date", R"({"round":2,"date":"2026-03-02"})", true},
            {"report_inputs", "{}", true, {R"(2026-03-02)"}},
            {"set_round_date", R"({"round":2,"date":null})", true},
            {"report_inputs", "{}", true, {}, {R"(2026-03-02)"}},
            {"set_time_control_code", R"({"code":"90+30"})", true},
            {"set_rating_list", R"({"list":"rapid"})", true},
            {"report_inputs", "{}", true, {R"(90+30)", R"(rapid)"}},
            {"set_rating_list", R"({"list":null})", true},
            {"report_inputs", "{}", true, {}, {R"(rapid)"}},
            // A released round must have been paired; the tournament refuses it and keeps its settings.
            {"set_publication_settings",
             R"({"settings":)" + publication_settings(R"(\"released_rounds\":[3])", "false") + "}", false,
             {R"("code":"APP_)"}},
            {"set_publication_settings", R"({"settings":)" + publication_settings(R"(\"released_rounds\":[1])", "true") + "}",
             true},
            {"publication_settings", "{}", true, {R"(participants_informed\": true)"}},
            // The settings changed the tournament: the round that waited is gone.
            {"accept_round", "{}", false, {code("BRIDGE_NO_PAIRING")}},
        },
        "inputs");
}

// The rating report's findings of the tie-breaks in short: the code, and the identifiers of a
// group waiting for lots.
std::vector<std::string> tie_break_findings(Desk& desk) {
    const Parsed reply(desk.ok("rating_report"));
    const Parsed report(reply.root().text());
    std::vector<std::string> findings;
    for (const auto& finding : at(report.root(), "findings").elements()) {
        std::string line(at(finding, "code").text());
        if (line != "RPT_TIEBREAK_SEQUENCE_MISSING" && line != "RPT_RANK_LOTS_PENDING") continue;
        for (const auto& argument : at(finding, "arguments").elements())
            if (at(argument, "name").text() == "group")
                for (const auto& member : at(argument, "value").elements())
                    line += fmt::format(" {}", number(at(member, "id")));
        findings.push_back(std::move(line));
    }
    return findings;
}

TEST(DeskReports, NamesTheGroupWaitingForLotsWithOrWithoutASequence) {
    Desk desk;
    played_round(desk);
    // All four drew: without a sequence they wait for lots all the same.
    EXPECT_EQ(tie_break_findings(desk),
              (std::vector<std::string>{"RPT_TIEBREAK_SEQUENCE_MISSING", "RPT_RANK_LOTS_PENDING 1 2 3 4"}));
    desk.ok("correct_sequence", R"({"sequence":[],"remainingTies":"DRAWING_OF_LOTS"})");
    EXPECT_EQ(tie_break_findings(desk), (std::vector<std::string>{"RPT_RANK_LOTS_PENDING 1 2 3 4"}));
    desk.ok("draw_lots", R"({"round":1,"group":[1,2,3,4]})");
    EXPECT_EQ(tie_break_findings(desk), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace quorvane_app::desk_testing::standings_steps
