/*
 * Turns a document's content into one canonical byte string and hashes it. content_encoding writes
 * a tag naming the version, the digest of the snapshot and then the other parts in a fixed order,
 * through helpers that append to one shared CanonicalWriter; content_fingerprint hashes the
 * result. The order of the calls is therefore the format itself. Parts and fields that came with a
 * later version sit behind tests of the version number, so content encoded at an older version
 * keeps its old bytes. In these helpers an optional value follows a presence byte and a list
 * follows its count, which keeps neighbouring fields from running into one another.
 */
#include "quorvane_application/document/fingerprint.hpp"

#include <fmt/format.h>

#include "quorvane_application/registration/document.hpp"

namespace quorvane_application::document::fingerprint {

namespace {

using content::Content;
using content::ContentVersion;
using quorvane_core::encoding::canonical::CandidateDigest;
using quorvane_core::encoding::canonical::CanonicalWriter;

// An absent text is the single byte 0, while a text that is present but empty is 1 followed by an
// empty string, so the two never give the same bytes.
void option_text(CanonicalWriter& writer, const std::optional<std::string>& text) {
    writer.u8(text ? 1 : 0);
    if (text) writer.str(*text);
}

// The presence byte keeps a stored 0 apart from no value at all.
void option_u32(CanonicalWriter& writer, const std::optional<std::uint32_t>& value) {
    writer.u8(value ? 1 : 0);
    if (value) writer.u32(*value);
}

void info(CanonicalWriter& writer, const types::TournamentInfo& info, std::uint32_t v) {
    // The order of these six pointers is the order of the bytes; moving one would change the
    // fingerprint of contents from version 2 on.
    for (const auto* text : {&info.name, &info.place, &info.federation, &info.start_date, &info.end_date,
                             &info.chief_arbiter})
        option_text(writer, *text);
    writer.u64(info.deputy_chief_arbiters.size());
    for (const std::string& deputy : info.deputy_chief_arbiters) writer.str(deputy);
    option_text(writer, info.time_control);
    // Below version 6 nothing is written here, not even a 0 for "absent", because that extra byte
    // would change the fingerprints of versions 2 to 5.
    if (v >= 6) option_text(writer, info.national_rating_federation);
}

// The number behind a title goes straight into the bytes, so renumbering titles would change
// fingerprints. No title is written as 8, which stays distinct as long as no title has that
// number.
std::uint8_t title_code(const std::optional<types::Title>& title) {
    return title ? static_cast<std::uint8_t>(title->value()) : std::uint8_t{8};
}

// The shape held in the variant, not v, selects the layout, and no byte records which shape was
// taken. Within the current shape v has no effect; within the earlier one it decides whether the
// five trailing texts are written.
void players(CanonicalWriter& writer, const content::ContentPlayers& players, std::uint32_t v) {
    if (const auto* current = std::get_if<content::DocumentPlayers::Current>(&players.players)) {
        writer.u64(current->size());
        for (const auto& [id, details] : *current) {
            writer.u64(id.value());
            writer.str(details.surname);
            writer.str(details.given_name);
            option_u32(writer, details.international_rating);
            option_u32(writer, details.national_rating);
            writer.u8(title_code(details.title));
            for (const auto* text :
                 {&details.title_text, &details.federation, &details.fide_id, &details.sex, &details.birth_date})
                option_text(writer, *text);
        }
        return;
    }
    const auto& earlier = std::get<content::DocumentPlayers::Earlier>(players.players);
    writer.u64(earlier.size());
    for (const auto& [id, details] : earlier) {
        writer.u64(id.value());
        writer.str(details.name);
        option_u32(writer, details.rating);
        // Version 1 encodes a player as id, name and rating alone; the five texts join from
        // version 2.
        if (v >= 2)
            for (const auto* text :
                 {&details.federation, &details.title, &details.fide_id, &details.sex, &details.birth_date})
                option_text(writer, *text);
    }
}

// Gives 0 for an announcement without a bye and 1, 2 or 3 for a full, half or zero bye. The
// numbers are spelled out here, so reordering ByeValue leaves the bytes alone.
std::uint8_t announcement_kind(const commands::attendance::announcement::AnnouncementKind& kind) {
    using commands::attendance::announcement::ByeValue;
    if (!kind.bye) return 0;
    switch (*kind.bye) {
        case ByeValue::Full: return 1;
        case ByeValue::Half: return 2;
        case ByeValue::Zero: return 3;
    }
    return 0;
}

void publication(CanonicalWriter& writer, const publication::settings::PublicationSettings& settings) {
    const auto& fields = settings.fields;
    // Five separate bytes in this order, not a packed bit set.
    for (bool flag : {fields.rating, fields.title, fields.federation, fields.fide_id, fields.sex})
        writer.u8(flag ? 1 : 0);
    writer.u8(settings.name_form == publication::settings::NameForm::Full ? 0 : 1);
    writer.u64(settings.withheld.size());
    for (const auto& player : settings.withheld) writer.u64(player.value());
    writer.u64(settings.released_rounds.size());
    for (const auto& round : settings.released_rounds) writer.u32(round.value());
    writer.u64(settings.schedule.size());
    for (const auto& [round, time] : settings.schedule) {
        writer.u32(round.value());
        writer.str(time);
    }
    writer.u8(settings.participants_informed ? 1 : 0);
    writer.u8(settings.online ? 1 : 0);
    // The presence byte above already tells the two cases apart, so nothing more is written when
    // there are no online settings.
    if (settings.online) {
        writer.str(settings.online->address);
        writer.str(settings.online->publisher_key);
    }
}

std::uint8_t rule(standings::settings::RemainingTies rule) {
    return rule == standings::settings::RemainingTies::DrawingOfLots ? 0 : 1;
}

// Drops the source from the stored setting and keeps the bare sequence, in the optional form that
// sequence() takes; standings() writes the source as a byte of its own.
std::optional<standings::descriptor::TieBreakSequence> in_force(const standings::settings::StandingsSettings& settings) {
    if (!settings.sequence) return std::nullopt;
    return settings.sequence->sequence;
}

void standings(CanonicalWriter& writer, const standings::settings::StandingsSettings& settings, std::uint32_t v) {
    // sequence() is defined below the unnamed namespace and is reached here through its
    // declaration in the header.
    sequence(writer, in_force(settings));
    // The source is 0 without a sequence, 1 for one the tournament defined and 2 for one from
    // elsewhere.
    std::uint8_t source = 0;
    if (settings.sequence)
        source = settings.sequence->source == standings::settings::SequenceSource::TournamentDefined ? 1 : 2;
    writer.u8(source);
    writer.u8(rule(settings.remaining_ties));
    writer.u64(settings.corrections.size());
    // Both the replaced and the new rules are written, so two corrections that end in the same
    // rules but start from different ones give different bytes.
    for (const auto& correction : settings.corrections) {
        writer.u32(correction.before_round.value());
        sequence(writer, correction.replaced_sequence);
        writer.u8(rule(correction.replaced_remaining_ties));
        sequence(writer, correction.sequence);
        writer.u8(rule(correction.remaining_ties));
    }
    writer.u64(settings.drawings_of_lots.size());
    for (const auto& drawing : settings.drawings_of_lots) {
        writer.u32(drawing.round.value());
        writer.u64(drawing.order.size());
        for (const auto& player : drawing.order) writer.u64(player.value());
        option_text(writer, drawing.method);
    }
    // Added at the end of the part from version 5; version 4 contents stop after the drawings of
    // lots.
    if (v >= 5) option_u32(writer, settings.unrated_rating);
}

void starting_list(CanonicalWriter& writer, const starting_list::settings::StartingListSettings& settings) {
    const auto& pairs = settings.specification.pairs();
    writer.u64(pairs.size());
    for (const auto& pair : pairs) {
        // The enumerator's number is the encoded value, so the sort keys must keep their numbers.
        // The pairs are written in stored order, which means that swapping two keys changes the
        // fingerprint.
        writer.u8(static_cast<std::uint8_t>(pair.key));
        writer.u8(pair.descending ? 1 : 0);
    }
    writer.u64(settings.renumberings.size());
    for (const auto& record : settings.renumberings) {
        writer.u32(record.after_round);
        writer.u8(record.reason == starting_list::settings::RenumberingReason::Correction ? 0 : 1);
        writer.u64(record.numbers.size());
        for (const auto& number : record.numbers) {
            writer.u64(number.player.value());
            writer.u32(number.before);
            writer.u32(number.after);
        }
    }
}

void report_inputs(CanonicalWriter& writer, const rating_report::inputs::ReportInputs& inputs) {
    writer.u64(inputs.round_dates().size());
    for (const auto& [round, date] : inputs.round_dates()) {
        writer.u32(round);
        // The year takes 32 bits, the month and day one byte each; these widths are part of the
        // format as much as the order is.
        writer.u32(date.year());
        writer.u8(date.month());
        writer.u8(date.day());
    }
    writer.u8(inputs.time_control_code() ? 1 : 0);
    if (inputs.time_control_code()) writer.str(inputs.time_control_code()->text());
    writer.u8(inputs.rating_list() ? 1 : 0);
    if (inputs.rating_list()) writer.str(rating_report::inputs::word(*inputs.rating_list()));
}

// Writes, for each record, its round, the games read as adjourned, the earlier rounds and the
// last-round flag. Both inner lists have their own count, so a round number cannot be taken for
// part of a game.
void pairing_records(CanonicalWriter& writer, const std::vector<content::SavedPairingRecord>& records) {
    using missing_results::facts::ReadState;
    writer.u64(records.size());
    for (const auto& record : records) {
        writer.u32(record.round.value());
        writer.u64(record.facts.read_as_adjourned().size());
        for (const auto& game : record.facts.read_as_adjourned()) {
            writer.u32(game.round.value());
            writer.u64(game.game.value());
            writer.u8(game.state == ReadState::NoResultYet ? 0 : 1);
            writer.str(game.rule);
        }
        writer.u64(record.facts.earlier_rounds().size());
        for (const auto& round : record.facts.earlier_rounds()) writer.u32(round.value());
        writer.u8(record.facts.last_round() ? 1 : 0);
    }
}

}  // namespace

void sequence(CanonicalWriter& writer, const std::optional<standings::descriptor::TieBreakSequence>& sequence) {
    if (!sequence) {
        writer.u8(0);
        return;
    }
    writer.u8(1);
    writer.str(sequence->fingerprint_form());
}

std::vector<std::uint8_t> content_encoding(const Content& content, ContentVersion version) {
    const std::uint32_t v = version.number();
    CanonicalWriter writer;
    // With the version in the tag, for example ".v7" at its end for version 7, one content encoded
    // at two versions gives different bytes even where the same parts are written.
    writer.tag(fmt::format("quorvane.tournament-document.content.v{}", v));
    // The snapshot enters as its digest and not field by field, so a change in how that digest is
    // formed would change these fingerprints too.
    writer.bytes(CandidateDigest::of(content.snapshot).bytes());
    writer.u8(static_cast<std::uint8_t>(content.decision_policy.missing_parameters));
    writer.u8(static_cast<std::uint8_t>(content.decision_policy.trace_level));
    if (v >= 2) info(writer, content.info, v);
    players(writer, content.players, v);
    writer.u64(content.announcements.size());
    for (const auto& announcement : content.announcements) {
        writer.u32(announcement.round.value());
        writer.u64(announcement.player.value());
        writer.u8(announcement_kind(announcement.kind));
        // The points are written as an exact fraction, so a half held as 1/2 gives 1 and then 2,
        // with no rounding. A negative numerator would wrap modulo 2^64.
        writer.u64(static_cast<std::uint64_t>(announcement.points.numerator()));
        writer.u64(announcement.points.denominator());
    }
    writer.u64(content.overrides.size());
    for (const auto& override_record : content.overrides) {
        writer.u32(override_record.round.value());
        writer.str(override_record.reason_code);
        writer.str(override_record.explanation);
        writer.u64(override_record.rules.size());
        for (const std::string& rule : override_record.rules) writer.str(rule);
    }
    // Each test adds one part on top of those of the versions before: version 4 writes publication
    // and standings and stops there. A later part goes after the last one behind a new version
    // number, since putting it earlier or without a test would alter existing encodings.
    if (v >= 3) publication(writer, content.publication);
    if (v >= 4) standings(writer, content.standings, v);
    if (v >= 7) starting_list(writer, content.starting_list);
    if (v >= 8) report_inputs(writer, content.report_inputs);
    if (v >= 9) registration::document::encode(writer, content.registration);
    if (v >= 10) pairing_records(writer, content.pairing_records);
    return std::move(writer).into_bytes();
}

// A change in a part that the version leaves out does not show: at version 3, two contents that
// differ only in their standings settings have the same fingerprint.
Fingerprint content_fingerprint(const Content& content, ContentVersion version) {
    const std::vector<std::uint8_t> bytes = content_encoding(content, version);
    return CandidateDigest::of_bytes(bytes).bytes();
}

}  // namespace quorvane_application::document::fingerprint
