/*
 * Checks a registration section against its tournament and writes the section as bytes.
 * document_problems gathers findings across the records instead of stopping at the first, each
 * with a path to the place concerned. encode walks the same structure and appends to the caller's
 * writer; it makes no checks, so a caller that needs a sound section must run document_problems
 * itself. Both follow the iteration order of the records, which therefore decides the path indices
 * as well as the byte order.
 */
#include "quorvane_application/registration/document.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::registration::document {

namespace {

using quorvane_core::encoding::canonical::CanonicalWriter;
using record::Registration;

struct Kind {
    std::string_view word;
    std::string_view message;
};

// Indexed by the value of RegistrationProblem, so the rows must keep the enum's order. The
// "definition" row spells out the text of kDefinition and has to change with it.
constexpr std::array<Kind, 8> kKinds = {{
    {"player", "a record of registration from a list names no participant of the tournament"},
    {"empty", "a record of registration from a list has no source"},
    {"publisher_repeated", "a record has two sources of one publisher"},
    {"entry", "a source's entry is not the entry its identifier names"},
    {"definition", "a source names a definition other than brenmoor:rating_lists:2026-10-20"},
    {"taken_without_source", "a detail is recorded as taken from a publisher the record has no source of"},
    {"value", "a value recorded as taken is not a value of its detail"},
    {"rating", "a rating taken names its kind and the choice in force, and no other detail does"},
}};

const Kind& kind(RegistrationProblem problem) {
    const auto index = static_cast<std::size_t>(problem);
    // An enum variable can hold a value outside its enumerators, and operator[] does not check the
    // index, so the test comes first.
    if (index >= kKinds.size()) quorvane_core::unreachable("a registration problem outside its cases");
    return kKinds[index];
}

/// Whether the two texts have one length and are equal with A to Z read as a to z.
bool equal_ascii_folded(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] within bounds in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only the 26 ASCII capitals are folded, independent of the locale; other bytes must match
        // exactly.
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// Where the publisher identifies by FIDE identifier, the recorded identifier, the entry's own and
// its FIDE identifier must all be present and identical. For other publishers the FIDE identifier
// plays no part and ASCII case is ignored, so "ab12" names the entry "AB12".
bool names_entry(const record::Source& source) {
    if (source.publisher.identifies_by_fide_id())
        return source.entry_id == source.entry.id() && source.entry.fide_id() &&
               *source.entry.fide_id() == source.entry_id;
    return equal_ascii_folded(source.entry_id, source.entry.id());
}

// The alternative held decides which details fit: a number only a rating, a title only the title,
// a non-empty text any of the others. The number's size and the text's form are not examined.
bool suits(details::Detail detail, const details::DetailValue& value) {
    if (std::holds_alternative<std::uint32_t>(value.value)) return details::is_rating(detail);
    if (std::holds_alternative<types::Title>(value.value)) return detail == details::Detail::Title;
    const auto& text = std::get<std::string>(value.value);
    return !details::is_rating(detail) && detail != details::Detail::Title && !text.empty();
}

// The leading byte keeps an absent value apart from an empty text: absent is 0 alone, while "" is
// 1 followed by the encoded empty string.
template <class T>
void optional_text(CanonicalWriter& writer, const std::optional<T>& value) {
    if (!value) {
        writer.u8(0);
    } else {
        writer.u8(1);
        writer.str(*value);
    }
}

// With the flag, a recorded 0 differs from no figure at all.
void optional_u16(CanonicalWriter& writer, const std::optional<std::uint16_t>& value) {
    writer.u8(value ? 1 : 0);
    if (value) writer.u16(*value);
}

void optional_title(CanonicalWriter& writer, const std::optional<types::Title>& title) {
    writer.u8(title ? 1 : 0);
    if (title) writer.str(title->code());
}

// The order of the writes is part of the byte form: moving, adding or dropping one changes the
// fingerprint of the same content.
void encode_entry(CanonicalWriter& writer, const entry::Entry& entry) {
    writer.str(entry.id());
    optional_text(writer, entry.fide_id());
    writer.str(entry.name());
    optional_text(writer, entry.federation());
    writer.u8(entry.sex() ? 1 : 0);
    if (entry.sex()) writer.str(entry::word(*entry.sex()));
    optional_title(writer, entry.title());
    optional_title(writer, entry.women_title());
    // The count goes first so that the end of the titles is clear from the bytes before the next
    // field begins.
    writer.u64(entry.other_titles().size());
    for (const std::string& title : entry.other_titles()) writer.str(title);
    optional_text(writer, entry.foa_title());
    optional_u16(writer, entry.birth_year());
    // No word names the kind in the bytes, so this fixed order alone tells whose figures they are.
    for (list::RatingKind kind : {list::RatingKind::Standard, list::RatingKind::Rapid, list::RatingKind::Blitz}) {
        const entry::EntryKind& figures = entry.kind(kind);
        optional_u16(writer, figures.rating);
        optional_u16(writer, figures.games);
        optional_u16(writer, figures.k);
        // Three states stay distinct: unknown is 0, known as active is 1 0, known as inactive is 1
        // 1.
        writer.u8(figures.inactive ? 1 : 0);
        if (figures.inactive) writer.u8(*figures.inactive ? 1 : 0);
    }
}

void encode_source(CanonicalWriter& writer, const record::Source& source) {
    writer.str(source.publisher.name());
    writer.str(source.publisher.id_kind());
    writer.str(source.entry_id);
    const record::RecordedList& list = source.list;
    writer.str(list.identity);
    writer.str(list.name);
    writer.str(list.date.display());
    writer.str(list::word(list.date_source));
    writer.u8(list.period ? 1 : 0);
    if (list.period) writer.str(list.period->display());
    // Here the kinds are written by word, since a list may cover only some of them.
    writer.u64(list.ratings.size());
    for (list::RatingKind kind : list.ratings) writer.str(list::word(kind));
    writer.u8(list.kind_source ? 1 : 0);
    if (list.kind_source) writer.str(list::word(*list.kind_source));
    writer.str(list::word(list.format));
    encode_entry(writer, source.entry);
    writer.str(source.definition);
}

void encode_taken(CanonicalWriter& writer, details::Detail detail, const record::Taken& taken) {
    writer.str(details::word(detail));
    // The byte 0, 1 or 2 marks the alternative, so the text "2100" and the number 2100 give
    // different bytes.
    if (const auto* text = std::get_if<std::string>(&taken.value.value)) {
        writer.u8(0).str(*text);
    } else if (const auto* number = std::get_if<std::uint32_t>(&taken.value.value)) {
        writer.u8(1).u32(*number);
    } else {
        writer.u8(2).str(std::get<types::Title>(taken.value.value).code());
    }
    writer.str(taken.publisher.name());
    writer.str(taken.publisher.id_kind());
    writer.str(taken.list_identity);
    writer.str(taken.list_date.display());
    if (!taken.rating) {
        writer.u8(0);
    } else {
        writer.u8(1);
        writer.str(list::word(taken.rating->first));
        writer.str(conversion::word(taken.rating->second));
    }
}

}  // namespace

std::string_view word(RegistrationProblem problem) { return kind(problem).word; }
std::string_view message(RegistrationProblem problem) { return kind(problem).message; }

std::vector<Finding> document_problems(const Registration& registration, const tournament::Tournament& tournament) {
    std::vector<Finding> findings;
    std::size_t i = 0;
    for (const auto& [player, record] : registration.records) {
        // The index is the record's position, not the player's number: the third record is
        // "registration.records[2]". The increment happens once per record, whatever is found in
        // it.
        const std::string prefix = fmt::format("registration.records[{}]", i++);
        if (tournament.enrolment(player.value()) == nullptr)
            findings.push_back({prefix + ".player", RegistrationProblem::Player});
        if (record.sources.empty()) findings.push_back({prefix + ".sources", RegistrationProblem::Empty});
        for (std::size_t j = 0; j < record.sources.size(); ++j) {
            const record::Source& source = record.sources[j];
            const std::string at = fmt::format("{}.sources[{}]", prefix, j);
            // Looks only backwards, so the first source of a publisher is not reported, and the
            // break allows one finding per repeat: three sources of one publisher give findings at
            // indices 1 and 2.
            for (std::size_t earlier = 0; earlier < j; ++earlier) {
                if (record.sources[earlier].publisher == source.publisher) {
                    findings.push_back({at + ".publisher", RegistrationProblem::PublisherRepeated});
                    break;
                }
            }
            if (!names_entry(source)) findings.push_back({at + ".entry", RegistrationProblem::Entry});
            if (source.definition != kDefinition)
                findings.push_back({at + ".definition", RegistrationProblem::Definition});
        }
        for (const auto& [detail, taken] : record.taken) {
            const std::string at = fmt::format("{}.taken.{}", prefix, details::word(detail));
            // Named, not captured as a binding: clang 14 takes no structured binding into a lambda.
            const auto& publisher = taken.publisher;
            // A record without sources fails this for each taken detail, in addition to its
            // finding for being empty.
            const bool has_source = std::ranges::any_of(
                record.sources, [&](const record::Source& source) { return source.publisher == publisher; });
            if (!has_source) findings.push_back({at, RegistrationProblem::TakenWithoutSource});
            if (!suits(detail, taken.value)) findings.push_back({at + ".value", RegistrationProblem::Value});
            // The inequality catches both directions: a rating detail without its pair, and
            // another detail that carries one.
            if (details::is_rating(detail) != taken.rating.has_value())
                findings.push_back({at, RegistrationProblem::Rating});
        }
    }
    return findings;
}

void encode(CanonicalWriter& writer, const Registration& registration) {
    writer.u8(registration.rating ? 1 : 0);
    if (registration.rating) writer.str(conversion::word(*registration.rating));
    // Counts precede the records, and likewise the sources and taken details inside each, so an
    // empty group still leaves its mark in the bytes.
    writer.u64(registration.records.size());
    for (const auto& [player, record] : registration.records) {
        writer.u64(player.value());
        writer.u64(record.sources.size());
        for (const record::Source& source : record.sources) encode_source(writer, source);
        writer.u64(record.taken.size());
        for (const auto& [detail, taken] : record.taken) encode_taken(writer, detail, taken);
    }
}

}  // namespace quorvane_application::registration::document
