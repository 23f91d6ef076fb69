/*
 * Checks how a starting list is ordered, from the folding of a single name up to whole lists. The
 * Compare tests describe players as PlayerDetails, number them with participant() and hand them to
 * sorted(), which derives one Keys object for each, sorts these with compare() and returns the
 * identifiers. Names are compared by their folded form first and by their exact form second, and
 * the pairing number settles what the chosen keys leave equal. The remaining tests cover the
 * reading of FIDE identifiers, the rules for a list of keys and the words that name them.
 */
#include "quorvane_application/starting_list/order.hpp"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::starting_list::order {
namespace {

using namespace quorvane_application::testing_support;
using types::PlayerDetails;
using types::PlayerInfo;
using types::Title;

struct FoldCase {
    const char* name;
    std::string_view given;
    std::string_view folded;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FoldCase. A failing case is then shown by its name.
void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.name; }

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, GivesTheAlphabeticalForm) { EXPECT_EQ(fold(GetParam().given), GetParam().folded); }

// The first field ends up in the test's name, so it must be unique and free of spaces and
// punctuation. Й decomposes into и and a combining breve, which is dropped like the dots of an
// umlaut. Σ gives σ even at the end of a word, not ς.
const FoldCase kFolds[] = {
    // Letters without a decomposition are spelt out after lower-casing (Ø becomes ø, then o).
    {"SlashedO", "Ødegaard", "odegaard"},
    {"Umlaut", "Müller", "muller"},
    {"AlreadyDecomposed", "Mu\u0308ller", "muller"},
    {"SharpS", "Straße", "strasse"},
    {"CapitalSharpS", "STRAẞE", "strasse"},
    {"Ligatures", "Æsir Œuvre", "aesir oeuvre"},
    {"Thorn", "Þórður", "thordur"},
    {"Eths", "Ðorđe", "dorde"},
    {"StrokedLetters", "Łukasz Ħal ŧ", "lukasz hal t"},
    {"DotlessI", "Iı", "ii"},
    // The capital I with a dot lower-cases to i and a combining dot, which is dropped.
    {"DottedCapitalI", "İnce", "ince"},
    {"Kra", "ĸ", "k"},
    {"Eng", "Ŋ", "n"},
    {"FinalSigma", "ΣΟΦΟΣ", "σοφοσ"},
    {"Cyrillic", "Йорданов", "иорданов"},
    // Spaces, punctuation and digits stay; nothing is trimmed.
    {"KeepsTheRest", " van der Berg-Smit 2 ", " van der berg-smit 2 "},
    // A spacing mark is kept, a nonspacing one dropped.
    {"SpacingMark", "\u0915\u093F", "\u0915\u093F"},
    {"NotUtf8", "A\xff", "a\uFFFD"},
    {"Empty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Names, Fold, ::testing::ValuesIn(kFolds),
                         [](const auto& info) { return std::string(info.param.name); });

// Identifier and pairing number are given separately so that a test can make them disagree and
// show which one decides. `tpn` must be a valid pairing number, since the result is unwrapped
// unchecked.
PlayerInfo participant(std::uint64_t id, std::uint32_t tpn, PlayerDetails details) {
    return PlayerInfo{std::move(details), player(id), types::Tpn::make(tpn).value(), round(1), std::nullopt};
}

OrderSpecification only(OrderKey key, bool descending) { return must(OrderSpecification::make({{key, descending}})); }

/// The identifiers of the participants sorted by the given order of keys.
std::vector<std::uint64_t> sorted(const std::vector<PlayerInfo>& players, const OrderSpecification& specification) {
    std::vector<Keys> keys;
    for (const PlayerInfo& info : players) keys.push_back(Keys::of(info));
    // compare() is three-way, and `< 0` turns it into the strict "comes before" that the sort
    // requires. The sort is stable, so participants that compare equal would stay in the order
    // given; tests of the final tie-break therefore list the higher pairing number first.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const Keys& a, const Keys& b) { return compare(a, b, specification) < 0; });
    std::vector<std::uint64_t> ids;
    for (const Keys& key : keys) ids.push_back(key.player.value());
    return ids;
}

PlayerDetails surnamed(std::string surname) { return PlayerDetails{}.with_surname(std::move(surname)); }

// The third letter separates mueller from muller (e before l), the second oberg from odegaard (b
// before d). Without ties or absent names, descending is the exact reverse.
TEST(Compare, FoldedNamesComeInAlphabeticalOrder) {
    std::vector<PlayerInfo> players = {participant(1, 1, surnamed("Ødegaard")), participant(2, 2, surnamed("Oberg")),
                                       participant(3, 3, surnamed("Müller")), participant(4, 4, surnamed("Mueller"))};
    // muller and mueller differ: Mueller first; oberg before odegaard.
    EXPECT_EQ(sorted(players, only(OrderKey::Surname, false)), (std::vector<std::uint64_t>{4, 3, 2, 1}));
    EXPECT_EQ(sorted(players, only(OrderKey::Surname, true)), (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(Compare, NamesThatFoldAlikeAreToldApartByTheirExactForm) {
    // "MÜLLER" and "Müller" fold alike; the exact NFC text orders them bytewise ('M' 'Ü' < 'M' 'ü').
    std::vector<PlayerInfo> players = {participant(1, 1, surnamed("Müller")), participant(2, 2, surnamed("MÜLLER"))};
    // In UTF-8, Ü is C3 9C and ü is C3 BC, so participant 2 comes first despite the higher pairing
    // number.
    EXPECT_EQ(sorted(players, only(OrderKey::Surname, false)), (std::vector<std::uint64_t>{2, 1}));
    // The composed and the decomposed spelling are one name: the pairing number decides.
    std::vector<PlayerInfo> same = {participant(1, 2, surnamed("Müller")), participant(2, 1, surnamed("Mu\u0308ller"))};
    EXPECT_EQ(sorted(same, only(OrderKey::Surname, false)), (std::vector<std::uint64_t>{2, 1}));
    EXPECT_EQ(TextKey::of("Müller"), TextKey::of("Mu\u0308ller"));
    // An empty text yields no key at all, which is why surnamed("") below stands for an absent
    // surname.
    EXPECT_FALSE(TextKey::of(""));
}

// Descending is not ascending reversed here: only the participants that have a value change
// places. Participant 1 lacks all five values and has the lowest pairing number, so it cannot come
// last through the tie-break.
TEST(Compare, AbsentValuesComeLastInEitherDirection) {
    PlayerDetails rated_high = surnamed("A");
    rated_high.international_rating = 2500;
    rated_high.national_rating = 2100;
    rated_high.federation = "NED";
    rated_high.fide_id = "1503014";
    PlayerDetails rated_low = surnamed("B");
    rated_low.international_rating = 1800;
    rated_low.national_rating = 1700;
    rated_low.federation = "AUT";
    rated_low.fide_id = "24116068";
    std::vector<PlayerInfo> players = {participant(1, 1, surnamed("")), participant(2, 2, rated_low),
                                       participant(3, 3, rated_high)};
    struct Case {
        OrderKey key;
        std::vector<std::uint64_t> ascending;
        std::vector<std::uint64_t> descending;
    };
    for (const Case& c : {Case{OrderKey::InternationalRating, {2, 3, 1}, {3, 2, 1}},
                          Case{OrderKey::NationalRating, {2, 3, 1}, {3, 2, 1}},
                          Case{OrderKey::FideId, {3, 2, 1}, {2, 3, 1}},
                          Case{OrderKey::Federation, {2, 3, 1}, {3, 2, 1}},
                          Case{OrderKey::Surname, {3, 2, 1}, {2, 3, 1}}}) {
        SCOPED_TRACE(std::string(errors::word(c.key)));
        EXPECT_EQ(sorted(players, only(c.key, false)), c.ascending);
        EXPECT_EQ(sorted(players, only(c.key, true)), c.descending);
    }
}

// A missing title is ranked as the lowest title, not as an absent value, so this key does reverse
// completely: GM, WGM, FM, none, and back.
TEST(Compare, NoTitleComesLastDescendingAndFirstAscending) {
    PlayerDetails gm = surnamed("A").with_title(Title::Value::GM);
    PlayerDetails wgm = surnamed("B").with_title(Title::Value::WGM);
    PlayerDetails fm = surnamed("C").with_title(Title::Value::FM);
    std::vector<PlayerInfo> players = {participant(1, 1, surnamed("D")), participant(2, 2, fm),
                                       participant(3, 3, wgm), participant(4, 4, gm)};
    EXPECT_EQ(sorted(players, only(OrderKey::Title, true)), (std::vector<std::uint64_t>{4, 3, 2, 1}));
    EXPECT_EQ(sorted(players, only(OrderKey::Title, false)), (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(Compare, PlayersEqualInEveryKeyKeepTheirNumbersOrder) {
    std::vector<PlayerInfo> players = {participant(1, 7, surnamed("Berg")), participant(2, 3, surnamed("Berg"))};
    // Values absent on both sides count as equal, so the standard keys leave these two tied and
    // number 3 goes before number 7.
    EXPECT_EQ(sorted(players, OrderSpecification::standard()), (std::vector<std::uint64_t>{2, 1}));
    // The pairing number as a key of its own, descending.
    EXPECT_EQ(sorted(players, only(OrderKey::Tpn, true)), (std::vector<std::uint64_t>{1, 2}));
}

TEST(Compare, TheFirstKeyThatTellsApartDecides) {
    PlayerDetails first = surnamed("Zorn");
    first.international_rating = 2200;
    PlayerDetails second = surnamed("Adler");
    second.international_rating = 2200;
    second.title = Title::Value::IM;
    PlayerDetails third = surnamed("Adler").with_given_name("Bea");
    third.international_rating = 2200;
    third.title = Title::Value::IM;
    // Mind the numbering: `third` is participant 2 and `second` is participant 3. National ratings
    // are absent throughout and decide nothing.
    std::vector<PlayerInfo> players = {participant(1, 1, first), participant(2, 2, third), participant(3, 3, second)};
    // Equal ratings; the title puts the two IMs first; the absent given name comes last.
    EXPECT_EQ(sorted(players, OrderSpecification::standard()), (std::vector<std::uint64_t>{2, 3, 1}));
}

// Leading zeros do not matter: "00012" gives 12. Twelve digits, a letter or a sign give no key,
// the same as having no identifier. The largest key, 99999999999, needs more than 32 bits.
TEST(Keys, FideIdentifiersOfOneToElevenDigitsAreNumbers) {
    struct Case {
        std::optional<std::string> given;
        std::optional<std::uint64_t> key;
    };
    for (const Case& c : {Case{"0", 0}, Case{"00012", 12}, Case{"99999999999", 99999999999u}, Case{"123456789012", {}},
                          Case{"12a4", {}}, Case{"-1", {}}, Case{std::nullopt, {}}}) {
        SCOPED_TRACE(c.given.value_or("(none)"));
        EXPECT_EQ(Keys::of(participant(1, 1, PlayerDetails{}.with_fide_id(c.given))).fide_id, c.key);
    }
}

TEST(OrderSpecification, NeedsKeysEachOnce) {
    EXPECT_EQ(OrderSpecification::make({}).error(), ApplicationError(errors::OrderWithoutKey{}));
    // Opposite directions do not make two uses of a key different. The title is reported although
    // the surname was given first, because the title's second use comes earlier in the list.
    auto repeated = OrderSpecification::make(
        {{OrderKey::Surname, false}, {OrderKey::Title, true}, {OrderKey::Title, false}, {OrderKey::Surname, true}});
    ASSERT_FALSE(repeated.ok());
    EXPECT_EQ(repeated.error().message(), "APP_REPEATED_ORDER_KEY: the key title is given twice in the order");
    EXPECT_EQ(OrderSpecification::standard().pairs(),
              (std::vector<OrderPair>{{OrderKey::InternationalRating, true},
                                      {OrderKey::Title, true},
                                      {OrderKey::NationalRating, true},
                                      {OrderKey::Surname, false},
                                      {OrderKey::GivenName, false}}));
}

// Each key must survive the way to its word and back. Matching is exact, so the enumerator's own
// spelling "Surname" is refused.
TEST(OrderKey, IsNamedByItsWordExactly) {
    for (OrderKey key : {OrderKey::InternationalRating, OrderKey::NationalRating, OrderKey::Title, OrderKey::Surname,
                         OrderKey::GivenName, OrderKey::Federation, OrderKey::FideId, OrderKey::Tpn})
        EXPECT_EQ(from_name(errors::word(key)).value(), key);
    auto unknown = from_name("Surname");
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message(), "APP_UNKNOWN_ORDER_KEY: \"Surname\" is not a key of the starting list's order");
}

}  // namespace
}  // namespace quorvane_application::starting_list::order
