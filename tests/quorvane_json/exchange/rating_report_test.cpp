// The rating-report records: the report inputs, the checked report with its findings and
// content, the outcome of writing the file, and the request to write it with its checks.

#include "quorvane_json/exchange/rating_report.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/printing_support.hpp"

namespace quorvane_json::exchange::rating_report {
namespace {

using quorvane_application::rating_report::content::ReportPlayer;
using quorvane_application::rating_report::content::ReportRoundEntry;
using quorvane_application::rating_report::content::RoundCode;
using quorvane_application::rating_report::content::ScoringRecord;
using quorvane_application::rating_report::content::TieBreakRecord;
using quorvane_application::rating_report::findings::FindingPlayer;
using quorvane_application::rating_report::inputs::CalendarDate;
using quorvane_application::rating_report::inputs::RatingList;
using quorvane_application::rating_report::inputs::TimeControlCode;
using quorvane_application::types::PlayerId;
using quorvane_application::types::Points;
using quorvane_application::types::Round;
using quorvane_application::types::Title;
using quorvane_application::types::Tpn;
using quorvane_core::arguments::Argument;
using quorvane_core::chess::colour::ChessColour;

PlayerId participant_id(std::uint64_t value) { return PlayerId::make(value).value(); }
Round round_number(std::uint32_t value) { return Round::make(value).value(); }
Points exact(std::int64_t numerator, std::uint64_t denominator = 1) { return Points::make(numerator, denominator).value(); }
FindingPlayer finding_player(std::uint64_t id, std::uint32_t tpn) { return {participant_id(id), Tpn::make(tpn).value()}; }

// ---- report inputs ----

TEST(ReportInputsRecord, WritesOnlyWhatIsSet) {
    ReportInputs inputs;
    EXPECT_EQ(report_inputs_to_json(inputs).value(), R"({
  "schema_version": 1,
  "round_dates": []
})");
    // Each with_ call hands back the inputs to build on, so the chain's result has to be assigned.
    // Round 3 is set before round 1 and yet written after it: dates come out by round number, not
    // by order of the calls. Year 987 checks that years are padded to four digits, as 0987.
    inputs = inputs.with_round_date(3, CalendarDate::make(2026, 3, 3))
                 .with_round_date(1, CalendarDate::make(987, 1, 9))
                 .with_time_control_code(TimeControlCode::parse("W90+30-B60+30").value())
                 .with_rating_list(RatingList::Rapid);
    EXPECT_EQ(report_inputs_to_json(inputs).value(), R"({
  "schema_version": 1,
  "round_dates": [
    {
      "round": 1,
      "date": "0987-01-09"
    },
    {
      "round": 3,
      "date": "2026-03-03"
    }
  ],
  "time_control_code": "W90+30-B60+30",
  "rating_list": "rapid"
})");
    const std::pair<RatingList, const char*> lists[] = {
        {RatingList::Standard, "standard"}, {RatingList::Rapid, "rapid"}, {RatingList::Blitz, "blitz"}};
    for (const auto& [list, word] : lists) {
        EXPECT_THAT(report_inputs_to_json(ReportInputs{}.with_rating_list(list)).value(),
                    testing::HasSubstr(fmt::format("\"rating_list\": \"{}\"", word)));
    }
}

// ---- findings and the report ----

TEST(FindingRecord, CarriesCodeClassPlaceAndArgumentsButNoMessage) {
    // A finding with every part of a place. Round, player and field also become arguments, in that
    // order and ahead of what with() adds, so "given" comes fourth and the place appears twice in
    // the record: once as keys of its own and once under arguments.
    const Finding everything =
        Finding(FindingCode::SexInvalid, round_number(4), finding_player(12, 7), "001.10").with(Argument::text("given", "x"));
    EXPECT_EQ(codec::write_document(finding_to_dto(everything)).value(), R"({
  "code": "RPT_SEX_INVALID",
  "class": "WARNING",
  "round": 4,
  "participant": {
    "id": 12,
    "tpn": 7
  },
  "field": "001.10",
  "arguments": [
    {
      "name": "round",
      "kind": "int",
      "value": 4
    },
    {
      "name": "player",
      "kind": "participant",
      "value": {
        "id": 12,
        "tpn": 7
      }
    },
    {
      "name": "field",
      "kind": "text",
      "value": "001.10"
    },
    {
      "name": "given",
      "kind": "text",
      "value": "x"
    }
  ]
})");
    // One code of each class, with nothing of a place.
    const std::pair<FindingCode, const char*> classes[] = {
        {FindingCode::NoRound, "BLOCKING"},
        {FindingCode::TournamentNameMissing, "REQUIRED"},
        {FindingCode::FideIdDuplicate, "REQUIRED"},
        {FindingCode::TypeCodeMissing, "REQUIRED_FOR_TITLE_EVENTS"},
        {FindingCode::TiebreakSequenceMissing, "REQUIRED_FOR_TITLE_EVENTS"},
        {FindingCode::BeforeTheRegulations, "WARNING"},
        {FindingCode::RatingListMissing, "WARNING"},
        {FindingCode::Registration30Days, "OUTSIDE_THE_FILE"},
        {FindingCode::InterimReports, "OUTSIDE_THE_FILE"}};
    for (const auto& [code, word] : classes) {
        // With no place given, round, participant and field have no keys, whereas arguments stays
        // as an empty array. The expected code comes from code_text, so this loop pins the class
        // words. The doubled braces are fmt's escape for single ones.
        const std::string written = codec::write_compact(finding_to_dto(Finding(code, std::nullopt, std::nullopt, std::nullopt))).value();
        EXPECT_EQ(written, fmt::format(R"({{"code":"{}","class":"{}","arguments":[]}})", code_text(code), word));
    }
}

TEST(RatingReportRecord, LeavesOutAnAbsentContentAndWritesNoFindingsAsEmpty) {
    // A report without content drops the content key rather than writing null, but findings stays
    // an array even when there are none.
    EXPECT_EQ(rating_report_to_json(RatingReport{}).value(), R"({
  "schema_version": 1,
  "definition": "fide:rating-report:2025-09-01",
  "findings": []
})");
}

/// A content of two rounds and one player: round 2 without a date, and a pairing-allocated bye.
ReportContent small_content() {
    ReportContent content;
    content.number_of_players = 1;
    content.pairing_controller = "Program 1.0";
    // The index gives the round: the first entry belongs to round 1, the second to round 2. The
    // unset one must be written as null, since leaving it out would shift later dates to the wrong
    // round.
    content.round_dates = {CalendarDate::make(2026, 1, 2), std::nullopt};
    // The unset fields must lose their keys in the test below. The bye has opponent 0 and no
    // colour, and its written round holds the code alone.
    content.players.push_back(ReportPlayer{
        .participant = participant_id(9),
        .tpn = 1,
        .rank = 1,
        .name = "Doe, Jane",
        .sex = std::nullopt,
        .federation = std::nullopt,
        .fide_id = std::nullopt,
        .birth_date = std::nullopt,
        .rating = std::nullopt,
        .title = Title(Title::Value::WGM),
        .points = exact(3, 2),
        .rounds = {ReportRoundEntry{4, RoundCode::Draw, ChessColour::Black},
                   ReportRoundEntry{0, RoundCode::PairingAllocatedBye, std::nullopt}},
    });
    return content;
}

TEST(RatingReportRecord, WritesTheContentValueByValue) {
    // Absence is written in two ways here: an unset value of a player or a round loses its key,
    // while an unset date keeps its place as null. Points go out as numerator and denominator, so
    // 3/2 stays exact.
    EXPECT_EQ(codec::write_document(content_to_dto(small_content())).value(), R"({
  "number_of_players": 1,
  "number_of_rated_players": 0,
  "deputy_chief_arbiters": [],
  "round_dates": [
    "2026-01-02",
    null
  ],
  "pairing_controller": "Program 1.0",
  "players": [
    {
      "participant": 9,
      "tpn": 1,
      "title": "WGM",
      "name": "Doe, Jane",
      "points": {
        "numerator": 3,
        "denominator": 2
      },
      "rank": 1,
      "rounds": [
        {
          "opponent": 4,
          "colour": "BLACK",
          "code": "="
        },
        {
          "code": "U"
        }
      ]
    }
  ]
})");

    ReportContent full = small_content();
    full.initial_colour = ChessColour::White;
    // The members run win, draw, loss, pairing-allocated bye, so this is 3-1-0 with 1 for the bye.
    full.scoring = ScoringRecord{exact(3), exact(1), exact(0), exact(1)};
    full.tie_breaks = TieBreakRecord{"202", {"BH/C1", "SB"}};
    full.type_code = "FIDE_DUTCH_2026";
    full.number_of_rounds = 7;
    const auto record = content_to_dto(full);
    EXPECT_EQ(record.initial_colour, dto::rating_report::ColourDto::White);
    EXPECT_THAT(codec::write_compact(*record.scoring).value(),
                testing::EndsWith(R"("pairing_allocated_bye":{"numerator":1,"denominator":1}})"));
    // Clearing the bye must drop its key. The expected text runs from the loss straight into
    // pairing_controller, so a null or another key between them would break the match.
    full.scoring->pairing_allocated_bye = std::nullopt;
    EXPECT_THAT(codec::write_compact(content_to_dto(full)).value(),
                testing::HasSubstr(R"("scoring":{"win":{"numerator":3,"denominator":1},"draw":{"numerator":1,"denominator":1},"loss":{"numerator":0,"denominator":1}},"pairing_controller")"));
    EXPECT_THAT(codec::write_compact(content_to_dto(full)).value(),
                testing::HasSubstr(R"("type_code":"FIDE_DUTCH_2026","tie_breaks":{"record":"202","descriptors":["BH/C1","SB"]},"players")"));
    // Every result value is written as its TRF character.
    const char* characters = "1=0+-WDLUFHZ";
    // The string is indexed by the enumerator's number, so the test ties the order of RoundCode to
    // these twelve characters: value 1 is "=", the draw, and value 8 is "U", the pairing-allocated
    // bye. Reordering the enumerators, or inserting one among them, makes it fail.
    for (std::uint8_t value = 0; value < 12; ++value) {
        full.players[0].rounds[1].code = static_cast<RoundCode>(value);
        EXPECT_EQ(content_to_dto(full).players[0].rounds[1].code, std::string(1, characters[value]));
    }
}

TEST(ReportFileRecord, CarriesTheEditionBothListsOfFindingsAndTheFile) {
    // The members are the content, the acknowledged findings, then the findings. FideIdMissing
    // stands in both lists and both copies are written: acknowledging a finding does not take it
    // out of findings.
    ReportForFile report{small_content(),
                         {Finding(FindingCode::FideIdMissing, std::nullopt, finding_player(9, 1), "001.58-68")},
                         {Finding(FindingCode::FideIdMissing, std::nullopt, finding_player(9, 1), "001.58-68"),
                          Finding(FindingCode::RatingListMissing, std::nullopt, std::nullopt, std::nullopt)}};
    const auto record = report_file_to_dto(report, "trf16", "012 Open\r\n");
    EXPECT_THAT(codec::write_compact(record).value(),
                testing::StartsWith(R"({"schema_version":1,"definition":"fide:rating-report:2025-09-01","edition":"trf16","acknowledged":[{"code":"RPT_FIDE_ID_MISSING")"));
    EXPECT_EQ(record.acknowledged.size(), 1u);
    EXPECT_EQ(record.findings.size(), 2u);
    EXPECT_EQ(record.findings[1].code, "RPT_RATING_LIST_MISSING");
    // The file text is the last key and keeps its line ending: CR LF becomes the JSON escapes
    // \r\n, for which the C++ literal needs doubled backslashes.
    EXPECT_THAT(report_file_to_json(report, "trf16", "012 Open\r\n").value(),
                testing::EndsWith("\n  \"file\": \"012 Open\\r\\n\"\n}"));
}

// ---- the request ----

/// Each error as "path: message [CODE]", or "read".
std::vector<std::string> request_refusals(std::string_view text) {
    auto read = report_request_from_json(text);
    if (read.ok()) return {"read"};
    std::vector<std::string> lines;
    for (const auto& error : read.error().errors()) lines.push_back(error.display());
    return lines;
}

std::string request_with(std::string_view acknowledged) {
    // The argument goes inside the array brackets, so pass the items without them: "" gives an
    // empty list and "[]" gives one item that is itself an empty array.
    return fmt::format(R"({{"schema_version": 1, "program": "P", "acknowledged": [{}]}})", acknowledged);
}

TEST(ReportRequest, ReadsProgramEditionAndAcknowledgements) {
    const auto plain = report_request_from_json(R"({"schema_version": 1, "program": " x "})");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.value().program, " x ");  // trimmed only to test it
    EXPECT_FALSE(plain.value().edition);
    EXPECT_FALSE(plain.value().acknowledged);
    EXPECT_EQ(acknowledgements_of(plain.value()).value(), std::vector<FindingAcknowledgement>{});
    const auto null_list = report_request_from_json(R"({"schema_version": 1, "program": "P", "acknowledged": null})");
    ASSERT_TRUE(null_list.ok());
    EXPECT_EQ(acknowledgements_of(null_list.value()).value(), std::vector<FindingAcknowledgement>{});
    // A null edition is accepted like an absent one. The two names are matched exactly: a later
    // case shows "TRF26" refused.
    for (const char* edition : {"null", "\"trf26\"", "\"trf16\""}) {
        EXPECT_EQ(request_refusals(fmt::format(R"({{"schema_version": 1, "program": "P", "edition": {}}})", edition)),
                  std::vector<std::string>{"read"})
            << edition;
    }
    // An acknowledgement may be an object or a positional array of code and optional participant,
    // and one list may mix both forms. Code and participant together identify it, so
    // RPT_SEX_INVALID for 5, for 7 and for nobody are three different ones.
    const auto read = report_request_from_json(request_with(
        R"({"code": "RPT_SEX_INVALID", "participant": 5}, {"code": "RPT_SEX_INVALID", "participant": 7},
           {"code": "RPT_SEX_INVALID", "participant": null}, ["RPT_TYPE_CODE_MISSING"], ["RPT_FIDE_ID_MISSING", 5])"));
    ASSERT_TRUE(read.ok()) << read.error().display();
    const auto acknowledgements = acknowledgements_of(read.value());
    ASSERT_TRUE(acknowledgements.ok());
    using Ack = FindingAcknowledgement;
    EXPECT_EQ(acknowledgements.value(),
              (std::vector<Ack>{Ack{FindingCode::SexInvalid, participant_id(5), std::nullopt},
                                Ack{FindingCode::SexInvalid, participant_id(7), std::nullopt},
                                Ack{FindingCode::SexInvalid, std::nullopt, std::nullopt},
                                Ack{FindingCode::TypeCodeMissing, std::nullopt, std::nullopt},
                                Ack{FindingCode::FideIdMissing, participant_id(5), std::nullopt}}));
}

TEST(ReportRequest, ChecksEveryAcknowledgementAndReportsAllInPathOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> refusals;
    };
    // Refusals are compared as whole lists, so count, order and wording all matter. The first case
    // shows that a code needs its prefix and its upper case. In the second, item 3 repeats item 0,
    // while 7 and no participant at all differ from 5. The fourth is refused in three members at
    // once, sorted by path: acknowledged, edition, program.
    const Case cases[] = {
        {request_with(R"(["rpt_fide_id_missing"], ["FIDE_ID_MISSING"], ["RPT_FIDE_ID_MISSING"])"),
         {"acknowledged[0].code: the definition has no finding of this code [JSN_INVALID_VALUE]",
          "acknowledged[1].code: the definition has no finding of this code [JSN_INVALID_VALUE]"}},
        {request_with(R"(["RPT_SEX_INVALID", 5], ["RPT_SEX_INVALID", 7], ["RPT_SEX_INVALID"], ["RPT_SEX_INVALID", 5])"),
         {"acknowledged[3]: a finding is acknowledged once [JSN_INVALID_VALUE]"}},
        // A refused item makes no later one a repeat.
        {request_with(R"(["RPT_SEX_INVALID", 0], ["RPT_SEX_INVALID"], ["RPT_SEX_INVALID"])"),
         {"acknowledged[0].participant: a participant identifier is positive [JSN_INVALID_VALUE]",
          "acknowledged[2]: a finding is acknowledged once [JSN_INVALID_VALUE]"}},
        {R"({"schema_version": 1, "program": "   ", "edition": "trf17", "acknowledged": [{"code": "RPT_NOTHING"}]})",
         {"acknowledged[0].code: the definition has no finding of this code [JSN_INVALID_VALUE]",
          "edition: an edition is trf26 or trf16 [JSN_INVALID_VALUE]",
          "program: the program that makes the report is named [JSN_INVALID_VALUE]"}},
        {R"({"schema_version": 1, "program": "P", "edition": "TRF26"})",
         {"edition: an edition is trf26 or trf16 [JSN_INVALID_VALUE]"}},
        // Unicode white space only is no name either.
        {"{\"schema_version\": 1, \"program\": \"\\u00a0\\u2003\\t\"}",
         {"program: the program that makes the report is named [JSN_INVALID_VALUE]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(request_refusals(c.text), c.refusals);
    }
    // Eleven bad codes sort by path as text.
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += fmt::format("{}[\"X{}\"]", i == 0 ? "" : ", ", i);
    const std::vector<std::string> found = request_refusals(request_with(eleven));
    // The count is asserted because the lines below index up to found[10]. In text order "[10]"
    // precedes "[1]", as the character 0 sorts before the closing bracket.
    ASSERT_EQ(found.size(), 11u);
    EXPECT_THAT(found[0], testing::StartsWith("acknowledged[0].code:"));
    EXPECT_THAT(found[1], testing::StartsWith("acknowledged[10].code:"));
    EXPECT_THAT(found[2], testing::StartsWith("acknowledged[1].code:"));
    EXPECT_THAT(found[10], testing::StartsWith("acknowledged[9].code:"));
}

TEST(ReportRequest, LeavesProblemsOfFormToTheReader) {
    // The reader's refusals stop the request's own checks: the second case has a blank program as
    // well as an unknown key, and just the key is reported. Participant -1 is refused here under
    // its array position [1], whereas 0 gets past the reader and is refused by the check under
    // .participant. An empty start matches any text, so the three-element array is tested only for
    // one error and no program message.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"schema_version": 2, "program": "P"})", "schema_version: schema version 2 is not supported; this reader reads 1"},
        {R"({"schema_version": 1, "program": "   ", "extra": 1})", "extra: "},
        {R"({"schema_version": 1, "program": "P", "program": "Q"})", "(document): "},
        {R"({"schema_version": 1})", "program: "},
        {request_with(R"({"code": "RPT_SEX_INVALID", "player": 5})"), "acknowledged[0].player: "},
        {request_with(R"([])"), "acknowledged[0]: "},
        {request_with(R"(["RPT_SEX_INVALID", 5, 6])"), ""},
        {request_with(R"(["RPT_SEX_INVALID", -1])"), "acknowledged[0][1]: "},
        {R"([1, "P"])", "(document): a document is a JSON object, not an array"},
    };
    for (const auto& [text, start] : cases) {
        SCOPED_TRACE(text);
        const std::vector<std::string> found = request_refusals(text);
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
        EXPECT_THAT(found[0], testing::StartsWith(start));
        EXPECT_THAT(found[0], testing::Not(testing::HasSubstr("the program that makes the report is named")));
    }
}

TEST(ReportRequest, CodeOfTakesOnlyTheFullNames) {
    // The cast walks the codes by number, which relies on enumerators that run from 0 without gaps
    // up to kFindingCodes. Going from code to text and back also shows that no two codes share a
    // text, as code_of could return just one of them.
    for (std::size_t index = 0; index < quorvane_application::rating_report::findings::kFindingCodes; ++index) {
        const auto code = static_cast<FindingCode>(index);
        EXPECT_EQ(code_of(quorvane_application::rating_report::findings::code_text(code)), code);
    }
    // Near misses of RPT_NO_ROUND: the prefix alone, a trailing space, lower case, no prefix and
    // one letter too many. The lookup must neither trim nor fold case, nor accept a partial match.
    for (const char* text : {"", "RPT_", "RPT_NO_ROUND ", "rpt_no_round", "NO_ROUND", "RPT_NO_ROUNDS"})
        EXPECT_EQ(code_of(text), std::nullopt) << text;
}

}  // namespace
}  // namespace quorvane_json::exchange::rating_report
