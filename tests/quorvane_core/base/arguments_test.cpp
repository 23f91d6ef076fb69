/*
 * Tests how named arguments are built, printed, rewritten and ordered, and how a code prefix is
 * taken off a message. An Argument pairs a name with an ArgumentValue, whose inner variant the
 * tests open with std::get, so a wrong alternative throws and fails the test. Static factories
 * build the arguments, and kind().display() gives the word for the type they hold.
 */
#include "quorvane_core/base/arguments.hpp"

#include <array>
#include <string_view>

#include <gtest/gtest.h>

namespace quorvane_core::arguments {
namespace {

constexpr std::array<std::string_view, 2> kColours = {"white", "black"};
constexpr std::array<std::string_view, 1> kTitle = {"gm_title"};
constexpr std::array<std::string_view, 2> kAccented = {"caf__", "other_cafe"};

// "GM title" finds gm_title because case is folded and the space becomes an underscore. "blue"
// matches nothing and falls to the last entry, so the order of a set matters; an empty set yields
// "other".
TEST(ArgumentKeyword, ChoosesTheNormalisedMatchOrTheLastKeyword) {
    struct Row {
        std::string_view value;
        std::span<const std::string_view> allowed;
        std::string_view word;
    };
    const Row rows[] = {
        {"White", kColours, "white"},
        {"blue", kColours, "black"},
        {"GM title", kTitle, "gm_title"},
        {"anything", {}, "other"},
        {"", kColours, "black"},
        {"caf\xc3\xa9", kAccented, "caf__"},  // the two bytes of é become two underscores
        {"cafe", kAccented, "other_cafe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Argument argument = Argument::keyword("colour", row.value, row.allowed);
        const auto& keyword = std::get<KeywordArgument>(argument.value.value);
        EXPECT_EQ(keyword.word, row.word);
        EXPECT_EQ(keyword.set.size(), row.allowed.size());
    }
}

TEST(ArgumentInts, SaturateAtTheLargestSignedValue) {
    const std::uint64_t counts[] = {3, UINT64_MAX};
    Argument argument = Argument::ints("counts", counts);
    // UINT64_MAX does not fit a signed value, so it is capped at INT64_MAX instead of wrapping to
    // -1.
    ListArgument expected{ScalarKind::Int, {{IntArgument{3}}, {IntArgument{INT64_MAX}}}};
    EXPECT_EQ(argument.value, ArgumentValue{expected});
    EXPECT_EQ(argument.value.kind().display(), "list<int>");
}

TEST(ArgumentKind, PrintsScalarAndListWords) {
    const std::uint64_t ids[] = {1, 2};
    EXPECT_EQ(Argument::participants("players", ids).value.kind().display(), "list<participant>");
    EXPECT_EQ(Argument::points("score", 1, 2).value.kind().display(), "points");
    EXPECT_EQ(Argument::path("file", "/tmp/x").value.kind().display(), "path");
}

// The prefix is the code, a colon and a space. "SWS_X:" lacks the space and comes back whole,
// while "SWS_X: " leaves an empty text.
TEST(WithoutCode, StripsOnlyAnExactPrefix) {
    EXPECT_EQ(without_code("SWS_X", "SWS_X: a sentence"), "a sentence");
    EXPECT_EQ(without_code("SWS_X", "SWS_X; a sentence"), "SWS_X; a sentence");
    EXPECT_EQ(without_code("SWS_X", "SWS_X: "), "");
    EXPECT_EQ(without_code("SWS_X", "other: text"), "other: text");
    EXPECT_EQ(without_code("SWS_X", "SWS_X:"), "SWS_X:");
}

TEST(MapParticipants, RewritesEachParticipantInOrder) {
    const std::uint64_t ids[] = {4, 9};
    Argument list = Argument::participants("players", ids);
    // The callback records each id as it runs, which shows the visiting order; id 9 then carries
    // 90 at index 1.
    std::vector<std::uint64_t> seen;
    Argument mapped = list.map_participants([&](const ArgumentValue& value) {
        auto participant = std::get<ParticipantArgument>(value.value);
        seen.push_back(participant.id);
        participant.tpn = static_cast<std::uint32_t>(participant.id * 10);
        return ArgumentValue{participant};
    });
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{4, 9}));
    EXPECT_EQ(mapped.name, "players");
    EXPECT_EQ(mapped.value.kind().display(), "list<participant>");
    const auto& items = std::get<ListArgument>(mapped.value.value).items;
    EXPECT_EQ(std::get<ParticipantArgument>(items[1].value).tpn, 90u);

    // A text holds no participant, so the callback must not run and the argument comes back equal.
    int calls = 0;
    Argument text = Argument::text("ruleset", "fide:dutch:2026-02-01");
    Argument unchanged = text.map_participants([&](const ArgumentValue& value) { ++calls; return value; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unchanged, text);
}

// Fields are compared one by one, not as a quotient: 1/2 sorts before 1/3 although it is the
// larger number.
TEST(ArgumentValueOrder, IsStructuralNotNumeric) {
    auto points = [](std::int64_t n, std::uint64_t d) { return ArgumentValue{PointsArgument{n, d}}; };
    EXPECT_LT(points(1, 2), points(1, 3));  // equal numerators, then denominators
    EXPECT_LT(points(-1, 1), points(0, 1));
    EXPECT_LT(ArgumentValue{IntArgument{100}}, points(-5, 1));  // variant order first
    ArgumentValue bare{ParticipantArgument{5, std::nullopt, std::nullopt}};
    ArgumentValue numbered{ParticipantArgument{5, 1u, std::nullopt}};
    EXPECT_LT(bare, numbered);  // absent pairing number first
    EXPECT_LT(ArgumentValue{TextArgument{"ab"}}, ArgumentValue{TextArgument{"abc"}});
    ArgumentValue shorter{ListArgument{ScalarKind::Int, {{IntArgument{1}}}}};
    ArgumentValue longer{ListArgument{ScalarKind::Int, {{IntArgument{1}}, {IntArgument{0}}}}};
    EXPECT_LT(shorter, longer);
}

}  // namespace
}  // namespace quorvane_core::arguments
