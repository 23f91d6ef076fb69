/*
 * Pins how the application's value types read loose text and numbers, and how they turn into the
 * core's types. Titles, player and tournament details are built through chained setters and read
 * back, while Player::into_parts and Outcome::core give either a converted value or an error that
 * is compared by code, message or value. Some refused inputs break two rules at once, which fixes
 * the order of the checks too. The last test starts from core outcomes and goes to the application
 * form and back.
 */
#include "quorvane_application/types.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace quorvane_application::types {
namespace {

using quorvane_core::domain::result::NominalOutcome;
using quorvane_core::domain::result::ParticipantOutcome;
using quorvane_core::domain::result::ResultCode;
using quorvane_core::domain::result::ResultRealization;

// Calls value() without looking at the result first, so it is only for fractions known to be
// valid; a zero denominator makes Points::make return an error, as the Points test below shows.
Points points(std::int64_t numerator, std::uint64_t denominator = 1) {
    return Points::make(numerator, denominator).value();
}

// from_code accepts a code only in its exact spelling, while recognize also accepts surrounding
// blanks and other letter case: " gm\t" gives nothing from the first and GM from the second.
// Neither joins or shortens words, so "G M" and "WGMX" fail in both.
TEST(Title, CodesAreExactRecognitionForgivesCaseAndSpace) {
    struct Case {
        std::string_view text;
        std::optional<Title> from_code;
        std::optional<Title> recognized;
    };
    const Case cases[] = {
        {"GM", Title::Value::GM, Title::Value::GM},
        {"gm", std::nullopt, Title::Value::GM},
        {" GM", std::nullopt, Title::Value::GM},
        {" gm\t", std::nullopt, Title::Value::GM},
        {"Wgm", std::nullopt, Title::Value::WGM},
        {"WCM", Title::Value::WCM, Title::Value::WCM},
        {"G M", std::nullopt, std::nullopt},
        {"WGMX", std::nullopt, std::nullopt},
        {"Grandmaster", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        // Only ASCII letters fold: a dotless or Turkish i is another letter.
        {"ım", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Title::from_code(c.text), c.from_code);
        EXPECT_EQ(Title::recognize(c.text), c.recognized);
    }
    // Casting 0 to 7 ties each code to its enumerator's number, so reordering the enum or putting
    // a value in the middle fails here even when the codes are still spelled right.
    std::vector<std::string> codes;
    for (int i = 0; i < 8; ++i) codes.push_back(Title(static_cast<Title::Value>(i)).display());
    EXPECT_EQ(codes, (std::vector<std::string>{"GM", "IM", "WGM", "FM", "WIM", "CM", "WFM", "WCM"}));
}

TEST(PlayerDetails, BuildersKeepTitleAndTextApartAndEmptyTextsAbsent) {
    // Text that names a title is stored as the title and not as text; other text is kept as
    // written, blanks included.
    PlayerDetails wfm = PlayerDetails{}.with_title_text("wfm");
    EXPECT_EQ(wfm.title, Title(Title::Value::WFM));
    EXPECT_FALSE(wfm.title_text);

    PlayerDetails candidate = PlayerDetails{}.with_title_text(" Candidate ");
    EXPECT_FALSE(candidate.title);
    EXPECT_EQ(candidate.title_text, " Candidate ");

    // The later setter decides for both fields: the empty text removes the GM set just before it
    // and is not stored itself.
    PlayerDetails neither = PlayerDetails{}.with_title(Title::Value::GM).with_title_text("");
    EXPECT_FALSE(neither.title);
    EXPECT_FALSE(neither.title_text);

    // A title set afterwards drops the earlier free text. candidate is moved from here, so it must
    // not be read further down.
    PlayerDetails im = std::move(candidate).with_title(Title::Value::IM);
    EXPECT_EQ(im.title, Title(Title::Value::IM));
    EXPECT_FALSE(im.title_text);

    // An empty id clears the one set before it instead of being ignored. The federation text is
    // not trimmed.
    PlayerDetails details = PlayerDetails{}.with_fide_id("1503014").with_fide_id("").with_federation("NED ");
    EXPECT_FALSE(details.fide_id);
    EXPECT_EQ(details.federation, "NED ");
    EXPECT_FALSE(PlayerDetails{}.with_sex("").with_birth_date(std::nullopt).sex);
}

TEST(PlayerDetails, FullName) {
    EXPECT_EQ(PlayerDetails{}.with_surname("Varga").with_given_name("Lena").full_name(), "Varga, Lena");
    EXPECT_EQ(PlayerDetails{}.with_surname("Varga").full_name(), "Varga");
    EXPECT_EQ(PlayerDetails{}.with_given_name("Lena").full_name(), "Lena");
    EXPECT_EQ(PlayerDetails{}.full_name(), "");
}

TEST(TournamentInfo, EmptyTextsAreAbsent) {
    TournamentInfo info = TournamentInfo{}
                              .with_name("Open")
                              .with_place("")
                              .with_chief_arbiter(std::nullopt)
                              .with_deputy_chief_arbiters({"A", "", "B"});
    EXPECT_EQ(info.name, "Open");
    EXPECT_FALSE(info.place);
    EXPECT_FALSE(info.chief_arbiter);
    EXPECT_EQ(info.deputy_chief_arbiters, (std::vector<std::string>{"A", "B"}));
}

TEST(SplitEarlierName, CommaFirstThenLastWordIsTheSurname) {
    struct Case {
        std::string_view name;
        SplitName split;
    };
    // The flag is true only where the surname was taken from the last of several words, with no
    // comma to mark it. The first comma splits, so "Smith,John,Jr" leaves "John,Jr" as the given
    // name. Without a comma, runs of blanks collapse: "Anna  Maria   van Dijk" gives "Dijk" and
    // "Anna Maria van".
    const Case cases[] = {
        {"Smith , John", {"Smith", "John", false}},
        {"Smith,John,Jr", {"Smith", "John,Jr", false}},
        {"John Smith", {"Smith", "John", true}},
        {"Anna  Maria   van Dijk", {"Dijk", "Anna Maria van", true}},
        {"Okafor", {"Okafor", "", false}},
        {"   ", {"", "", false}},
        {", John", {"", "John", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_earlier_name(c.name), c.split);
    }
}

TEST(Player, IntoPartsRefusesNumberZeroBeforeAnUnrecognisedTitle) {
    // Two things are wrong with this input, the number zero and a text that names no title; the
    // number is the one reported.
    Player both{PlayerDetails{}.with_title_text("Candidate"), 0u};
    auto refused = both.into_parts();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "APP_ZERO_NUMBER: TPN must be positive");

    Player titled{PlayerDetails{}.with_title_text("Candidate"), 5u};
    auto unrecognized = titled.into_parts();
    ASSERT_FALSE(unrecognized.ok());
    // The first field of the expected error is empty although the player carries number 5.
    EXPECT_EQ(unrecognized.error(), ApplicationError(errors::UnrecognizedTitle{std::nullopt, "Candidate"}));

    Player plain{PlayerDetails{}.with_surname("Berg"), 5u};
    auto parts = plain.into_parts();
    ASSERT_TRUE(parts.ok());
    EXPECT_EQ(parts.value().tpn, Tpn::make(5).value());
    EXPECT_EQ(parts.value().details.surname, "Berg");
    EXPECT_FALSE(Player{}.into_parts().value().tpn);
}

TEST(Points, AreTheKernelsAndRefuseAZeroDenominatorAsAValueError) {
    EXPECT_EQ(fmt::format("{}", points(2, 4)), "1/2");
    EXPECT_EQ(fmt::format("{}", points(4, 2)), "2");
    ApplicationError error = Points::make(1, 0).error();
    EXPECT_TRUE(std::holds_alternative<errors::InvalidValue>(error.which()));
    EXPECT_EQ(error.code(), "DOM_POINTS_ZERO_DENOMINATOR");
}

TEST(Outcome, CoreChecksRealizationThenNominalThenTheKernelsRules) {
    struct Case {
        const char* name;
        Outcome outcome;
        std::string_view code;
    };
    // WithdrewWithPoints is already a loss, so only its positive half point can be refused;
    // ForfeitLossWin has zero points, so only its win can.
    const Case cases[] = {
        {"ForfeitWinDraw", {{Nominal::Draw{}}, points(1, 2), {Realization::ForfeitWin{}}}, "DOM_RESULT_FORFEIT_WIN_NOT_WIN"},
        {"WithdrewWithPoints", {{Nominal::Loss{}}, points(1, 2), {Realization::Withdrew{}}},
         "DOM_RESULT_ABSENT_SIDE_POSITIVE_AWARD"},
        {"ForfeitLossWin", {{Nominal::Win{}}, points(0), {Realization::ForfeitLoss{}}}, "DOM_RESULT_ABSENT_SIDE_NOT_LOSS"},
        // The realization's code is checked before the nominal part is looked at.
        {"BadCodes", {{Nominal::Special{"Bad"}}, points(0), {Realization::Other{"Bad Code", true}}},
         "DOM_INVALID_RESULT_CODE"},
        {"BadNominalCode", {{Nominal::Special{""}}, points(0), {Realization::Played{}}}, "DOM_INVALID_RESULT_CODE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto core = c.outcome.core();
        ASSERT_FALSE(core.ok());
        EXPECT_EQ(core.error().code(), c.code);
        EXPECT_TRUE(std::holds_alternative<errors::InvalidValue>(core.error().which()));
    }
    ApplicationError bad_award = Award{{Nominal::Special{"Half Point"}}, points(1, 2)}.core().error();
    EXPECT_EQ(bad_award.code(), "DOM_INVALID_RESULT_CODE");
}

TEST(Outcome, FromCoreAndBackIsTheSameOutcome) {
    auto code = [](std::string_view text) { return ResultCode::make(text).value(); };
    // The list includes a negative award: a forfeit loss worth -1 point must survive the round
    // trip unchanged.
    const ParticipantOutcome outcomes[] = {
        ParticipantOutcome::make(NominalOutcome::win(), points(1), ResultRealization::played()).value(),
        ParticipantOutcome::make(NominalOutcome::draw(), points(1, 2), ResultRealization::unplayed()).value(),
        ParticipantOutcome::make(NominalOutcome::loss(), points(0), ResultRealization::withdrew()).value(),
        ParticipantOutcome::make(NominalOutcome::win(), points(1), ResultRealization::forfeit_win()).value(),
        ParticipantOutcome::make(NominalOutcome::loss(), points(-1), ResultRealization::forfeit_loss()).value(),
        ParticipantOutcome::make(NominalOutcome::special(code("trf:h")), points(1, 2),
                                 ResultRealization::other(code("trf:short_game"), false))
            .value(),
    };
    for (const ParticipantOutcome& outcome : outcomes) {
        Outcome application = Outcome::from_core(outcome);
        auto back = application.core();
        ASSERT_TRUE(back.ok()) << back.error().message();
        EXPECT_EQ(back.value(), outcome);
    }
    // Index 5 is the special outcome at the end of the array above; a row inserted before it would
    // shift it.
    Outcome other = Outcome::from_core(outcomes[5]);
    EXPECT_EQ(other.nominal, Nominal{Nominal::Special{"trf:h"}});
    EXPECT_EQ(other.realization, (Realization{Realization::Other{"trf:short_game", false}}));
}

}  // namespace
}  // namespace quorvane_application::types
