/*
 * Pins the byte encoding of a registration section and the findings that document_problems reports
 * about it. The encoding cases pass a Registration through encode and compare the result with
 * bytes spelled by hand through Bytes, so the expectation does not depend on the canonical writer.
 * The check cases set a Registration against a small tournament field and reduce the findings to
 * lines of path and problem word, compared in order. A worked example with one taken surname and
 * no source serves both groups: it can be encoded although the checks object to it.
 */
#include "quorvane_application/registration/document.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament.hpp"
#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::registration::document {
namespace {

using conversion::RatingChoice;
using details::Detail;
using details::DetailValue;
using entry::Entry;
using list::Publisher;
using list::RatingKind;
using record::Record;
using record::Registration;
using record::Source;
using record::Taken;
using rating_report::inputs::CalendarDate;

// Returns the bytes by value, so they outlive the local writer.
std::vector<std::uint8_t> encoded(const Registration& registration) {
    quorvane_core::encoding::canonical::CanonicalWriter writer;
    encode(writer, registration);
    return writer.view();
}

/// The bytes of the test's spelling: a u64 length before each text.
struct Bytes {
    // The helpers append here and return the same object, so a whole expectation can be one chain.
    // Where the chain starts from a temporary, this vector has to be copied out within the same
    // expression.
    std::vector<std::uint8_t> bytes;
    Bytes& u8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Bytes& u64(std::uint64_t v) {
        // Most significant byte first: 7 becomes seven zero bytes and then 7. The counter has to
        // be signed, because the loop ends when it goes from 0 to -8.
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    // The length counts bytes, not characters; "Ng" takes 8 + 2 = 10 bytes.
    Bytes& text(std::string_view t) {
        u64(t.size());
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
};

// The last member is the optional pair of rating kind and rating choice, left out because a
// surname is not a rating.
Taken surname_taken() {
    return Taken{Publisher::make("P", "x").value(), "L", DetailValue{std::string("Ng")},
                 *CalendarDate::make(2026, 1, 5), std::nullopt};
}

Registration worked_example() {
    Registration registration;
    registration.rating = RatingChoice::Rapid;
    Record record;
    record.taken.emplace(Detail::Surname, surname_taken());
    // The record goes in with no sources, which the encoding writes as a count of 0 and the checks
    // report.
    registration.records.emplace(testing_support::player(7), record);
    return registration;
}

TEST(RegistrationEncoding, EmptySectionIsNineBytes) {
    // One byte 0 for the unset rating choice and eight for the record count of 0.
    EXPECT_EQ(encoded(Registration{}), std::vector<std::uint8_t>(9, 0));
    Registration none;
    // RatingChoice::None is a choice that was made, unlike an unset one: it is written as a
    // presence byte 1 and its word, giving 1 + (8 + 4) + 8 = 21 bytes.
    none.rating = RatingChoice::None;
    EXPECT_EQ(encoded(none), Bytes().u8(1).text("none").u64(0).bytes);
    EXPECT_EQ(encoded(none).size(), 21U);
}

TEST(RegistrationEncoding, WorkedExampleIs118Bytes) {
    // The first byte 1 marks the rating choice as present, and the closing 0 stands for the absent
    // rating pair. The value "Ng" is written ahead of the publisher, although Taken lists the
    // publisher first.
    const std::vector<std::uint8_t> expected = Bytes()
                                                   .u8(1)
                                                   .text("rapid")
                                                   .u64(1)      // records
                                                   .u64(7)      // participant
                                                   .u64(0)      // sources
                                                   .u64(1)      // taken
                                                   .text("surname")
                                                   .u8(0)
                                                   .text("Ng")
                                                   .text("P")
                                                   .text("x")
                                                   .text("L")
                                                   .text("2026-01-05")
                                                   .u8(0)
                                                   .bytes;
    // Up to the taken count there are 1 + 13 + 4 * 8 = 46 bytes; then the detail word 15, the
    // value 1 + 10, the publisher 9 + 9, the list 9, the date 18 and the last byte 1. Checking
    // this size separately tells a slip in the spelling from a change in the encoder.
    EXPECT_EQ(expected.size(), 118U);
    EXPECT_EQ(encoded(worked_example()), expected);
}

TEST(RegistrationEncoding, WritesASourceFieldByField) {
    Registration registration;
    Record record;
    // Each step but the last yields a result that value() must unwrap before the next;
    // with_inactive gives the entry itself.
    Entry entry = Entry::make(Publisher::make("FIDE", "fide_id").value(), "501", "Holm, Edda")
                      .value()
                      .with_title(types::Title(types::Title::Value::IM))
                      .value()
                      .with_k(RatingKind::Blitz, 20)
                      .value()
                      .with_inactive(RatingKind::Standard, true);
    // The initialiser gives the list's rating kinds, date, period and date source in that order,
    // but the encoding writes date, date source, period and then kinds. The expected bytes follow
    // the encoding.
    record.sources.push_back(Source{Publisher::make("FIDE", "fide_id").value(), "501",
                                    record::RecordedList{std::string("sha256:") + std::string(64, 'a'), "March",
                                                         {RatingKind::Standard},
                                                         *CalendarDate::make(2026, 3, 1),
                                                         list::Period::parse("2026-03").value(),
                                                         list::DateSource::File,
                                                         std::nullopt,
                                                         list::ListFormat::FideXml},
                                    entry, std::string(kDefinition)});
    registration.records.emplace(testing_support::player(3), record);

    Bytes expected;
    // No rating choice, one record, participant 3, one source.
    expected.u8(0).u64(1).u64(3).u64(1);
    expected.text("FIDE").text("fide_id").text("501").text(std::string("sha256:") + std::string(64, 'a'));
    // An optional field is a byte 1 followed by its value, as for the period, or a lone byte 0, as
    // after the kinds. The kinds are a count followed by their words.
    expected.text("March").text("2026-03-01").text("file").u8(1).text("2026-03").u64(1).text("standard").u8(0);
    expected.text("fide-xml");
    // The entry: id, fide id, name, federation, sex, title, women's title, other titles, FOA
    // title, birth year, then rating, games, K and inactive of standard, rapid and blitz.
    expected.text("501").u8(1).text("501").text("Holm, Edda").u8(0).u8(0).u8(1).text("IM").u8(0).u64(0).u8(0).u8(0);
    // An optional flag that is set takes two bytes, one for being present and one for its value,
    // so inactive = true is 1 1 while an absent flag is a single 0.
    expected.u8(0).u8(0).u8(0).u8(1).u8(1);  // standard: inactive
    expected.u8(0).u8(0).u8(0).u8(0);        // rapid
    expected.u8(0).u8(0).u8(1);              // blitz: K
    // K takes two bytes, high byte first, so 20 is 0 and then 20.
    expected.bytes.push_back(0);
    expected.bytes.push_back(20);
    expected.u8(0);
    // The definition closes the source; the 0 after it is the record's count of taken details.
    expected.text(kDefinition).u64(0);
    EXPECT_EQ(encoded(registration), expected.bytes);
}

std::vector<std::string> described(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& finding : findings) lines.push_back(finding.path + " " + std::string(word(finding.problem)));
    return lines;
}

TEST(RegistrationChecks, WorkedExampleHasNoSourceForItsTakenDetail) {
    const tournament::Tournament tournament = testing_support::field(7, 5);
    // Participant 7 is in the field, so no player finding appears. The empty source list is
    // reported once for itself and once through the surname, whose publisher has no source in the
    // record.
    EXPECT_EQ(described(document_problems(worked_example(), tournament)),
              (std::vector<std::string>{"registration.records[0].sources empty",
                                        "registration.records[0].taken.surname taken_without_source"}));
}

// Participant 9 is inserted before participant 2, and the details out of order, yet participant 2
// is expected as records[0]. The index in a path is the position in participant order, not the
// participant number or the order of insertion.
TEST(RegistrationChecks, FindingsComeInTheirOrder) {
    const Publisher fide = Publisher::make("FIDE", "fide_id").value();
    const Publisher national = Publisher::make("National", "code").value();
    // The variable named list does not hide the namespace of that name, because a name before ::
    // is looked up only among namespaces, types and templates.
    auto list = [] {
        return record::RecordedList{"L", "N", {}, *CalendarDate::make(2026, 1, 1), std::nullopt,
                                    list::DateSource::Declared, std::nullopt, list::ListFormat::FideText};
    };
    // The entry_id goes into the source and the id into the entry itself, so a call can make the
    // two disagree.
    auto source = [&](const Publisher& publisher, std::string entry_id, std::string id, std::string definition) {
        return Source{publisher, std::move(entry_id), list(), Entry::make(publisher, std::move(id), "A").value(),
                      std::move(definition)};
    };
    const std::string definition(kDefinition);

    Registration registration;
    Record unknown;  // participant 9 is not in the tournament, and has two sources of one publisher
    unknown.sources.push_back(source(national, "AB12", "ab12", definition));                 // folded: same entry
    unknown.sources.push_back(source(national, "ab12", "ab12", definition + " "));           // repeated, definition
    unknown.sources.push_back(source(national, "x", "ab12", "BRENMOOR:RATING_LISTS:2026-10-20"));  // all three
    unknown.sources.push_back(source(fide, "501", "502", definition));                       // FIDE ID differs
    registration.records.emplace(testing_support::player(9), unknown);

    Record details;
    // Covers the national publisher, so of the details below only the federation, taken from FIDE,
    // lacks a source.
    details.sources.push_back(source(national, "7", "7", definition));
    // A rating without its pair of kind and choice is reported as a rating problem.
    details.taken.emplace(Detail::NationalRating,
                          Taken{national, "L", DetailValue{std::uint32_t{1850}}, *CalendarDate::make(2026, 1, 1),
                                std::nullopt});
    // Has a source, a numeric value and a kind that fits its choice, so it yields no finding.
    details.taken.emplace(Detail::InternationalRating,
                          Taken{national, "L", DetailValue{std::uint32_t{1850}}, *CalendarDate::make(2026, 1, 1),
                                std::pair(RatingKind::Standard, RatingChoice::Standard)});
    // Wrong in two ways, both reported: there is no FIDE source, and a federation carries a rating
    // pair.
    details.taken.emplace(Detail::Federation, Taken{fide, "L", DetailValue{std::string("GER")},
                                                    *CalendarDate::make(2026, 1, 1),
                                                    std::pair(RatingKind::Rapid, RatingChoice::None)});
    // The value is the text GM and not a Title, so it has the wrong type for this detail.
    details.taken.emplace(Detail::Title, Taken{national, "L", DetailValue{std::string("GM")},
                                               *CalendarDate::make(2026, 1, 1), std::nullopt});
    // The type is right here, but an empty surname is refused as a value.
    details.taken.emplace(Detail::Surname, Taken{national, "L", DetailValue{std::string()},
                                                 *CalendarDate::make(2026, 1, 1), std::nullopt});
    registration.records.emplace(testing_support::player(2), details);

    const tournament::Tournament tournament = testing_support::field(4, 5);
    // Within one source the order is publisher, entry, definition, as sources[2] shows. The first
    // source of a repeated publisher is not reported, only the later ones.
    EXPECT_EQ(described(document_problems(registration, tournament)),
              (std::vector<std::string>{
                  "registration.records[0].taken.surname.value value",
                  "registration.records[0].taken.national_rating rating",
                  "registration.records[0].taken.federation taken_without_source",
                  "registration.records[0].taken.federation rating",
                  "registration.records[0].taken.title.value value",
                  "registration.records[1].player player",
                  "registration.records[1].sources[1].publisher publisher_repeated",
                  "registration.records[1].sources[1].definition definition",
                  "registration.records[1].sources[2].publisher publisher_repeated",
                  "registration.records[1].sources[2].entry entry",
                  "registration.records[1].sources[2].definition definition",
                  "registration.records[1].sources[3].entry entry",
              }));
}

}  // namespace
}  // namespace quorvane_application::registration::document
