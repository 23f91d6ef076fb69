/*
 * Converts the standings settings to their document record and back. Writing copies the values and
 * turns descriptors into their display text, with no way to report an error. Reading builds the
 * settings piece by piece and goes on after a problem, appending it to the shared error list at
 * its path. A correction or drawing with a problem is left out, so the result is complete only
 * when nothing was appended.
 */
#include "quorvane_json/document/standings.hpp"

#include <utility>

#include <fmt/format.h>

namespace quorvane_json::document::standings {

using dto::document::RemainingTiesDto;
using dto::document::SequenceSourceDto;
using quorvane_application::standings::descriptor::RankOrderDescriptor;
namespace settings = quorvane_application::standings::settings;

namespace {

std::vector<std::string> texts_of(const TieBreakSequence& sequence) {
    std::vector<std::string> texts;
    texts.reserve(sequence.descriptors().size());
    for (const RankOrderDescriptor& descriptor : sequence.descriptors()) texts.push_back(descriptor.display());
    return texts;
}

// Keeps an absent sequence absent rather than making it an empty list, which the reader would try
// to build as a sequence.
std::optional<std::vector<std::string>> texts_of(const std::optional<TieBreakSequence>& sequence) {
    if (!sequence) return std::nullopt;
    return texts_of(*sequence);
}

// The cast carries over the number, not the name, so both enums must list the same members in the
// same order. The casts of the sequence source depend on the same rule.
RemainingTiesDto rule_to(settings::RemainingTies rule) { return static_cast<RemainingTiesDto>(rule); }
settings::RemainingTies rule_from(RemainingTiesDto rule) { return static_cast<settings::RemainingTies>(rule); }

}  // namespace

dto::document::StandingsSettingsDto standings_to(const StandingsSettings& given) {
    dto::document::StandingsSettingsDto record;
    if (given.sequence) {
        record.sequence = texts_of(given.sequence->sequence);
        record.sequence_source = static_cast<SequenceSourceDto>(given.sequence->source);
    }
    record.remaining_ties = rule_to(given.remaining_ties);
    record.unrated_rating = given.unrated_rating;
    // The values go in by position, in the order the record declares its members. The two rules
    // share a type, as do the two sequences, so exchanging a pair would still compile.
    for (const settings::TieBreakCorrection& correction : given.corrections)
        record.corrections.push_back({correction.before_round.value(), texts_of(correction.replaced_sequence),
                                      rule_to(correction.replaced_remaining_ties), texts_of(correction.sequence),
                                      rule_to(correction.remaining_ties)});
    for (const settings::DrawingOfLots& drawing : given.drawings_of_lots) {
        dto::document::DrawingOfLotsDto written;
        written.round = drawing.round.value();
        for (const auto& player : drawing.order) written.order.push_back(player.value());
        written.method = drawing.method;
        record.drawings_of_lots.push_back(std::move(written));
    }
    return record;
}

std::optional<TieBreakSequence> sequence_from(const std::vector<std::string>& texts, std::string_view path,
                                              Errors& errors) {
    std::vector<RankOrderDescriptor> accepted;
    bool refused = false;
    // Goes on after a refused text so that each problem gets its own index: a bad third text of
    // `standings.sequence` is reported at `standings.sequence[2]`.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string item = fmt::format("{}[{}]", path, i);
        auto parsed = RankOrderDescriptor::parse(texts[i]);
        if (!parsed.ok()) {
            errors.refuse(item, parsed.error());
            refused = true;
            continue;
        }
        const std::string canonical = parsed.value().display();
        // A text that parses but differs from its own display text is refused, unless it is a
        // former code. A former code is kept as the parsed descriptor, so the next write gives its
        // canonical text.
        if (canonical != texts[i] && !quorvane_application::standings::descriptor::is_former_code(texts[i])) {
            errors.add(FieldError(item, error::kInvalidValue,
                                  fmt::format("a rank order descriptor is written in its canonical form, {}", canonical)));
            refused = true;
            continue;
        }
        accepted.push_back(std::move(parsed).value());
    }
    // With refused texts left out, `make` would judge a shorter sequence than the document holds,
    // so it runs only when none was refused.
    if (refused) return std::nullopt;
    auto sequence = TieBreakSequence::make(std::move(accepted));
    if (!sequence.ok()) {
        errors.refuse(std::string(path), sequence.error());
        return std::nullopt;
    }
    return std::move(sequence).value();
}

StandingsSettings standings_from(const dto::document::StandingsSettingsDto& record, std::uint32_t version,
                                 Errors& errors) {
    StandingsSettings result;
    result.remaining_ties = rule_from(record.remaining_ties);

    // Version 5 refuses the key and drops its value; in later versions it is copied as it stands,
    // absent included.
    if (record.unrated_rating && version == 5) {
        errors.add(FieldError("standings.unrated_rating", error::kUnknownField,
                              "schema version 5 has no `standings.unrated_rating`"));
    } else {
        result.unrated_rating = record.unrated_rating;
    }

    // The sequence and its source must come together. If one is missing, or the sequence fails its
    // own checks, the settings take neither from the record.
    if (record.sequence && record.sequence_source) {
        if (auto sequence = sequence_from(*record.sequence, "standings.sequence", errors))
            result = std::move(result).with_sequence(std::move(*sequence),
                                                     static_cast<settings::SequenceSource>(*record.sequence_source));
    } else if (record.sequence) {
        errors.add(FieldError::missing_field("standings.sequence_source", "a sequence has its source"));
    } else if (record.sequence_source) {
        errors.add(FieldError("standings.sequence_source", error::kUnknownField, "there is no sequence to have a source"));
    }

    for (std::size_t i = 0; i < record.corrections.size(); ++i) {
        const dto::document::TieBreakCorrectionDto& given = record.corrections[i];
        const std::string path = fmt::format("standings.corrections[{}]", i);
        std::optional<TieBreakSequence> replaced;
        std::optional<TieBreakSequence> sequence;
        // An empty optional is a valid value here, for a correction with no sequence on that side,
        // so a refused sequence needs its own flag to be told apart from an absent one.
        bool failed = false;
        if (given.replaced_sequence) {
            replaced = sequence_from(*given.replaced_sequence, path + ".replaced_sequence", errors);
            failed = failed || !replaced;
        }
        if (given.sequence) {
            sequence = sequence_from(*given.sequence, path + ".sequence", errors);
            failed = failed || !sequence;
        }
        // Read even after a sequence has failed, so that a bad round is reported in the same pass.
        const auto before = fields::round_from(given.before_round, path + ".before_round", errors);
        if (before && !failed)
            result = std::move(result).with_correction({*before, std::move(replaced), rule_from(given.replaced_remaining_ties),
                                                        std::move(sequence), rule_from(given.remaining_ties)});
    }

    for (std::size_t i = 0; i < record.drawings_of_lots.size(); ++i) {
        const dto::document::DrawingOfLotsDto& given = record.drawings_of_lots[i];
        const std::string path = fmt::format("standings.drawings_of_lots[{}]", i);
        const auto round = fields::round_from(given.round, path + ".round", errors);
        std::vector<quorvane_application::types::PlayerId> order;
        bool zero = false;
        for (std::size_t j = 0; j < given.order.size(); ++j) {
            // Zero is caught before `PlayerId::make`, whose result is unwrapped unchecked. For the
            // order 4, 0, 7 in the first drawing, the problem is put at
            // `standings.drawings_of_lots[0].order[1]`; 4 and 7 are still collected, but the
            // drawing is dropped.
            if (given.order[j] == 0) {
                errors.add(FieldError(fmt::format("{}.order[{}]", path, j), error::kInvalidValue,
                                      "a participant identifier is positive"));
                zero = true;
                continue;
            }
            order.push_back(quorvane_application::types::PlayerId::make(given.order[j]).value());
        }
        if (round && !zero) result = std::move(result).with_drawing_of_lots({*round, std::move(order), given.method});
    }
    return result;
}

}  // namespace quorvane_json::document::standings
