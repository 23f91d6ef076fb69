// The standings records: the standings and the standings settings as the page receives them, and
// the tie-break sequence request it sends.

#include "quorvane_json/exchange/standings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/printing_support.hpp"

namespace quorvane_json::exchange::standings {
namespace {

using quorvane_application::standings::descriptor::NotComputedReason;
using quorvane_application::standings::descriptor::RankOrderDescriptor;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::standings::ranking::StandingsEntry;
using quorvane_application::standings::ranking::StandingsRow;
using quorvane_application::standings::settings::DrawingOfLots;
using quorvane_application::standings::settings::RemainingTies;
using quorvane_application::standings::settings::SequenceSource;
using quorvane_application::standings::settings::TieBreakCorrection;
using quorvane_application::types::PlayerId;
using quorvane_application::types::Points;
using quorvane_application::types::Round;

// Descriptors are split at commas, and an empty text gives an empty sequence, which is how the
// settings test below makes a sequence that is set but has no entries.
TieBreakSequence sequence_of(std::string_view text) { return TieBreakSequence::parse(text).value(); }
RankOrderDescriptor descriptor_of(std::string_view text) { return RankOrderDescriptor::parse(text).value(); }
PlayerId id(std::uint64_t value) { return PlayerId::make(value).value(); }
Round round_of(std::uint32_t value) { return Round::make(value).value(); }
Points pts(std::int64_t numerator, std::uint64_t denominator = 1) { return Points::make(numerator, denominator).value(); }

/// Each error as "path CODE: message".
std::vector<std::string> refusals(const CodecError& error) {
    std::vector<std::string> lines;
    // An error of the whole document has an empty path, so its line starts with the space before
    // the code; expected texts such as " JSN_SYNTAX" depend on it.
    for (const auto& field : error.errors()) lines.push_back(fmt::format("{} {}: {}", field.path(), field.code(), field.message()));
    return lines;
}

std::vector<std::string> refusals_of(std::string_view text) {
    auto read = sequence_from_json(text);
    if (read.ok()) return {"read"};
    return refusals(read.error());
}

// ---- the sequence request ----

TEST(SequenceRequest, ReadsTheSequenceWithItsSource) {
    struct Case {
        const char* text;
        const char* sequence;
        SequenceSource source;
    };
    // Descriptor texts are trimmed and read without regard to case: "bh/c1" and " SB " display as
    // BH/C1,SB. An absent source and a null one both mean TournamentDefined, an empty sequence is
    // accepted, and the last case shows that schema_version need not come first.
    const Case cases[] = {
        {R"({"schema_version": 1, "sequence": []})", "", SequenceSource::TournamentDefined},
        {R"({"schema_version": 1, "sequence": ["bh/c1", " SB "], "source": null})", "BH/C1,SB",
         SequenceSource::TournamentDefined},
        {R"({"schema_version": 1, "sequence": ["PTS", "DE"], "source": "TOURNAMENT_DEFINED"})", "PTS,DE",
         SequenceSource::TournamentDefined},
        {R"({"schema_version": 1, "sequence": ["TPN/R"], "source": "EXTERNALLY_SUPPLIED"})", "TPN/R",
         SequenceSource::ExternallySupplied},
        // The former code reads as the descriptor it stands for.
        {R"({"sequence": ["OTHER_TPN_DESC"], "schema_version": 1})", "TPN/R", SequenceSource::TournamentDefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = sequence_from_json(c.text);
        ASSERT_TRUE(read.ok()) << read.error().display();
        EXPECT_EQ(read.value().sequence.display(), c.sequence);
        EXPECT_EQ(read.value().source, c.source);
    }
}

TEST(SequenceRequest, RefusesWhatTheReaderRefusesWithOneError) {
    // Unlike descriptors, the source is matched by case, so "externally_supplied" is an unknown
    // variant. A missing version has a code of its own instead of the general JSN_MISSING_FIELD,
    // and a key given twice is refused even when both values agree.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"schema_version": 2, "sequence": []})",
         "schema_version JSN_UNSUPPORTED_SCHEMA_VERSION: schema version 2 is not supported; this reader reads 1"},
        {R"({"sequence": []})", "schema_version JSN_MISSING_SCHEMA_VERSION: the document has no `schema_version`"},
        {R"([1, []])", " JSN_INVALID_TYPE: a document is a JSON object, not an array"},
        {R"({"schema_version": 1, "sequence": ["BH"], "source": "externally_supplied"})", "source JSN_UNKNOWN_VARIANT"},
        {R"({"schema_version": 1, "sequence": ["BH"], "rule": "SHARED"})", "rule JSN_UNKNOWN_FIELD"},
        {R"({"schema_version": 1})", "sequence JSN_MISSING_FIELD"},
        {R"({"schema_version": 1, "sequence": "BH,SB"})", "sequence JSN_INVALID_TYPE"},
        {R"({"schema_version": 1, "sequence": [], "sequence": []})", " JSN_INVALID_VALUE"},
        {R"({"schema_version": 1, "sequence": []} x)", " JSN_SYNTAX"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::vector<std::string> found = refusals_of(text);
        // An accepted text would also give one line, "read"; the prefix check below is what fails
        // then.
        ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
        EXPECT_THAT(found[0], testing::StartsWith(expected));
    }
    // The version refusal names the range it reads.
    const auto refused = sequence_from_json(R"({"schema_version": 2, "sequence": ["??"]})");
    ASSERT_FALSE(refused.ok());
    // The first argument is the version in the request; oldest and newest are both 1 because the
    // reader accepts a single version.
    EXPECT_EQ(refused.error().errors()[0].arguments(),
              (std::vector<quorvane_core::arguments::Argument>{quorvane_core::arguments::Argument::integer("found", 2),
                                                               quorvane_core::arguments::Argument::integer("oldest", 1),
                                                               quorvane_core::arguments::Argument::integer("newest", 1)}));
}

TEST(SequenceRequest, ReportsEveryDescriptorThatDoesNotParseInPathOrder) {
    // Eleven descriptors, the third and the eleventh bad: "sequence[10]" sorts before "sequence[2]".
    const auto read = sequence_from_json(
        R"({"schema_version": 1, "sequence": ["BH", "SB", "XYZ/", "DE", "WIN", "PTS", "ARO", "TPR", "KS", "BPG", "BH/Q"]})");
    ASSERT_FALSE(read.ok());
    const auto& errors = read.error().errors();
    ASSERT_EQ(errors.size(), 2u) << read.error().display();
    EXPECT_EQ(errors[0].path(), "sequence[10]");
    // BH is a known name, so the trouble with BH/Q is its variant; a bare Q, as in a later test,
    // is an unknown name instead.
    EXPECT_EQ(errors[0].code(), "APP_TIEBREAK_UNKNOWN_VARIANT");
    EXPECT_EQ(errors[1].path(), "sequence[2]");
    EXPECT_THAT(errors[1].code(), testing::StartsWith("APP_TIEBREAK_"));
    // Each carries the descriptor error's message and arguments.
    const auto refused = RankOrderDescriptor::parse("BH/Q");
    // Parsing the same text directly supplies the expected message and arguments, so the test
    // holds when the wording changes; what the request adds is the path.
    EXPECT_EQ(errors[0].message(), refused.error().message());
    EXPECT_EQ(errors[0].arguments(), refused.error().arguments());
}

TEST(SequenceRequest, ReportsARepeatedPtsOnlyWhenEveryDescriptorParses) {
    // The repeat concerns the sequence as a whole, so its path is "sequence" with no index.
    // Lower-case pts counts as PTS.
    EXPECT_THAT(refusals_of(R"({"schema_version": 1, "sequence": ["PTS", "BH", "pts"]})"),
                testing::ElementsAre(testing::StartsWith("sequence APP_TIEBREAK_REPEATED_PTS: ")));
    // The empty descriptor at index 1 does not parse, so that is the one error reported and the
    // second pts goes unmentioned.
    EXPECT_THAT(refusals_of(R"({"schema_version": 1, "sequence": ["PTS", "", "pts"]})"),
                testing::ElementsAre(testing::StartsWith("sequence[1] APP_TIEBREAK_")));
    // A team code named PTS is no second PTS.
    EXPECT_EQ(refusals_of(R"({"schema_version": 1, "sequence": ["PTS", "PTS:MP"]})"), std::vector<std::string>{"read"});
}

TEST(SequenceRequest, FromTheRecordReportsTheSameErrorsOnceEach) {
    // Two equal bad items at different places are two errors; the record read is the request.
    dto::standings::TieBreakSequenceDto request{1, {"Q", "Q", "BH"}, std::nullopt};
    // Starting from the record skips the JSON text, and the descriptors are checked all the same.
    // The two Qs fail with the same code and are told apart by their paths, so dropping repeats by
    // code would lose one.
    const auto read = sequence_from_dto(request);
    ASSERT_FALSE(read.ok());
    EXPECT_THAT(refusals(read.error()), testing::ElementsAre(testing::StartsWith("sequence[0] APP_TIEBREAK_UNKNOWN_NAME"),
                                                              testing::StartsWith("sequence[1] APP_TIEBREAK_UNKNOWN_NAME")));
}

// ---- the standings ----

/// Standings of three participants with two columns, the second not computed.
Standings three_participants() {
    // Each row's values follow the order of entries: first BH/C1, then ARO. ARO was not computed,
    // so its value is unset in every row; the third row lacks a BH/C1 value too, so a single cell
    // can be empty in a computed column. Participants 3 and 1 have equal scores and share rank 2.
    // The two flags of a row are shared and decided by lots, in that order.
    Standings standings{
        .entries = {StandingsEntry{descriptor_of("BH/C1"), std::nullopt},
                    StandingsEntry{descriptor_of("ARO"), NotComputedReason::UnratedParticipants}},
        .rows = {StandingsRow{id(2), 1, false, false, pts(2), pts(5, 2), {pts(3, 2), std::nullopt}},
                 StandingsRow{id(3), 2, true, false, pts(1, 2), pts(1, 2), {pts(0), std::nullopt}},
                 StandingsRow{id(1), 2, true, false, pts(1, 2), pts(1, 2), {std::nullopt, std::nullopt}}},
        .pending = {},
        .sequence = std::vector{descriptor_of("BH/C1"), descriptor_of("ARO")},
        .round = round_of(2),
        .remaining_ties = RemainingTies::Shared,
    };
    return standings;
}

TEST(StandingsRecord, IsWrittenWholeWithNullsWhereAColumnHasNoValue) {
    const auto written = standings_to_json(three_participants());
    ASSERT_TRUE(written.ok());
    // The opening lines of a row are a template for participant, rank and shared. The rest of the
    // row stays outside it, because its braces would be taken for placeholders. fmt::runtime is
    // needed as this is an ordinary std::string, which fmt cannot check when compiling.
    const std::string row = R"(
      "participant": {},
      "rank": {},
      "shared": {},
      "decided_by_lots": false,)";
    // An entry has the key not_computed only if it holds a reason, while a missing value in a row
    // is written as null. That keeps values as long as entries: dropping it would move later
    // values under the wrong descriptor. Whole scores are fractions too, so 2 is written as 2/1.
    EXPECT_EQ(written.value(), R"({
  "schema_version": 1,
  "regulations": "fide:tiebreaks:2026-03-01",
  "round": 2,
  "sequence": [
    "BH/C1",
    "ARO"
  ],
  "remaining_ties": "SHARED",
  "entries": [
    {
      "descriptor": "BH/C1"
    },
    {
      "descriptor": "ARO",
      "not_computed": "UNRATED_PARTICIPANTS"
    }
  ],
  "rows": [
    {)" + fmt::format(fmt::runtime(row), 2, 1, false) + R"(
      "score": {
        "numerator": 2,
        "denominator": 1
      },
      "adjusted_score": {
        "numerator": 5,
        "denominator": 2
      },
      "values": [
        {
          "numerator": 3,
          "denominator": 2
        },
        null
      ]
    },
    {)" + fmt::format(fmt::runtime(row), 3, 2, true) + R"(
      "score": {
        "numerator": 1,
        "denominator": 2
      },
      "adjusted_score": {
        "numerator": 1,
        "denominator": 2
      },
      "values": [
        {
          "numerator": 0,
          "denominator": 1
        },
        null
      ]
    },
    {)" + fmt::format(fmt::runtime(row), 1, 2, true) + R"(
      "score": {
        "numerator": 1,
        "denominator": 2
      },
      "adjusted_score": {
        "numerator": 1,
        "denominator": 2
      },
      "values": [
        null,
        null
      ]
    }
  ],
  "pending_lots": []
})");
}

TEST(StandingsRecord, WritesTheSequenceOnlyWhenTheTournamentHasOne) {
    Standings standings = three_participants();
    standings.sequence = std::nullopt;
    EXPECT_FALSE(standings_to_dto(standings).sequence);
    EXPECT_THAT(standings_to_json(standings).value(), testing::Not(testing::HasSubstr("\"sequence\"")));
    // Set but empty: an empty array, unlike no sequence.
    standings.sequence = std::vector<RankOrderDescriptor>{};
    EXPECT_THAT(standings_to_json(standings).value(), testing::HasSubstr("\"sequence\": [],"));
}

TEST(StandingsRecord, CopiesEveryReasonAndThePendingGroupsInOrder) {
    Standings standings = three_participants();
    standings.remaining_ties = RemainingTies::DrawingOfLots;
    // Neither group is in ascending order, so a conversion that sorted them would be caught.
    // Participants 9, 4 and 7 have no row in these standings and are written all the same: the
    // groups are copied without being matched to the rows.
    standings.pending = {{id(3), id(1)}, {id(9), id(4), id(7)}};
    standings.rows[0].decided_by_lots = true;
    const dto::standings::StandingsDto record = standings_to_dto(standings);
    EXPECT_EQ(record.remaining_ties, dto::standings::RemainingTiesDto::DrawingOfLots);
    EXPECT_EQ(record.pending_lots, (std::vector<std::vector<std::uint64_t>>{{3, 1}, {9, 4, 7}}));
    EXPECT_TRUE(record.rows[0].decided_by_lots);
    const std::pair<NotComputedReason, const char*> reasons[] = {
        {NotComputedReason::TeamCompetition, "TEAM_COMPETITION"},
        {NotComputedReason::SelfDefined, "SELF_DEFINED"},
        {NotComputedReason::UndefinedCombination, "UNDEFINED_COMBINATION"},
        {NotComputedReason::UnratedParticipants, "UNRATED_PARTICIPANTS"},
        {NotComputedReason::RoundRobin, "ROUND_ROBIN"}};
    for (const auto& [reason, keyword] : reasons) {
        // This overwrites the reason of the ARO entry each time. The BH/C1 entry has none, so a
        // keyword found in the text can only come from here.
        standings.entries[1].not_computed = reason;
        EXPECT_THAT(standings_to_json(standings).value(),
                    testing::HasSubstr(fmt::format("\"not_computed\": \"{}\"", keyword)));
    }
}

// ---- the standings settings ----

TEST(StandingsSettingsRecord, WithoutASequenceHoldsThreeKeysAndTheRatingBetween) {
    StandingsSettings settings;
    // This record carries no schema_version, and ties left over go to a drawing of lots by
    // default. With no sequence set, both sequence and sequence_source are left out, whereas
    // corrections and drawings_of_lots are written even when empty.
    EXPECT_EQ(standings_settings_to_json(settings).value(), R"({
  "remaining_ties": "DRAWING_OF_LOTS",
  "corrections": [],
  "drawings_of_lots": []
})");
    settings.unrated_rating = 1000;
    settings.remaining_ties = RemainingTies::Shared;
    EXPECT_EQ(standings_settings_to_json(settings).value(), R"({
  "remaining_ties": "SHARED",
  "unrated_rating": 1000,
  "corrections": [],
  "drawings_of_lots": []
})");
}

TEST(StandingsSettingsRecord, WritesTheSequenceCorrectionsAndDrawingsInTheirOrder) {
    // A correction runs: round, replaced sequence, replaced remaining ties, new sequence, new
    // remaining ties. The first one replaces no sequence, so replaced_sequence has no key; the
    // second replaces a sequence that was set but empty, written as []. The two cases must stay
    // distinct.
    StandingsSettings settings =
        StandingsSettings{}
            .with_sequence(sequence_of("OTHER_RTNG_ASC,bh/c1"), SequenceSource::ExternallySupplied)
            .with_correction(TieBreakCorrection{round_of(3), std::nullopt, RemainingTies::DrawingOfLots,
                                                sequence_of(""), RemainingTies::Shared})
            .with_correction(TieBreakCorrection{round_of(4), sequence_of(""), RemainingTies::Shared,
                                                sequence_of("OTHER_RTNG_ASC,bh/c1"), RemainingTies::DrawingOfLots})
            .with_drawing_of_lots(DrawingOfLots{round_of(5), {id(8), id(2)}, "app:system_random"})
            .with_drawing_of_lots(DrawingOfLots{round_of(5), {id(3), id(4), id(1)}, std::nullopt});
    // The sequence is written as parsed, so OTHER_RTNG_ASC comes out as RTNG/R and bh/c1 as BH/C1.
    // Both drawings for round 5 are kept, in the order they were added and with their participants
    // unsorted; the one without a method has no method key.
    EXPECT_EQ(standings_settings_to_json(settings).value(), R"({
  "sequence": [
    "RTNG/R",
    "BH/C1"
  ],
  "sequence_source": "EXTERNALLY_SUPPLIED",
  "remaining_ties": "DRAWING_OF_LOTS",
  "corrections": [
    {
      "before_round": 3,
      "replaced_remaining_ties": "DRAWING_OF_LOTS",
      "sequence": [],
      "remaining_ties": "SHARED"
    },
    {
      "before_round": 4,
      "replaced_sequence": [],
      "replaced_remaining_ties": "SHARED",
      "sequence": [
        "RTNG/R",
        "BH/C1"
      ],
      "remaining_ties": "DRAWING_OF_LOTS"
    }
  ],
  "drawings_of_lots": [
    {
      "round": 5,
      "order": [
        8,
        2
      ],
      "method": "app:system_random"
    },
    {
      "round": 5,
      "order": [
        3,
        4,
        1
      ]
    }
  ]
})");
}

}  // namespace
}  // namespace quorvane_json::exchange::standings
