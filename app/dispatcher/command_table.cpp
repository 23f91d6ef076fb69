/*
 * Maps the text of a command name to its identifier by binary search in a sorted copy of the name
 * table, built once on the first lookup.
 */
#include "app/dispatcher/command_table.hpp"

#include <algorithm>

namespace quorvane_app::dispatcher::command_table {

namespace {

/// The names in byte order with their commands, for a binary search.
struct Sorted {
    std::array<std::pair<std::string_view, Command>, kCommandNames.size()> entries;
    Sorted() {
        // The index is the enumerator's value, so each name is paired with it before sorting moves
        // the entries.
        for (std::size_t i = 0; i < kCommandNames.size(); ++i) entries[i] = {kCommandNames[i], static_cast<Command>(i)};
        std::ranges::sort(entries, {}, &std::pair<std::string_view, Command>::first);
    }
};

}  // namespace

std::optional<Command> command_named(std::string_view text) {
    static const Sorted sorted;
    const auto it = std::ranges::lower_bound(sorted.entries, text, {}, &std::pair<std::string_view, Command>::first);
    // "game" lands on "games" here, so only the comparison refuses a prefix.
    if (it == sorted.entries.end() || it->first != text) return std::nullopt;
    return it->second;
}

}  // namespace quorvane_app::dispatcher::command_table
