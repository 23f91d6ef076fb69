/*
 * Gathers what a document preserves of a tournament and maps version numbers between files and
 * contents. A save first assembles the content, partly as references into the tournament, then
 * fingerprints it, and finally builds an owned record from it. The tournament must stay alive and
 * unchanged until that record is complete.
 */
#include "quorvane_application/document/content.hpp"

#include "quorvane_application/document/fingerprint.hpp"

namespace quorvane_application::document::content {

std::optional<ContentVersion> ContentVersion::of(std::uint32_t number) {
    // Refusing 0 here also keeps the subtraction below from wrapping. Number 10 gives index 9.
    if (number < 1 || number > kCurrent) return std::nullopt;
    return ContentVersion(static_cast<std::uint8_t>(number - 1));
}

std::optional<ContentVersion> ContentVersion::of_schema_version(std::uint32_t schema_version) {
    if (schema_version == 1 || schema_version == 2) return of(1);
    // Schema version 3 gives content version 2 and 11 gives 10, while 0 and 12 give none. The
    // upper bound follows kCurrent, so raising that constant admits the next schema version too.
    if (schema_version >= 3 && schema_version <= kCurrent + 1) return of(schema_version - 1);
    return std::nullopt;
}

Content document_content(const Tournament& tournament) {
    DocumentPlayers::Current players;
    players.reserve(tournament.snapshot().enrolments().size());
    for (const auto& enrolment : tournament.snapshot().enrolments()) {
        // Enrolments decide who is listed: a participant without kept details still gets an entry
        // with empty ones, and details without an enrolment are left out.
        const auto found = tournament.player_details().find(enrolment.participant);
        players.emplace_back(enrolment.participant,
                             found == tournament.player_details().end() ? PlayerDetails{} : found->second);
    }

    std::vector<ContentAnnouncement> announcements;
    announcements.reserve(tournament.announcements().size());
    for (const auto& [key, announcement] : tournament.announcements())
        announcements.push_back({announcement.round, announcement.player, announcement.kind, announcement.record.points});

    std::vector<SavedPairingRecord> pairing_records;
    for (const auto& [round, facts] : tournament.pairing_records()) pairing_records.push_back({round, facts});

    return Content{
        .snapshot = tournament.snapshot(),
        .decision_policy = tournament.decision_policy(),
        .info = tournament.info(),
        .players = DocumentPlayers{std::move(players)},
        .announcements = std::move(announcements),
        .overrides = tournament.overrides(),
        .publication = tournament.publication_settings(),
        .standings = tournament.standings_settings(),
        .starting_list = tournament.starting_list_settings(),
        .report_inputs = tournament.report_inputs(),
        .registration = tournament.registration(),
        .pairing_records = std::move(pairing_records),
    };
}

DocumentContent document(const Tournament& tournament, DeviceIdentity saved_by) {
    Content content = document_content(tournament);
    // Must come before the moves below, which take the lists out of content. The tournament's
    // identity and the saving device are not part of Content, so they don't enter the fingerprint.
    const fingerprint::Fingerprint digest = fingerprint::content_fingerprint(content, ContentVersion::current());
    // Members that Content holds by reference are copied here, which leaves the tournament intact;
    // the assembled lists are moved. The version stored is the one the fingerprint was computed
    // for.
    return DocumentContent{
        .players = std::move(content.players),
        .saved_by = std::move(saved_by),
        .info = content.info,
        .snapshot = content.snapshot,
        .announcements = std::move(content.announcements),
        .overrides = std::move(content.overrides),
        .standings = content.standings,
        .starting_list = content.starting_list,
        .pairing_records = std::move(content.pairing_records),
        .publication = content.publication,
        .report_inputs = content.report_inputs,
        .decision_policy = content.decision_policy,
        .registration = content.registration,
        .identity = tournament.identity(),
        .content_fingerprint = digest,
        .content_version = ContentVersion::current(),
    };
}

}  // namespace quorvane_application::document::content
