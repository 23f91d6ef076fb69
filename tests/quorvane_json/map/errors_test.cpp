#include "quorvane_json/map/errors.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_errors_test {

using namespace quorvane_json;
using quorvane_core::arguments::Argument;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::points::Points;

TEST(MappingPaths, JoinKeysAndIndexes) {
    EXPECT_EQ(map::item("rounds[2]", "encounters", 0), "rounds[2].encounters[0]");
    EXPECT_EQ(map::item("", "participants", 3), "participants[3]");
    EXPECT_EQ(map::field("", "tournament_id"), "tournament_id");
    EXPECT_EQ(map::field("participants[3]", "pairing_number"), "participants[3].pairing_number");
}

TEST(MappingCollector, SortsAndDropsRepeats) {
    map::Errors errors;
    EXPECT_FALSE(errors.domain("b", ParticipantId::make(0)));
    EXPECT_FALSE(errors.domain("a", ParticipantId::make(0)));
    EXPECT_FALSE(errors.domain("b", ParticipantId::make(0)));  // a repeat of the first
    errors.add(error::FieldError("b", "DOM_INVALID_PARTICIPANT_ID", "another message"));
    EXPECT_TRUE(errors.domain("c", ParticipantId::make(4)).has_value());
    const error::CodecError refused = std::move(errors).finish<int>(1).error();
    ASSERT_EQ(refused.errors().size(), 3u);
    EXPECT_EQ(refused.errors()[0].path(), "a");
    EXPECT_EQ(refused.errors()[1].path(), "b");
    EXPECT_EQ(refused.errors()[1].message(), "another message");
    EXPECT_EQ(refused.errors()[2].path(), "b");
    EXPECT_EQ(refused.errors()[2].message(), "participant identifier must be positive");
    // Errors that differ only in their arguments are both kept.
    map::Errors arguments;
    arguments.add(error::FieldError("a", "X", "x"));
    arguments.with({Argument::integer("n", 2)});
    arguments.add(error::FieldError("a", "X", "x"));
    arguments.with({Argument::integer("n", 1)});
    const error::CodecError both = std::move(arguments).finish<int>(std::nullopt).error();
    ASSERT_EQ(both.errors().size(), 2u);
    EXPECT_EQ(both.errors()[0].arguments(), std::vector<Argument>{Argument::integer("n", 1)});
}

TEST(MappingCollector, GivesTheValueOnlyWhenNothingWasRefused) {
    map::Errors errors;
    errors.with({Argument::integer("n", 1)});  // nothing to attach them to
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::move(errors).finish<int>(7).value(), 7);
    // A conversion that ends without a value must have said why.
    EXPECT_THROW((void)map::Errors().finish<int>(std::nullopt), quorvane_core::Defect);
}

TEST(PointsFromRecord, ReduceOrRefuse) {
    map::Errors errors;
    EXPECT_EQ(map::points_from_dto({2, 4}, "p", errors), Points::make(1, 2).value());
    EXPECT_EQ(map::points_from_dto({0, 5}, "p", errors), Points::zero());
    EXPECT_EQ(map::points_from_dto({-6, 4}, "p", errors), Points::make(-3, 2).value());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(map::points_from_dto({1, 0}, "x.points", errors), std::nullopt);
    const error::CodecError refused = std::move(errors).finish<int>(std::nullopt).error();
    ASSERT_EQ(refused.errors().size(), 1u);
    EXPECT_EQ(refused.errors()[0].path(), "x.points");
    EXPECT_EQ(refused.errors()[0].code(), "DOM_POINTS_ZERO_DENOMINATOR");
}

}  // namespace json_errors_test
