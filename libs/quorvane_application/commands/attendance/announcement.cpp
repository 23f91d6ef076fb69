/*
 * Maps a bye value to its fixed word and cuts one round's announcements out of the map, relying on
 * its order by round, then player.
 */
#include "quorvane_application/commands/attendance/announcement.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::commands::attendance::announcement {

std::string_view word(ByeValue value) {
    switch (value) {
        case ByeValue::Full: return "FULL";
        case ByeValue::Half: return "HALF";
        case ByeValue::Zero: return "ZERO";
    }
    quorvane_core::unreachable("a bye value outside its cases");
}

std::pair<Announcements::const_iterator, Announcements::const_iterator> of_round(const Announcements& announcements,
                                                                                 types::Round round) {
    // Identifiers start at 1, so this key sorts before or at the round's first entry; a round
    // without announcements gives an empty range.
    auto first = announcements.lower_bound({round, types::PlayerId::make(1).value()});
    auto last = first;
    while (last != announcements.end() && last->first.first == round) ++last;
    return {first, last};
}

}  // namespace quorvane_application::commands::attendance::announcement
