#pragma once

// What the published page of a tournament may show: which details of the participants, their
// names in full or shortened, the participants whose names and details are never shown, the
// rounds whose pairings and results are released, the planned publication time of each round,
// and where the page is published online. The aggregate keeps one value; its check reports
// every problem against the tournament, each with its place in the document.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/state/snapshot.hpp"

namespace quorvane_application::publication::settings {

using standings::settings::PathError;
using types::PlayerId;
using types::Round;

/// How participants' names are shown: "Smith, Anna" or "Smith, A.".
enum class NameForm : std::uint8_t { Full, InitialAndSurname };
/// "FULL", "INITIAL_AND_SURNAME".
std::string_view keyword(NameForm form);

/// The participant details the page shows.
struct ShownDetails {
    bool rating = true;
    bool title = true;
    bool federation = true;
    bool fide_id = false;
    bool sex = false;
    bool operator==(const ShownDetails&) const = default;
};

/// Where the page is published online. Both texts must be non-empty; the publisher key is the
/// user's own setting, stored with the tournament.
struct OnlinePublication {
    std::string address;
    std::string publisher_key;
    bool operator==(const OnlinePublication&) const = default;
};

/// The default shows rating, title and federation, full names, withholds no one, releases no
/// round, plans no time, records the participants as not informed and publishes nothing online.
struct PublicationSettings {
    ShownDetails fields;
    NameForm name_form = NameForm::Full;
    /// Never shown by name or details; still shown by pairing number.
    std::set<PlayerId> withheld;
    std::set<Round> released_rounds;
    /// The planned publication time of a round, as given; information only.
    std::map<Round, std::string> schedule;
    /// The arbiter's record that the participants were informed; kept, not used by the view.
    bool participants_informed = false;
    std::optional<OnlinePublication> online;

    /// The settings with the schedule replaced by the entries; a round given twice keeps the time
    /// given last.
    PublicationSettings with_schedule(const std::vector<std::pair<Round, std::string>>& entries) &&;
    /// The settings with the online publication replaced.
    PublicationSettings with_online(OnlinePublication publication) &&;

    bool operator==(const PublicationSettings&) const = default;
};

/// Every problem of the settings against the tournament's snapshot and its number of rounds (0
/// when unknown), the problem found last first: found in this order, each withheld participant
/// that is not enrolled ("publication.withheld[i]", APP_UNKNOWN_PLAYER), each released round not
/// recorded ("publication.released_rounds[i]", APP_ROUND_NOT_PAIRED), each scheduled round after
/// the number of rounds ("publication.schedule[i].round", APP_ROUND_BEYOND_SCHEDULE), then an
/// online publication's empty address and empty publisher key
/// (APP_INVALID_PUBLICATION_SETTING). Indices count each collection in its order from 0.
std::vector<PathError> problems(
    const PublicationSettings& settings,
    const quorvane_core::state::snapshot::TournamentSnapshot<quorvane_core::chess::colour::ChessColour>& snapshot,
    std::uint32_t number_of_rounds);

}  // namespace quorvane_application::publication::settings
