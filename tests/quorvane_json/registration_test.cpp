/*
 * Checks the mapping between a registration section in JSON and the `Registration` value. Builder
 * functions concatenate the text from the inside out: a list goes into a source, sources and taken
 * details into a record, and records into a section. `read()` decodes that text, maps it and turns
 * the collected field errors into strings. The refusal tests compare those strings, so they fix
 * the path, code, wording and order of errors. One test also maps the value back and compares the
 * result with what was first read.
 */
#include "quorvane_json/registration.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"

namespace quorvane_json::registration {
namespace {

using dto::registration::RegistrationDto;

// The letter `a` is a lower-case hexadecimal digit, so this has the accepted form: the prefix and
// 64 digits. The refused identities below differ from it in letter case or in length.
const std::string kIdentity = "sha256:" + std::string(64, 'a');

// `identity` and `date` are placed between quotes without escaping, while `ratings` is inserted as
// raw JSON and must bring its own brackets. The defaults are accepted values, so a case need pass
// only what it wants to vary.
std::string list_json(const std::string& identity = kIdentity, const std::string& date = "2026-03-01",
                      const std::string& ratings = R"(["standard"])") {
    return R"({"identity": ")" + identity + R"(", "name": "March", "date": ")" + date +
           R"(", "date_source": "file", "ratings": )" + ratings + R"(, "format": "fide-xml"})";
}

// `id_kind` is quoted here, but `entry` and `list` must already be JSON objects. The publisher and
// the `entry_id` of 501 are fixed for all callers.
std::string source_json(const std::string& id_kind, const std::string& entry, const std::string& list = list_json()) {
    return R"({"publisher": "FIDE", "id_kind": ")" + id_kind + R"(", "entry_id": "501", "list": )" + list +
           R"(, "entry": )" + entry + R"(, "definition": "brenmoor:rating_lists:2026-10-20"})";
}

// `value` is raw JSON, so a caller chooses between a text, as in `R"("Holm")"`, and a number, as
// in `2100`. `rest` is appended after the last fixed member and must therefore begin with a comma.
std::string taken_json(const std::string& detail, const std::string& value, const std::string& rest = "") {
    return R"({"detail": ")" + detail + R"(", "value": )" + value +
           R"(, "publisher": "FIDE", "id_kind": "fide_id", "list_identity": "L", "list_date": "2026-03-01")" + rest +
           "}";
}

// An empty `rating` leaves the key out altogether instead of writing an empty text. Several
// records must be joined with commas by the caller.
std::string section(const std::string& records, const std::string& rating = "") {
    return "{" + (rating.empty() ? std::string() : R"("rating": ")" + rating + R"(", )") + R"("records": [)" + records +
           "]}";
}

std::string record_json(std::uint64_t player, const std::string& sources = "", const std::string& taken = "") {
    return R"({"player": )" + std::to_string(player) + R"(, "sources": [)" + sources + R"(], "taken": [)" + taken + "]}";
}

// Keeps the mapped value beside its errors, because mapping returns a registration even when it
// reports problems and tests look at both.
struct Read {
    Registration registration;
    std::vector<std::string> errors;  // "path [CODE] message"
};

// Text that doesn't decode into the DTO is a mistake in the test's input, not a mapping error.
// `ADD_FAILURE` records it without leaving the function, so the explicit return is what keeps
// `dto.value()` from being reached.
Read read(const std::string& text) {
    auto dto = codec::read_plain_document<RegistrationDto>(text);
    if (!dto.ok()) {
        ADD_FAILURE() << dto.error().display();
        return {};
    }
    std::vector<error::FieldError> errors;
    // The mapper appends to `errors` as it goes, and `"registration"` becomes the root of each
    // path. The strings can be built only after this call, so the result starts with an empty
    // list.
    Read result{registration_from_dto(dto.value(), "registration", errors), {}};
    for (const error::FieldError& e : errors) result.errors.push_back(e.path() + " [" + e.code() + "] " + e.message());
    return result;
}

// The `id` and `fide_id` both match the `entry_id` that `source_json` writes, and the rating of
// 2100 is the one the first test also records as taken.
const std::string kGoodEntry = R"({"id": "501", "fide_id": "501", "name": "Holm, Edda", "standard": {"rating": 2100}})";

// The taken details are given as surname, international rating, title, which is an order the
// mapper accepts; a later test shows surname after title being refused.
TEST(RegistrationMapping, AGoodSectionReadsAndWritesBack) {
    const std::string text =
        section(record_json(3, source_json("fide_id", kGoodEntry),
                            taken_json("surname", R"("Holm")") + ", " +
                                taken_json("international_rating", "2100", R"(, "kind": "standard", "choice": "standard")") +
                                ", " + taken_json("title", R"("WIM")")),
                "rapid_or_standard");
    Read result = read(text);
    EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(result.errors);
    ASSERT_EQ(result.registration.records.size(), 1U);
    const auto& record = result.registration.records.begin()->second;
    EXPECT_EQ(record.sources.at(0).entry.kind(quorvane_application::registration::list::RatingKind::Standard).rating,
              2100);
    EXPECT_EQ(record.taken.size(), 3U);

    // Compares DTOs and not texts, so white space and the order of keys in the output play no part
    // in the result.
    const RegistrationDto written = registration_to_dto(result.registration);
    EXPECT_EQ(written, codec::read_plain_document<RegistrationDto>(text).value());
}

// Numbers must rise strictly, so both the repeat in 3, 3, 5 and the step back in 5, 3, 7 are
// refused at index 1. The last record draws no error in either case, which shows that checking
// goes on after a refusal.
TEST(RegistrationMapping, RecordsAreOrderedByParticipant) {
    EXPECT_EQ(read(section(record_json(3) + "," + record_json(3) + "," + record_json(5))).errors,
              (std::vector<std::string>{"registration.records[1].player [JSN_INVALID_VALUE] records are ordered by "
                                        "participant, each participant at most once"}));
    EXPECT_EQ(read(section(record_json(5) + "," + record_json(3) + "," + record_json(7))).errors,
              (std::vector<std::string>{"registration.records[1].player [JSN_INVALID_VALUE] records are ordered by "
                                        "participant, each participant at most once"}));
    // Zero breaks two rules at once: the order rule, even though no record precedes it, and the
    // rule that a player is positive. The order error comes first, and the record is left out of
    // the result.
    Read zero = read(section(record_json(0)));
    EXPECT_EQ(zero.errors,
              (std::vector<std::string>{
                  "registration.records[0].player [JSN_INVALID_VALUE] records are ordered by participant, each "
                  "participant at most once",
                  "registration.records[0].player [APP_ZERO_NUMBER] player must be positive"}));
    EXPECT_TRUE(zero.registration.records.empty());
}

// The refused word is passed as `id_kind`, and the single error is placed at the publisher's path.
// The list's identity and date are also of kinds the next test refuses, yet add no errors here, so
// the mapper must leave the source at that point.
TEST(RegistrationMapping, ARefusedPublisherEndsItsSource) {
    const std::string bad_list = list_json("sha256:" + std::string(64, 'A'), "2026-02-30", "[]");
    Read result = read(section(record_json(1, source_json("Fide", R"({"id": "x y", "name": " "})", bad_list))));
    EXPECT_EQ(result.errors, (std::vector<std::string>{"registration.records[0].sources[0].publisher "
                                                       "[REG_LIST_VALUE_INVALID] the value given for `id_kind` is not "
                                                       "of its form"}));
}

TEST(RegistrationMapping, ListValuesAreCheckedEachAtItsPath) {
    // Includes `fide_id` because the sources below use that as their `id_kind`; without it, each
    // case would gain an error about the entry.
    const std::string entry = R"({"id": "501", "fide_id": "501", "name": "A"})";
    struct Case {
        std::string list;
        std::vector<std::string> expected;
    };
    const std::string at = "registration.records[0].sources[0].list.";
    // The day 2026-02-30 has the right pattern but doesn't exist, and gets the same message as a
    // badly written date. Rating kinds fail at the first element that doesn't advance, index 1 for
    // both the swapped and the repeated pair. Kinds may be skipped: `blitz` alone passes, and so
    // does an empty list.
    const std::vector<Case> cases = {
        {list_json("sha256:" + std::string(64, 'A')),
         {at + "identity [JSN_INVALID_VALUE] an identity is `sha256:` and 64 lower-case hexadecimal digits"}},
        {list_json("sha256:" + std::string(63, 'a')),
         {at + "identity [JSN_INVALID_VALUE] an identity is `sha256:` and 64 lower-case hexadecimal digits"}},
        {list_json(kIdentity, "2026-02-30"), {at + "date [JSN_INVALID_VALUE] a date is written YYYY-MM-DD"}},
        {list_json(kIdentity, "2026-03-01", R"(["rapid", "standard"])"),
         {at + "ratings[1] [JSN_INVALID_VALUE] the kinds of rating are `standard`, `rapid`, `blitz`, in this order, "
               "each once"}},
        {list_json(kIdentity, "2026-03-01", R"(["standard", "standard"])"),
         {at + "ratings[1] [JSN_INVALID_VALUE] the kinds of rating are `standard`, `rapid`, `blitz`, in this order, "
               "each once"}},
        {list_json(kIdentity, "2026-03-01", R"(["blitz"])"), {}},
        {list_json(kIdentity, "2026-03-01", "[]"), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(section(record_json(1, source_json("fide_id", entry, c.list)))).errors, c.expected) << c.list;
}

TEST(RegistrationMapping, EntryValuesAreCheckedEachAtItsPath) {
    const std::string at = "registration.records[0].sources[0].entry.";
    struct Case {
        std::string id_kind;
        std::string entry;
        std::vector<std::string> expected;
    };
    // Some problems end the entry and others accumulate. The name with leading spaces gives one
    // error, at `id`, and the lower-case title beside it goes unreported. A bad sex and title are
    // both reported, sex first although the text has title first, so the order is the mapper's.
    // The last case passes with an `id` of 7 beside the fixed `entry_id` of 501.
    const std::vector<Case> cases = {
        {"fide_id", R"({"id": "501", "name": "A"})",
         {at + "fide_id [REG_LIST_VALUE_INVALID] the value given for `fide_id` is not of its form"}},
        {"code", R"({"id": "7", "name": "  x", "title": "gm", "birth_year": 5})",
         {at + "id [REG_LIST_VALUE_INVALID] the value given for `name` is not of its form"}},
        {"code", R"({"id": "7", "name": "A", "women_title": "GM"})",
         {at + "women_title [REG_LIST_VALUE_INVALID] the value given for `women_title` is not of its form"}},
        {"code", R"({"id": "7", "name": "A", "women_title": "gm"})",
         {at + "women_title [JSN_INVALID_VALUE] a women's title is `WGM`, `WIM`, `WFM` or `WCM`"}},
        {"code", R"({"id": "7", "name": "A", "title": "gm", "sex": "m"})",
         {at + "sex [JSN_INVALID_VALUE] a sex is `male` or `female`",
          at + "title [JSN_INVALID_VALUE] a title is one of FIDE's eight codes"}},
        {"code", R"({"id": "7", "name": "A", "standard": {"rating": 0}, "blitz": {"k": 1000}})",
         {at + "standard.rating [REG_LIST_VALUE_INVALID] the value given for `rating` is not of its form",
          at + "blitz.k [REG_LIST_VALUE_INVALID] the value given for `k` is not of its form"}},
        {"code", R"({"id": "7", "name": "A", "standard": {}})", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(section(record_json(1, source_json(c.id_kind, c.entry)))).errors, c.expected) << c.entry;
}

TEST(RegistrationMapping, TakenDetailsAreCheckedInOrder) {
    const std::string at = "registration.records[0].taken";
    const std::string order = " [JSN_INVALID_VALUE] what was taken is ordered by detail, each detail at most once";
    const std::string value =
        " [JSN_INVALID_VALUE] a value taken is a rating for a rating detail, one of FIDE's titles for `title`, and a "
        "text otherwise";
    struct Case {
        std::string taken;
        std::vector<std::string> expected;
    };
    // In the second case the unknown `nickname` is reported at index 1, and `surname` at index 2
    // is still out of order, so an unknown detail doesn't clear the comparison with `title`. A
    // rating written as the text `"2450"` is refused where the number is wanted. Trouble with
    // `kind` and `choice` is reported at the element itself, since it concerns the pair.
    const std::vector<Case> cases = {
        {taken_json("title", R"("GM")") + "," + taken_json("surname", R"("N")"), {at + "[1].detail" + order}},
        {taken_json("title", R"("GM")") + "," + taken_json("nickname", R"("N")") + "," +
             taken_json("surname", R"("N")"),
         {at + "[1].detail [JSN_INVALID_VALUE] a detail is one of the nine of D-9", at + "[2].detail" + order}},
        {taken_json("international_rating", R"("2450")", R"(, "kind": "standard", "choice": "standard")"),
         {at + "[0].value" + value}},
        {taken_json("surname", R"("")"), {at + "[0].value" + value}},
        {taken_json("international_rating", "2450", R"(, "kind": "rapid")"),
         {at + "[0] [JSN_INVALID_VALUE] a rating taken names both its kind and the choice"}},
        {taken_json("international_rating", "2450", R"(, "kind": "Rapid", "choice": "none")"),
         {at + "[0] [JSN_INVALID_VALUE] a rating taken names a kind of rating and a value of the choice"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read(section(record_json(1, "", c.taken))).errors, c.expected) << c.taken;

    // The section has no records, so the one error must come from the setting. The size is
    // asserted first because `errors[0]` is read next, and only the start of the message is fixed.
    Read fastest = read(section("", "fastest"));
    ASSERT_EQ(fastest.errors.size(), 1U);
    EXPECT_TRUE(fastest.errors[0].starts_with("registration.rating [REG_SETTING_INVALID] \"fastest\" is not a value"))
        << fastest.errors[0];
}

}  // namespace
}  // namespace quorvane_json::registration
