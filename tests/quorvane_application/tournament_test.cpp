/*
 * Exercises the whole life of a tournament object: a set-up or an imported snapshot is checked and
 * turned into a tournament, which is then queried for rounds, players, games and scoring, edited
 * through a draft and committed. Most refusals are compared by error code or by full message,
 * since callers see both. Table-driven tests build a new set-up or configuration for each case, so
 * one case cannot leak settings into the next. The limits on points are pinned with values on both
 * sides of each bound. Helpers such as `created`, `imported`, `two_rounds` and `with_rounds` come
 * from the support header.
 */
#include "quorvane_application/tournament.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/tournament_support.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::tournament {
namespace {

using namespace quorvane_application::testing_support;
using quorvane_core::arguments::Argument;
using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ParticipantArgument;
using quorvane_core::rules::config::configuration::RandomEvent;
using quorvane_core::rules::config::configuration::RandomMethod;
using quorvane_core::rules::config::parameter::ConfiguredValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using types::GameId;
using types::Nominal;
using types::Realization;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

// Sixteen different bytes, so a swapped or dropped byte would show when the identity is read back
// from the tournament.
const document::TournamentIdentity kIdentity({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

// Passing `std::nullopt` leaves the pairing number for the set-up to assign, while a value, even
// 0, is taken as given and checked when the tournament is made.
Player numbered(std::string surname, std::optional<std::uint32_t> tpn) {
    return Player{PlayerDetails{}.with_surname(std::move(surname)), tpn};
}

// Returns the value together with its source, so an expectation on it checks who set the parameter
// as well as what it was set to.
std::optional<ConfiguredValue> stored(const Tournament& tournament, quorvane_core::rules::config::parameter::ParameterId id) {
    return tournament.snapshot().configuration().value(id, ScopeKey::tournament());
}

// The identifier is matched exactly. The near misses differ by one year, by capital letters and by
// a trailing space, so trimming the text or ignoring case would make this test fail. The error
// carries the refused text unchanged.
TEST(Ruleset, OnlyTheFideDutchIdentifierByteForByte) {
    ASSERT_TRUE(Ruleset::of("fide:dutch:2026-02-01").ok());
    EXPECT_EQ(Ruleset::of("fide:dutch:2026-02-01").value().id().text(), "fide:dutch:2026-02-01");
    for (std::string_view other : {"fide:dutch:2025-02-01", "FIDE:dutch:2026-02-01", "fide:dutch:2026-02-01 ", ""}) {
        SCOPED_TRACE(other);
        auto refused = Ruleset::of(other);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), ApplicationError(errors::UnsupportedRuleset{std::string(other)}));
    }
    // Adding or removing a parameter breaks this count on purpose. The tests here set eight valid
    // ones by name: the rounds, the initial colour, the points of win, draw and loss, and the
    // points of the bye, of an absence and of rounds missed by a late entry.
    EXPECT_EQ(Ruleset::schema().definitions().size(), 8u);
    auto registry = Ruleset::registry();
    EXPECT_EQ(registry.resolve("fide:dutch:2026-02-01").value().text(), "fide:dutch:2026-02-01");
}

// Three outcomes have to stay apart: a known option, a parameter that takes no options, and an
// error. An undefined parameter and an undefined option fail with different codes, because only
// the first is a matter of the schema.
TEST(Choice, NamesAnOptionOfAChoiceParameter) {
    const Schema& schema = Ruleset::schema();
    EXPECT_EQ(choice(schema, "swiss.initial_colour", "black").value(), ParameterValue::choice("black"));
    // A parameter of another type gives a truth value, for the schema's check to refuse.
    EXPECT_EQ(choice(schema, "swiss.pab.points", "black").value(), ParameterValue::boolean(false));
    // The outside text the error names is gone once the error is returned.
    auto undefined = choice(schema, std::string("swiss.colour_of_") + "board", "white");
    ASSERT_FALSE(undefined.ok());
    EXPECT_EQ(undefined.error().message(),
              "CFG_UNDEFINED_PARAMETER: parameter swiss.colour_of_board is not defined by the schema");
    auto green = choice(schema, "swiss.initial_colour", "green");
    ASSERT_FALSE(green.ok());
    EXPECT_EQ(green.error().message(), "APP_UNKNOWN_OPTION: \"green\" is not an option of swiss.initial_colour");
}

// Checks what a set-up adds by itself: no players, no rounds, no random events, and no stored
// value beyond the one given.
TEST(TournamentSetup, RoundsOnlyGivesAnEmptyTournamentWithThatOneValue) {
    TournamentSetup setup;
    setup.number_of_rounds(9);
    setup.info = TournamentInfo{}.with_name("Spring Open");
    setup.identity = kIdentity;
    Tournament tournament = created(setup);

    const Snapshot& snapshot = tournament.snapshot();
    EXPECT_EQ(snapshot.tournament().value(), 1u);
    EXPECT_EQ(snapshot.ruleset().text(), "fide:dutch:2026-02-01");
    EXPECT_TRUE(snapshot.enrolments().empty());
    EXPECT_TRUE(snapshot.rounds().empty());
    // Schema defaults are not copied into the configuration. If they were, this count would exceed
    // one, and a later refusal could no longer tell a given value from a default.
    ASSERT_EQ(snapshot.configuration().values().size(), 1u);
    EXPECT_EQ(stored(tournament, parameters::kNumberOfRounds),
              (ConfiguredValue{ParameterValue::integer(9), ValueSource::TournamentDefined}));
    EXPECT_TRUE(snapshot.configuration().random_events().empty());
    // With no rounds recorded the next one is round 1, as the numbering starts at 1 and not at 0.
    EXPECT_EQ(tournament.next_round(), round(1));
    EXPECT_EQ(tournament.number_of_rounds(), 9u);
    EXPECT_EQ(tournament.info().name, "Spring Open");
    EXPECT_EQ(tournament.identity(), kIdentity);
    EXPECT_EQ(tournament.decision_policy(), default_decision_policy());
    EXPECT_FALSE(tournament.saved_by());
}

// Missing numbers continue from the largest given one and do not fill gaps. Here the largest is 5,
// so Ahn gets 6 and Chen gets 7, although 1, 3 and 4 are free.
TEST(TournamentSetup, PlayersWithoutANumberComeAfterEveryGivenNumber) {
    TournamentSetup setup;
    setup.players = {numbered("Ahn", std::nullopt), numbered("Berg", 5), numbered("Chen", std::nullopt),
                     numbered("Dorn", 2)};
    Tournament tournament = created(setup);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> numbers;
    std::vector<std::string> names;
    for (const PlayerInfo& info : tournament.players()) {
        numbers.emplace_back(info.player.value(), info.tpn.value());
        names.push_back(info.full_name());
        EXPECT_EQ(info.entry, round(1));
        EXPECT_FALSE(info.withdrawal);
    }
    // The first of each pair is the player id, which follows the order of the list from 1, and the
    // second is the pairing number. The two are independent: Dorn is player 4 with number 2.
    EXPECT_EQ(numbers, (std::vector<std::pair<std::uint64_t, std::uint32_t>>{{1, 6}, {2, 5}, {3, 7}, {4, 2}}));
    EXPECT_EQ(names, (std::vector<std::string>{"Ahn", "Berg", "Chen", "Dorn"}));
    EXPECT_EQ(tournament.player_details().size(), 4u);
}

// Covers the integer, choice and points kinds in one accepted set-up. The order 3 > 1 > 0 must
// hold, or creation would be refused by the scoring check before anything could be read back.
TEST(TournamentSetup, AcceptsEveryKindOfSettingItsSchemaAllows) {
    TournamentSetup setup;
    setup.number_of_rounds(7)
        .initial_colour(ChessColour::Black)
        .set("scoring.points.win", {Setting::Points{points(3)}}, Origin::TournamentDefined)
        .set("scoring.points.draw", {Setting::Points{points(1)}}, Origin::TournamentDefined)
        .set("swiss.pab.points", {Setting::Points{points(1, 2)}}, Origin::TournamentDefined);
    Tournament tournament = created(setup);
    // `initial_colour` takes no origin, and the helper records the colour as externally supplied.
    // The refusal table below shows that the same parameter is not accepted from the tournament's
    // own regulations.
    EXPECT_EQ(stored(tournament, parameters::kInitialColour),
              (ConfiguredValue{ParameterValue::choice("black"), ValueSource::ExternallySupplied}));
    EXPECT_EQ(stored(tournament, parameters::kPabPoints),
              (ConfiguredValue{ParameterValue::points(points(1, 2)), ValueSource::TournamentDefined}));
    auto scoring = tournament.scoring();
    ASSERT_TRUE(scoring.ok());
    EXPECT_EQ(scoring.value().win, points(3));
    EXPECT_EQ(scoring.value().draw, points(1));
    EXPECT_EQ(scoring.value().loss, points(0));  // the schema's default
}

// One refused set-up: `given` edits a new set-up in place, and `code` is the error expected from
// `create`. The function returns nothing, so a bad setting can only surface when the tournament is
// made.
struct RefusedSetup {
    const char* name;
    std::function<void(TournamentSetup&)> given;
    std::string_view code;
};
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the struct as raw bytes instead of the case name.
void PrintTo(const RefusedSetup& setup, std::ostream* out) { *out << setup.name; }

class TournamentSetupRefusal : public ::testing::TestWithParam<RefusedSetup> {};

// Only one error comes back however many things are wrong, so a case with two faults also fixes
// the order of the checks.
TEST_P(TournamentSetupRefusal, GivesTheFirstRefusal) {
    TournamentSetup setup;
    GetParam().given(setup);
    auto refused = setup.create();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), GetParam().code) << refused.error().message();
}

// Wrongly formed names and unknown names have separate codes: `Swiss.Rounds` and `rounds` are not
// identifiers, while `swiss.number_of_games` is well formed but names nothing. In the case beyond
// the largest number, B holds 4294967295 and A, having no number, is held at the same value, so
// the two collide and the result is inconsistent.
const RefusedSetup kRefusedSetups[] = {
    {"RoundsSetTwice", [](TournamentSetup& s) { s.number_of_rounds(9).number_of_rounds(7); }, "CFG_ALREADY_SET"},
    {"RoundsByTheOrganizer",
     [](TournamentSetup& s) { s.set("swiss.number_of_rounds", {Setting::Integer{9}}, Origin::OrganizerDefined); },
     "CFG_SOURCE_NOT_ALLOWED"},
    {"InitialColourByTheTournament",
     [](TournamentSetup& s) { s.set("swiss.initial_colour", {Setting::Choice{"white"}}, Origin::TournamentDefined); },
     "CFG_SOURCE_NOT_ALLOWED"},
    {"GreenInitialColour",
     [](TournamentSetup& s) { s.set("swiss.initial_colour", {Setting::Choice{"green"}}, Origin::ExternallySupplied); },
     "APP_UNKNOWN_OPTION"},
    // An option name for points is a truth value for the schema, not an unknown option.
    {"ChoiceForPoints",
     [](TournamentSetup& s) { s.set("scoring.points.draw", {Setting::Choice{"half"}}, Origin::TournamentDefined); },
     "CFG_VALUE_TYPE_MISMATCH"},
    {"TruthValueForRounds",
     [](TournamentSetup& s) { s.set("swiss.number_of_rounds", {Setting::Boolean{true}}, Origin::TournamentDefined); },
     "CFG_VALUE_TYPE_MISMATCH"},
    {"NoRounds", [](TournamentSetup& s) { s.number_of_rounds(0); }, "CFG_VALUE_OUT_OF_RANGE"},
    {"NotAnIdentifier",
     [](TournamentSetup& s) { s.set("Swiss.Rounds", {Setting::Integer{9}}, Origin::TournamentDefined); },
     "CFG_INVALID_PARAMETER_ID"},
    {"OneSegment", [](TournamentSetup& s) { s.set("rounds", {Setting::Integer{9}}, Origin::TournamentDefined); },
     "CFG_INVALID_PARAMETER_ID"},
    {"UnknownName",
     [](TournamentSetup& s) { s.set("swiss.number_of_games", {Setting::Integer{9}}, Origin::TournamentDefined); },
     "CFG_UNKNOWN_PARAMETER_NAME"},
    // A win worth nothing would take the pairing-allocated bye from everyone who missed a round;
    // it is not worth more than the draw either.
    {"WinWorthNothing",
     [](TournamentSetup& s) { s.set("scoring.points.win", {Setting::Points{points(0)}}, Origin::TournamentDefined); },
     "APP_SCORING_NOT_ORDERED"},
    {"WinWorthLessThanNothing",
     [](TournamentSetup& s) {
         // Minus one half is below the default draw of 1/2, so it fails the same comparison as a
         // win of 0.
         s.set("scoring.points.win", {Setting::Points{points(-1, 2)}}, Origin::TournamentDefined);
     },
     "APP_SCORING_NOT_ORDERED"},
    {"SameNumberTwice", [](TournamentSetup& s) { s.players = {numbered("A", 5), numbered("B", 5)}; },
     "APP_INCONSISTENT"},
    // The next free number stops at the largest one instead of wrapping to 0.
    {"NumbersBeyondTheLargest",
     [](TournamentSetup& s) { s.players = {numbered("A", std::nullopt), numbered("B", 4294967295u)}; },
     "APP_INCONSISTENT"},
    {"NumberZero", [](TournamentSetup& s) { s.players = {numbered("A", 0u)}; }, "APP_ZERO_NUMBER"},
    {"TitleWordNoTitle",
     [](TournamentSetup& s) { s.players = {Player{PlayerDetails{}.with_title_text("Candidate"), std::nullopt}}; },
     "APP_UNRECOGNIZED_TITLE"},
    // Settings are checked before players.
    {"SettingBeforePlayer",
     [](TournamentSetup& s) {
         // Alone, this player would give `APP_ZERO_NUMBER`, as the case above shows. The settings
         // code expected here therefore proves which check runs first, and assigning the players
         // before the rounds makes no difference.
         s.players = {numbered("A", 0u)};
         s.number_of_rounds(0);
     },
     "CFG_VALUE_OUT_OF_RANGE"},
};
// The case names become part of the test names, so GoogleTest needs them to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TournamentSetupRefusal, ::testing::ValuesIn(kRefusedSetups),
                         [](const auto& info) { return std::string(info.param.name); });

// The general code `APP_INCONSISTENT` says little on its own. The builder's own violation has to
// travel inside the error for a caller to learn what clashed.
TEST(TournamentSetup, DuplicateNumbersCarryTheBuildersViolation) {
    TournamentSetup setup;
    setup.players = {numbered("A", 5), numbered("B", 5)};
    auto refused = setup.create();
    ASSERT_FALSE(refused.ok());
    const auto* inconsistent = std::get_if<errors::Inconsistent>(&refused.error().which());
    ASSERT_NE(inconsistent, nullptr);
    // Two players sharing the number 5 count as one violation, not as one for each player. The
    // assertion also guards the index on the next line.
    ASSERT_EQ(inconsistent->violations.size(), 1u);
    EXPECT_EQ(inconsistent->violations[0].code(), "SNP_DUPLICATE_PAIRING_NUMBER");
}

using Scoring = std::vector<std::pair<std::string_view, Points>>;

/// The refusal of a set-up of the rounds with these points, tournament defined; none when the
/// tournament is made.
std::optional<ApplicationError> refusal_of(std::uint32_t rounds, const Scoring& scoring) {
    TournamentSetup setup;
    setup.number_of_rounds(rounds);
    // Parameters left out of the list stay unset and fall back to their schema defaults, so an
    // empty scoring tests the defaults alone.
    for (const auto& [parameter, given] : scoring)
        setup.set(parameter, {Setting::Points{given}}, Origin::TournamentDefined);
    auto made = setup.create();
    if (made.ok()) return std::nullopt;
    return std::move(made).error();
}

// The standings rank by points and compare every round with a draw: a scoring that does not
// order a win above a draw above a loss, and a loss at 0 or more, is refused at set-up, naming
// the three values and which of them nobody gave.
TEST(ScoringOrder, RefusesAScoringThatDoesNotOrderTheResults) {
    // `problem` is the keyword expected as the first argument of the refusal, and `message` is
    // only the part that follows the fixed sentence about win, draw and loss.
    struct Case {
        const char* name;
        Scoring scoring;
        std::string_view problem;  // empty: accepted
        std::string_view message = "";
    };
    // Each refused case breaks exactly one of the three comparisons, so the expected keyword does
    // not depend on the order of the checks. With a loss of 1 and defaults elsewhere, the win of 1
    // still beats the draw of 1/2, and only the draw against the loss fails. Equal values are
    // refused too, except that a loss of exactly 0 is allowed.
    const Case cases[] = {
        {"Defaults", {}, ""},
        {"ThreeOneZero", {{"scoring.points.win", points(3)}, {"scoring.points.draw", points(1)}}, ""},
        {"LossAboveZero", {{"scoring.points.win", points(3)}, {"scoring.points.draw", points(2)},
                           {"scoring.points.loss", points(1)}}, ""},
        {"SmallWinWithASmallerDraw", {{"scoring.points.win", points(1, 2)}, {"scoring.points.draw", points(1, 4)}}, ""},
        // What the defaults make of a small win: it is not worth more than the default draw.
        {"WinBelowTheDefaultDraw", {{"scoring.points.win", points(1, 4)}}, "win_not_above_draw",
         "scoring.points.win 1/4 is not more than scoring.points.draw 1/2 by default"},
        {"DrawAboveTheWin", {{"scoring.points.win", points(1)}, {"scoring.points.draw", points(2)}},
         "win_not_above_draw", "scoring.points.win 1 is not more than scoring.points.draw 2"},
        {"DrawAsMuchAsTheWin", {{"scoring.points.draw", points(1)}}, "win_not_above_draw",
         "scoring.points.win 1 by default is not more than scoring.points.draw 1"},
        {"WinOfNothing", {{"scoring.points.win", points(0)}}, "win_not_above_draw",
         "scoring.points.win 0 is not more than scoring.points.draw 1/2 by default"},
        {"LossAsMuchAsTheWin", {{"scoring.points.loss", points(1)}}, "draw_not_above_loss",
         "scoring.points.draw 1/2 by default is not more than scoring.points.loss 1"},
        {"LossAboveTheWin", {{"scoring.points.win", points(2)}, {"scoring.points.draw", points(1)},
                             {"scoring.points.loss", points(3)}}, "draw_not_above_loss",
         "scoring.points.draw 1 is not more than scoring.points.loss 3"},
        {"DrawAndLossNothing", {{"scoring.points.draw", points(0)}, {"scoring.points.loss", points(0)}},
         "draw_not_above_loss", "scoring.points.draw 0 is not more than scoring.points.loss 0"},
        {"NegativeLoss", {{"scoring.points.loss", points(-1, 2)}}, "loss_below_zero",
         "scoring.points.loss -1/2 is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ApplicationError> refused = refusal_of(9, c.scoring);
        // Compares whether there was a refusal at all, and prints the message of an unexpected
        // one. Stopping here also keeps the later lines from reading an error that is not there.
        ASSERT_EQ(refused.has_value(), !c.problem.empty()) << (refused ? refused->message() : "");
        if (!refused) continue;
        EXPECT_EQ(refused->message(),
                  fmt::format("APP_SCORING_NOT_ORDERED: the points of a win, a draw and a loss must satisfy win > "
                              "draw > loss >= 0, and {}",
                              c.message));
        const auto arguments = refused->arguments();
        // One keyword for the problem, then a value and a source for each of win, draw and loss.
        ASSERT_EQ(arguments.size(), 7u);
        EXPECT_EQ(std::get<quorvane_core::arguments::KeywordArgument>(arguments[0].value.value).word, c.problem);
        // The scoring refusal belongs to the same error alternative as other bad configuration, so
        // callers that branch on the kind need no extra case.
        EXPECT_TRUE(std::holds_alternative<errors::InvalidConfiguration>(refused->which()));
    }
}

TEST(ScoringOrder, NamesEachValueAsGivenOrByDefault) {
    // A win of 1/4 loses against the default draw of 1/2, so a refusal is certain and can be
    // dereferenced. The arguments are copied into a local because the refusal is a temporary that
    // ends with this statement.
    const auto arguments = refusal_of(9, {{"scoring.points.win", points(1, 4)}})->arguments();
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {
        {"win", "1/4"}, {"win_source", "given"},   {"draw", "1/2"},
        {"draw_source", "default"}, {"loss", "0"}, {"loss_source", "default"}};
    ASSERT_EQ(arguments.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        // The offset of one skips the problem keyword, which the previous test checks.
        const Argument& argument = arguments[i + 1];
        EXPECT_EQ(argument.name, expected[i].first);
        // Sources arrive as keywords and point values as text. Testing for the keyword first lets
        // one table of strings serve both kinds.
        if (const auto* keyword = std::get_if<quorvane_core::arguments::KeywordArgument>(&argument.value.value))
            EXPECT_EQ(keyword->word, expected[i].second);
        else
            EXPECT_EQ(argument, Argument::text(expected[i].first, expected[i].second));
    }
}

// The engine adds points exactly in 64 bits, and the standings hold every tie-break in 64 bits:
// a scoring whose totals over the rounds they cannot hold is refused at set-up, naming the
// points that pass the bound, instead of stopping the tournament rounds later.
TEST(PointsRange, RefusesAScoringTheEngineOrTheStandingsCannotAddUp) {
    // `rounds` varies here because the bound on points depends on it. `problem` separates points
    // that are too large (`total`) from fractions that are too fine (`denominator`).
    struct Case {
        const char* name;
        std::uint32_t rounds;
        Scoring scoring;
        std::string_view problem;  // empty: accepted
        Scoring named = {};        // the points the refusal names, in the scoring's order
    };
    // Half of this value, rounded down, plus one is exactly 2^62, which the cases below use
    // without any signed overflow.
    constexpr std::int64_t kLargest = INT64_MAX;
    // Points are counted in the common fraction of the whole scoring. A win of 128 with the
    // default draw of 1/2 is 256 halves, and 256 * (2^32 - 1) is 2^40 - 256, just inside; 257
    // halves go past. The cases at the standings' bound set the draw to 1 so that the unit is a
    // whole point: 2 * 2^29 is exactly 2^30, whereas halves would double it. For denominators,
    // 65536 * 65537 is 4295032832, above the limit of 4294967295.
    const Case cases[] = {
        {"Usual", 11, {}, ""},
        {"ThreeForAWin", 13, {{"scoring.points.win", points(3)}, {"scoring.points.draw", points(1)}}, ""},
        // A thousandth of a point over a million rounds is still within the bound.
        {"Thousandths", 1000000, {{"scoring.points.draw", points(1, 1000)}}, ""},
        // Wins and halves over the largest number of rounds there is.
        {"EveryRoundNumber", 4294967295U, {}, ""},
        // The engine's bound: a win of 2^8 halves over 2^32 - 1 rounds stays below 2^40; one more
        // half does not.
        {"AtTheEnginesBound", 4294967295U, {{"scoring.points.win", points(128)}}, ""},
        {"JustPastTheEnginesBound", 4294967295U, {{"scoring.points.win", points(257, 2)}}, "total",
         {{"scoring.points.win", points(257, 2)}}},
        // The standings' bound: a round's largest points over the rounds at most 2^30, the rounds
        // counted up to 65,536.
        {"AtTheStandingsBound", 2, {{"scoring.points.win", points(1 << 29)}, {"scoring.points.draw", points(1)}},
         ""},
        {"JustPastTheStandingsBound", 2,
         {{"scoring.points.win", points((1 << 29) + 1)}, {"scoring.points.draw", points(1)}}, "total",
         {{"scoring.points.win", points((1 << 29) + 1)}}},
        {"StandingsCountTheFirstRoundsOnly", 1000000, {{"scoring.points.win", points(1 << 13)},
                                                       {"scoring.points.draw", points(1)}}, ""},
        {"WinPastTheBoundAlone", 1, {{"scoring.points.win", points(std::int64_t{1} << 41)}}, "total",
         {{"scoring.points.win", points(std::int64_t{1} << 41)}}},
        {"WinOfTwoToTheSixtySecond", 9, {{"scoring.points.win", points(kLargest / 2 + 1)}}, "total",
         {{"scoring.points.win", points(kLargest / 2 + 1)}}},
        {"ByeOfTheLargestPoints", 9, {{"swiss.pab.points", points(kLargest)}}, "total",
         {{"swiss.pab.points", points(kLargest)}}},
        // An absence counts by its size, below zero too.
        {"AbsenceFarBelowZero", 9, {{"swiss.absence.points", points(-(std::int64_t{1} << 40))}}, "total",
         {{"swiss.absence.points", points(-(std::int64_t{1} << 40))}}},
        {"DrawOfATinyFraction", 9, {{"scoring.points.draw", points(1, std::uint64_t{1} << 63)}}, "denominator",
         {{"scoring.points.draw", points(1, std::uint64_t{1} << 63)}}},
        // Each denominator alone is small; together they are not, and both are named.
        {"CommonDenominator", 9,
         {{"scoring.points.win", points(1, 65536)}, {"scoring.points.draw", points(1, 65537)}}, "denominator",
         {{"scoring.points.win", points(1, 65536)}, {"scoring.points.draw", points(1, 65537)}}},
        {"DrawAndByeTogether", 9,
         {{"scoring.points.draw", points(1, std::uint64_t{1} << 31)}, {"swiss.pab.points", points(1, 3)}},
         "denominator",
         {{"scoring.points.draw", points(1, std::uint64_t{1} << 31)}, {"swiss.pab.points", points(1, 3)}}},
        // The absence's thirds and the default draw's halves made the denominator first, but the
        // late entry's points alone pass the bound: they alone are named.
        {"FineEnoughAlone", 9,
         {{"swiss.absence.points", points(1, 3)},
          {"swiss.late_entry.missed_round_points", points(1, std::uint64_t{1} << 32)}},
         "denominator", {{"swiss.late_entry.missed_round_points", points(1, std::uint64_t{1} << 32)}}},
        {"AbsenceOfAnOddFraction", 9, {{"swiss.absence.points", points(1, 4294967311)}}, "denominator",
         {{"swiss.absence.points", points(1, 4294967311)}}},
        // 2^32: the square of the common denominator would not fit 64 bits.
        {"DenominatorOfTwoToTheThirtySecond", 9, {{"swiss.absence.points", points(1, std::uint64_t{1} << 32)}},
         "denominator", {{"swiss.absence.points", points(1, std::uint64_t{1} << 32)}}},
        {"LargestDenominator", 9,
         {{"scoring.points.win", points(2, 4294967295)}, {"scoring.points.draw", points(1, 4294967295)}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ApplicationError> refused = refusal_of(c.rounds, c.scoring);
        ASSERT_EQ(refused.has_value(), !c.problem.empty()) << (refused ? refused->message() : "");
        if (!refused) continue;
        EXPECT_EQ(refused->code(), "APP_SCORING_OUT_OF_RANGE") << refused->message();
        const auto arguments = refused->arguments();
        // The two problems carry different arguments, so only a lower bound is common to both. It
        // covers the three indexes read below.
        ASSERT_GE(arguments.size(), 5u);
        EXPECT_EQ(std::get<quorvane_core::arguments::KeywordArgument>(arguments[0].value.value).word, c.problem);
        // An excessive total is blamed on a single parameter, given as a name and a value, whereas
        // a denominator can need several parameters and so comes as two lists.
        if (c.problem == "total") {
            // Guards the index into `named` against a case that was entered without its expected
            // points.
            ASSERT_EQ(c.named.size(), 1u);
            EXPECT_EQ(arguments[1], Argument::parameter("parameter", c.named[0].first));
            EXPECT_EQ(arguments[2], Argument::text("given", c.named[0].second.display()));
            continue;
        }
        // The points that together need the common denominator, as lists in the same order.
        quorvane_core::arguments::ListArgument parameters{quorvane_core::arguments::ScalarKind::Parameter, {}};
        quorvane_core::arguments::ListArgument values{quorvane_core::arguments::ScalarKind::Text, {}};
        // Both lists are filled in the same pass, so entry i of one belongs to entry i of the
        // other. The empty argument names are irrelevant, as only the value part is kept.
        for (const auto& [parameter, given] : c.named) {
            parameters.items.push_back(Argument::parameter("", parameter).value);
            values.items.push_back(Argument::text("", given.display()).value);
        }
        EXPECT_EQ(arguments[1], (Argument{"parameters", {std::move(parameters)}}));
        EXPECT_EQ(arguments[2], (Argument{"values", {std::move(values)}}));
    }
}

// The limit is the smaller of two shares: 2^30 divided by the rounds, counted up to 65,536, and
// 2^40 divided by all the rounds. They meet at 2^26 rounds, where both give 2^14.
TEST(PointsRange, ThePerRoundLimitFollowsTheRounds) {
    // No rounds gives the same limit as one round, so a set-up without a number of rounds has a
    // defined limit and no division by zero.
    EXPECT_EQ(points_per_round_limit(0), std::uint64_t{1} << 30);
    EXPECT_EQ(points_per_round_limit(1), std::uint64_t{1} << 30);
    // The division rounds down, here to 357913941, so that the limit times the rounds never passes
    // 2^30.
    EXPECT_EQ(points_per_round_limit(3), (std::uint64_t{1} << 30) / 3);
    // From 65,536 rounds on the standings' share stays, until the engine's total is smaller.
    EXPECT_EQ(points_per_round_limit(65536), std::uint64_t{1} << 14);
    // The engine's share at a million rounds would be 1099511, far above 2^14, so the standings
    // still decide.
    EXPECT_EQ(points_per_round_limit(1000000), std::uint64_t{1} << 14);
    // Now the engine decides: 2^40 / 2^27 is 2^13, half of what the standings would allow.
    EXPECT_EQ(points_per_round_limit(std::uint64_t{1} << 27), std::uint64_t{1} << 13);
    // The quotient is a little over 256 and is cut to 256. These are units of the common fraction,
    // so with halves the largest win is 128 points.
    EXPECT_EQ(points_per_round_limit(4294967295U), 256u);
}

// The refusal names the values given, the common fraction they are counted in and what gives
// it, and the rounds with their plural.
TEST(PointsRange, SaysWhatThePointsAreAndWhatTheBoundIs) {
    // `message` leaves out the error code, which the loop puts in front of it.
    struct Case {
        const char* name;
        std::uint32_t rounds;
        Scoring scoring;
        std::string_view message;
    };
    // With the default draw a win of 2^40 is counted in halves as 2199023255552, and the text has
    // to say where the halves come from. Whole points need no such clause, and over 9 rounds the
    // limit is 2^30 / 9, cut to 119304647. In the case of three, 65535 * 65537 is exactly
    // 4294967295 and still allowed; only the 2 from the default draw doubles it to 8589934590.
    const Case cases[] = {
        {"HalvesOfTheDefaultDraw", 1, {{"scoring.points.win", points(std::int64_t{1} << 40)}},
         "the points scoring.points.win 1099511627776 over 1 round are more than the engine adds up and ranks "
         "exactly: counted in 1/2, the common fraction of all the tournament's points (the finest of them "
         "scoring.points.draw 1/2 by default), they are 2199023255552, and a round's points over 1 round may be "
         "at most 1073741824"},
        {"WholePoints", 9, {{"scoring.points.win", points(std::int64_t{1} << 40)}, {"scoring.points.draw", points(1)}},
         "the points scoring.points.win 1099511627776 over 9 rounds are more than the engine adds up and ranks "
         "exactly: a round's points over 9 rounds may be at most 119304647"},
        {"FinerThanTheEngineCounts", 9, {{"scoring.points.draw", points(1, std::uint64_t{1} << 33)}},
         "the points scoring.points.draw 1/8589934592 are a finer fraction than the engine adds up exactly: all "
         "points of the tournament together would need the common denominator 8589934592, and it may be at most "
         "4294967295"},
        {"FinerTogether", 9,
         {{"scoring.points.draw", points(1, std::uint64_t{1} << 31)}, {"swiss.pab.points", points(1, 3)}},
         "the points scoring.points.draw 1/2147483648 and swiss.pab.points 1/3 are together a finer fraction than "
         "the engine adds up exactly: their common denominator would be 6442450944, and it may be at most "
         "4294967295"},
        // Three named, one of them nobody gave.
        // Any two of them are within the bound, so all three are named.
        {"ThreeTogether", 9,
         {{"swiss.absence.points", points(1, 65535)}, {"swiss.late_entry.missed_round_points", points(1, 65537)}},
         "the points scoring.points.draw 1/2 by default, swiss.absence.points 1/65535 and "
         "swiss.late_entry.missed_round_points 1/65537 are together a finer fraction than the engine adds up "
         "exactly: their common denominator would be 8589934590, and it may be at most 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ApplicationError> refused = refusal_of(c.rounds, c.scoring);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), fmt::format("APP_SCORING_OUT_OF_RANGE: {}", c.message));
    }
}

// The drawn value cannot be predicted, so the test can only ask that two set-ups differ. It also
// shows that a set-up with nothing filled in is accepted.
TEST(TournamentSetup, DrawsAnIdentityWhenNoneIsGiven) {
    Tournament first = created(TournamentSetup{});
    Tournament second = created(TournamentSetup{});
    EXPECT_NE(first.identity(), second.identity());
}

// GoogleTest builds a new fixture for each test, so the tournament is never shared. It has two
// recorded rounds out of five scheduled, and only player 1 has details, which lets the tests
// compare known and missing names.
class RecordedRounds : public ::testing::Test {
protected:
    Tournament tournament = imported(two_rounds(with_rounds(5)),
                                     {{player(1), PlayerDetails{}.with_surname("Varga").with_given_name("Lena")}});
};

// Round 1 is complete and round 2 is not, so the states cover a win, a draw, a game without a
// result and an adjourned game.
TEST_F(RecordedRounds, GamesShowTheirStatesInRoundOrder) {
    using Completed = GameState::Completed;
    std::vector<Game> first = tournament.games(round(1));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].game, game(1));
    EXPECT_EQ(first[0].round, round(1));
    EXPECT_EQ(first[0].white, player(1));
    EXPECT_EQ(first[0].black, player(2));
    const auto* won = std::get_if<Completed>(&first[0].state.value);
    ASSERT_NE(won, nullptr);
    // Each side has its own outcome, with the nominal result, the points and how it came about.
    // Checking both sides catches a result that is stored for White and mirrored wrongly for
    // Black.
    EXPECT_EQ(won->white, (Outcome{{Nominal::Win{}}, points(1), {Realization::Played{}}}));
    EXPECT_EQ(won->black, (Outcome{{Nominal::Loss{}}, points(0), {Realization::Played{}}}));
    const auto* drawn = std::get_if<Completed>(&first[1].state.value);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->white.points, points(1, 2));

    std::vector<Game> second = tournament.games(round(2));
    ASSERT_EQ(second.size(), 2u);
    // A game without a result and an adjourned one are separate states, though neither has points
    // yet.
    EXPECT_EQ(second[0].state, GameState{GameState::NoResultYet{}});
    EXPECT_EQ(second[1].state, GameState{GameState::Adjourned{}});
    EXPECT_EQ(second[1].white, player(4));
    EXPECT_EQ(second[1].black, player(1));

    // A round that is scheduled but not yet paired gives an empty list, not an error.
    EXPECT_TRUE(tournament.games(round(3)).empty());
}

// Both ends of the range are included. With two rounds paired and five scheduled, rounds 3 to 5
// pass, and the neighbours 2 and 6 fail with different errors.
TEST_F(RecordedRounds, FutureRoundsLieBetweenTheNextRoundAndTheLast) {
    EXPECT_EQ(tournament.next_round(), round(3));
    EXPECT_TRUE(tournament.check_future_round(round(3)).ok());
    EXPECT_TRUE(tournament.check_future_round(round(5)).ok());
    EXPECT_EQ(tournament.check_future_round(round(2)).error(), ApplicationError(errors::RoundAlreadyPaired{round(2)}));
    EXPECT_EQ(tournament.check_future_round(round(6)).error(),
              ApplicationError(errors::RoundBeyondSchedule{round(6), 5}));
}

// Zero stands for a missing number of rounds, and it is also the limit the error reports. Round 3
// is the next one to pair in the imported tournament and is still refused, as is round 1 of a new
// one.
TEST(NumberOfRounds, IsZeroWhenUnsetSoEveryRoundIsBeyondTheSchedule) {
    Tournament without = imported(two_rounds(TournamentConfiguration{}));
    EXPECT_EQ(without.number_of_rounds(), 0u);
    EXPECT_EQ(without.check_future_round(round(3)).error(), ApplicationError(errors::RoundBeyondSchedule{round(3), 0}));
    Tournament fresh = created(TournamentSetup{});
    EXPECT_EQ(fresh.check_future_round(round(1)).error(), ApplicationError(errors::RoundBeyondSchedule{round(1), 0}));
}

TEST_F(RecordedRounds, PlayersAreShownWithTheirEnrolmentAndDetails) {
    std::vector<PlayerInfo> players = tournament.players();
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0].full_name(), "Varga, Lena");
    // Player 1 has pairing number 4, so mixing up ids and pairing numbers would be noticed here.
    EXPECT_EQ(players[0].tpn.value(), 4u);
    // Player 2 was imported without details and is still listed, with default ones.
    EXPECT_EQ(players[1].details, PlayerDetails{});
    EXPECT_EQ(players[3].withdrawal, round(3));
    EXPECT_EQ(tournament.player(player(4)), players[3]);
    // An unknown id gives an empty result, so callers must test it before reading the player.
    EXPECT_FALSE(tournament.player(player(5)));
}

// Resolving fills in the pairing number and the name from the tournament and leaves alone what it
// cannot match. The result keeps the length and order of the input, because messages depend on the
// positions.
TEST_F(RecordedRounds, ResolvesKnownParticipantsOnly) {
    // One known and one unknown id in the same list, to show that items are resolved one by one
    // and an unknown one does not spoil the rest.
    const std::uint64_t listed[] = {1, 9};
    std::vector<Argument> given = {Argument::participant("player", 1), Argument::participant("player", 9),
                                   Argument::participant("player", 0), Argument::participants("players", listed),
                                   Argument::integer("round", 1),
                                   {"stale", {ParticipantArgument{2, 77, std::string("Old Name")}}}};
    std::vector<Argument> resolved = tournament.resolve_arguments(given);
    ASSERT_EQ(resolved.size(), given.size());
    // The participant after resolving: id 1, pairing number 4 and the full name in its display
    // form.
    const ArgumentValue lena{ParticipantArgument{1, 4, std::string("Varga, Lena")}};
    EXPECT_EQ(resolved[0], (Argument{"player", lena}));
    // An unknown player stays as it was given, so an error about player 9 can still be shown.
    EXPECT_EQ(resolved[1], given[1]);
    EXPECT_EQ(resolved[2], given[2]);
    const auto& list = std::get<quorvane_core::arguments::ListArgument>(resolved[3].value.value);
    EXPECT_EQ(list.items[0], lena);
    EXPECT_EQ(list.items[1], std::get<quorvane_core::arguments::ListArgument>(given[3].value.value).items[1]);
    EXPECT_EQ(resolved[4], given[4]);
    // A participant without kept details has an empty name.
    EXPECT_EQ(resolved[5], (Argument{"stale", {ParticipantArgument{2, 3, std::string()}}}));
}

// A forfeited game must not pay out the points of a played loss. With a loss of 1/2, the played
// loss keeps 1/2 and the forfeit gives 0.
TEST(Scoring, AForfeitedSideNeverGetsPositivePoints) {
    struct Case {
        const char* name;
        types::Points loss;
        types::Points forfeit_loss;
    };
    // A loss below zero is refused at set-up (`check_scoring_order`).
    const Case cases[] = {
        {"Zero", points(0), points(0)},
        {"Positive", points(1, 2), points(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set-up has to be made inside the loop, because setting the same parameter twice is
        // refused with `CFG_ALREADY_SET`.
        TournamentSetup setup;
        setup.set("scoring.points.win", {Setting::Points{points(3)}}, Origin::TournamentDefined);
        // The draw is raised from its default because a loss of 1/2 would equal the default draw
        // and be refused. With these values the order 3 > 1 > 1/2 holds.
        setup.set("scoring.points.draw", {Setting::Points{points(1)}}, Origin::TournamentDefined);
        setup.set("scoring.points.loss", {Setting::Points{c.loss}}, Origin::TournamentDefined);
        auto scoring = created(setup).scoring();
        ASSERT_TRUE(scoring.ok());
        EXPECT_EQ(scoring.value().loss, c.loss);
        EXPECT_EQ(scoring.value().forfeit_loss, c.forfeit_loss);
    }
}

// The import is wrong in three ways at once: another ruleset, a colour from a source that is not
// allowed, and details for a player who does not exist. Only the ruleset may be reported, since
// the other checks have meaning only under a supported ruleset.
TEST(Import, RefusesAnotherRulesetBeforeLookingAtAnythingElse) {
    TournamentConfiguration unchecked;
    // A value the schema refuses, which would fail later.
    unchecked
        .insert(parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                ValueSource::TournamentDefined)
        .value();
    Snapshot other = two_rounds(unchecked, quorvane_core::rules::ruleset::RulesetId("fide:dutch:2025-02-01"));
    auto refused = Tournament::import(other, {{player(9), {}}}, default_decision_policy());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), "APP_UNSUPPORTED_RULESET: ruleset fide:dutch:2025-02-01 is not supported");
}

TEST(Import, RechecksTheConfiguration) {
    // `source` is part of the case because the same value can be allowed from one source and
    // refused from another.
    struct Case {
        const char* name;
        ParameterId parameter;
        ParameterValue value;
        ValueSource source;
        std::string_view code;
    };
    // The points cases change one value and leave the rest at the defaults of 1, 1/2 and 0. A win
    // of 0 and a draw of 2 break the order between win and draw, and a loss of -1 falls below 0. A
    // win of 2^62 keeps the order but is far beyond the limit for five rounds.
    const Case cases[] = {
        {"ColourByTheTournament", parameters::kInitialColour, ParameterValue::choice("white"),
         ValueSource::TournamentDefined, "CFG_SOURCE_NOT_ALLOWED"},
        // A drawn value whose draw was not recorded is refused, not silently dropped.
        {"DrawnColourWithoutEvent", parameters::kInitialColour, ParameterValue::choice("white"),
         ValueSource::RandomlyDetermined, "CFG_RANDOM_VALUE_WITHOUT_EVENT"},
        // Refused as at set-up: the schema takes any points, the tournament only a scoring that
        // orders the results.
        {"WinWorthNothing", parameters::kWinPoints, ParameterValue::points(points(0)),
         ValueSource::TournamentDefined, "APP_SCORING_NOT_ORDERED"},
        {"DrawWorthMoreThanTheWin", parameters::kDrawPoints, ParameterValue::points(points(2)),
         ValueSource::TournamentDefined, "APP_SCORING_NOT_ORDERED"},
        {"NegativeLoss", parameters::kLossPoints, ParameterValue::points(points(-1)),
         ValueSource::TournamentDefined, "APP_SCORING_NOT_ORDERED"},
        // Refused as at set-up: points the engine could not add up over the rounds.
        {"WinBeyondTheRange", parameters::kWinPoints, ParameterValue::points(points(std::int64_t{1} << 62)),
         ValueSource::TournamentDefined, "APP_SCORING_OUT_OF_RANGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentConfiguration configuration = with_rounds(5);
        // Inserting does not consult the schema, which is how a bad value can reach the import at
        // all. The call to `value` makes sure that the insertion itself succeeded.
        configuration.insert(c.parameter, ScopeKey::tournament(), c.value, c.source).value();
        auto refused = Tournament::import(two_rounds(configuration), {}, default_decision_policy());
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), c.code);
        EXPECT_TRUE(std::holds_alternative<errors::InvalidConfiguration>(refused.error().which()));
    }
}

// The counterpart of the refused case above: the same kind of drawn colour is accepted once its
// event is recorded with it.
TEST(Import, KeepsADrawnColourWithItsEvent) {
    TournamentConfiguration configuration = with_rounds(5);
    RandomEvent event{parameters::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("black"),
                      RandomMethod::make("app:system_random").value(), round(1)};
    // Recording the event also stores the drawn value, with `RandomlyDetermined` as its source, so
    // the colour needs no separate insertion.
    configuration.record_random_event(Ruleset::schema(), event).value();
    Tournament tournament = imported(two_rounds(configuration));
    EXPECT_EQ(tournament.snapshot().configuration(), configuration);
    EXPECT_EQ(stored(tournament, parameters::kInitialColour),
              (ConfiguredValue{ParameterValue::choice("black"), ValueSource::RandomlyDetermined}));
}

TEST(Import, TakesTheSnapshotsFactsAndTheDetailsGiven) {
    Snapshot snapshot = two_rounds(with_rounds(5));
    Tournament bare = imported(snapshot);
    EXPECT_EQ(bare.snapshot(), snapshot);
    // Every enrolled player gets an entry even when no details were passed, so later lookups find
    // default details instead of nothing.
    EXPECT_EQ(bare.player_details().size(), 4u);
    for (const auto& [id, details] : bare.player_details()) EXPECT_EQ(details, PlayerDetails{});
    EXPECT_EQ(bare.info(), TournamentInfo{});
    EXPECT_FALSE(bare.saved_by());

    // When a player is listed twice, the later entry replaces the earlier one and is not treated
    // as an error.
    Tournament named = imported(snapshot, {{player(2), PlayerDetails{}.with_surname("First")},
                                           {player(2), PlayerDetails{}.with_surname("Second")}});
    EXPECT_EQ(named.player(player(2))->details.surname, "Second");

    // The snapshot holds no identity, so two imports of the same snapshot are two different
    // tournaments.
    EXPECT_NE(imported(snapshot).identity(), imported(snapshot).identity());

    // Details for an id that is not enrolled are refused rather than ignored, because they would
    // otherwise be lost without notice.
    auto unknown = Tournament::import(snapshot, {{player(9), {}}}, default_decision_policy());
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().message(), "APP_UNKNOWN_PLAYER: unknown player 9");
}

// A draft is a working copy of the snapshot. Its edits reach the tournament only through a
// successful build and a commit, so a failure needs no rollback.
TEST(Draft, AFailedBuildLeavesTheTournamentAsItWas) {
    Tournament tournament = imported(two_rounds(with_rounds(5)));
    const Tournament before = tournament;
    Draft draft = Draft::of(tournament.snapshot());
    // Gives two players the same pairing number, which the draft accepts and only the build
    // detects.
    draft.enrolments[0].pairing_number = draft.enrolments[1].pairing_number;
    // `build` is called on an rvalue and uses up the draft, so a second attempt must start from a
    // new `Draft::of`.
    auto refused = std::move(draft).build();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "APP_INCONSISTENT");
    EXPECT_EQ(tournament, before);

    // A draft without edits has to build back into an equal snapshot; any fact lost on the way
    // through the draft would show here.
    Draft unchanged = Draft::of(tournament.snapshot());
    EXPECT_EQ(std::move(unchanged).build().value(), tournament.snapshot());
}

// A wrong tournament id means a mistake in the calling code and not bad input, so `commit` throws
// a `Defect` instead of returning an error to handle.
TEST(Tournament, CommittingAnotherTournamentsSnapshotIsADefect) {
    Tournament tournament = created(TournamentSetup{});
    const Snapshot& own = tournament.snapshot();
    // The ruleset and the layout are taken from the tournament itself, so neither of them can be
    // the cause of the exception. The id is 2, while a newly created tournament has id 1.
    Snapshot other = quorvane_core::state::snapshot::SnapshotBuilder<ChessColour>::make(
                         quorvane_core::domain::ids::TournamentId::make(2).value(), own.ruleset(), own.layout())
                         .build()
                         .value();
    EXPECT_THROW(tournament.commit(other), quorvane_core::Defect);
}

}  // namespace
}  // namespace quorvane_application::tournament
