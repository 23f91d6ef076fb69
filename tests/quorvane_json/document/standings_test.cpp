// The standings section: the sequence with its source, the descriptors in their canonical text
// (the two former codes accepted), the unrated rating by version, corrections and drawings of
// lots.

#include "quorvane_json/document/standings.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/document/document_support.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_document_standings_test {

using namespace quorvane_json;
using namespace quorvane_json::document::standings;
using dto::document::RemainingTiesDto;
using dto::document::SequenceSourceDto;
using dto::document::StandingsSettingsDto;
using map::Errors;
using testing_support::rows_of;
using Rows = std::vector<testing_support::ErrorRow>;
using Texts = std::vector<std::string>;

// `change` edits a default record, and `version` is the schema version it is read under. An empty
// message in `errors` stands for one that the test clears before comparing.
struct StandingsCase {
    const char* why;
    std::uint32_t version;
    std::function<void(StandingsSettingsDto&)> change;
    Rows errors;
};

TEST(DocumentStandings, ReaderChecks) {
    // A sequence and its source must come together. Without the source the items are not read at
    // all, which is why "XYZ" brings no error of its own. In the last row the zeros at places 1
    // and 3 are both reported, while the second drawing is refused only for round 0 and not for
    // its empty order.
    const StandingsCase rows[] = {
        {"a sequence without its source, its items unread", 6, [](auto& s) { s.sequence = Texts{"XYZ"}; },
         {{"standings.sequence_source", "JSN_MISSING_FIELD", "a sequence has its source"}}},
        {"a source without a sequence", 6, [](auto& s) { s.sequence_source = SequenceSourceDto::TournamentDefined; },
         {{"standings.sequence_source", "JSN_UNKNOWN_FIELD", "there is no sequence to have a source"}}},
        {"an unrated rating in version 5", 5, [](auto& s) { s.unrated_rating = 1000; },
         {{"standings.unrated_rating", "JSN_UNKNOWN_FIELD", "schema version 5 has no `standings.unrated_rating`"}}},
        {"an unrated rating in version 6", 6, [](auto& s) { s.unrated_rating = 1000; }, {}},
        {"an item not canonical", 6,
         [](auto& s) {
             // "bh/c1" is understood, since the message can name its canonical form, but it is
             // refused because only that form may stand in the document.
             s.sequence = Texts{"PTS", "bh/c1"};
             s.sequence_source = SequenceSourceDto::ExternallySupplied;
         },
         {{"standings.sequence[1]", "JSN_INVALID_VALUE", "a rank order descriptor is written in its canonical form, BH/C1"}}},
        {"the former codes", 6,
         [](auto& s) {
             // The two former codes are read more loosely than other descriptors: lower case and
             // surrounding blanks are accepted here.
             s.sequence = Texts{"other_tpn_desc", " OTHER_RTNG_ASC "};
             s.sequence_source = SequenceSourceDto::TournamentDefined;
         },
         {}},
        {"two bad items, no list error", 6,
         [](auto& s) {
             // PTS is repeated here too, but no error is expected for it. The list as a whole is
             // judged only when each of its items could be read, so the errors stay with items 0
             // and 3.
             s.sequence = Texts{"XYZ", "PTS", "PTS", "BH/C0"};
             s.sequence_source = SequenceSourceDto::TournamentDefined;
         },
         {{"standings.sequence[0]", "APP_TIEBREAK_UNKNOWN_NAME", ""},
          {"standings.sequence[3]", "APP_TIEBREAK_INVALID_VARIANT_NUMBER", ""}}},
        {"PTS twice", 6,
         [](auto& s) {
             // Each item is good by itself, so the check of the whole list runs, and its error
             // names the sequence without an index.
             s.sequence = Texts{"PTS", "BH", "PTS"};
             s.sequence_source = SequenceSourceDto::TournamentDefined;
         },
         {{"standings.sequence", "APP_TIEBREAK_REPEATED_PTS", ""}}},
        {"a correction before round 0 with a refused sequence", 6,
         [](auto& s) { s.corrections = {{0, Texts{"XYZ"}, RemainingTiesDto::Shared, std::nullopt, RemainingTiesDto::DrawingOfLots}}; },
         {{"standings.corrections[0].before_round", "JSN_INVALID_VALUE", "a round is positive"},
          {"standings.corrections[0].replaced_sequence[0]", "APP_TIEBREAK_UNKNOWN_NAME", ""}}},
        {"a drawing with identifiers 0", 6,
         [](auto& s) { s.drawings_of_lots = {{3, {4, 0, 5, 0}, std::nullopt}, {0, {}, std::string("x")}}; },
         {{"standings.drawings_of_lots[0].order[1]", "JSN_INVALID_VALUE", "a participant identifier is positive"},
          {"standings.drawings_of_lots[0].order[3]", "JSN_INVALID_VALUE", "a participant identifier is positive"},
          {"standings.drawings_of_lots[1].round", "JSN_INVALID_VALUE", "a round is positive"}}},
    };
    for (const StandingsCase& row : rows) {
        SCOPED_TRACE(row.why);
        StandingsSettingsDto record;
        row.change(record);
        Errors errors;
        (void)standings_from(record, row.version, errors);
        Rows found = rows_of(std::move(errors));
        // A descriptor's refusal is worded by the descriptor; its code and path are this section's.
        for (auto& error : found)
            if (std::get<1>(error).starts_with("APP_TIEBREAK")) std::get<2>(error).clear();
        EXPECT_EQ(found, row.errors);
    }
}

TEST(DocumentStandings, FormerCodesWrittenAgainCanonically) {
    StandingsSettingsDto record;
    // One former code and one canonical descriptor, to show that reading changes the first and
    // leaves the second alone.
    record.sequence = Texts{"OTHER_TPN_DESC", "BH/C1"};
    record.sequence_source = SequenceSourceDto::TournamentDefined;
    Errors errors;
    const auto settings = standings_from(record, 11, errors);
    EXPECT_TRUE(errors.empty());
    // The former code is turned into its canonical descriptor on reading, so OTHER_TPN_DESC comes
    // out as TPN/R and does not return to the document.
    EXPECT_EQ(standings_to(settings).sequence, (Texts{"TPN/R", "BH/C1"}));
}

TEST(DocumentStandings, WrittenKeysAndRoundTrip) {
    // The default settings write no sequence, source or unrated rating, while the two lists are
    // written even when empty.
    EXPECT_EQ(codec::write_compact(standings_to({})).value(),
              R"({"remaining_ties":"DRAWING_OF_LOTS","corrections":[],"drawings_of_lots":[]})");

    StandingsSettingsDto record;
    // An empty sequence is not the same as none: it is present, needs a source, and has to stay
    // present through the round trip.
    record.sequence = Texts{};
    record.sequence_source = SequenceSourceDto::ExternallySupplied;
    record.remaining_ties = RemainingTiesDto::Shared;
    record.unrated_rating = 1000;
    record.corrections = {{2, Texts{}, RemainingTiesDto::Shared, Texts{"PTS", "BH/C1"}, RemainingTiesDto::Shared}};
    // Two drawings for the same round are accepted, and so are a drawing with a single player and
    // one without the closing text.
    record.drawings_of_lots = {{3, {4, 2}, std::string("app:system_random")}, {3, {7}, std::nullopt}};
    Errors errors;
    const auto settings = standings_from(record, 11, errors);
    EXPECT_TRUE(errors.empty());
    // Guards the access below, and separates a sequence with no descriptors from a sequence that
    // was lost.
    ASSERT_TRUE(settings.sequence);
    EXPECT_TRUE(settings.sequence->sequence.descriptors().empty());
    EXPECT_EQ(standings_to(settings), record);
    // Comparing records says nothing about the order of the keys, so the start of the text is
    // checked as well. It also shows that the empty sequence is written as a list and not left
    // out.
    EXPECT_TRUE(codec::write_compact(standings_to(settings))
                    .value()
                    .starts_with(R"({"sequence":[],"sequence_source":"EXTERNALLY_SUPPLIED","remaining_ties":"SHARED","unrated_rating")"));
}

}  // namespace json_document_standings_test
