/*
 * Feeds small JSON texts to the codec, reduces each read to a short string, and compares that
 * string with the expected one; other checks write records out and look at the text. A refused
 * text carries a single fault, so its path and code can be pinned exactly. The remaining checks
 * show which differences survive a read and a write, such as a number against a quoted number or
 * an empty list against an absent one.
 */
#include "quorvane_json/dto/registration.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"

namespace quorvane_json::dto::registration {
namespace {

/// "ok", or the path and code of the one field error of the read.
template <class T>
std::string read_result(const std::string& text) {
    auto read = codec::read_plain_document<T>(text);
    if (read.ok()) return "ok";
    // Only the first error is compared, so a case should hold one fault: a second error would pass
    // unnoticed. front() needs a non-empty list, which is why the ok() return comes before it.
    const error::FieldError& first = read.error().errors().front();
    return first.path() + " " + first.code();
}

std::string taken_with_value(const std::string& value) {
    // The value is spliced in as raw JSON, so the caller supplies any quotes: 2450 gives a number
    // and "\"2450\"" a string. The other keys are fixed and valid, so an error can only come from
    // the value.
    return R"({"detail": "international_rating", "value": )" + value +
           R"(, "publisher": "P", "id_kind": "x", "list_identity": "L", "list_date": "2026-01-05"})";
}

TEST(RegistrationRecords, TakenValueIsAnUnsignedNumberOrAString) {
    struct Case {
        std::string value;
        std::string expected;
    };
    // 4294967295 is the largest 32-bit unsigned number, and one more is refused rather than
    // wrapped to 0. Wrong JSON kinds such as true, null and [] get JSN_INVALID_VALUE here, not the
    // JSN_INVALID_TYPE that plain fields give in the next test.
    const std::vector<Case> cases = {
        {"4294967295", "ok"},
        {"\"2450\"", "ok"},
        {"4294967296", "value JSN_INVALID_VALUE"},
        {"-1", "value JSN_INVALID_VALUE"},
        {"2450.5", "value JSN_INVALID_VALUE"},
        {"true", "value JSN_INVALID_VALUE"},
        {"null", "value JSN_INVALID_VALUE"},
        {"[]", "value JSN_INVALID_VALUE"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_result<TakenDto>(taken_with_value(c.value)), c.expected) << c.value;

    auto number = codec::read_plain_document<TakenDto>(taken_with_value("2450"));
    ASSERT_TRUE(number.ok());
    // Comparing variants also compares which alternative is held, so a number read as text would
    // fail although the digits agree.
    EXPECT_EQ(number.value().value.value, (std::variant<std::uint32_t, std::string>(std::uint32_t{2450})));
    auto text = codec::read_plain_document<TakenDto>(taken_with_value("\"2450\""));
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value().value.value, (std::variant<std::uint32_t, std::string>(std::string("2450"))));
    // The number must come back without quotes. This search cannot match the quoted form, because
    // there a quote follows the colon.
    EXPECT_NE(codec::write_compact(number.value()).value().find("\"value\":2450"), std::string::npos);
    EXPECT_NE(codec::write_compact(text.value()).value().find("\"value\":\"2450\""), std::string::npos);
}

TEST(RegistrationRecords, KeysListsAndWidthsFollowTheirRules) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // birth_year ends at 65535, the 16-bit maximum; 65536 has the right type but a bad value,
    // while "1990" has the wrong type. null is accepted for fide_id and standard, but the list
    // other_titles may only be left out, not be null.
    const std::vector<Case> cases = {
        {R"({"id": "1", "name": "A", "birth_year": 65535})", "ok"},
        {R"({"id": "1", "name": "A", "birth_year": 65536})", "birth_year JSN_INVALID_VALUE"},
        {R"({"id": "1", "name": "A", "birth_year": "1990"})", "birth_year JSN_INVALID_TYPE"},
        {R"({"id": "1", "name": "A", "other_titles": null})", "other_titles JSN_INVALID_TYPE"},
        {R"({"id": "1", "name": "A", "fide_id": null, "standard": null})", "ok"},
        {R"({"id": "1", "name": "A", "nickname": "B"})", "nickname JSN_UNKNOWN_FIELD"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_result<EntryDto>(c.text), c.expected) << c.text;

    const std::string list_without_ratings =
        R"({"identity": "i", "name": "n", "date": "2026-01-01", "date_source": "file", "format": "fide-xml"})";
    EXPECT_EQ(read_result<RecordedListDto>(list_without_ratings), "ratings JSN_MISSING_FIELD");
    // With ratings present, even empty, the same record reads. The values "d" and "f" show that
    // the read checks neither the form of the date nor the format word.
    EXPECT_EQ(read_result<RecordedListDto>(
                  R"({"identity": "i", "name": "n", "date": "d", "date_source": "s", "ratings": [], "format": "f"})"),
              "ok");
    EXPECT_EQ(read_result<TakenDto>(
                  R"({"detail": "surname", "value": "N", "publisher": "P", "id_kind": "x", "list_identity": "L"})"),
              "list_date JSN_MISSING_FIELD");
    EXPECT_EQ(read_result<RecordDto>(R"({"player": 0, "sources": [], "taken": []})"), "ok");
    EXPECT_EQ(read_result<RecordDto>(R"({"player": -1, "sources": [], "taken": []})"), "player JSN_INVALID_VALUE");
    EXPECT_EQ(read_result<RecordDto>(R"({"player": "1", "sources": [], "taken": []})"), "player JSN_INVALID_TYPE");
    EXPECT_EQ(read_result<RegistrationDto>(R"({"records": null})"), "records JSN_INVALID_TYPE");
    // The array forms: a record of three elements, an entry of its three first ones.
    EXPECT_EQ(read_result<RegistrationDto>(R"({"records": [[7, [], []]]})"), "ok");
    // In the array form the position decides the field, so null must hold the place of an absent
    // value: without it "A" would move from third place, the name, to second. The entry may stop
    // early and leave its later fields absent.
    EXPECT_EQ(read_result<SourceDto>(R"({"publisher": "P", "id_kind": "x", "entry_id": "1", "list": )"
                                     R"(["i", "n", "d", "s", null, [], null, "f"], "entry": ["1", null, "A"], )"
                                     R"("definition": "d"})"),
              "ok");
}

TEST(RegistrationRecords, WriteLeavesOutWhatIsAbsent) {
    // The fourth value, an empty federation, is present and is written as "", while std::nullopt
    // leaves no key. An EntryKindDto without content still counts as present and gives
    // "standard":{}.
    EntryDto entry{"1", std::nullopt, "A", std::string(""), std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt,
                   std::nullopt, EntryKindDto{}, std::nullopt, std::nullopt};
    EXPECT_EQ(codec::write_compact(entry).value(), R"({"id":"1","name":"A","federation":"","standard":{}})");
    // An empty records list is written, unlike the empty list of an entry.
    EXPECT_EQ(codec::write_compact(RegistrationDto{}).value(), R"({"records":[]})");
    // Reading and writing is not an exact round trip: the empty other_titles is dropped, the empty
    // federation stays.
    auto read = codec::read_plain_document<EntryDto>(R"({"id": "1", "name": "A", "other_titles": [], "federation": ""})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(codec::write_compact(read.value()).value(), R"({"id":"1","name":"A","federation":""})");
}

}  // namespace
}  // namespace quorvane_json::dto::registration
