/*
 * Checks how players stored in the earlier shape, with one name, one rating and a title as text,
 * are turned into current details. Each case goes through read_players() by way of read_one(),
 * which returns the converted player together with the notices about whatever had to be guessed or
 * could not be understood. The quoting of texts for messages is tested on its own, and players
 * already in the current shape must pass through untouched.
 */
#include "quorvane_application/document/players.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"

namespace quorvane_application::document::players {
namespace {

using content::DocumentPlayers;
using testing_support::player;
using types::EarlierPlayerDetails;

// Leaves the rating and the other details absent, so that a notice can come only from the name or
// the title.
EarlierPlayerDetails named(std::string name, std::optional<std::string> title = std::nullopt) {
    return EarlierPlayerDetails{std::move(name), std::nullopt, std::move(title), {}, {}, {}, {}};
}

// The only player has identifier 4 but stands at position 0. Tests can thus tell the position,
// used in a notice's path, from the identifier, used in its arguments.
ReadPlayers read_one(const EarlierPlayerDetails& details) {
    return read_players(DocumentPlayers{DocumentPlayers::Earlier{{player(4), details}}});
}

// A comma decides the split; without one the last word becomes the surname. Only that second way
// is a guess and earns a notice. A single word or a blank name leaves nothing to guess.
TEST(OlderPlayers, NamesSplitAtTheCommaOrTheLastWord) {
    struct Case {
        std::string name;
        std::string surname;
        std::string given;
        bool notice;
    };
    // The first comma counts, so "A,B,C" gives "A" and "B,C". Spaces around both halves are
    // dropped, and a name of spaces alone gives two empty names.
    const std::vector<Case> cases = {
        {"Holm, Edda", "Holm", "Edda", false},
        {"  Holm ,  Edda  ", "Holm", "Edda", false},
        {"A,B,C", "A", "B,C", false},
        {"Edda van der Holm", "Holm", "Edda van der", true},
        {"Holm", "Holm", "", false},
        {"", "", "", false},
        {"   ", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadPlayers read = read_one(named(c.name));
        ASSERT_EQ(read.players.size(), 1U);
        EXPECT_EQ(read.players[0].first, player(4));
        EXPECT_EQ(read.players[0].second.surname, c.surname);
        EXPECT_EQ(read.players[0].second.given_name, c.given);
        EXPECT_EQ(read.notices.size(), c.notice ? 1U : 0U);
    }
    const ReadPlayers split = read_one(named("Edda van der Holm"));
    ASSERT_EQ(split.notices.size(), 1U);
    const problems::DocumentNotice& notice = split.notices[0];
    EXPECT_EQ(notice.code(), "APP_NAME_SPLIT_WITHOUT_COMMA");
    // The path counts from zero by position, while the participant argument below it carries
    // identifier 4.
    EXPECT_EQ(notice.path(), "players[0].name");
    EXPECT_EQ(notice.message(),
              "the name \"Edda van der Holm\" has no comma; it was split at its last word into the surname \"Holm\" "
              "and the given name \"Edda van der\"");
    using quorvane_core::arguments::Argument;
    EXPECT_EQ(notice.arguments(),
              (std::vector<Argument>{Argument::participant("player", 4), Argument::text("name", "Edda van der Holm"),
                                     Argument::text("surname", "Holm"), Argument::text("given_name", "Edda van der")}));
}

// Letters that print stay as they are, even outside ASCII. Quotes, backslashes and control
// characters are escaped, and so are combining marks and unusual spaces, which a reader could not
// see or tell apart in a message.
TEST(OlderPlayers, QuotedLiteralsEscapeWhatDoesNotPrint) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"O\"Neil \\ x", "\"O\\\"Neil \\\\ x\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("a\0b", 3), "\"a\\0b\""},
        {"d'Arc", "\"d'Arc\""},
        {"Jose\u0301", "\"Jose\\u{301}\""},  // a combining acute accent
        {"\u00e9\u00f8", "\"\u00e9\u00f8\""},
        {"a\u00a0b\u200bc", "\"a\\u{a0}b\\u{200b}c\""},
        {"a\u0085b\u2028", "\"a\\u{85}b\\u{2028}\""},
        {"\x7f", "\"\\u{7f}\""},
    };
    for (const Case& c : cases) EXPECT_EQ(quoted_literal(c.text), c.quoted) << c.text;
}

// Case and surrounding spaces do not matter for recognition. A text that is not recognised is kept
// exactly as stored, so two spaces stay two spaces and raise a notice, whereas an empty text
// counts as no title at all.
TEST(OlderPlayers, TitlesAreRecognisedOrKeptWithANotice) {
    struct Case {
        std::optional<std::string> title;
        std::optional<types::Title> recognised;
        std::optional<std::string> kept;
    };
    using types::Title;
    const std::vector<Case> cases = {
        {"gm", Title::Value::GM, std::nullopt},
        {" GM ", Title::Value::GM, std::nullopt},
        {"GM ", Title::Value::GM, std::nullopt},
        {"Wgm", Title::Value::WGM, std::nullopt},
        {"Grandmaster", std::nullopt, "Grandmaster"},
        {"  ", std::nullopt, "  "},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.value_or("(absent)"));
        const ReadPlayers read = read_one(named("Holm, Edda", c.title));
        EXPECT_EQ(read.players[0].second.title, c.recognised);
        EXPECT_EQ(read.players[0].second.title_text, c.kept);
        // Asserted, not merely expected, because the lines below read notices[0].
        ASSERT_EQ(read.notices.size(), c.kept ? 1U : 0U);
        if (c.kept) {
            EXPECT_EQ(read.notices[0].code(), "APP_TITLE_NOT_RECOGNIZED");
            EXPECT_EQ(read.notices[0].path(), "players[0].title");
            EXPECT_EQ(read.notices[0].message(), "the title \"" + *c.kept +
                                                     "\" is none of FIDE's titles; it is kept, with no title, until a "
                                                     "title is chosen");
        }
    }
    // A record's name notice comes before its title notice.
    const ReadPlayers both = read_one(named("Edda Holm", "Meister"));
    ASSERT_EQ(both.notices.size(), 2U);
    EXPECT_EQ(both.notices[0].code(), "APP_NAME_SPLIT_WITHOUT_COMMA");
    EXPECT_EQ(both.notices[1].code(), "APP_TITLE_NOT_RECOGNIZED");
}

// The one earlier rating becomes the international rating and the national one stays absent. An
// empty federation is read as no federation, not as a federation with an empty code.
TEST(OlderPlayers, RatingsAndDetailsAreCarriedOver) {
    EarlierPlayerDetails details{"Holm, Edda", 2100, std::nullopt, "", "1503014", std::nullopt, "1990-01-01"};
    const ReadPlayers read = read_one(details);
    const types::PlayerDetails& current = read.players[0].second;
    EXPECT_EQ(current.international_rating, 2100U);
    EXPECT_EQ(current.national_rating, std::nullopt);
    EXPECT_EQ(current.federation, std::nullopt);
    EXPECT_EQ(current.fide_id, "1503014");
    EXPECT_EQ(current.birth_date, "1990-01-01");
    details.federation = "NOR";
    details.rating.reset();
    const ReadPlayers again = read_one(details);
    EXPECT_EQ(again.players[0].second.federation, "NOR");
    EXPECT_EQ(again.players[0].second.international_rating, std::nullopt);

    // Players in the current shape are returned as they are. A missing given name raises no notice
    // here, since nothing was split.
    const DocumentPlayers current_shape{DocumentPlayers::Current{{player(2), types::PlayerDetails{}.with_surname("X")}}};
    const ReadPlayers unchanged = read_players(current_shape);
    EXPECT_EQ(unchanged.players, std::get<DocumentPlayers::Current>(current_shape.players));
    EXPECT_TRUE(unchanged.notices.empty());
}

}  // namespace
}  // namespace quorvane_application::document::players
