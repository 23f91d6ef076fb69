/*
 * Turns a sort direction into its keyword; values other than Ascending give "descending".
 */
#include "app/arguments/both_ways.hpp"

namespace quorvane_app::arguments::both_ways {

std::string_view word(DirectionChoice direction) {
    return direction == DirectionChoice::Ascending ? "ascending" : "descending";
}

}  // namespace quorvane_app::arguments::both_ways
