// The publication record: the published view copied into the record the page makes the
// published page from.

#include "quorvane_json/exchange/publication.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"

namespace quorvane_json::exchange::publication {
namespace {

using quorvane_application::publication::PublishedBoard;
using quorvane_application::publication::PublishedParticipant;
using quorvane_application::publication::PublishedPoints;
using quorvane_application::publication::PublishedResult;
using quorvane_application::publication::PublishedRound;
using quorvane_application::publication::PublishedUnpaired;
using quorvane_application::publication::UnpairedKind;
using quorvane_application::types::Nominal;
using quorvane_application::types::Outcome;
using quorvane_application::types::Points;
using quorvane_application::types::Realization;
using quorvane_application::types::Round;
using quorvane_application::types::Tpn;

// This helper and the two below unwrap the result of a checked make without looking at it, so
// tests must pass values that make accepts.
Tpn number(std::uint32_t value) { return Tpn::make(value).value(); }
Round published_round(std::uint32_t value) { return Round::make(value).value(); }
// The numerator is signed because points can be negative, as -1/2 is in the rounds test. The
// denominator defaults to 1, so worth(1) is written as 1 over 1 and not as a bare number.
Points worth(std::int64_t numerator, std::uint64_t denominator = 1) { return Points::make(numerator, denominator).value(); }

// Sets just the number of rounds and the publication time. The event's other texts stay absent and
// the lists empty, so a test adds only what it wants to see written.
Publication empty_view() {
    Publication view;
    view.event.number_of_rounds = 7;
    view.event.published_at = "2026-03-01T12:00:00Z";
    return view;
}

TEST(PublicationRecord, AnEmptyViewWritesTheEventAndEmptyLists) {
    // Compared with the indented form, so the layout counts too: two spaces per level and no
    // newline at the end. Absent names leave no key, while the empty schedule, participants and
    // rounds are written as [].
    EXPECT_EQ(publication_to_json(empty_view()).value(), R"({
  "schema_version": 1,
  "event": {
    "number_of_rounds": 7,
    "schedule": [],
    "published_at": "2026-03-01T12:00:00Z"
  },
  "participants": [],
  "rounds": []
})");
    // The order of keys belongs to the record and not to the order of assignment: number_of_rounds
    // was set first, in empty_view(), but is written sixth, after chief_arbiter.
    Publication view = empty_view();
    view.event.name = "Open";
    view.event.place = "Utrecht";
    view.event.start_date = "2026/03/01";
    view.event.end_date = "2026/03/09";
    view.event.chief_arbiter = "A. Arbiter";
    view.event.schedule = {{published_round(2), "14:00"}, {published_round(1), "10:00"}};  // the view's order stays
    EXPECT_EQ(codec::write_compact(publication_to_dto(view).event).value(),
              R"({"name":"Open","place":"Utrecht","start_date":"2026/03/01","end_date":"2026/03/09",)"
              R"("chief_arbiter":"A. Arbiter","number_of_rounds":7,"schedule":[{"round":2,"time":"14:00"},)"
              R"({"round":1,"time":"10:00"}],"published_at":"2026-03-01T12:00:00Z"})");
}

TEST(PublicationRecord, ParticipantsWriteOnlyWhatTheViewGivesThem) {
    Publication view = empty_view();
    // The first participant has nothing but a number, and the six absent values leave no keys and
    // no nulls. The second fills every place; its rating is written as a number, its FIDE
    // identifier as quoted text.
    view.participants = {PublishedParticipant{number(1), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, std::nullopt},
                         PublishedParticipant{number(2), "Doe, J.", 2310, "WGM", "NED", "5000002", "w"}};
    const std::string written = codec::write_compact(publication_to_dto(view).participants).value();
    EXPECT_EQ(written, R"([{"number":1},{"number":2,"name":"Doe, J.","rating":2310,"title":"WGM","federation":"NED",)"
                       R"("fide_id":"5000002","sex":"w"}])");
}

// Points are passed separately and not worked out from the nominal result, so a test can pair a
// special result with 3/4.
Outcome outcome(Nominal nominal, Points points, Realization realization) {
    return Outcome{std::move(nominal), points, std::move(realization)};
}

TEST(PublicationRecord, RoundsCopyBoardsResultsUnpairedAndPoints) {
    Publication view = empty_view();
    // An empty list of points differs from an absent one: this round writes "points":[], while the
    // second round, given std::nullopt, writes no such key.
    PublishedRound first{published_round(1), {}, {}, std::vector<PublishedPoints>{}};
    // After the board number comes White, then Black, so the first board seats 3 against 1 and the
    // lower number is not moved to the front. The second board has no result yet and therefore no
    // result key.
    first.boards = {
        PublishedBoard{1, number(3), number(1),
                       PublishedResult{outcome({Nominal::Draw{}}, worth(1, 2), {Realization::Played{}}),
                                       outcome({Nominal::Draw{}}, worth(1, 2), {Realization::Played{}})}},
        PublishedBoard{2, number(2), number(4), std::nullopt}};
    // One entry for each kind used here, with different points, so that a mixed-up kind or value
    // would show. Zero points are still written in full, as 0 over 1.
    first.unpaired = {PublishedUnpaired{number(5), UnpairedKind::PairingAllocatedBye, worth(1)},
                      PublishedUnpaired{number(6), UnpairedKind::Bye, worth(1, 2)},
                      PublishedUnpaired{number(7), UnpairedKind::Absent, worth(0)}};
    PublishedRound second{published_round(2), {}, {}, std::nullopt};
    view.rounds = {first, second};
    EXPECT_EQ(codec::write_compact(publication_to_dto(view).rounds).value(),
              R"([{"round":1,"boards":[{"board":1,"white":3,"black":1,"result":{)"
              R"("white":{"points":{"numerator":1,"denominator":2},"nominal":{"kind":"DRAW"},"realization":{"kind":"PLAYED"}},)"
              R"("black":{"points":{"numerator":1,"denominator":2},"nominal":{"kind":"DRAW"},"realization":{"kind":"PLAYED"}}}},)"
              R"({"board":2,"white":2,"black":4}],)"
              R"("unpaired":[{"number":5,"kind":"PAIRING_ALLOCATED_BYE","points":{"numerator":1,"denominator":1}},)"
              R"({"number":6,"kind":"BYE","points":{"numerator":1,"denominator":2}},)"
              R"({"number":7,"kind":"ABSENT","points":{"numerator":0,"denominator":1}}],"points":[]},)"
              R"({"round":2,"boards":[],"unpaired":[]}])");
    // The change is made in view.rounds[0] because the view holds its own copy of first.
    // Participant 5 stays ahead of 1, so the points keep the order of the view and are not sorted
    // by number; 3/2 stays a fraction above one, and the sign of -1/2 sits in the numerator.
    view.rounds[0].points = std::vector<PublishedPoints>{{number(5), worth(3, 2)}, {number(1), worth(-1, 2)}};
    // Only the end is compared, since the rest of this round was checked in full above. The
    // closing brackets in the pattern also fix points as the round's last key.
    EXPECT_THAT(codec::write_compact(publication_to_dto(view).rounds[0]).value(),
                testing::EndsWith(R"("points":[{"number":5,"points":{"numerator":3,"denominator":2}},)"
                                  R"({"number":1,"points":{"numerator":-1,"denominator":2}}]})"));
}

TEST(PublicationRecord, OutcomesKeepEveryNominalResultAndRealization) {
    struct Case {
        Outcome given;
        const char* written;
    };
    // The same nominal result appears with different realizations, such as a win that was played
    // and one by forfeit, so neither can be derived from the other. Plain kinds write only their
    // kind; Special adds its code, and Other adds its code and the played flag, which is written
    // even when false. Codes are copied as they are, with or without a prefix such as "club:".
    const Case cases[] = {
        {outcome({Nominal::Win{}}, worth(1), {Realization::Played{}}),
         R"({"points":{"numerator":1,"denominator":1},"nominal":{"kind":"WIN"},"realization":{"kind":"PLAYED"}})"},
        {outcome({Nominal::Loss{}}, worth(0), {Realization::ForfeitLoss{}}),
         R"({"points":{"numerator":0,"denominator":1},"nominal":{"kind":"LOSS"},"realization":{"kind":"FORFEIT_LOSS"}})"},
        {outcome({Nominal::Win{}}, worth(1), {Realization::ForfeitWin{}}),
         R"({"points":{"numerator":1,"denominator":1},"nominal":{"kind":"WIN"},"realization":{"kind":"FORFEIT_WIN"}})"},
        {outcome({Nominal::Loss{}}, worth(0), {Realization::Withdrew{}}),
         R"({"points":{"numerator":0,"denominator":1},"nominal":{"kind":"LOSS"},"realization":{"kind":"WITHDREW"}})"},
        {outcome({Nominal::Draw{}}, worth(1, 2), {Realization::Unplayed{}}),
         R"({"points":{"numerator":1,"denominator":2},"nominal":{"kind":"DRAW"},"realization":{"kind":"UNPLAYED"}})"},
        {outcome({Nominal::Special{"club:both_lose"}}, worth(0), {Realization::Other{"club:late", false}}),
         R"({"points":{"numerator":0,"denominator":1},"nominal":{"kind":"SPECIAL","code":"club:both_lose"},)"
         R"("realization":{"kind":"OTHER","code":"club:late","played":false}})"},
        {outcome({Nominal::Special{"x"}}, worth(3, 4), {Realization::Other{"trf:short_game", true}}),
         R"({"points":{"numerator":3,"denominator":4},"nominal":{"kind":"SPECIAL","code":"x"},)"
         R"("realization":{"kind":"OTHER","code":"trf:short_game","played":true}})"},
    };
    // The written text is a std::string, so the comparison with the const char* goes by characters
    // and not by address.
    for (const Case& c : cases) EXPECT_EQ(codec::write_compact(outcome_to(c.given)).value(), c.written);
}

}  // namespace
}  // namespace quorvane_json::exchange::publication
