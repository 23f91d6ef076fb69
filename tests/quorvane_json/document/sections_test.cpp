// The sections of the tournament document read alone: every check a section reader makes, with
// the path and message of each problem, and the writers' records.

#include "quorvane_json/document/sections.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/document/document_support.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/document/standings.hpp"
#include "quorvane_json/missing_results.hpp"
#include "quorvane_json/printing_support.hpp"
#include "quorvane_json/publication.hpp"

namespace json_document_sections_test {

using namespace quorvane_json;
using namespace quorvane_json::document::sections;
using dto::document::PlayerDto;
using map::Errors;
using testing_support::ErrorRow;
using testing_support::rows_of;
using Rows = std::vector<ErrorRow>;

// Expected messages are compared word for word, so rewording one in the reader means rewording it
// here too. This one is shared by the player and tournament information tests.
const std::string kEmpty = "a value not given is left out, not written empty";
const std::string kTitle = "a title is one of FIDE's codes: GM, IM, WGM, FM, WIM, CM, WFM, WCM.";
// One message serves two refusals: the text is itself a title code, or the record also has a
// `title`.
const std::string kUnrecognized = "an unrecognized title names none of FIDE's titles and stands beside no title.";

// Gives the smallest record the current shape accepts: an identifier and both name parts. Each
// case then changes only what it tests, so an error in the result comes from that change.
PlayerDto current(std::uint64_t id = 5) {
    PlayerDto record;
    record.id = id;
    record.surname = "Holm";
    record.given_name = "Edda";
    return record;
}

// `change` edits a fresh record from current(), and `errors` is the full list expected, not a
// selection. The list is compared in the order of the paths, so `birth_date` stands before
// `federation` whichever was set first.
struct PlayerCase {
    const char* why;
    std::function<void(PlayerDto&)> change;
    Rows errors;
};

TEST(DocumentPlayers, CurrentShapeChecks) {
    // Three pairs of rows mark the borders. A title must match its code exactly ("gm" is refused),
    // while " WIM " is still recognized as a title despite the blanks around it. A missing given
    // name is an error, but an empty one is a name. A refused title such as "Dr" still counts as a
    // title standing beside the unrecognized one, so both keys are reported.
    const PlayerCase rows[] = {
        {"a title in lower case", [](PlayerDto& p) { p.title = "gm"; }, {{"players[0].title", "JSN_INVALID_VALUE", kTitle}}},
        {"the shape's own keys", [](PlayerDto& p) { p.title = "GM"; p.international_rating = 0; }, {}},
        {"an earlier key names version 7",
         [](PlayerDto& p) { p.name = "Holm"; p.rating = 2000; },
         {{"players[0].name", "JSN_UNKNOWN_FIELD", "schema version 7 has no `name`"},
          {"players[0].rating", "JSN_UNKNOWN_FIELD", "schema version 7 has no `rating`"}}},
        {"no given name", [](PlayerDto& p) { p.given_name.reset(); },
         {{"players[0].given_name", "JSN_MISSING_FIELD", "missing field `given_name`"}}},
        {"empty names are names", [](PlayerDto& p) { p.surname = ""; p.given_name = ""; }, {}},
        {"an unrecognized title alone", [](PlayerDto& p) { p.unrecognized_title = "Grandmaster"; }, {}},
        {"an unrecognized title that is a title", [](PlayerDto& p) { p.unrecognized_title = " WIM "; },
         {{"players[0].unrecognized_title", "JSN_INVALID_VALUE", kUnrecognized}}},
        {"an unrecognized title beside a refused title",
         [](PlayerDto& p) { p.title = "Dr"; p.unrecognized_title = "Grandmaster"; },
         {{"players[0].title", "JSN_INVALID_VALUE", kTitle},
          {"players[0].unrecognized_title", "JSN_INVALID_VALUE", kUnrecognized}}},
        {"an empty unrecognized title", [](PlayerDto& p) { p.unrecognized_title = ""; },
         {{"players[0].unrecognized_title", "JSN_INVALID_VALUE", kEmpty}}},
        {"empty texts",
         [](PlayerDto& p) { p.federation = ""; p.birth_date = ""; },
         {{"players[0].birth_date", "JSN_INVALID_VALUE", kEmpty}, {"players[0].federation", "JSN_INVALID_VALUE", kEmpty}}},
        {"identifier 0", [](PlayerDto& p) { p.id = 0; },
         {{"players[0].id", "JSN_INVALID_VALUE", "a participant identifier is a positive integer"}}},
    };
    for (const PlayerCase& row : rows) {
        SCOPED_TRACE(row.why);
        // The record is built anew for each row, since a change left over from the row before
        // would add its own errors.
        PlayerDto record = current();
        row.change(record);
        Errors errors;
        // The second argument is the record's place in the list and becomes the index in the path,
        // here `players[0]`.
        const auto read = details_from(record, 0, errors);
        // Only identifier 0 leaves the reader without a value. A missing name or a refused title
        // still gives details along with the errors, so a caller has to look at the errors and not
        // just at whether a value came back.
        EXPECT_EQ(read.has_value(), record.id != 0);
        EXPECT_EQ(rows_of(std::move(errors)), row.errors);
    }
}

// The earlier shape has one `name` and one `rating` where the current one has separate keys. The
// version given to the reader decides which keys exist and is named in the messages.
TEST(DocumentPlayers, EarlierShapeChecksByVersion) {
    struct EarlierCase {
        const char* why;
        std::uint32_t version;
        std::function<void(PlayerDto&)> change;
        Rows errors;
    };
    // The version is checked before the content: an empty federation is an unknown field in
    // version 1 and an empty value in version 3. A title is free text here, so "Grandmaster"
    // passes in version 3 although the current shape refuses it as a `title`.
    const EarlierCase rows[] = {
        {"a federation before version 3, even empty", 1, [](PlayerDto& p) { p.federation = ""; },
         {{"players[0].federation", "JSN_UNKNOWN_FIELD", "schema version 1 has no `federation`"}}},
        {"an empty federation from version 3", 3, [](PlayerDto& p) { p.federation = ""; },
         {{"players[0].federation", "JSN_INVALID_VALUE", kEmpty}}},
        {"a title text from version 3", 3, [](PlayerDto& p) { p.title = "Grandmaster"; }, {}},
        {"current keys", 5, [](PlayerDto& p) { p.surname = "Holm"; p.national_rating = 1800; },
         {{"players[0].national_rating", "JSN_UNKNOWN_FIELD", "schema version 5 has no `national_rating`"},
          {"players[0].surname", "JSN_UNKNOWN_FIELD", "schema version 5 has no `surname`"}}},
        {"no name", 6, [](PlayerDto& p) { p.name.reset(); }, {{"players[0].name", "JSN_MISSING_FIELD", "missing field `name`"}}},
        {"an empty name", 2, [](PlayerDto& p) { p.name = ""; }, {}},
    };
    for (const EarlierCase& row : rows) {
        SCOPED_TRACE(row.why);
        // This base is valid in the earlier shape without any of the later keys. It has to differ
        // from current(), whose `surname` would be reported in each row.
        PlayerDto record;
        record.id = 3;
        record.name = "Holm, Edda";
        record.rating = 2100;
        row.change(record);
        Errors errors;
        const auto read = earlier_details_from(record, 0, row.version, errors);
        // No row changes identifier 3, so a value is expected each time, even in the row where the
        // name is missing and an error is reported.
        ASSERT_TRUE(read);
        EXPECT_EQ(rows_of(std::move(errors)), row.errors);
    }
}

TEST(DocumentPlayers, WriterLeavesOutWhatTheDetailsLack) {
    quorvane_application::types::PlayerDetails details;
    details.surname = "Holm";
    const auto player = quorvane_application::types::PlayerId::make(9).value();
    // Both name parts are written even when empty, because the current reader requires the keys
    // and accepts empty texts. The ratings, title and other details that are not set leave no key.
    EXPECT_EQ(codec::write_compact(player_to_dto(player, details)).value(), R"({"id":9,"surname":"Holm","given_name":""})");

    // The text is not one of the title codes, so the writer puts it under `unrecognized_title` and
    // writes no `title`.
    details = std::move(details).with_title_text("Grandmaster");
    // A rating of 0 is a value that was given, unlike an unset one, so the key must appear in the
    // text.
    details.international_rating = 0;
    EXPECT_EQ(codec::write_compact(player_to_dto(player, details)).value(),
              R"({"id":9,"surname":"Holm","given_name":"","international_rating":0,"unrecognized_title":"Grandmaster"})");
    Errors errors;
    // The reader gives the player and the details as a pair. Comparing the second part shows that
    // neither the rating of 0 nor the title text is lost on the way through the record.
    EXPECT_EQ(details_from(player_to_dto(player, details), 0, errors)->second, details);
    EXPECT_TRUE(errors.empty());
}

TEST(DocumentInformation, TextsAndVersion) {
    dto::document::TournamentInfoDto record;
    // With nothing set, not even the list of deputies is written, so an untouched record is an
    // empty object.
    EXPECT_EQ(codec::write_compact(record).value(), "{}");
    record.name = "";
    record.deputy_chief_arbiters = {"Berg", "", "Lund"};
    // This value is wrong in two ways under version 6, where the key does not exist and the text
    // is empty as well. Only the unknown field is expected there.
    record.national_rating_federation = "";
    {
        Errors errors;
        const auto info = info_from_dto(record, 6, errors);
        // The empty name is dropped and its neighbours are kept in order. The error still gives
        // index 1, the place in the list as written, not in the list that was kept.
        EXPECT_EQ(info.deputy_chief_arbiters, (std::vector<std::string>{"Berg", "Lund"}));
        EXPECT_EQ(rows_of(std::move(errors)),
                  (Rows{{"tournament.deputy_chief_arbiters[1]", "JSN_INVALID_VALUE", kEmpty},
                        {"tournament.name", "JSN_INVALID_VALUE", kEmpty},
                        {"tournament.national_rating_federation", "JSN_UNKNOWN_FIELD",
                         "schema version 6 has no `national_rating_federation`"}}));
    }
    {
        // A separate collector is needed because the first one was moved into rows_of.
        Errors errors;
        (void)info_from_dto(record, 7, errors);
        // Version 7 has the federation key, so its error can no longer be the unknown field, yet
        // the empty text is still refused and the count stays at three. Only the count is checked
        // here.
        EXPECT_EQ(rows_of(std::move(errors)).size(), 3u);
    }
}

TEST(DocumentAnnouncements, RoundPlayerAndPointsEachReported) {
    using dto::document::AnnouncementDto;
    Errors errors;
    // The values are round 0, player 0 and points 1/0. All three are reported in one read, so the
    // reader does not stop at the first problem, and no announcement comes back.
    EXPECT_FALSE(announcement_from({AnnouncementDto::Absence{0, 0, {1, 0}}}, 2, errors));
    // The refusal of the points keeps its own code inside the message text, while the code of the
    // error is the general one for an invalid value.
    EXPECT_EQ(rows_of(std::move(errors)),
              (Rows{{"announcements[2].player", "JSN_INVALID_VALUE", "a participant identifier is a positive integer"},
                    {"announcements[2].points", "JSN_INVALID_VALUE",
                     "DOM_POINTS_ZERO_DENOMINATOR: points denominator must not be zero"},
                    {"announcements[2].round", "JSN_INVALID_VALUE", "a round number is a positive integer"}}));

    // Both valid reads below share this collector, and the check at the end of the test covers
    // them together.
    Errors none;
    // The points 2/4 are written back as 1/2: the announcement holds them in lowest terms, so a
    // text that is read and written again may differ from the one that came in.
    const auto half = announcement_from({AnnouncementDto::Absence{3, 4, {2, 4}}}, 0, none);
    ASSERT_TRUE(half);
    EXPECT_EQ(codec::write_compact(announcement_to_dto(*half)).value(),
              R"({"kind":"ABSENCE","round":3,"player":4,"points":{"numerator":1,"denominator":2}})");
    // A requested bye has a named value besides its points, and the writer keeps both.
    const auto bye = announcement_from({AnnouncementDto::RequestedBye{3, 4, dto::document::ByeValueDto::Half, {1, 2}}}, 0, none);
    ASSERT_TRUE(bye);
    EXPECT_EQ(codec::write_compact(announcement_to_dto(*bye)).value(),
              R"({"kind":"REQUESTED_BYE","round":3,"player":4,"value":"HALF","points":{"numerator":1,"denominator":2}})");
    EXPECT_TRUE(none.empty());
}

TEST(DocumentOverrides, RoundZeroLeftOutEmptyTextsKept) {
    Errors errors;
    // Round 0 leaves out the whole override, even though its texts and its list are filled.
    EXPECT_FALSE(override_from({0, "R", "E", {"C.04.3 Art. 1"}}, 1, errors));
    // Empty texts and an empty list are accepted as they stand. The same collector is used as for
    // the refused override, so the single row expected below also shows that this one added no
    // error.
    const auto kept = override_from({2, "", "", {}}, 2, errors);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->round.value(), 2u);
    EXPECT_EQ(rows_of(std::move(errors)),
              (Rows{{"overrides[1].round", "JSN_INVALID_VALUE", "a round number is a positive integer"}}));
}

TEST(DocumentStartingList, OrderKeysAndRenumberings) {
    using dto::document::DirectionDto;
    struct OrderCase {
        std::vector<dto::document::OrderKeyDto> order;
        Rows errors;
    };
    // Keys are matched exactly, so "Surname" is unknown. Unknown keys are reported at their own
    // index, while an empty order or a repeated key belongs to the whole list. In the second row
    // `tpn` is given twice as well, but only the unknown key is reported: the list is judged once
    // each of its keys is known. A different direction does not make a repeated key a new one.
    const OrderCase rows[] = {
        {{{"Surname", DirectionDto::Ascending}},
         {{"starting_list.order[0].key", "APP_UNKNOWN_ORDER_KEY", R"("Surname" is not a key of the starting list's order)"}}},
        {{{"rating", DirectionDto::Ascending}, {"tpn", DirectionDto::Ascending}, {"tpn", DirectionDto::Descending}},
         {{"starting_list.order[0].key", "APP_UNKNOWN_ORDER_KEY", R"("rating" is not a key of the starting list's order)"}}},
        {{}, {{"starting_list.order", "APP_ORDER_WITHOUT_KEY", "an order needs at least one key"}}},
        {{{"surname", DirectionDto::Ascending}, {"surname", DirectionDto::Descending}},
         {{"starting_list.order", "APP_REPEATED_ORDER_KEY", "the key surname is given twice in the order"}}},
    };
    for (const OrderCase& row : rows) {
        Errors errors;
        const auto settings = starting_list_from({row.order, {}}, errors);
        // A refused order leaves the default settings in place, never a part of the order that was
        // read.
        EXPECT_EQ(settings, quorvane_application::starting_list::settings::StartingListSettings{});
        EXPECT_EQ(rows_of(std::move(errors)), row.errors);
    }

    const quorvane_application::starting_list::settings::StartingListSettings defaults;
    // Fixes the default order in the text: the two ratings and the title descending, then the two
    // name parts ascending. A change of the defaults would show here first.
    EXPECT_EQ(codec::write_compact(starting_list_to(defaults)).value(),
              R"({"order":[{"key":"international_rating","direction":"descending"},{"key":"title","direction":"descending"},)"
              R"({"key":"national_rating","direction":"descending"},{"key":"surname","direction":"ascending"},)"
              R"({"key":"given_name","direction":"ascending"}],"renumberings":[]})");

    Errors errors;
    // Each entry of `numbers` is a player, the number before and the number after. The first
    // renumbering has round 0 and both numbers 0; the second has one good entry, {7, 1, 2}, and
    // one with player 0.
    const auto settings = starting_list_from(
        {{{"tpn", DirectionDto::Ascending}},
         {{0, dto::document::NumberingReasonDto::Correction, {{7, 0, 0}}},
          {2, dto::document::NumberingReasonDto::LateEntries, {{7, 1, 2}, {0, 2, 1}}}}},
        errors);
    // The rows follow the path texts, so `after` comes ahead of `before` although the record holds
    // them the other way round.
    EXPECT_EQ(rows_of(std::move(errors)),
              (Rows{{"starting_list.renumberings[0].after_round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
                    {"starting_list.renumberings[0].numbers[0].after", "JSN_INVALID_VALUE",
                     "a tournament pairing number is a positive integer"},
                    {"starting_list.renumberings[0].numbers[0].before", "JSN_INVALID_VALUE",
                     "a tournament pairing number is a positive integer"},
                    {"starting_list.renumberings[1].numbers[1].player", "JSN_INVALID_VALUE",
                     "a participant identifier is a positive integer"}}));
    // The renumbering after round 0 is left out whole. The second stays, because one refused entry
    // does not take its renumbering with it; only the entry is dropped, leaving one of two.
    ASSERT_EQ(settings.renumberings.size(), 1u);
    EXPECT_EQ(settings.renumberings[0].numbers.size(), 1u);
}

TEST(DocumentReportInputs, RoundDatesOrderedAndValid) {
    using dto::document::RatingReportInputsDto;
    const std::string kOrder = "round dates are ordered by round, each round at most once.";
    struct InputsCase {
        const char* why;
        RatingReportInputsDto record;
        Rows errors;
    };
    // Round 0 at the head of the list gets two errors: it is not positive, and it also fails the
    // order check although no date stands before it. 29 February is refused in 2026 and accepted
    // in 2028, a leap year, so the date is checked against the calendar and not only for its form.
    // A list name in capitals is refused, while "rapid" passes.
    const InputsCase rows[] = {
        {"rounds out of order", {{{2, "2026-03-02"}, {1, "2026-03-01"}}, {}, {}},
         {{"rating_report.round_dates[1].round", "JSN_INVALID_VALUE", kOrder}}},
        {"a round twice", {{{3, "2026-03-02"}, {3, "2026-03-03"}}, {}, {}},
         {{"rating_report.round_dates[1].round", "JSN_INVALID_VALUE", kOrder}}},
        {"round 0 first", {{{0, "2026-03-02"}}, {}, {}},
         {{"rating_report.round_dates[0].round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
          {"rating_report.round_dates[0].round", "JSN_INVALID_VALUE", kOrder}}},
        {"no such day", {{{1, "2026-02-29"}}, {}, {}}, {{"rating_report.round_dates[0].date", "APP_INVALID_REPORT_INPUT", ""}}},
        {"a leap day", {{{1, "2028-02-29"}}, {}, {}}, {}},
        {"slashes", {{{1, "2026/03/01"}}, {}, {}}, {{"rating_report.round_dates[0].date", "APP_INVALID_REPORT_INPUT", ""}}},
        {"year 0", {{{1, "0000-03-01"}}, {}, {}}, {{"rating_report.round_dates[0].date", "APP_INVALID_REPORT_INPUT", ""}}},
        {"an empty code and a list in capitals", {{}, std::string(), std::string("Standard")},
         {{"rating_report.rating_list", "APP_INVALID_REPORT_INPUT", ""},
          {"rating_report.time_control_code", "APP_INVALID_REPORT_INPUT", ""}}},
        {"a code and a list", {{}, std::string("90/5400+30:1800+30"), std::string("rapid")}, {}},
    };
    for (const InputsCase& row : rows) {
        SCOPED_TRACE(row.why);
        Errors errors;
        // The prefix carries its own final dot, and the reader puts it in front of each path.
        const auto inputs = report_inputs_from_dto(row.record, "rating_report.", errors);
        Rows found = rows_of(std::move(errors));
        // These messages are blanked, so the rows fix only the path and the code of such an error.
        // The messages for the rounds are still compared in full.
        for (ErrorRow& error : found)
            if (std::get<1>(error) == "APP_INVALID_REPORT_INPUT") std::get<2>(error).clear();
        EXPECT_EQ(found, row.errors);
        // Only a row without errors can make the round trip, since a refused value need not be in
        // the inputs that were read.
        if (row.errors.empty()) {
            EXPECT_EQ(report_inputs_from_dto(report_inputs_to(inputs), "rating_report.", errors), inputs);
        }
    }
    // The list of dates is written even when empty; the code and the rating list leave no key when
    // absent.
    EXPECT_EQ(codec::write_compact(report_inputs_to({})).value(), R"({"round_dates":[]})");
}

TEST(DocumentPairingRecords, GamesAndEarlierRoundsChecked) {
    using dto::missing_results::PairingRecordDto;
    using dto::missing_results::ReadStateDto;
    const std::string kGames = "the games read as adjourned are ordered by round and then game, each once";
    const std::string kRounds = "the rounds that were not the latest are in ascending order, each once";
    struct RecordCase {
        const char* why;
        PairingRecordDto record;
        // Tells whether a record is expected back. It is separate from `errors` because a record
        // with its lists out of order is reported and still kept.
        bool kept;
        Rows errors;
    };
    // Round 0 drops the record, yet its games and earlier rounds are checked and reported too.
    // Games are ordered by round first, so game 9 of round 1 rightly precedes game 3 of round 2,
    // and a game given twice is refused even when its states differ. In the last row the entry of
    // round 0 is taken out before the order is judged: rounds 2, 0, 2 would fail, while games 7
    // and 8 of round 2 are in order.
    const RecordCase rows[] = {
        {"zeros everywhere", {0, {{0, 0, ReadStateDto::Adjourned, "r"}}, {0}, false}, false,
         {{"pairing_records[0].earlier_rounds[0]", "JSN_INVALID_VALUE", "a round number is a positive integer"},
          {"pairing_records[0].read_as_adjourned[0].game", "JSN_INVALID_VALUE", "a game identifier is a positive integer"},
          {"pairing_records[0].read_as_adjourned[0].round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
          {"pairing_records[0].round", "JSN_INVALID_VALUE", "a round number is a positive integer"}}},
        {"games out of order",
         {4, {{2, 7, ReadStateDto::NoResultYet, ""}, {1, 9, ReadStateDto::NoResultYet, ""}}, {}, true}, true,
         {{"pairing_records[0].read_as_adjourned", "JSN_INVALID_VALUE", kGames}}},
        {"a game twice, states differing",
         {4, {{1, 9, ReadStateDto::NoResultYet, ""}, {1, 9, ReadStateDto::Adjourned, ""}}, {1}, false}, true,
         {{"pairing_records[0].read_as_adjourned", "JSN_INVALID_VALUE", kGames}}},
        {"in order", {4, {{1, 9, ReadStateDto::NoResultYet, ""}, {2, 3, ReadStateDto::Adjourned, "any"}}, {1}, false}, true, {}},
        {"earlier rounds 3, 1, 2: one error", {5, {}, {3, 1, 2}, false}, true,
         {{"pairing_records[0].earlier_rounds", "JSN_INVALID_VALUE", kRounds}}},
        {"an invalid game left out before the order check",
         {4, {{2, 7, ReadStateDto::NoResultYet, ""}, {0, 1, ReadStateDto::NoResultYet, ""}, {2, 8, ReadStateDto::NoResultYet, ""}},
          {}, false},
         true, {{"pairing_records[0].read_as_adjourned[1].round", "JSN_INVALID_VALUE", "a round number is a positive integer"}}},
    };
    for (const RecordCase& row : rows) {
        SCOPED_TRACE(row.why);
        Errors errors;
        // This reader takes the full path of the record, index included, where the player reader
        // takes only the index.
        const auto read = missing_results::record_from(row.record, "pairing_records[0]", errors);
        EXPECT_EQ(read.has_value(), row.kept);
        EXPECT_EQ(rows_of(std::move(errors)), row.errors);
        if (read && row.errors.empty()) {
            // The written record must equal the one that was read, including its states and texts,
            // which the error checks alone would not show.
            EXPECT_EQ(missing_results::record_to(read->first, read->second), row.record);
        }
    }
}

TEST(DocumentPublication, ListsOrderedAndPositive) {
    struct PublicationCase {
        const char* why;
        std::vector<std::uint64_t> withheld;
        std::vector<std::uint32_t> released;
        std::vector<dto::publication::ScheduledRoundDto> schedule;
        Rows errors;
    };
    const std::string kWithheldOrder = "the list is ordered by the participant identifier, each at most once";
    // Each entry is compared with the one just before it: in 5, 3, 4 only the 3 fails, because 4
    // is greater than 3. A 0 at the head of the list gets one error and a 0 after 5 gets two. The
    // last row has errors in all three lists, and they come out by path text, `released_rounds`
    // first and `withheld` last, although `withheld` is filled first.
    const PublicationCase rows[] = {
        {"a participant twice", {3, 3}, {}, {}, {{"withheld[1]", "JSN_INVALID_VALUE", kWithheldOrder}}},
        {"0 alone", {0}, {}, {}, {{"withheld[0]", "JSN_INVALID_VALUE", "the participant identifier is a positive integer"}}},
        {"0 after 5", {5, 0}, {}, {},
         {{"withheld[1]", "JSN_INVALID_VALUE", kWithheldOrder},
          {"withheld[1]", "JSN_INVALID_VALUE", "the participant identifier is a positive integer"}}},
        {"each against the one before", {5, 3, 4}, {}, {}, {{"withheld[1]", "JSN_INVALID_VALUE", kWithheldOrder}}},
        {"a schedule out of order with an empty time", {}, {}, {{2, "10:00"}, {1, ""}},
         {{"schedule[1].round", "JSN_INVALID_VALUE", "the list is ordered by the round, each at most once"},
          {"schedule[1].time", "JSN_INVALID_VALUE", "a round without a time is left out of the schedule"}}},
        {"paths compared as texts", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}, {0}, {{0, "x"}},
         {{"released_rounds[0]", "JSN_INVALID_VALUE", "the round is a positive integer"},
          {"schedule[0].round", "JSN_INVALID_VALUE", "the round is a positive integer"},
          {"withheld[10]", "JSN_INVALID_VALUE", kWithheldOrder}}},
    };
    for (const PublicationCase& row : rows) {
        SCOPED_TRACE(row.why);
        dto::publication::PublicationSettingsDto record;
        record.withheld = row.withheld;
        record.released_rounds = row.released;
        record.schedule = row.schedule;
        const auto read = publication::settings_from_dto(record);
        // Unlike the section readers, this one returns either the settings or the errors, so a
        // single bad entry refuses the settings as a whole.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(testing_support::rows_of(read.error().errors()), row.errors);
    }

    const auto defaults = publication::settings_to_json({}).value();
    // The defaults must survive being written and read again.
    EXPECT_EQ(publication::settings_from_json(defaults).value(), quorvane_application::publication::settings::PublicationSettings{});
    // The same defaults spelled out key by key, so that a changed default is noticed even if the
    // writer and the reader change together.
    EXPECT_EQ(publication::settings_from_json(R"({"fields":{"rating":true,"title":true,"federation":true,"fide_id":false,"sex":false},)"
                                              R"("name_form":"FULL","withheld":[],"released_rounds":[],"schedule":[],)"
                                              R"("participants_informed":false,"online":null})")
                  .value(),
              quorvane_application::publication::settings::PublicationSettings{});
    // The publication settings are a text of their own without a schema version, so that key is
    // refused like any other unknown one.
    const auto refused = publication::settings_from_json(R"({"schema_version":1})");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().errors().front().code(), "JSN_UNKNOWN_FIELD");
}

}  // namespace json_document_sections_test
