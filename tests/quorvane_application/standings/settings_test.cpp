/*
 * Checks when a tournament's tie-break settings can be set, when they become fixed, how a
 * correction is recorded, and which stored settings are reported as invalid. The StandingsSettings
 * tests mostly drive a Tournament through its own operations, comparing copies taken before a
 * refused call to show that nothing moved. The StandingsSettingsCheck tests mostly fill a
 * StandingsSettings by hand and pass it with a tournament's snapshot to problems. There, found
 * reduces the errors to plain strings and expect_found compares them in order, so the order of
 * reporting is tested too.
 */
#include "quorvane_application/standings/settings.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "quorvane_application/standings/standings_support.hpp"
#include "quorvane_application/tournament.hpp"

namespace quorvane_application::standings::settings {
namespace {

using descriptor::TieBreakSequence;
using testing::id;
using testing::rd;
using tournament::Tournament;

// The parse result is unwrapped without a check, so the text has to be a valid sequence; the tests
// pass literals such as "BH/C1,SB".
TieBreakSequence sequence(std::string_view text) { return TieBreakSequence::parse(text).value(); }

/// Four players; `paired` rounds recorded out of five.
Tournament four_players(std::uint32_t paired) {
    std::vector<testing::RoundPlan> rounds;
    // Each round repeats the same two boards, because these tests depend on how many rounds are
    // recorded and not on who met whom. With paired = 3 the next round is 4.
    for (std::uint32_t r = 0; r < paired; ++r) rounds.push_back({{{1, 2, "1-0"}, {3, 4, "="}}});
    // The schedule stays at five rounds whatever paired is, and the tests that call problems
    // directly pass that same 5.
    return testing::tournament_with({2000, 1900, 1800, 1700}, rounds, 5);
}

TEST(StandingsSettings, NewTournamentHasTheDefaults) {
    const Tournament tournament = four_players(0);
    const StandingsSettings& settings = tournament.standings_settings();
    EXPECT_EQ(settings, StandingsSettings{});
    EXPECT_FALSE(settings.sequence.has_value());
    EXPECT_EQ(settings.remaining_ties, RemainingTies::DrawingOfLots);
    EXPECT_EQ(keyword(RemainingTies::Shared), "SHARED");
    EXPECT_EQ(keyword(SequenceSource::ExternallySupplied), "EXTERNALLY_SUPPLIED");
}

TEST(StandingsSettings, SetFreelyBeforeTheFirstPairing) {
    Tournament tournament = four_players(0);
    ASSERT_TRUE(tournament.set_tie_break_sequence(sequence("BH/C1,SB"), SequenceSource::TournamentDefined).ok());
    // A second call before the first pairing replaces both the sequence and its source; nothing of
    // "BH/C1,SB" remains in the comparison below.
    ASSERT_TRUE(tournament.set_tie_break_sequence(sequence("DE,BH"), SequenceSource::ExternallySupplied).ok());
    EXPECT_EQ(tournament.standings_settings().sequence,
              (SequenceInForce{sequence("DE,BH"), SequenceSource::ExternallySupplied}));
    ASSERT_TRUE(tournament.set_remaining_ties(RemainingTies::Shared).ok());
    EXPECT_EQ(tournament.standings_settings().remaining_ties, RemainingTies::Shared);
    ASSERT_TRUE(tournament.clear_tie_break_sequence().ok());
    EXPECT_FALSE(tournament.standings_settings().sequence.has_value());

    const Tournament before = tournament;
    // The sequence was just cleared, so "SB" would be a real change. The refusal therefore comes
    // from no round being paired yet, not from an unchanged setting.
    auto corrected = tournament.correct_tie_breaks(sequence("SB"), RemainingTies::Shared);
    ASSERT_FALSE(corrected.ok());
    EXPECT_EQ(corrected.error().code(), "APP_TIEBREAKS_NOT_FIXED");
    EXPECT_EQ(tournament, before);
}

TEST(StandingsSettings, FixedOnceARoundIsPaired) {
    Tournament paired = four_players(1);
    // Setting a value other than the default before the copy is taken shows that the refused calls
    // leave this field alone as well.
    paired.set_unrated_rating(1000);
    const Tournament before = paired;
    // The list is built before the loop body first runs, so all three calls have already been made
    // on the same tournament. The single comparison after the loop thus covers them together.
    for (auto refused : {paired.set_tie_break_sequence(sequence("SB"), SequenceSource::TournamentDefined),
                         paired.clear_tie_break_sequence(), paired.set_remaining_ties(RemainingTies::Shared)}) {
        ASSERT_FALSE(refused.ok());
        // The whole message is compared: the code, a colon and the explanation. A change of
        // wording breaks this test even if the code stays the same.
        EXPECT_EQ(refused.error().message(),
                  "APP_TIEBREAKS_FIXED: the first round is paired; the tie-break settings change only by a correction");
    }
    EXPECT_EQ(paired, before);

    // The unrated rating is no tie-break setting: it changes at any time and records nothing.
    paired.set_unrated_rating(1200);
    EXPECT_EQ(paired.standings_settings().unrated_rating, 1200u);
    EXPECT_TRUE(paired.standings_settings().corrections.empty());
}

TEST(StandingsSettings, CorrectionRecordsWhatItReplaced) {
    // Importing can put a sequence in force although three rounds are already paired, where
    // set_tie_break_sequence would be refused. Such a sequence is marked ExternallySupplied.
    auto imported = Tournament::import_with_tie_breaks(four_players(3).snapshot(), {},
                                                       tournament::default_decision_policy(), sequence("BH,SB"));
    ASSERT_TRUE(imported.ok()) << imported.error().message();
    Tournament tournament = std::move(imported).value();
    ASSERT_EQ(tournament.standings_settings().sequence->source, SequenceSource::ExternallySupplied);

    // The same sequence and rule are no correction, whatever the source.
    const Tournament before = tournament;
    // DrawingOfLots is the rule the import left in place by default, so neither part of this
    // correction differs from what is in force.
    auto unchanged = tournament.correct_tie_breaks(sequence("BH,SB"), RemainingTies::DrawingOfLots);
    ASSERT_FALSE(unchanged.ok());
    EXPECT_EQ(unchanged.error().code(), "APP_TIEBREAKS_UNCHANGED");
    EXPECT_EQ(tournament, before);

    // Only the rule changes: the sequence is recorded on both sides.
    auto rule = tournament.correct_tie_breaks(sequence("BH,SB"), RemainingTies::Shared);
    ASSERT_TRUE(rule.ok()) << rule.error().message();
    // Three rounds are paired, so the correction is recorded as made before round 4. The replaced
    // sequence and rule come first, then the new ones.
    EXPECT_EQ(rule.value(), (TieBreakCorrection{rd(4), sequence("BH,SB"), RemainingTies::DrawingOfLots,
                                                sequence("BH,SB"), RemainingTies::Shared}));
    // The text of the sequence is the same, but its source has gone from ExternallySupplied to
    // TournamentDefined: a correction takes the sequence over as the tournament's own.
    EXPECT_EQ(tournament.standings_settings().sequence,
              (SequenceInForce{sequence("BH,SB"), SequenceSource::TournamentDefined}));

    // An empty optional removes the sequence. The rule is already Shared, so the sequence alone
    // makes this a change.
    auto cleared = tournament.correct_tie_breaks(std::nullopt, RemainingTies::Shared);
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(cleared.value().replaced_sequence, sequence("BH,SB"));
    EXPECT_FALSE(tournament.standings_settings().sequence.has_value());
    // Corrections pile up in the order they were made, and the refused attempt at the start left
    // no entry.
    EXPECT_EQ(tournament.standings_settings().corrections,
              (std::vector<TieBreakCorrection>{rule.value(), cleared.value()}));
}

TEST(StandingsSettings, ImportWithTieBreaks) {
    // Without a sequence the import yields plain default settings, even with a round already
    // paired.
    auto without = Tournament::import_with_tie_breaks(four_players(1).snapshot(), {},
                                                      tournament::default_decision_policy(), std::nullopt);
    ASSERT_TRUE(without.ok());
    EXPECT_EQ(without.value().standings_settings(), StandingsSettings{});

    // The fixture has players 1 to 4, so details for player 9 match nobody and the whole import is
    // refused.
    auto unknown = Tournament::import_with_tie_breaks(four_players(1).snapshot(), {{id(9), types::PlayerDetails{}}},
                                                      tournament::default_decision_policy(), sequence("BH"));
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().code(), "APP_UNKNOWN_PLAYER");
}

TEST(StandingsSettings, BuildersAppendAndReplace) {
    const DrawingOfLots drawing{rd(2), {id(1), id(2)}, std::nullopt};
    const TieBreakCorrection correction{rd(2), std::nullopt, RemainingTies::DrawingOfLots, sequence("BH"),
                                        RemainingTies::DrawingOfLots};
    // with_sequence replaces, so "BH" wins over "SB", while the other two append. The builders do
    // not look for duplicates: the same drawing is kept twice here, and it is problems that
    // reports a repeated drawing.
    StandingsSettings settings = StandingsSettings{}
                                     .with_sequence(sequence("SB"), SequenceSource::TournamentDefined)
                                     .with_sequence(sequence("BH"), SequenceSource::ExternallySupplied)
                                     .with_correction(correction)
                                     .with_drawing_of_lots(drawing)
                                     .with_drawing_of_lots(drawing);
    EXPECT_EQ(settings.sequence, (SequenceInForce{sequence("BH"), SequenceSource::ExternallySupplied}));
    EXPECT_EQ(settings.corrections.size(), 1u);
    EXPECT_EQ(settings.drawings_of_lots.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The check of stored settings.

struct Found {
    // Place of the problem within the settings, such as standings.corrections[2].before_round,
    // with indices counted from 0.
    std::string path;
    std::string code;
    std::string problem;  // the problem keyword of APP_INVALID_STANDINGS_SETTING, else empty
};

// Runs the check against the tournament's own snapshot and schedule and keeps the order in which
// the errors are reported.
std::vector<Found> found(const StandingsSettings& settings, const Tournament& tournament) {
    std::vector<Found> list;
    for (const PathError& error : problems(settings, tournament.snapshot(), tournament.number_of_rounds())) {
        std::string problem;
        // The error is one of several alternatives, and get_if gives null for the others. A code
        // such as APP_UNKNOWN_PLAYER therefore leaves the keyword empty.
        if (const auto* invalid = std::get_if<errors::InvalidStandingsSetting>(&error.error.which()))
            problem = errors::word(invalid->problem);
        list.push_back({error.path, std::string(error.error.code()), problem});
    }
    return list;
}

void expect_found(const std::vector<Found>& actual, const std::vector<Found>& expected) {
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // function, so the calling test goes on, for instance with its next table row.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(actual[i].path, expected[i].path);
        EXPECT_EQ(actual[i].code, expected[i].code);
        EXPECT_EQ(actual[i].problem, expected[i].problem);
    }
}

// Both sides carry the DrawingOfLots rule, so only the sequences can differ; the same text twice
// gives a correction that changes nothing.
TieBreakCorrection correction(std::uint32_t before, const char* from, const char* to) {
    return {rd(before), sequence(from), RemainingTies::DrawingOfLots, sequence(to), RemainingTies::DrawingOfLots};
}

TEST(StandingsSettingsCheck, SettingsMadeByTheOperationsPass) {
    Tournament tournament = four_players(3);
    // Three rounds are paired, so this records a correction before round 4, which is in place, and
    // its result is what the settings now hold.
    ASSERT_TRUE(tournament.correct_tie_breaks(sequence("BH"), RemainingTies::Shared).ok());
    tournament.push_draw({rd(2), {id(2), id(1)}, "app:system_random"});
    EXPECT_TRUE(problems(tournament.standings_settings(), tournament.snapshot(), 5).empty());
}

TEST(StandingsSettingsCheck, CorrectionsInPlaceAndInForce) {
    const Tournament tournament = four_players(4);  // the next round is 5
    StandingsSettings settings;
    settings.sequence = SequenceInForce{sequence("SB"), SequenceSource::TournamentDefined};
    settings.corrections = {
        correction(1, "BH", "SB"),  // before the first pairing
        correction(4, "BH", "SB"),
        correction(3, "BH", "SB"),  // before the one above
        correction(6, "BH", "SB"),  // beyond the next round; the later ones must not come before it
        correction(4, "SB", "SB"),  // before the one above, and changes nothing
        correction(5, "SB", "BH"),  // before round 6 too; not the settings in force
    };
    // Four rounds are paired, so rounds 2 to 5 are allowed, and none may be lower than the highest
    // seen so far. Of 1, 4, 3, 6, 4, 5 only the first 4 passes: 1 is too early, 3 follows 4, 6 is
    // too late, and the last two follow 6. The final 5 is reported although it comes right after a
    // 4, so an entry out of place still raises the bound. The last correction ends in "BH" while
    // "SB" is in force, which is reported on the list as a whole.
    expect_found(found(settings, tournament),
                 {{"standings.corrections[0].before_round", "APP_INVALID_STANDINGS_SETTING", "correction_out_of_place"},
                  {"standings.corrections[2].before_round", "APP_INVALID_STANDINGS_SETTING", "correction_out_of_place"},
                  {"standings.corrections[3].before_round", "APP_INVALID_STANDINGS_SETTING", "correction_out_of_place"},
                  {"standings.corrections[4].before_round", "APP_INVALID_STANDINGS_SETTING", "correction_out_of_place"},
                  {"standings.corrections[4]", "APP_INVALID_STANDINGS_SETTING", "correction_changes_nothing"},
                  {"standings.corrections[5].before_round", "APP_INVALID_STANDINGS_SETTING", "correction_out_of_place"},
                  {"standings.corrections", "APP_INVALID_STANDINGS_SETTING", "last_correction_not_in_force"}});

    auto all = problems(settings, tournament.snapshot(), 5);
    // Indices 0, 4 and 6 pick one error for each of the three keywords, so each wording is checked
    // once.
    EXPECT_EQ(all[0].error.message(),
              "APP_INVALID_STANDINGS_SETTING: a correction is made after the first round is paired, in order");
    EXPECT_EQ(all[4].error.message(),
              "APP_INVALID_STANDINGS_SETTING: a correction changes the sequence or the rule for remaining ties");
    EXPECT_EQ(all[6].error.message(), "APP_INVALID_STANDINGS_SETTING: the last correction gives the settings in force");
}

TEST(StandingsSettingsCheck, CorrectionCases) {
    using R = RemainingTies;
    const std::optional<TieBreakSequence> none;
    // Unlike correction, this lets the rule differ between the two sides and allows a side without
    // a sequence.
    auto made = [](std::uint32_t before, std::optional<TieBreakSequence> from, R from_rule,
                   std::optional<TieBreakSequence> to, R to_rule) {
        return TieBreakCorrection{rd(before), std::move(from), from_rule, std::move(to), to_rule};
    };
    const std::string oop = "correction_out_of_place";
    const std::string code = "APP_INVALID_STANDINGS_SETTING";
    // These helpers build the expected entry for the correction at index j. A misplaced one is
    // reported on its before_round, a pointless one on the correction itself.
    auto place = [&](int j) { return Found{fmt::format("standings.corrections[{}].before_round", j), code, oop}; };
    auto nothing = [&](int j) {
        return Found{fmt::format("standings.corrections[{}]", j), code, "correction_changes_nothing"};
    };
    const Found not_in_force{"standings.corrections", code, "last_correction_not_in_force"};
    struct Case {
        const char* name;
        std::uint32_t paired;
        // The sequence and the rule below are what the settings hold, to be compared with the
        // outcome of the last correction.
        std::optional<TieBreakSequence> in_force;
        R rule;
        std::vector<TieBreakCorrection> corrections;
        std::vector<Found> expected;
    };
    // The rounds allowed run from 2 to paired + 1: with three paired, 2 to 4 pass and 5 does not.
    // With nothing paired the upper end is 1, so no round fits and both corrections of that row
    // are misplaced. Except in the last three rows, the settings agree with the last correction if
    // there is one, so that not_in_force cannot blur the result. When one correction has two
    // faults, its place is reported before its lack of change.
    const Case cases[] = {
        {"no correction", 3, none, R::DrawingOfLots, {}, {}},
        {"before round 1", 3, sequence("SB"), R::DrawingOfLots, {correction(1, "BH", "SB")}, {place(0)}},
        {"before rounds 3 then 2", 3, sequence("DE"), R::DrawingOfLots,
         {correction(3, "BH", "SB"), correction(2, "SB", "DE")}, {place(1)}},
        {"before the next round", 3, sequence("SB"), R::DrawingOfLots, {correction(4, "BH", "SB")}, {}},
        {"after the next round", 3, sequence("SB"), R::DrawingOfLots, {correction(5, "BH", "SB")}, {place(0)}},
        {"nothing paired", 0, sequence("DE"), R::DrawingOfLots,
         {correction(1, "BH", "SB"), correction(2, "SB", "DE")}, {place(0), place(1)}},
        {"before rounds 5 then 3: the first out of place still bounds the second", 3, sequence("DE"),
         R::DrawingOfLots, {correction(5, "BH", "SB"), correction(3, "SB", "DE")}, {place(0), place(1)}},
        {"out of place and changing nothing", 3, sequence("SB"), R::DrawingOfLots, {correction(1, "SB", "SB")},
         {place(0), nothing(0)}},
        {"the same sequence and rule", 3, sequence("SB"), R::DrawingOfLots, {correction(4, "SB", "SB")},
         {nothing(0)}},
        {"no sequence on either side and the same rule", 3, none, R::Shared,
         {made(4, none, R::Shared, none, R::Shared)}, {nothing(0)}},
        {"the same sequence, another rule", 3, sequence("SB"), R::Shared,
         {made(4, sequence("SB"), R::DrawingOfLots, sequence("SB"), R::Shared)}, {}},
        {"settings other than the last correction's sequence", 3, sequence("BH"), R::DrawingOfLots,
         {correction(2, "BH", "SB"), correction(4, "SB", "DE")}, {not_in_force}},
        {"settings other than the last correction's rule", 3, sequence("DE"), R::Shared,
         {correction(4, "SB", "DE")}, {not_in_force}},
        {"settings without the last correction's sequence", 3, none, R::DrawingOfLots,
         {correction(4, "SB", "DE")}, {not_in_force}},
    };
    for (const Case& c : cases) {
        // Names the table row in any failure, since all rows share the same assertions.
        SCOPED_TRACE(c.name);
        const Tournament tournament = four_players(c.paired);
        StandingsSettings settings;
        // A row without a sequence leaves the optional empty, which must differ from any sequence
        // the last correction gives.
        if (c.in_force) settings.sequence = SequenceInForce{*c.in_force, SequenceSource::TournamentDefined};
        settings.remaining_ties = c.rule;
        settings.corrections = c.corrections;
        expect_found(found(settings, tournament), c.expected);
    }
}

TEST(StandingsSettingsCheck, DrawingsOfLots) {
    // Two rounds are paired out of five scheduled; the limit tested for a drawing is the schedule,
    // hence round 6 below.
    const Tournament tournament = four_players(2);
    StandingsSettings settings;
    settings.drawings_of_lots = {
        {rd(2), {id(1), id(2)}, "app:system_random"},
        {rd(6), {id(3), id(4)}, std::nullopt},           // beyond the five rounds
        {rd(2), {id(3), id(9), id(4)}, std::nullopt},    // an unknown participant
        {rd(2), {id(3), id(3)}, std::nullopt},           // one participant twice
        {rd(1), {id(4)}, std::nullopt},                  // one participant
        {rd(1), {id(1), id(4)}, "System Random"},        // not a random method
        {rd(2), {id(2), id(1)}, std::nullopt},           // the first one again
    };
    // The first drawing is valid and yields nothing. An order needs at least two different
    // participants, so a doubled player and a lone one share a keyword. The unknown player 9 is
    // located by its index in the order. The last entry counts as a repeat of the first although
    // the order is reversed and the method is absent: the round and the set of participants
    // decide.
    expect_found(found(settings, tournament),
                 {{"standings.drawings_of_lots[1].round", "APP_ROUND_BEYOND_SCHEDULE", ""},
                  {"standings.drawings_of_lots[2].order[1]", "APP_UNKNOWN_PLAYER", ""},
                  {"standings.drawings_of_lots[3].order", "APP_INVALID_STANDINGS_SETTING", "drawing_of_lots_order"},
                  {"standings.drawings_of_lots[4].order", "APP_INVALID_STANDINGS_SETTING", "drawing_of_lots_order"},
                  {"standings.drawings_of_lots[5].method", "CFG_INVALID_RANDOM_METHOD", ""},
                  {"standings.drawings_of_lots[6]", "APP_INVALID_STANDINGS_SETTING", "drawing_of_lots_repeated"}});
}

}  // namespace
}  // namespace quorvane_application::standings::settings
