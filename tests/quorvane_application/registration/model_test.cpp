/*
 * Pins which inputs the registration value types accept and which field a refusal names. Words,
 * periods, publishers and entries go through their parsing, making and building functions, and
 * refused_field turns most outcomes into one word, so accepted and refused inputs are compared in
 * the same way. Entries are built anew for the builder checks, since a builder hands on a changed
 * entry wrapped in a result. Where an input breaks two rules, the expected word also fixes which
 * rule is checked first.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/registration/conversion.hpp"
#include "quorvane_application/registration/details.hpp"
#include "quorvane_application/registration/entry.hpp"
#include "quorvane_application/registration/list.hpp"

namespace quorvane_application::registration {
namespace {

using entry::Entry;
using list::Publisher;
using list::RatingKind;
using types::Title;

/// The `field` word of a REG_LIST_VALUE_INVALID refusal, or the code of any other refusal.
template <class T>
std::string refused_field(const quorvane_core::Result<T, errors::ApplicationError>& result) {
    if (result.ok()) return "accepted";
    // Null when the error is of another kind. Returning that error's code then makes a comparison
    // fail with the code visible, instead of reading a field that is not there.
    const auto* invalid = std::get_if<errors::InvalidListValue>(&result.error().which());
    if (invalid == nullptr) return std::string(result.error().code());
    return std::string(errors::word(invalid->field));
}

// The name is FIDE whatever the kind, so differences between the entry cases come from the
// identifier kind alone. The kind must be well formed, because value() is taken unchecked.
Publisher publisher(std::string_view id_kind) { return Publisher::make("FIDE", std::string(id_kind)).value(); }

// Gives a fresh entry per call, so one builder's outcome cannot affect the next check.
Entry fide_entry() { return Entry::make(publisher("fide_id"), "501", "Holm, Edda").value(); }

TEST(RegistrationWords, AreExactAndComeBack) {
    // The number after the slash is part of the word, so a 2 in its place is not recognised.
    EXPECT_EQ(list::list_format_from_word("brenmoor-rating-list/1"), list::ListFormat::BrenmoorRatingList1);
    EXPECT_FALSE(list::list_format_from_word("brenmoor-rating-list/2"));
    EXPECT_FALSE(list::list_format_from_word("FIDE-TEXT"));
    EXPECT_FALSE(details::detail_from_word("Surname"));
    // Turns the nine details, 0 to 8, into their words and back. The bound is written out, so a
    // further detail is covered only once it is raised.
    for (std::uint8_t i = 0; i < 9; ++i) {
        const auto detail = static_cast<details::Detail>(i);
        EXPECT_EQ(details::detail_from_word(details::word(detail)), detail);
    }
    EXPECT_EQ(conversion::parse_rating_choice("rapid_or_standard").value(), conversion::RatingChoice::RapidOrStandard);
    EXPECT_EQ(conversion::parse_rating_choice("blitz_or_standard").value(), conversion::RatingChoice::BlitzOrStandard);
    // A wrong case, a trailing space that is not trimmed away, and a combination that is not
    // offered: rapid and blitz each pair with standard, not with each other.
    for (std::string_view bad : {"Rapid", "rapid ", "rapid_or_blitz"}) {
        auto refused = conversion::parse_rating_choice(bad);
        ASSERT_FALSE(refused.ok()) << bad;
        EXPECT_EQ(refused.error().code(), "REG_SETTING_INVALID");
        // The rejected text comes back unaltered as the last argument, trailing space included.
        EXPECT_EQ(refused.error().arguments().back(), quorvane_core::arguments::Argument::text("given", bad));
    }
    EXPECT_EQ((details::DetailValue{std::uint32_t{2450}}.display()), "2450");
    EXPECT_EQ((details::DetailValue{Title(Title::Value::WFM)}.display()), "WFM");
}

TEST(RegistrationPeriod, IsReadOnlyAsYearAndMonth) {
    auto period = list::Period::parse("2026-03");
    ASSERT_TRUE(period.ok());
    EXPECT_EQ(period.value().year(), 2026);
    EXPECT_EQ(period.value().month(), 3);
    EXPECT_EQ(period.value().display(), "2026-03");
    // In turn: year zero, month zero, month 13, a one-digit month, a wrong separator and a leading
    // space. None is repaired.
    for (std::string_view bad : {"0000-05", "2026-00", "2026-13", "2026-3", "2026/03", " 2026-03"})
        EXPECT_EQ(refused_field(list::Period::parse(bad)), "period") << bad;
}

TEST(RegistrationPublisher, BoundsItsNameInCharactersAndItsIdentifierKind) {
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "é";  // two bytes each
    // The 100 letters take 200 bytes, so a limit of 100 bytes would refuse them. One more letter
    // makes 101 characters, which is too many.
    EXPECT_EQ(refused_field(Publisher::make(hundred, "x")), "accepted");
    EXPECT_EQ(refused_field(Publisher::make(hundred + "e", "x")), "publisher");
    EXPECT_EQ(refused_field(Publisher::make("", "x")), "publisher");
    EXPECT_EQ(refused_field(Publisher::make("", "Bad")), "publisher");  // the name is checked first
    for (std::string_view good : {"fide_id", "a"}) EXPECT_EQ(refused_field(Publisher::make("P", std::string(good))), "accepted");
    // A capital, a leading digit, an empty kind and 33 letters are each refused.
    for (std::string bad : {std::string("Fide_id"), std::string("1abc"), std::string(), std::string(33, 'a')})
        EXPECT_EQ(refused_field(Publisher::make("P", bad)), "id_kind") << bad;
}

TEST(RegistrationEntry, IdentifiedByFideIdTakesItsIdentifierAsFideId) {
    Entry entry = fide_entry();
    EXPECT_TRUE(entry.id_is_fide_id());
    EXPECT_EQ(entry.fide_id(), "501");
    // A leading zero, twelve digits and a letter all break the numeric form. The refusal names id,
    // the argument that was given, not the FIDE ID taken from it.
    for (std::string_view bad : {"0501", "123456789012", "501a"})
        EXPECT_EQ(refused_field(Entry::make(publisher("fide_id"), std::string(bad), "A")), "id") << bad;
    // The FIDE ID is tied to the identifier here, so replacing or clearing it is refused, while
    // setting the same value again passes.
    EXPECT_EQ(refused_field(fide_entry().with_fide_id("502")), "fide_id");
    EXPECT_EQ(refused_field(fide_entry().with_fide_id(std::nullopt)), "fide_id");
    EXPECT_EQ(refused_field(fide_entry().with_fide_id("501")), "accepted");
}

TEST(RegistrationEntry, OtherIdentifiersAndNamesFollowTheirForms) {
    const Publisher national = publisher("national_id");
    // Letters, digits, hyphen, slash, dot and underscore may be mixed, but a leading hyphen or a
    // space inside is refused.
    EXPECT_EQ(refused_field(Entry::make(national, "AB-12/3.x_y", "A")), "accepted");
    EXPECT_EQ(refused_field(Entry::make(national, "-AB", "A")), "id");
    EXPECT_EQ(refused_field(Entry::make(national, "AB 12", "A")), "id");
    EXPECT_EQ(refused_field(Entry::make(national, "AB 12", "  x")), "id");  // the identifier first
    // With this kind the FIDE ID is separate from the identifier, so it can be set and cleared
    // again.
    auto cleared = Entry::make(national, "7", "A").value().with_fide_id("1503014");
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(std::move(cleared).value().with_fide_id(std::nullopt).value().fide_id(), std::nullopt);

    const std::string long_name(255, 'a');
    struct Case {
        std::string name;
        std::string expected;
    };
    // Ordinary spaces may not lead, trail or double, and control characters are refused, while a
    // no-break space passes; 255 letters fit and 256 do not. The u escapes take exactly four hex
    // digits, whereas an x escape would also swallow the E, d, d and a that follow.
    const std::vector<Case> cases = {
        {"Holm,  Edda", "name"},        {" Holm", "name"},          {"Holm ", "name"},
        {"Holm\u00a0Edda", "accepted"}, {long_name, "accepted"},    {long_name + "a", "name"},
        {"Holm\tEdda", "name"},         {"Holm\u0085Edda", "name"}, {"", "name"},
    };
    for (const Case& c : cases) EXPECT_EQ(refused_field(Entry::make(national, "7", c.name)), c.expected) << c.name;
}

TEST(RegistrationEntry, BuildersKeepTheirBounds) {
    auto entry = [] { return Entry::make(publisher("national_id"), "7", "A").value(); };
    auto federation = entry().with_federation("ger");
    ASSERT_TRUE(federation.ok());
    // The letters are kept in the case given, not raised to capitals.
    EXPECT_EQ(federation.value().federation(), "ger");
    EXPECT_EQ(refused_field(entry().with_federation("GE1")), "federation");
    EXPECT_EQ(refused_field(entry().with_federation("GERM")), "federation");
    // Only the women's field is limited by kind of title: GM is refused there, yet WGM is accepted
    // as an ordinary title.
    EXPECT_EQ(refused_field(entry().with_women_title(Title(Title::Value::GM))), "women_title");
    EXPECT_EQ(refused_field(entry().with_women_title(Title(Title::Value::WIM))), "accepted");
    EXPECT_EQ(refused_field(entry().with_title(Title(Title::Value::WGM))), "accepted");
    EXPECT_EQ(refused_field(entry().with_other_titles({"IA", "FA12"})), "accepted");
    // One bad title refuses the whole list, although the IA before it is fine.
    EXPECT_EQ(refused_field(entry().with_other_titles({"IA", "FA123"})), "other_titles");
    EXPECT_EQ(refused_field(entry().with_other_titles({""})), "other_titles");
    EXPECT_EQ(refused_field(entry().with_foa_title("AFI")), "accepted");
    EXPECT_EQ(refused_field(entry().with_foa_title("AF1")), "foa_title");

    struct Bound {
        // Selects the builder in the loop below and is also the word expected from a refusal.
        std::string field;
        std::uint16_t value;
        bool accepted;
    };
    // Games may be 0, while a rating or a K of 0 is refused. K ends at 999, the others at 9999.
    const std::vector<Bound> bounds = {
        {"birth_year", 999, false}, {"birth_year", 1000, true}, {"birth_year", 9999, true}, {"birth_year", 10000, false},
        {"rating", 0, false},       {"rating", 9999, true},     {"rating", 10000, false},   {"games", 0, true},
        {"games", 9999, true},      {"games", 10000, false},    {"k", 0, false},            {"k", 1, true},
        {"k", 999, true},           {"k", 1000, false},
    };
    for (const Bound& b : bounds) {
        // One branch fits each row. A misspelt field would leave this empty, which equals neither
        // "accepted" nor the field, so the row would fail rather than pass unnoticed.
        std::string result;
        if (b.field == "birth_year") result = refused_field(entry().with_birth_year(b.value));
        if (b.field == "rating") result = refused_field(entry().with_rating(RatingKind::Rapid, b.value));
        if (b.field == "games") result = refused_field(entry().with_games(RatingKind::Rapid, b.value));
        if (b.field == "k") result = refused_field(entry().with_k(RatingKind::Rapid, b.value));
        EXPECT_EQ(result, b.accepted ? "accepted" : b.field) << b.field << " " << b.value;
    }
    Entry rated = entry().with_rating(RatingKind::Blitz, 2100).value();
    // Figures are kept per kind, so a blitz rating leaves standard empty.
    EXPECT_EQ(rated.kind(RatingKind::Blitz).rating, 2100);
    EXPECT_TRUE(rated.kind(RatingKind::Standard).empty());
}

}  // namespace
}  // namespace quorvane_application::registration
