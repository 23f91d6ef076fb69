/*
 * Converts a tournament to and from its versioned document record, and through the codec to and
 * from JSON text. Saving clears empty texts, builds the content and maps it section by section
 * into a record of the written version. Loading runs the other way: the codec parses the text and
 * checks the version, content_from_dto gathers the errors of the sections into one list, and only
 * a content without errors goes on to be reopened as a tournament. Which keys a record must have
 * or must not have depends on its schema version, through the constants and gate below.
 */
#include "quorvane_json/document.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/map/snapshot.hpp"
#include "quorvane_json/missing_results.hpp"
#include "quorvane_json/publication.hpp"
#include "quorvane_json/registration.hpp"

namespace quorvane_json::document {

using dto::document::TournamentDocumentDto;
using map::Errors;
using quorvane_application::document::TournamentIdentity;
using quorvane_application::document::content::ContentVersion;
using quorvane_application::document::content::DocumentPlayers;
using quorvane_application::document::content::SavedPairingRecord;
using quorvane_core::diagnostics::trace::level::TraceLevel;
using quorvane_core::procedures::policy::MissingParametersPolicy;
namespace diagnostics_dto = dto::diagnostics;

namespace {

/// The schema version that introduced each gated key.
constexpr std::uint32_t kSavedByFrom = 2;
constexpr std::uint32_t kTournamentFrom = 3;
constexpr std::uint32_t kPublicationFrom = 4;
constexpr std::uint32_t kStandingsFrom = 5;
// Unlike its neighbours this one gates no key: `players` is read at each version, and the number
// decides whether its entries are taken as earlier or as current details.
constexpr std::uint32_t kCurrentPlayersFrom = 7;
constexpr std::uint32_t kStartingListFrom = 8;
constexpr std::uint32_t kRatingReportFrom = 9;
constexpr std::uint32_t kRegistrationFrom = 10;
constexpr std::uint32_t kPairingRecordsFrom = 11;

/// The gate of a key introduced in schema version `from`: the value when it is present and
/// allowed; otherwise nothing, after appending the error of a key out of its version or missing.
template <class T>
const T* gate(const std::optional<T>& value, std::string_view key, std::uint32_t from, std::uint32_t version,
              Errors& errors) {
    // A document of version 9 must carry `rating_report` (from 9) and must not carry
    // `registration` (from 10); at version 10 it needs both. A null result is therefore not always
    // an error: an older document without the key gives null and adds nothing, and the caller
    // keeps its default value.
    if (version < from) {
        if (value) errors.add(not_in_version("", key, version));
        return nullptr;
    }
    if (!value) {
        errors.add(missing("", key));
        return nullptr;
    }
    // The pointer leads into the caller's record, so it is good only as long as that record lives.
    return &*value;
}

/// A section's own errors moved under its key.
void add_under(const CodecError& section, std::string_view key, Errors& errors) {
    // Inside a section the paths start at the section itself; under puts the key in front so that
    // they lead from the top of the document.
    const CodecError moved = section.under(key);
    for (const FieldError& error : moved.errors()) errors.add(error);
}

// The trace level crosses as a bare number, here and back in policy_from, so TraceLevel and
// DetailDto have to number their levels alike. Reordering one enum without the other would change
// the meaning of saved documents.
diagnostics_dto::DecisionPolicyDto policy_to(const quorvane_core::procedures::policy::DecisionPolicy& policy) {
    return {policy.missing_parameters == MissingParametersPolicy::Reject ? diagnostics_dto::MissingParametersDto::Reject
                                                                         : diagnostics_dto::MissingParametersDto::ImplementationSelect,
            static_cast<diagnostics_dto::DetailDto>(policy.trace_level)};
}

/// The two choices of the record beside the tie-break part every tournament has.
quorvane_core::procedures::policy::DecisionPolicy policy_from(const diagnostics_dto::DecisionPolicyDto& record) {
    // The record holds two of the policy's choices; whatever else the policy has comes from the
    // default.
    auto policy = quorvane_application::tournament::default_decision_policy();
    policy.missing_parameters = record.missing_parameters == diagnostics_dto::MissingParametersDto::Reject
                                    ? MissingParametersPolicy::Reject
                                    : MissingParametersPolicy::ImplementationSelect;
    policy.trace_level = static_cast<TraceLevel>(record.diagnostics);
    return policy;
}

// An optional text held empty stands for no text: a document never holds one (its reader refuses
// it), so a save leaves it out, and the content it fingerprints leaves it out too.

bool empty(const std::optional<std::string>& text) { return text && text->empty(); }

void clear(std::optional<std::string>& text) {
    if (empty(text)) text.reset();
}

bool has_empty_text(const quorvane_application::types::TournamentInfo& info) {
    return empty(info.name) || empty(info.place) || empty(info.federation) || empty(info.start_date) ||
           empty(info.end_date) || empty(info.chief_arbiter) || empty(info.time_control) ||
           empty(info.national_rating_federation) ||
           std::ranges::any_of(info.deputy_chief_arbiters, [](const std::string& name) { return name.empty(); });
}

bool has_empty_text(const quorvane_application::types::PlayerDetails& details) {
    return empty(details.title_text) || empty(details.federation) || empty(details.fide_id) || empty(details.sex) ||
           empty(details.birth_date);
}

/// The tournament with every empty optional text made absent; null when it holds none.
std::optional<Tournament> without_empty_texts(const Tournament& tournament) {
    const bool info = has_empty_text(tournament.info());
    const bool players = std::ranges::any_of(tournament.player_details(),
                                             [](const auto& entry) { return has_empty_text(entry.second); });
    // The usual tournament has no empty text and is not copied at all; the caller then goes on
    // with the original.
    if (!info && !players) return std::nullopt;
    Tournament cleaned = tournament;
    if (info) {
        auto given = tournament.info();
        for (auto* text : {&given.name, &given.place, &given.federation, &given.start_date, &given.end_date,
                           &given.chief_arbiter, &given.time_control, &given.national_rating_federation})
            clear(*text);
        // Copied out before the next line gives `given` up by the move. The deputies are a plain
        // list, which clear cannot handle, so they are handed over again through
        // with_deputy_chief_arbiters.
        auto deputies = given.deputy_chief_arbiters;
        cleaned.set_info(std::move(given).with_deputy_chief_arbiters(std::move(deputies)));
    }
    // The loop walks the original while put_details changes the copy, so the entries being walked
    // stay as they are.
    for (const auto& [player, details] : tournament.player_details()) {
        if (!has_empty_text(details)) continue;
        auto given = details;
        for (auto* text : {&given.title_text, &given.federation, &given.fide_id, &given.sex, &given.birth_date})
            clear(*text);
        cleaned.put_details(player, std::move(given));
    }
    return cleaned;
}

}  // namespace

codec::AcceptedVersions accepted_versions() { return codec::AcceptedVersions(kOldestVersion, kWrittenVersion); }

// Gives the version of the content rules that a document's schema version goes with. The table is
// indexed from zero: schema versions 1 and 2 both give 1, 3 gives 2 and 10 gives 9; 11 and above
// give 10. Zero is refused first, because the index would wrap around below the table.
// content_from_dto passes the record's version on as it stands, so a record built by other means
// than the versioned read must hold a positive one.
std::uint32_t content_version(std::uint32_t schema_version) {
    static constexpr std::array<std::uint32_t, 10> kContentVersions{1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (schema_version == 0) throw quorvane_core::Defect("a schema version is positive");
    if (schema_version > kContentVersions.size()) return 10;
    return kContentVersions[schema_version - 1];
}

// Puts errors into a fixed order and reports equal ones once; the sort brings equal errors
// together, which std::unique needs.
CodecError sorted(std::vector<FieldError> errors) {
    std::stable_sort(errors.begin(), errors.end());
    errors.erase(std::unique(errors.begin(), errors.end()), errors.end());
    return CodecError(std::move(errors));
}

// The snapshot is mapped first because it is the one section here whose mapping can return an
// error; a failure then leaves before the rest of the record is built.
Result<TournamentDocumentDto, CodecError> content_to_dto(const DocumentContent& content) {
    auto snapshot = map::snapshot_to_dto(content.snapshot);
    if (!snapshot.ok()) return quorvane_core::fail(sorted(snapshot.error().under("snapshot").errors()));
    // Players in the Earlier form come only from reading an old document and have no place in a
    // record of the written version. Meeting them here is an error of the program, hence the
    // exception.
    const auto* players = std::get_if<DocumentPlayers::Current>(&content.players.players);
    if (!players) throw quorvane_core::Defect("a tournament's own document is current");

    TournamentDocumentDto record;
    record.schema_version = kWrittenVersion;
    record.identity = content.identity.to_hex();
    record.saved_by = dto::document::DeviceIdentityDto{content.saved_by.id_hex(), content.saved_by.label};
    record.content_fingerprint = quorvane_application::diagnostics::data::Digest(content.content_fingerprint).to_hex();
    record.decision_policy = policy_to(content.decision_policy);
    record.tournament = info_to_dto(content.info);
    record.players.reserve(players->size());
    for (const auto& [player, details] : *players) record.players.push_back(player_to_dto(player, details));
    record.announcements.reserve(content.announcements.size());
    for (const auto& announcement : content.announcements)
        record.announcements.push_back(sections::announcement_to_dto(announcement));
    for (const auto& entry : content.overrides) record.overrides.push_back(sections::override_to_dto(entry));
    record.publication = publication::settings_to_dto(content.publication);
    record.standings = standings_to(content.standings);
    record.starting_list = sections::starting_list_to(content.starting_list);
    record.rating_report = sections::report_inputs_to(content.report_inputs);
    record.registration = registration::registration_to_dto(content.registration);
    // The key is set even when no records are saved: an empty list is present, while an absent one
    // would be refused by gate when a document of version 11 is read again.
    record.pairing_records.emplace();
    record.pairing_records->reserve(content.pairing_records.size());
    for (const SavedPairingRecord& saved : content.pairing_records)
        record.pairing_records->push_back(missing_results::record_to(saved.round, saved.facts));
    record.snapshot = std::move(snapshot).value();
    return record;
}

// Goes through all sections even after one has failed, so that a single read reports the problems
// of them all. A part that fails adds its errors and leaves a default or a gap behind, which no
// caller sees because the content is built only when the list of errors is empty.
Result<DocumentContent, CodecError> content_from_dto(const TournamentDocumentDto& record) {
    Errors errors;
    const std::uint32_t version = record.schema_version;

    std::optional<TournamentIdentity> identity = TournamentIdentity::from_hex(record.identity);
    if (!identity) errors.add(FieldError("identity", error::kInvalidValue, "an identity is 32 lowercase hexadecimal digits"));

    DeviceIdentity saved_by{{}, ""};
    // Written out instead of using gate, since the error has its own wording. The only version
    // below 2 that content_version takes is 1, which is why the message can name it.
    if (version < kSavedByFrom) {
        if (record.saved_by)
            errors.add(FieldError("saved_by", error::kUnknownField, "schema version 1 has no `saved_by`")
                           .with_arguments({quorvane_core::arguments::Argument::integer("schema_version", version)}));
    } else if (!record.saved_by) {
        errors.add(missing("", "saved_by"));
    } else {
        // A device identity is written like the tournament's: lower-case digits only.
        if (auto device = TournamentIdentity::from_hex(record.saved_by->id)) saved_by.bytes = device->bytes();
        else errors.add(FieldError("saved_by.id", error::kInvalidValue, "a device identity is 32 lowercase hexadecimal digits"));
        saved_by.label = record.saved_by->label;
    }

    auto fingerprint = quorvane_application::diagnostics::data::Digest::from_hex(record.content_fingerprint);
    // The digest must come back as the very text that was read, so a spelling that to_hex would
    // not write, such as upper-case digits, counts as invalid.
    if (fingerprint && fingerprint->to_hex() != record.content_fingerprint) fingerprint.reset();
    if (!fingerprint)
        errors.add(FieldError("content_fingerprint", error::kInvalidValue, "a fingerprint is 64 lowercase hexadecimal digits"));

    // For a positive schema version the number is between 1 and 10, so the value is taken without
    // a test.
    const ContentVersion content_version_read = ContentVersion::of(content_version(version)).value();
    const auto decision_policy = policy_from(record.decision_policy);

    quorvane_application::publication::settings::PublicationSettings publication;
    if (const auto* given = gate(record.publication, "publication", kPublicationFrom, version, errors)) {
        auto settings = publication::settings_from_dto(*given);
        if (settings.ok()) publication = std::move(settings).value();
        else add_under(settings.error(), "publication", errors);
    }
    quorvane_application::starting_list::settings::StartingListSettings starting_list;
    if (const auto* given = gate(record.starting_list, "starting_list", kStartingListFrom, version, errors))
        starting_list = sections::starting_list_from(*given, errors);
    quorvane_application::rating_report::inputs::ReportInputs report_inputs;
    if (const auto* given = gate(record.rating_report, "rating_report", kRatingReportFrom, version, errors))
        report_inputs = report_inputs_from_dto(*given, "rating_report.", errors);
    quorvane_application::registration::record::Registration registration_read;
    if (const auto* given = gate(record.registration, "registration", kRegistrationFrom, version, errors)) {
        // This reader fills a plain vector and is given the key for its paths, so its errors are
        // passed on one by one without add_under.
        std::vector<FieldError> found;
        registration_read = registration::registration_from_dto(*given, "registration", found);
        for (FieldError& error : found) errors.add(std::move(error));
    }
    std::vector<SavedPairingRecord> pairing_records;
    if (const auto* given = gate(record.pairing_records, "pairing_records", kPairingRecordsFrom, version, errors)) {
        // A record that cannot be read is left out and the loop goes on; its errors carry its
        // place in the document, so the third one is reported under pairing_records[2].
        pairing_records.reserve(given->size());
        for (std::size_t i = 0; i < given->size(); ++i)
            if (auto read = missing_results::record_from((*given)[i], fmt::format("pairing_records[{}]", i), errors))
                pairing_records.push_back({read->first, std::move(read->second)});
    }
    quorvane_application::standings::settings::StandingsSettings standings;
    // The version goes along because being allowed as a key is not the whole check: what is inside
    // the section is read by version too, as with the tournament's information below.
    if (const auto* given = gate(record.standings, "standings", kStandingsFrom, version, errors))
        standings = standings::standings_from(*given, version, errors);
    quorvane_application::types::TournamentInfo info;
    if (const auto* given = gate(record.tournament, "tournament", kTournamentFrom, version, errors))
        info = info_from_dto(*given, version, errors);

    DocumentPlayers players;
    if (version < kCurrentPlayersFrom) {
        DocumentPlayers::Earlier earlier;
        for (std::size_t i = 0; i < record.players.size(); ++i)
            if (auto read = earlier_details_from(record.players[i], i, version, errors)) earlier.push_back(std::move(*read));
        players.players = std::move(earlier);
    } else {
        DocumentPlayers::Current current;
        current.reserve(record.players.size());
        // The index passed on is the entry's place in the document, not in `current`, which falls
        // behind once an entry has been left out.
        for (std::size_t i = 0; i < record.players.size(); ++i)
            if (auto read = details_from(record.players[i], i, errors)) current.push_back(std::move(*read));
        players.players = std::move(current);
    }

    // Announcements and overrides have no gate, so both lists are read at each version.
    std::vector<quorvane_application::document::content::ContentAnnouncement> announcements;
    for (std::size_t i = 0; i < record.announcements.size(); ++i)
        if (auto read = sections::announcement_from(record.announcements[i], i, errors)) announcements.push_back(std::move(*read));
    std::vector<quorvane_application::services::manual::override_record::OverrideRecord> overrides;
    for (std::size_t i = 0; i < record.overrides.size(); ++i)
        if (auto read = sections::override_from(record.overrides[i], i, errors)) overrides.push_back(std::move(*read));

    auto snapshot = map::snapshot_from_dto(record.snapshot, quorvane_application::tournament::Ruleset::registry());
    if (!snapshot.ok()) add_under(snapshot.error(), "snapshot", errors);

    // The values taken below rest on this test: a missing identity, a refused fingerprint and a
    // failed snapshot have each added an error above, so past this line all three hold a value.
    if (!errors.empty()) return quorvane_core::fail(std::move(errors).sorted());
    // The values are matched to the content by position, so their order has to follow that of
    // DocumentContent.
    return DocumentContent{std::move(players),
                           std::move(saved_by),
                           std::move(info),
                           std::move(snapshot).value(),
                           std::move(announcements),
                           std::move(overrides),
                           std::move(standings),
                           std::move(starting_list),
                           std::move(pairing_records),
                           std::move(publication),
                           std::move(report_inputs),
                           decision_policy,
                           std::move(registration_read),
                           *identity,
                           fingerprint->bytes(),
                           content_version_read};
}

Result<TournamentDocumentDto, CodecError> tournament_to_dto(const Tournament& tournament, const DeviceIdentity& device) {
    // The cleaning comes before the content is built, so the record and its fingerprint speak of
    // the same texts.
    const std::optional<Tournament> cleaned = without_empty_texts(tournament);
    return content_to_dto(quorvane_application::document::content::document(cleaned ? *cleaned : tournament, device));
}

// Two steps can fail: mapping the snapshot, and writing the text, which refuses strings that are
// not UTF-8.
Result<std::string, CodecError> tournament_to_json(const Tournament& tournament, const DeviceIdentity& device) {
    const TournamentDocumentDto record = TRY(tournament_to_dto(tournament, device));
    return codec::write_document(record);
}

// Reopening starts only from a content that was read without errors, so a caller gets either the
// errors of reading or those of reopening, not a mix of both.
Result<Reopened, CodecError> tournament_from_dto_with_notices(const TournamentDocumentDto& record) {
    DocumentContent content = TRY(content_from_dto(record));
    auto reopened = quorvane_application::document::reopen::reopen_with_notices(std::move(content));
    if (reopened.ok()) return std::move(reopened).value();
    std::vector<FieldError> errors;
    // The problems found by reopening keep their path, code, message and arguments, so they look
    // to the caller like the errors of a read.
    for (const auto& problem : reopened.error().problems())
        errors.push_back(FieldError(problem.path(), problem.code(), problem.message()).with_arguments(problem.arguments()));
    return quorvane_core::fail(sorted(std::move(errors)));
}

// A fault met by the codec ends the read with one error, while faults found later in the content
// are reported together.
Result<Reopened, CodecError> tournament_from_json_with_notices(std::string_view text) {
    const TournamentDocumentDto record = TRY(codec::read_versioned_document<TournamentDocumentDto>(text, accepted_versions()));
    return tournament_from_dto_with_notices(record);
}

}  // namespace quorvane_json::document
