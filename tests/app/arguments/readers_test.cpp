// The argument records read into their values: which fields are none, which take their
// defaults, and the forms a record may take. The complaints of records that cannot be read are
// checked through the channel, in the dispatcher's tests.

#include <gtest/gtest.h>

#include "app/arguments/files.hpp"
#include "app/arguments/players.hpp"
#include "app/arguments/rounds.hpp"
#include "app/arguments/setup.hpp"
#include "quorvane_application/types/bounds.hpp"

namespace quorvane_app::arguments {
namespace {

using wire::value::Json;

/// A parsed text whose root a reader reads while the text lives.
struct Text {
    explicit Text(const char* text) : document(wire::value::parse(text).value()) {}
    // Lets a Text be passed straight to a reader; the temporary lasts until the end of the full
    // expression, so its document outlives the call that reads it.
    operator Json() const { return Json(document.root()); }
    wire::value::Document document;
};
Text json(const char* text) { return Text(text); }

// Gives the value of a successful read, or throws the complaint's text, which the test framework
// reports as a failure of the test. An ASSERT would not do here, since those macros need a
// function returning void.
template <class T>
T read_ok(wire::read::Read<T> read) {
    if (!read.ok()) throw std::runtime_error(read.error().text);
    return std::move(read).value();
}

TEST(SetupRecords, ReadWithEveryOptionalValueNone) {
    // The initial colour is written here as an object with one key whose value is null, and
    // further down as a bare string; both are read as a choice.
    const auto setup = read_ok(setup::read_new_tournament(
        json(R"({"numberOfRounds":9,"initialColour":{"draw":null},"configuration":{},"info":{"name":""}})")));
    EXPECT_EQ(setup.number_of_rounds, 9U);
    EXPECT_EQ(setup.initial_colour, setup::InitialColourChoice::Draw);
    EXPECT_EQ(setup.configuration, setup::TournamentConfiguration{});
    EXPECT_EQ(setup.info.name, std::optional<std::string>("")) << "an empty name is given";
    EXPECT_TRUE(setup.info.deputy_chief_arbiters.empty());

    // A points value may be a pair, null or an object with named parts: [1,2] is one half, null is
    // none, and the object's -1 over 0 is passed on unjudged.
    const auto configuration = read_ok(setup::read_configuration(
        json(R"({"pointsWin":[1,2],"pointsDraw":null,"pointsLoss":{"numerator":-1,"denominator":0}})")));
    EXPECT_EQ(configuration.points_win, (setup::PointsValue{1, 2}));
    EXPECT_EQ(configuration.points_draw, std::nullopt);
    EXPECT_EQ(configuration.points_loss, (setup::PointsValue{-1, 0})) << "the operation judges the fraction";

    // By position: number of rounds, initial colour, configuration, info.
    const auto as_array = read_ok(setup::read_new_tournament(json(R"([9,"white",{},{}])")));
    EXPECT_EQ(as_array.initial_colour, setup::InitialColourChoice::White);
}

TEST(PlayerRecords, ReadAbsentNullAndDefaultedFields) {
    // One field is null and the others are left out, and both come out as none. This value is the
    // yardstick for the next two forms of the same player.
    const auto bob = read_ok(players::read_new_player(json(R"({"surname":"Bob","internationalRating":null})")));
    EXPECT_EQ(bob, (players::NewPlayer{"Bob", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}}));
    EXPECT_EQ(read_ok(players::read_new_player(json(R"({"surname":"Bob","details":{}})"))), bob);
    // Five elements stand for six fields: the surname, four nulls, and the details left to their
    // default.
    EXPECT_EQ(read_ok(players::read_new_player(json(R"(["Bob",null,null,null,null])"))), bob)
        << "the defaulted details may be left out of the array form";

    const auto move = read_ok(players::read_move_request(
        json(R"({"player":3,"place":1,"reason":"LATE_ENTRIES","acknowledged":false})")));
    EXPECT_EQ(move.reason, players::NumberingReasonChoice::LateEntries);
    EXPECT_EQ(move.acknowledged, false);
    EXPECT_EQ(read_ok(players::read_announcement(json(R"({"player":3,"round":0})"))).round, 0U);
    EXPECT_EQ(read_ok(players::read_numbering_request(json("{}"))), players::NumberingRequest{});
    EXPECT_TRUE(read_ok(players::read_order(json("[]"))).empty()) << "the operation refuses an empty order";
}

TEST(TextBounds, CountCharactersAndTakeATextAtItsBound) {
    // Repeats whole characters, so the count is in characters while the byte length grows with the
    // character: 100 of the four-byte one make 400 bytes.
    const auto text_of = [](std::string_view character, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += character;
        return text;
    };
    // A hundred characters of two, three and four bytes are a name; one more is not.
    for (const std::string_view character : {"a", "\u00e9", "\u8a9e", "\U0001f600"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(character)));
        const std::string name = text_of(character, quorvane_application::types::bounds::kName);
        const std::string body = R"({"surname":")" + name + R"("})";
        EXPECT_EQ(read_ok(players::read_new_player(json(body.c_str()))).surname, name);
        const std::string longer = R"({"surname":")" + name + std::string(character) + R"("})";
        const auto refused = players::read_new_player(json(longer.c_str()));
        ASSERT_FALSE(refused.ok());
        // The complaint counts 101 for all four characters, also when the text has 404 bytes, so a
        // bound on bytes would fail here.
        EXPECT_EQ(refused.error().text, "invalid length 101, expected a string of at most 100 characters");
        EXPECT_EQ(refused.error().where, "surname");
    }
    // A list at its bound reads; the bound is on its length, whatever its texts.
    std::string deputies = R"({"deputyChiefArbiters":[)";
    // A comma goes before each item but the first, giving "D","D" and so on up to exactly the
    // bound.
    for (std::size_t i = 0; i < quorvane_application::types::bounds::kListItems; ++i) deputies += i > 0 ? R"(,"D")" : R"("D")";
    deputies += "]}";
    EXPECT_EQ(read_ok(setup::read_tournament_info(json(deputies.c_str()))).deputy_chief_arbiters.size(),
              quorvane_application::types::bounds::kListItems);
}

TEST(RoundRecords, ReadResultsAcknowledgementsAndManualPairings) {
    using Kind = rounds::GameResultChoice::Kind;
    const auto draw = read_ok(rounds::read_result(json(R"({"kind":"draw","colour":"purple","x":[1]})")));
    EXPECT_EQ(draw.kind, Kind::Draw) << "a kind without fields ignores the other keys";
    // The colour comes before the kind here, so the reader may not depend on the kind being the
    // first key.
    const auto forfeit = read_ok(rounds::read_result(json(R"({"colour":"black","kind":"forfeitWin"})")));
    EXPECT_EQ(forfeit.kind, Kind::ForfeitWin);
    EXPECT_EQ(forfeit.colour, rounds::ColourChoice::Black);
    const auto unplayed = read_ok(rounds::read_result(json(
        R"({"kind":"unplayed","white":{"points":[1,1],"nominal":"win"},"black":{"points":[0,1],"nominal":"loss"}})")));
    EXPECT_EQ(unplayed.white.points, (setup::PointsValue{1, 1}));
    EXPECT_EQ(unplayed.black.nominal, rounds::NominalChoice::Loss);
    // The pair is the game's number and then its result, here a kind that needs no further fields.
    EXPECT_EQ(read_ok(rounds::read_result_input(json(R"([7,{"kind":"adjourned"}])"))).game, 7U);

    const auto acknowledgement = read_ok(rounds::read_acknowledgement(
        json(R"({"round":4,"games":[12,15],"snapshot":"abc","knownAbsences":[],"treatment":{"code":1}})")));
    EXPECT_EQ(acknowledgement.games, (std::vector<std::uint64_t>{12, 15}));
    EXPECT_EQ(acknowledgement.snapshot, "abc") << "the operation judges the fingerprint";

    // A board is a pair of numbers inside the record's array. The bye is null and the
    // acknowledgement is left out, and both read as none.
    const auto pairing = read_ok(rounds::read_manual_pairing(json(R"({"round":3,"boards":[[1,2]],"bye":null})")));
    EXPECT_EQ(pairing.boards, (std::vector<rounds::ManualBoardInput>{{1, 2}}));
    EXPECT_EQ(pairing.bye, std::nullopt);
    EXPECT_EQ(pairing.acknowledging_missing_results, std::nullopt);
}

TEST(FileRecords, ReadDefaultsAndKeywords) {
    // Options and order are left out: the options become the default record, the order stays none.
    const auto request = read_ok(files::read_add_from_file(json(R"({"lines":[2,3],"numbering":"after_existing"})")));
    EXPECT_EQ(request.options, files::ReadOptionsDto{});
    EXPECT_EQ(request.lines, (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(request.order, std::nullopt);
    // A mapping entry keeps its place even when its field is none: column 4 has no field key,
    // column 5 has null, column 6 names one, and three entries come back.
    const auto options = read_ok(files::read_options(
        json(R"({"encoding":"windows-1252","separator":"tab","mapping":[{"column":4},{"column":5,"field":null},)"
             R"({"column":6,"field":"sex"}],"bounds":{"rows": 5}})")));
    EXPECT_EQ(options.bounds, (files::BoundsDto{std::nullopt, 5, std::nullopt, std::nullopt}));
    EXPECT_EQ(options.encoding, std::optional<std::string_view>("windows-1252"));
    ASSERT_EQ(options.mapping.size(), 3U);
    EXPECT_EQ(options.mapping[0].field, std::nullopt);
    EXPECT_EQ(options.mapping[1].field, std::nullopt);
    EXPECT_EQ(options.mapping[2].field, std::optional<std::string_view>("sex"));
    // Every option left out or null, the bounds empty or null: the defaults.
    for (const char* text : {"{}", R"({"encoding":null,"separator":null,"bounds":null})", R"({"bounds":{}})",
                             R"({"bounds":{"rows":null}})"}) {
        const auto read = read_ok(files::read_options(json(text)));
        // The bounds may come back as none or as a record with nothing set, and value_or makes the
        // two compare alike.
        EXPECT_EQ(read.bounds.value_or(files::BoundsDto{}), files::BoundsDto{}) << text;
        EXPECT_TRUE(read.mapping.empty()) << text;
    }
    // Each record also in its array form, every position given.
    const auto arrays = read_ok(files::read_options(json(R"([null,"comma",[[3,null]],[1,2,3,4]])")));
    // The positions are encoding, separator, mapping and bounds; the mapping's [3,null] is a
    // column and its absent field.
    EXPECT_EQ(arrays.separator, std::optional<std::string_view>("comma"));
    EXPECT_EQ(arrays.mapping, (std::vector<files::ColumnMappingDto>{{3, std::nullopt}}));
    EXPECT_EQ(arrays.bounds, (files::BoundsDto{1, 2, 3, 4}));

    const auto report = read_ok(files::read_report_file_request(
        json(R"({"edition":"TRF26","acknowledged":[{"code":"RPT_CITY_MISSING"},{"code":"RPT_X","participant":null}]})")));
    EXPECT_EQ(report.edition, "TRF26") << "the operation judges the edition";
    EXPECT_EQ(report.acknowledged[0].participant, std::nullopt);
    EXPECT_EQ(report.acknowledged[1].participant, std::nullopt);
    // An empty stem is read as an empty text and not refused or turned into none.
    EXPECT_EQ(read_ok(files::read_dialog(json(R"({"filter":"x","fileStem":""})"))).file_stem, "");
}

}  // namespace
}  // namespace quorvane_app::arguments
