/*
 * Checks that position_of gives the index of a participant in an ascending identifier list, or
 * nullopt when the identifier is not in it.
 */
#include "quorvane_core/state/detail/participant_index.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::state::detail {
namespace {

using testing_support::pid;

std::vector<domain::ids::ParticipantId> ids(std::initializer_list<std::uint64_t> numbers) {
    std::vector<domain::ids::ParticipantId> all;
    for (std::uint64_t n : numbers) all.push_back(pid(n));
    return all;
}

TEST(PositionOf, FindsEveryIdentifierWithOrWithoutGaps) {
    struct Row {
        std::vector<domain::ids::ParticipantId> list;
        std::uint64_t wanted;
        std::optional<std::size_t> position;
    };
    // In {2, 4, 5, 9} the offset 5 - 2 = 3 is the slot of 9, yet the answer must be 2. For 3 the
    // offset 1 lands on 4, and the answer must be nullopt. The empty list has no first identifier
    // to subtract.
    const Row rows[] = {
        {ids({1, 2, 3, 4}), 3, 2},
        {ids({5, 6, 7}), 5, 0},
        {ids({5, 6, 7}), 4, std::nullopt},
        {ids({5, 6, 7}), 8, std::nullopt},
        // With a gap, the offset from the first identifier lands on another one.
        {ids({2, 4, 5, 9}), 5, 2},
        {ids({2, 4, 5, 9}), 4, 1},
        {ids({2, 4, 5, 9}), 3, std::nullopt},
        {ids({2, 4, 5, 9}), 9, 3},
        {ids({}), 1, std::nullopt},
        {ids({1, UINT64_MAX}), UINT64_MAX, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wanted);
        EXPECT_EQ(position_of(row.list, pid(row.wanted)), row.position);
    }
}

}  // namespace
}  // namespace quorvane_core::state::detail
