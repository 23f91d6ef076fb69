/*
 * Replaces single parts of the publication settings and checks the whole against a tournament. The
 * with_ methods consume the value they are called on and hand it back changed, so they can be
 * chained on a temporary. The check collects problems instead of stopping at the first, and an
 * empty list means it found none.
 */
#include "quorvane_application/publication/settings.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::publication::settings {

namespace {

using errors::ApplicationError;
using errors::PublicationSetting;

ApplicationError empty_setting(PublicationSetting setting) {
    return errors::InvalidPublicationSetting{
        fmt::format("an online publication's {} is not empty", errors::word(setting)), setting};
}

}  // namespace

std::string_view keyword(NameForm form) {
    switch (form) {
        case NameForm::Full: return "FULL";
        case NameForm::InitialAndSurname: return "INITIAL_AND_SURNAME";
    }
    quorvane_core::unreachable("a name form outside its cases");
}

PublicationSettings PublicationSettings::with_schedule(const std::vector<std::pair<Round, std::string>>& entries) && {
    schedule.clear();
    // Assigning over an existing key lets the last entry win: (1, a), (2, b), (1, c) leaves c for
    // round 1 and b for round 2.
    for (const auto& [round, time] : entries) schedule.insert_or_assign(round, time);
    return std::move(*this);
}

PublicationSettings PublicationSettings::with_online(OnlinePublication publication) && {
    online = std::move(publication);
    return std::move(*this);
}

std::vector<PathError> problems(
    const PublicationSettings& settings,
    const quorvane_core::state::snapshot::TournamentSnapshot<quorvane_core::chess::colour::ChessColour>& snapshot,
    std::uint32_t number_of_rounds) {
    std::vector<PathError> found;
    std::size_t index = 0;
    for (PlayerId player : settings.withheld) {
        // The binary search is correct only while the snapshot keeps its enrolments in ascending
        // order of participant.
        const bool enrolled = std::ranges::binary_search(snapshot.enrolments(), player, {},
                                                         [](const auto& enrolment) { return enrolment.participant; });
        if (!enrolled) found.push_back({fmt::format("publication.withheld[{}]", index), errors::UnknownPlayer{player}});
        // The index also moves past enrolled players, so the path gives the position in the whole
        // set: if only the third is unknown, it reads withheld[2].
        ++index;
    }
    index = 0;
    for (Round round : settings.released_rounds) {
        // Comparing with the count relies on recorded rounds being numbered from 1 without gaps:
        // with three recorded, round 3 passes and round 4 is reported.
        if (round.value() > snapshot.rounds().size())
            found.push_back({fmt::format("publication.released_rounds[{}]", index), errors::RoundNotPaired{round}});
        ++index;
    }
    index = 0;
    for (const auto& [round, time] : settings.schedule) {
        if (round.value() > number_of_rounds)
            found.push_back({fmt::format("publication.schedule[{}].round", index),
                             errors::RoundBeyondSchedule{round, number_of_rounds}});
        ++index;
    }
    if (settings.online) {
        if (settings.online->address.empty())
            found.push_back({"publication.online.address", empty_setting(PublicationSetting::Address)});
        if (settings.online->publisher_key.empty())
            found.push_back(
                {"publication.online.publisher_key", empty_setting(PublicationSetting::PublisherKey)});
    }
    // The document reopen lists them with the problem found last first.
    std::ranges::reverse(found);
    return found;
}

}  // namespace quorvane_application::publication::settings
