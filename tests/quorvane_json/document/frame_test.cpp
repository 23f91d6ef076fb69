// The frame of the tournament document: the version gates of every schema version, the checks of
// identity, device and fingerprint, and the one sorted list of every section's errors.

#include "quorvane_json/document.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/document/document_support.hpp"
#include "quorvane_json/document/frame_support.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_document_frame_test {

using namespace quorvane_json;
using quorvane_core::arguments::Argument;
using record::Json;
using testing_support::base_document;
using testing_support::ErrorRow;
using testing_support::read_sections;
using testing_support::rows_of;
using Rows = std::vector<ErrorRow>;

// An empty result means the text was read. The rows keep the order the reading gave them, which
// lets the tests check the sorting, but they drop the arguments; a test of arguments calls
// read_sections itself.
Rows errors_of(const Json& document) {
    auto read = read_sections(document.dump(2));
    if (read.ok()) return {};
    return rows_of(read.error().errors());
}

// Walks the versions 1 to 11 through base_document and expects each to read without a field error,
// which shows that the gates there and in the reader agree.
TEST(DocumentFrame, EveryVersionReadsItsOwnShape) {
    for (std::uint32_t version = 1; version <= 11; ++version) {
        SCOPED_TRACE(version);
        const auto read = read_sections(base_document(version).dump(2));
        ASSERT_TRUE(read.ok()) << read.error().display();
        EXPECT_EQ(read.value().content_version.number(), document::content_version(version));
        // The switch at 7 mirrors base_document, which joins surname and given name into one
        // `name` below that version.
        EXPECT_EQ(read.value().players.is_earlier(), version < 7);
    }
    // Schema versions 1 and 2 share content version 1, so from 3 on the content version runs one
    // behind: 3 gives 2 and 11 gives 10.
    EXPECT_EQ(document::content_version(1), 1u);
    EXPECT_EQ(document::content_version(2), 1u);
    EXPECT_EQ(document::content_version(3), 2u);
    EXPECT_EQ(document::content_version(11), 10u);
    // A number past the newest version is held at the newest content version, 10, and is no error
    // here; refusing such a document is the versioned reader's part.
    EXPECT_EQ(document::content_version(40), 10u);
}

// Tries each gate on both sides of its first version: the key present one version before, then
// absent or null at that version. A new gated key needs a row here and one in the table of
// base_document.
TEST(DocumentFrame, GatedKeysByVersion) {
    struct Gate {
        const char* key;
        std::uint32_t from;
    };
    const Gate gates[] = {{"saved_by", 2},     {"tournament", 3},    {"publication", 4},    {"standings", 5},
                          {"starting_list", 8}, {"rating_report", 9}, {"registration", 10}, {"pairing_records", 11}};
    for (const Gate& gate : gates) {
        SCOPED_TRACE(gate.key);
        const Json current = base_document(11);
        // Present one version too early.
        Json early = base_document(gate.from - 1);
        // The value comes from the version 11 document and is well formed, so the one error
        // expected can come from the gate alone. For `standings` this puts a valid section into a
        // document of version 4.
        early[gate.key] = current[gate.key];
        const std::string message = gate.from == 2 ? "schema version 1 has no `saved_by`"
                                                   : fmt::format("schema version {} has no `{}`", gate.from - 1, gate.key);
        EXPECT_EQ(errors_of(early), (Rows{{gate.key, "JSN_UNKNOWN_FIELD", message}}));
        const auto read = read_sections(early.dump());
        ASSERT_FALSE(read.ok());
        // The argument carries the version of the document, not the one that brings the key: for
        // `standings`, 4 and not 5.
        EXPECT_EQ(read.error().errors().front().arguments(), (std::vector<Argument>{Argument::integer("schema_version", gate.from - 1)}));

        // Absent, or null, from its version on.
        Json late = base_document(gate.from);
        // The first version that has the key is the tightest case: a gate set one version too late
        // would accept this document.
        late.erase(gate.key);
        const Rows missing{{gate.key, "JSN_MISSING_FIELD", fmt::format("missing field `{}`", gate.key)}};
        EXPECT_EQ(errors_of(late), missing);
        late = base_document(gate.from);
        // A null counts as a missing key and gives the same row as the erased one, not an error of
        // type.
        late[gate.key] = nullptr;
        EXPECT_EQ(errors_of(late), missing);
    }
}

// Some keys are gated inside a section that is itself allowed: `unrated_rating` from version 6,
// `national_rating_federation` from version 7. The error then names the path inside the section.
TEST(DocumentFrame, GatedKeysInsideSections) {
    Json five = base_document(5);
    five["standings"]["unrated_rating"] = 1200;
    const auto read = read_sections(five.dump());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(rows_of(read.error().errors()),
              (Rows{{"standings.unrated_rating", "JSN_UNKNOWN_FIELD", "schema version 5 has no `standings.unrated_rating`"}}));
    // Unlike the gates of the top-level keys, this one gives no `schema_version` argument; the
    // version stands in the message alone.
    EXPECT_TRUE(read.error().errors().front().arguments().empty());
    Json six = base_document(6);
    six["standings"]["unrated_rating"] = 1200;
    EXPECT_EQ(errors_of(six), Rows{});

    // The value is empty on purpose: at version 6 the gate's error is the one row, with none added
    // about a value written empty. `unrated_rating` is still set from the step before and stays
    // accepted.
    six["tournament"]["national_rating_federation"] = "";
    EXPECT_EQ(errors_of(six), (Rows{{"tournament.national_rating_federation", "JSN_UNKNOWN_FIELD",
                                     "schema version 6 has no `national_rating_federation`"}}));
    Json seven = base_document(7);
    seven["tournament"]["national_rating_federation"] = "NOR";
    EXPECT_EQ(errors_of(seven), Rows{});
}

TEST(DocumentFrame, IdentitiesAndFingerprint) {
    struct FrameCase {
        const char* why;
        std::function<void(Json&)> change;
        Rows errors;
    };
    const std::string kIdentity = "an identity is 32 lowercase hexadecimal digits";
    const std::string kFingerprint = "a fingerprint is 64 lowercase hexadecimal digits";
    // Rows with an empty error list must read. The lengths 31 and 33 stand on both sides of the 32
    // digits of an identity, and the capitals have the right length, so there the case of the
    // letters alone is refused. The device may also be written as an array, with its id first and
    // its label second.
    const FrameCase rows[] = {
        {"identity in capitals", [](Json& d) { d["identity"] = "0123456789ABCDEF0123456789ABCDEF"; },
         {{"identity", "JSN_INVALID_VALUE", kIdentity}}},
        {"31 digits", [](Json& d) { d["identity"] = "0123456789abcdef0123456789abcde"; }, {{"identity", "JSN_INVALID_VALUE", kIdentity}}},
        {"33 digits", [](Json& d) { d["identity"] = "0123456789abcdef0123456789abcdef0"; },
         {{"identity", "JSN_INVALID_VALUE", kIdentity}}},
        {"a device in capitals", [](Json& d) { d["saved_by"]["id"] = "0123456789ABCDEF0123456789ABCDEF"; },
         {{"saved_by.id", "JSN_INVALID_VALUE", "a device identity is 32 lowercase hexadecimal digits"}}},
        {"an empty label", [](Json& d) { d["saved_by"]["label"] = ""; }, {}},
        {"the device as an array", [](Json& d) { d["saved_by"] = Json::array({"00112233445566778899aabbccddeeff", "Laptop"}); }, {}},
        {"a fingerprint in capitals, a valid digest",
         [](Json& d) { d["content_fingerprint"] = std::string(64, 'A'); },
         {{"content_fingerprint", "JSN_INVALID_VALUE", kFingerprint}}},
        {"a short fingerprint", [](Json& d) { d["content_fingerprint"] = std::string(63, 'a'); },
         {{"content_fingerprint", "JSN_INVALID_VALUE", kFingerprint}}},
    };
    for (const FrameCase& row : rows) {
        SCOPED_TRACE(row.why);
        // A fresh document for each row keeps one row's change out of the next.
        Json document = base_document(11);
        row.change(document);
        EXPECT_EQ(errors_of(document), row.errors);
    }
    // Version 2 is the first that must name the device; version 1, below, has no such key and
    // reads as a default identity with an empty label.
    Json version_two = base_document(2);
    version_two.erase("saved_by");
    EXPECT_EQ(errors_of(version_two), (Rows{{"saved_by", "JSN_MISSING_FIELD", "missing field `saved_by`"}}));
    const auto read = read_sections(base_document(1).dump());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().saved_by, (quorvane_application::document::DeviceIdentity{{}, ""}));
}

// Plants problems in several sections at once. Each of them passes the JSON reader and is found
// while the sections are converted, which is why they can be gathered; a problem of the reader
// would end the reading with a single error.
TEST(DocumentFrame, EveryProblemInOneSortedListWithoutRepeats) {
    Json document = base_document(11);
    document["identity"] = "nope";
    // This key is gated by version, so its absence is reported along with the sections' problems.
    // The absence of `announcements`, which has no gate, stops the reader instead.
    document.erase("starting_list");
    document["snapshot"]["tournament_id"] = 0;
    document["players"][0]["sex"] = "";
    document["players"][0]["birth_date"] = "";
    document["tournament"]["deputy_chief_arbiters"] = Json::array({"", ""});
    // Two announcements of round 0: the same problem at two paths.
    document["announcements"] = Json::array({{{"kind", "ABSENCE"}, {"round", 0}, {"player", 1}, {"points", {{"numerator", 0}, {"denominator", 1}}}},
                                             {{"kind", "ABSENCE"}, {"round", 0}, {"player", 1}, {"points", {{"numerator", 0}, {"denominator", 1}}}}});
    // The rows come back ordered by path and not in the order of the changes above: `birth_date`
    // stands before `sex`, though it was emptied second. The two announcements differ in path
    // alone, and both stay.
    const Rows found = errors_of(document);
    EXPECT_EQ(found, (Rows{{"announcements[0].round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
                           {"announcements[1].round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
                           {"identity", "JSN_INVALID_VALUE", "an identity is 32 lowercase hexadecimal digits"},
                           {"players[0].birth_date", "JSN_INVALID_VALUE", "a value not given is left out, not written empty"},
                           {"players[0].sex", "JSN_INVALID_VALUE", "a value not given is left out, not written empty"},
                           {"snapshot.tournament_id", "DOM_INVALID_TOURNAMENT_ID", "tournament identifier must be positive"},
                           {"starting_list", "JSN_MISSING_FIELD", "missing field `starting_list`"},
                           {"tournament.deputy_chief_arbiters[0]", "JSN_INVALID_VALUE",
                            "a value not given is left out, not written empty"},
                           {"tournament.deputy_chief_arbiters[1]", "JSN_INVALID_VALUE",
                            "a value not given is left out, not written empty"}}));

    Json twice = base_document(11);
    twice["pairing_records"] = Json::array({{{"round", 0}, {"read_as_adjourned", Json::array()}, {"earlier_rounds", Json::array()}, {"last_round", false}}});
    // Two dates for round 1: the error points at the second entry, index 1, since the first is in
    // order by itself.
    twice["rating_report"]["round_dates"] = Json::array({{{"round", 1}, {"date", "2026-01-01"}}, {{"round", 1}, {"date", "2026-01-02"}}});
    EXPECT_EQ(errors_of(twice),
              (Rows{{"pairing_records[0].round", "JSN_INVALID_VALUE", "a round number is a positive integer"},
                    {"rating_report.round_dates[1].round", "JSN_INVALID_VALUE", "round dates are ordered by round, each round at most once."}}));
}

// The order is that of the bytes of the path, not of the numbers in it: "sequence[10]" comes
// before "sequence[2]" because '1' sorts before '2'.
TEST(DocumentFrame, SortedByteByByteEachProblemOnce) {
    const error::FieldError later("sequence[2]", "JSN_INVALID_VALUE", "b");
    const error::FieldError earlier("sequence[10]", "JSN_INVALID_VALUE", "b");
    const error::FieldError with_argument =
        error::FieldError("sequence[10]", "JSN_INVALID_VALUE", "b").with_arguments({Argument::integer("a", 1)});
    // Five errors go in and three come out. `with_argument` shares path, code and message with
    // `earlier` but is no repeat of it, because arguments count in the comparison; the error
    // without them comes first.
    EXPECT_EQ(document::sorted({later, with_argument, earlier, later, with_argument}).errors(),
              (std::vector<error::FieldError>{earlier, with_argument, later}));
}

// Problems of the JSON shape itself end the reading at once, so each text gives exactly one error,
// and the sections are not converted.
TEST(DocumentFrame, TheJsonReaderStopsFirst) {
    struct ReaderCase {
        const char* why;
        std::function<std::string()> text;
        // An empty message in a row means that the message is not compared; path and code always
        // are.
        ErrorRow error;
    };
    const ReaderCase rows[] = {
        {"version 12",
         [] {
             Json d = base_document(11);
             d["schema_version"] = 12;
             return d.dump();
         },
         {"schema_version", "JSN_UNSUPPORTED_SCHEMA_VERSION", "schema version 12 is not supported; this reader reads 1 to 11"}},
        {"a seventeenth key",
         [] {
             Json d = base_document(11);
             d["extra"] = 1;
             return d.dump();
         },
         {"extra", "JSN_UNKNOWN_FIELD", ""}},
        {"an absence with a value",
         [] {
             Json d = base_document(11);
             // An absence takes no `value`, though "FULL" is a valid one for a requested bye. The
             // path ends at the announcement and does not name the extra key.
             d["announcements"] = Json::array({{{"kind", "ABSENCE"}, {"round", 2}, {"player", 1}, {"value", "FULL"},
                                                {"points", {{"numerator", 0}, {"denominator", 1}}}}});
             return d.dump();
         },
         {"announcements[0]", "JSN_UNKNOWN_FIELD", ""}},
        {"a requested bye without its value",
         [] {
             Json d = base_document(11);
             // With `kind` written last the missing `value` is still found, and here the path does
             // name the key.
             d["announcements"] = Json::array({{{"points", {{"numerator", 0}, {"denominator", 1}}}, {"round", 2}, {"player", 1},
                                                {"kind", "REQUESTED_BYE"}}});
             return d.dump();
         },
         {"announcements[0].value", "JSN_MISSING_FIELD", ""}},
        {"a kind BYE",
         [] {
             Json d = base_document(11);
             d["announcements"] = Json::array({{{"kind", "BYE"}}});
             return d.dump();
         },
         {"announcements[0].kind", "JSN_UNKNOWN_VARIANT", ""}},
        {"a value in lower case",
         [] {
             Json d = base_document(11);
             // The path again ends at the announcement, while an unknown `kind`, in the case
             // before the last two keys are read, is reported at `announcements[0].kind`.
             d["announcements"] = Json::array({{{"kind", "REQUESTED_BYE"}, {"round", 2}, {"player", 1}, {"value", "full"},
                                                {"points", {{"numerator", 0}, {"denominator", 1}}}}});
             return d.dump();
         },
         {"announcements[0]", "JSN_UNKNOWN_VARIANT", ""}},
        {"no announcements",
         [] {
             Json d = base_document(3);
             d.erase("announcements");
             return d.dump();
         },
         {"announcements", "JSN_MISSING_FIELD", ""}},
        {"a state in lower case",
         [] {
             Json d = base_document(11);
             d["pairing_records"] = Json::array({{{"round", 1},
                                                  {"read_as_adjourned", Json::array({{{"round", 1}, {"game", 2}, {"state", "adjourned"}, {"rule", ""}}})},
                                                  {"earlier_rounds", Json::array()},
                                                  {"last_round", false}}});
             return d.dump();
         },
         {"pairing_records[0].read_as_adjourned[0].state", "JSN_UNKNOWN_VARIANT", ""}},
        {"an array", [] { return std::string("[]"); }, {"", "JSN_INVALID_TYPE", "a document is a JSON object, not an array"}},
    };
    for (const ReaderCase& row : rows) {
        SCOPED_TRACE(row.why);
        const auto read = read_sections(row.text());
        ASSERT_FALSE(read.ok());
        // The count is checked before the error is looked at, so a reader that went on to gather
        // more would fail here.
        ASSERT_EQ(read.error().errors().size(), 1u);
        const error::FieldError& error = read.error().errors().front();
        EXPECT_EQ(error.path(), std::get<0>(row.error));
        EXPECT_EQ(error.code(), std::get<1>(row.error));
        if (!std::get<2>(row.error).empty()) {
            EXPECT_EQ(error.message(), std::get<2>(row.error));
        }
    }
    // The arguments repeat the numbers of the message as values: 12 found, 1 the oldest and 11 the
    // newest version read.
    Json twelve = base_document(11);
    twelve["schema_version"] = 12;
    const auto read = read_sections(twelve.dump());
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().errors().front().arguments(),
              (std::vector<Argument>{Argument::integer("found", 12), Argument::integer("oldest", 1), Argument::integer("newest", 11)}));
}

TEST(DocumentFrame, AnnouncementKindMayStandLast) {
    Json document = base_document(11);
    // `round`, `player` and `points` come before `kind`, so the reader meets them before it can
    // know which sort of announcement they belong to.
    document["announcements"] = Json::array({{{"round", 2}, {"player", 1}, {"points", {{"numerator", 2}, {"denominator", 4}}}, {"kind", "ABSENCE"}}});
    const auto read = read_sections(document.dump());
    ASSERT_TRUE(read.ok()) << read.error().display();
    ASSERT_EQ(read.value().announcements.size(), 1u);
    // The points were written as 2/4 and come back with the denominator 2: they are held in lowest
    // terms, as 1/2.
    EXPECT_EQ(read.value().announcements[0].points.denominator(), 2u);
}

}  // namespace json_document_frame_test
