/*
 * Checks how refusals from the lower layers become one BridgeError with a code, a message,
 * violations and arguments, and how that error is written as JSON. Application errors, codec
 * errors and TRF refusals go in through BridgeError::of or of_refusal. Their participants may be
 * known by number alone until resolved looks them up in a tournament and adds the tpn and the
 * name. error_record and reply_text give the final text, which is compared whole, so the order of
 * keys and the written nulls count as well. The tests share no state.
 */
#include "app/bridge/error.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/replies/records.hpp"
#include "quorvane_trf/error.hpp"
#include "quorvane_trf/map/notices.hpp"
#include "app/app_support.hpp"

namespace quorvane_app::bridge::error {
namespace {

using quorvane_application::errors::ApplicationError;
using quorvane_application::errors::Violation;
using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::arguments::ScalarKind;
namespace app_errors = quorvane_application::errors;

TEST(BridgeCodes, HaveTheirExactMessagesAndArguments) {
    // The argument count is 0 in each row, even for failure: its text becomes the message itself
    // and is not repeated as an argument.
    struct Row {
        BridgeError error;
        std::string_view code;
        std::string_view message;
        std::size_t arguments;
    };
    const Row rows[] = {
        {session_lost(), "BRIDGE_SESSION_LOST", "An earlier operation failed unexpectedly; restart the application.", 0},
        {no_tournament(), "BRIDGE_NO_TOURNAMENT", "No tournament is open.", 0},
        {other_tournament(), "BRIDGE_OTHER_TOURNAMENT", "The command was sent for another tournament than the one open.",
         0},
        {no_pairing(), "BRIDGE_NO_PAIRING", "No generated round waits to be accepted.", 0},
        {no_explanation(), "BRIDGE_NO_EXPLANATION", "The pairing carries no diagnostics to explain.", 0},
        {no_manual_pairing(), "BRIDGE_NO_MANUAL_PAIRING", "No validated manual pairing waits to be recorded.", 0},
        {round_not_paired(), "BRIDGE_ROUND_NOT_PAIRED", "This round has not been paired.", 0},
        {invalid_acknowledgement(), "BRIDGE_INVALID_ACKNOWLEDGEMENT",
         "This acknowledgement's snapshot is not a fingerprint of 64 hexadecimal digits.", 0},
        {no_participants_file(), "BRIDGE_NO_PARTICIPANTS_FILE", "No participants file has been chosen.", 0},
        {failure("The participants file was not sent as bytes."), "BRIDGE_FAILURE",
         "The participants file was not sent as bytes.", 0},
    };
    for (const Row& row : rows) {
        // The four checks below serve all rows, so without the trace a failure would not tell
        // which code it belongs to.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_TRUE(row.error.violations().empty());
        EXPECT_EQ(row.error.arguments().size(), row.arguments);
    }
}

TEST(BridgeErrorOfApplication, KeepsTheCodeAndCarriesViolationsOnlyWhereTheyBelong) {
    const Violation snapshot("SNP_DUPLICATE_TPN", "two players share a number", {Argument::participant("participant", 2)});
    const Violation finding("RPT_CITY_MISSING", "the city is missing", {});
    const Violation stray("RPT_FIDE_ID_MISSING", "a FIDE identifier is missing", {Argument::participant("player", 1)});
    // A refused report keeps its violations in two separate lists, unlike Inconsistent, which has
    // one. Both lists have to reach the bridge error.
    app_errors::RatingReportRefused refused{app_errors::RefusalReason::NotAcknowledged, {"RPT_CITY_MISSING"}, {}};
    // The same finding is put in twice on purpose: the conversion must not merge duplicates, since
    // two players or places can lack the same thing.
    refused.refused_findings = {finding, finding};
    refused.stray_acknowledgements = {stray};

    struct Row {
        const char* name;
        ApplicationError error;
        // Expected codes in order. For the refused report the two findings come first and the
        // stray acknowledgement last; for an error without violations the list is empty, although
        // its arguments are still kept.
        std::vector<std::string> violation_codes;
    };
    const Row rows[] = {
        {"inconsistent", app_errors::Inconsistent{{snapshot, snapshot, snapshot}},
         {"SNP_DUPLICATE_TPN", "SNP_DUPLICATE_TPN", "SNP_DUPLICATE_TPN"}},
        {"report refused", refused, {"RPT_CITY_MISSING", "RPT_CITY_MISSING", "RPT_FIDE_ID_MISSING"}},
        {"any other", app_errors::UnknownPlayer{quorvane_application::types::PlayerId::make(5).value()}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BridgeError error = BridgeError::of(row.error);
        EXPECT_EQ(error.code(), row.error.code());
        EXPECT_EQ(error.message(), row.error.message());
        EXPECT_EQ(error.arguments(), row.error.arguments());
        // Only the codes are collected, because order and number are what this comparison is
        // about; the arguments of a violation are checked once, after the loop.
        std::vector<std::string> codes;
        for (const ProblemView& violation : error.violations()) codes.push_back(violation.code);
        EXPECT_EQ(codes, row.violation_codes);
    }
    // The stray violation is the last one, so back() reaches it and shows that a violation's own
    // arguments survive the conversion, not just its code.
    const BridgeError last = BridgeError::of(refused);
    EXPECT_EQ(last.violations().back().arguments, stray.arguments());
}

TEST(BridgeErrorOfCodec, TakesTheFirstFieldErrorAndMakesOneViolationEach) {
    using quorvane_json::error::CodecError;
    using quorvane_json::error::FieldError;
    // The three errors differ in path: empty for the root, a nested path with an index, and a
    // dotted one. Only the first carries arguments of its own here, so it is clear whose arguments
    // the bridge error takes.
    const CodecError error(std::vector<FieldError>{
        FieldError("", "JSN_SYNTAX", "expected a value").with_arguments({Argument::integer("line", 1)}),
        FieldError::missing_field("players[0].surname", "missing field `surname`"),
        FieldError("info.name", "JSN_INVALID_TYPE", "invalid type"),
    });
    const BridgeError bridge = BridgeError::of(error);
    EXPECT_EQ(bridge.code(), "JSN_SYNTAX");
    EXPECT_EQ(bridge.arguments(), (std::vector<Argument>{Argument::integer("line", 1)}));
    // The message covers all field errors, while code and arguments come from the first one only.
    EXPECT_EQ(bridge.message(), error.display());
    // Three errors give two line breaks, one between each pair of neighbours and none after the
    // last.
    EXPECT_EQ(std::count(bridge.message().begin(), bridge.message().end(), '\n'), 2);
    ASSERT_EQ(bridge.violations().size(), 3U);
    // A violation's message is the path, a colon with a space, and the text. With the empty path
    // nothing stands before the colon, so the result starts with it.
    EXPECT_EQ(bridge.violations()[0].message, ": expected a value") << "the document's root has the empty path";
    EXPECT_EQ(bridge.violations()[1].code, "JSN_MISSING_FIELD");
    EXPECT_EQ(bridge.violations()[1].message, "players[0].surname: missing field `surname`");
    EXPECT_EQ(bridge.violations()[1].arguments, error.errors()[1].arguments());
    EXPECT_EQ(bridge.violations()[2].message, "info.name: invalid type");

    // With no field error there is no first code to take, so the conversion falls back to the
    // general failure code and an empty message instead of reading from an empty list.
    const BridgeError empty = BridgeError::of(CodecError());
    EXPECT_EQ(empty.code(), "BRIDGE_FAILURE");
    EXPECT_EQ(empty.message(), "");
    EXPECT_TRUE(empty.violations().empty());
    EXPECT_TRUE(empty.arguments().empty());
}

TEST(BridgeErrorOfRefusal, PassesTheLowerCodeThroughUnchanged) {
    // The TRF error is a plain one here, with no application error inside; its code, message and
    // arguments must come out as they went in.
    const quorvane_trf::error::TrfError trf = quorvane_trf::error::UnknownRecord{{3, 1}, "999"};
    const BridgeError text = BridgeError::of_refusal(trf);
    EXPECT_EQ(text.code(), "TRF_UNKNOWN_RECORD");
    EXPECT_EQ(text.message(), trf.message());
    EXPECT_EQ(text.arguments(), trf.arguments());
    EXPECT_TRUE(text.violations().empty());

    // A refusal the TRF mapping carries keeps its own code.
    const ApplicationError application = app_errors::UnknownPlayer{quorvane_application::types::PlayerId::make(5).value()};
    // The application error is wrapped in a MapError first. The result must show the inner code,
    // APP_UNKNOWN_PLAYER, and the inner arguments, not a code for the wrapping.
    const BridgeError carried = BridgeError::of_refusal(quorvane_trf::error::MapError::refused(application));
    EXPECT_EQ(carried.code(), "APP_UNKNOWN_PLAYER");
    EXPECT_EQ(carried.arguments(), application.arguments());
}

TEST(NoticeView, NamesTheParticipantsOfAnExportNotice) {
    const auto tournament = testing_support::tournament_of({{"Berg", "Anna"}}, 5);
    const quorvane_trf::map::notices::ExportNotice notice("TRF_TITLE_NOT_EXPORTED", "a title is left out",
                                                          {Argument::participant("player", 1)});
    // The notice holds participant 1 by number only. The tournament is passed in so that the view
    // can look the number up while it is being built.
    const NoticeView view = NoticeView::of(notice, std::nullopt, tournament);
    EXPECT_EQ(view.path, std::nullopt);
    EXPECT_EQ(view.code, "TRF_TITLE_NOT_EXPORTED");
    EXPECT_EQ(view.arguments[0].value, (ArgumentValue{ParticipantArgument{1, 1, std::string("Berg, Anna")}}));
    // A path that is not there is written as null rather than left out, so a reader finds the same
    // four keys in each notice.
    EXPECT_EQ(replies::records::reply_text(view),
              R"({"path":null,"code":"TRF_TITLE_NOT_EXPORTED","message":"a title is left out","arguments":)"
              R"([{"name":"player","kind":"participant","value":{"id":1,"tpn":1,"name":"Berg, Anna"}}]})");
}

TEST(BridgeErrorResolution, NamesEnrolledParticipantsEverywhereAndLeavesTheRest) {
    // Olsen has an empty first name, which must give "Olsen" with neither comma nor trailing
    // space.
    const auto tournament = testing_support::tournament_of({{"Berg", "Anna"}, {"Olsen", ""}}, 5);
    const ParticipantArgument anna{1, 1, std::string("Berg, Anna")};
    const ParticipantArgument olsen{2, 2, std::string("Olsen")};
    // No player has number 99, so this argument keeps its id and stays without tpn and name.
    const ParticipantArgument nobody{99, {}, {}};
    const auto list = [](std::vector<ParticipantArgument> items) {
        ListArgument value{ScalarKind::Participant, {}};
        for (auto& item : items) value.items.push_back(ArgumentValue{item});
        return ArgumentValue{value};
    };
    // Participants stand in three places: directly among the arguments, inside a list argument,
    // and in the arguments of a violation. The integer is there to show that other kinds are not
    // touched.
    BridgeError error("APP_X", "m", {{"SNP_Y", "v", {Argument::participant("player", 2)}}},
                      {Argument::participant("player", 1), Argument::participant("other", 99),
                       {"players", list({{1, {}, {}}, {99, {}, {}}})}, Argument::integer("count", 1)});

    // Works on a copy, because the same error is needed again below, where it is moved from.
    const BridgeError alone = BridgeError(error).resolved(nullptr);
    EXPECT_EQ(alone, error) << "without a tournament nothing changes";

    const BridgeError resolved = std::move(error).resolved(&tournament);
    EXPECT_EQ(resolved.arguments()[0].value, ArgumentValue{anna});
    EXPECT_EQ(resolved.arguments()[1].value, ArgumentValue{nobody});
    // Items of a list are resolved one by one: 1 becomes Berg, Anna, while 99 stays as it was and
    // is not dropped from the list.
    EXPECT_EQ(resolved.arguments()[2].value, list({anna, nobody}));
    EXPECT_EQ(resolved.arguments()[3], Argument::integer("count", 1));
    EXPECT_EQ(resolved.violations()[0].arguments[0].value, ArgumentValue{olsen});
}

TEST(ErrorRecord, IsOneObjectWithItsKeysInDeclaredOrderAtEveryLevel) {
    const BridgeError error("APP_INCONSISTENT", "broken", {{"SNP_A", "v", {Argument::integer("n", 1)}}},
                            {Argument::participant("player", 3)});
    // This error was never resolved, so the participant is written with its id and with null for
    // tpn and name.
    EXPECT_EQ(replies::records::error_record(error),
              R"({"code":"APP_INCONSISTENT","message":"broken",)"
              R"("violations":[{"code":"SNP_A","message":"v","arguments":[{"name":"n","kind":"int","value":1}]}],)"
              R"("arguments":[{"name":"player","kind":"participant","value":{"id":3,"tpn":null,"name":null}}]})");
    // Empty lists are written as [] and their keys are kept.
    EXPECT_EQ(replies::records::error_record(no_tournament()),
              R"({"code":"BRIDGE_NO_TOURNAMENT","message":"No tournament is open.","violations":[],"arguments":[]})");
}

}  // namespace
}  // namespace quorvane_app::bridge::error
