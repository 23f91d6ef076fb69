#pragma once

// The content of a tournament document: everything a saved file preserves of a tournament,
// independent of its JSON. `Content` is the view of a tournament that the content fingerprint
// is computed over; `DocumentContent` is the owned record that a save builds (with the
// tournament's identity, the saving device, the fingerprint and the content version) and that
// the document reader builds from a file of any version and hands to reopening.
//
// Content versions run from 1 to 10; each later version holds parts that the earlier ones lack:
//   1  snapshot, decision policy, players in the earlier shape (name and one rating only),
//      announcements, overrides
//   2  the tournament's information (without the national-rating federation); the earlier
//      player shape's federation, title text, FIDE ID, sex and birth date
//   3  publication settings
//   4  standings settings, without the rating of unrated participants
//   5  the rating of unrated participants
//   6  the national-rating federation; players in the current shape
//   7  starting-list settings
//   8  rating-report inputs
//   9  the registration section
//   10 the pairing records of games read as adjourned
// Schema versions 1 and 2 of the document file hold content version 1; schema version s from 3
// to 11 holds content version s - 1.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/commands/attendance/announcement.hpp"
#include "quorvane_application/document.hpp"
#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/publication/settings.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/registration/record.hpp"
#include "quorvane_application/services/manual/override_record.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/procedures/policy.hpp"

namespace quorvane_application::document::content {

using commands::attendance::announcement::AnnouncementKind;
using commands::attendance::announcement::ByeValue;
using missing_results::facts::MissingResultsFacts;
using publication::settings::PublicationSettings;
using quorvane_core::procedures::policy::DecisionPolicy;
using rating_report::inputs::ReportInputs;
using registration::record::Registration;
using services::manual::override_record::OverrideRecord;
using standings::settings::StandingsSettings;
using starting_list::settings::StartingListSettings;
using tournament::Snapshot;
using tournament::Tournament;
using types::EarlierPlayerDetails;
using types::PlayerDetails;
using types::PlayerId;
using types::Points;
using types::Round;
using types::TournamentInfo;

/// A content version, 1 to 10.
class ContentVersion {
public:
    static constexpr std::uint32_t kCurrent = 10;

    /// The version of this number; none outside 1 to 10.
    static std::optional<ContentVersion> of(std::uint32_t number);
    /// The content version a document file's schema version holds: 1 for schema versions 1 and
    /// 2, s - 1 for s from 3 to 11; none for any other.
    static std::optional<ContentVersion> of_schema_version(std::uint32_t schema_version);
    /// Version 10, which every document this program saves has.
    static ContentVersion current() { return ContentVersion(kCurrent - 1); }

    /// 1 to 10.
    std::uint32_t number() const { return index_ + 1U; }
    /// 0 (version 1) to 9 (version 10).
    std::uint8_t index() const { return index_; }

    bool operator==(const ContentVersion&) const = default;
    auto operator<=>(const ContentVersion&) const = default;

private:
    explicit ContentVersion(std::uint8_t index) : index_(index) {}
    std::uint8_t index_;
};

/// The players of a content, in one of the two shapes: the current one (surname and given
/// name, two ratings, a FIDE title) of content versions 6 to 10, or the earlier one (one name,
/// one rating, the title as text) of versions 1 to 5.
struct DocumentPlayers {
    using Current = std::vector<std::pair<PlayerId, PlayerDetails>>;
    using Earlier = std::vector<std::pair<PlayerId, EarlierPlayerDetails>>;
    std::variant<Current, Earlier> players;

    bool is_earlier() const { return std::holds_alternative<Earlier>(players); }
    bool operator==(const DocumentPlayers&) const = default;
};
using ContentPlayers = DocumentPlayers;

/// An announcement as a content holds it: an absence or a requested bye, with the points it
/// awards.
struct ContentAnnouncement {
    Round round;
    PlayerId player;
    AnnouncementKind kind;
    Points points;

    bool operator==(const ContentAnnouncement&) const = default;
};

/// The pairing record of one round: the games of earlier rounds read as adjourned for its
/// pairing, with the round beside them.
struct SavedPairingRecord {
    Round round;
    MissingResultsFacts facts;

    bool operator==(const SavedPairingRecord&) const = default;
};

/// The fingerprinted view of a tournament. It refers to the parts the tournament keeps and owns
/// the ones it assembles; it lives only while the tournament is unchanged.
struct Content {
    const Snapshot& snapshot;
    DecisionPolicy decision_policy;
    const TournamentInfo& info;
    ContentPlayers players;
    std::vector<ContentAnnouncement> announcements;
    std::vector<OverrideRecord> overrides;
    const PublicationSettings& publication;
    const StandingsSettings& standings;
    const StartingListSettings& starting_list;
    const ReportInputs& report_inputs;
    const Registration& registration;
    std::vector<SavedPairingRecord> pairing_records;
};

/// The owned content of a tournament document.
struct DocumentContent {
    DocumentPlayers players;
    DeviceIdentity saved_by;
    TournamentInfo info;
    Snapshot snapshot;
    std::vector<ContentAnnouncement> announcements;
    std::vector<OverrideRecord> overrides;
    StandingsSettings standings;
    StartingListSettings starting_list;
    std::vector<SavedPairingRecord> pairing_records;
    PublicationSettings publication;
    ReportInputs report_inputs;
    DecisionPolicy decision_policy;
    Registration registration;
    TournamentIdentity identity;
    std::array<std::uint8_t, 32> content_fingerprint;
    ContentVersion content_version;

    bool operator==(const DocumentContent&) const = default;
};

/// The content of the tournament: every player in ascending identifier (current shape, empty
/// details where none are kept), the announcements in ascending (round, player), the overrides
/// in stored order, one pairing record per round with missing-results facts in ascending round.
Content document_content(const Tournament& tournament);

/// The tournament's content at version 10, with its fingerprint, the tournament's identity and
/// the given saving device.
DocumentContent document(const Tournament& tournament, DeviceIdentity saved_by);

}  // namespace quorvane_application::document::content
