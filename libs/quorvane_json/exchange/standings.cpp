/*
 * Converts the application's ranking results and tie-break settings into JSON text, and a sequence
 * request back into application values. Outward, a plain record is filled first and the codec then
 * writes it. Inward, the text is read as a versioned record, each descriptor text is parsed with
 * refusals collected, and the sequence is built only from a complete set of descriptors. Nothing
 * is kept between calls; the functions work from their arguments alone.
 */
#include "quorvane_json/exchange/standings.hpp"

#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/document/standings.hpp"
#include "quorvane_json/exchange/points.hpp"
#include "quorvane_json/map/errors.hpp"

namespace quorvane_json::exchange::standings {

namespace {

using namespace dto::standings;
using quorvane_application::standings::descriptor::RankOrderDescriptor;
using quorvane_application::standings::descriptor::TieBreakSequence;
using quorvane_application::standings::settings::RemainingTies;
using quorvane_application::standings::settings::SequenceSource;

// Any rule other than Shared is written as DrawingOfLots, so a third rule added to the enumeration
// would need its own case here.
RemainingTiesDto remaining_ties_dto(RemainingTies rule) {
    return rule == RemainingTies::Shared ? RemainingTiesDto::Shared : RemainingTiesDto::DrawingOfLots;
}

std::vector<std::string> texts(const std::vector<RankOrderDescriptor>& descriptors) {
    std::vector<std::string> written;
    written.reserve(descriptors.size());
    for (const RankOrderDescriptor& descriptor : descriptors) written.push_back(descriptor.display());
    return written;
}

}  // namespace

StandingsDto standings_to_dto(const Standings& standings) {
    StandingsDto record;
    record.regulations = std::string(kRegulations);
    record.round = standings.round.value();
    // Without a sequence the field stays empty, which is different from a sequence with no
    // entries.
    if (standings.sequence) record.sequence = texts(*standings.sequence);
    record.remaining_ties = remaining_ties_dto(standings.remaining_ties);
    record.entries.reserve(standings.entries.size());
    for (const auto& entry : standings.entries) {
        StandingsEntryDto column{entry.descriptor.display(), std::nullopt};
        // The cast keeps the numeric value, so both enumerations must list their reasons in the
        // same order.
        if (entry.not_computed) column.not_computed = static_cast<NotComputedDto>(*entry.not_computed);
        record.entries.push_back(std::move(column));
    }
    record.rows.reserve(standings.rows.size());
    for (const auto& row : standings.rows) {
        StandingsRowDto line;
        line.participant = row.participant.value();
        line.rank = row.rank;
        line.shared = row.shared;
        line.decided_by_lots = row.decided_by_lots;
        line.score = points_dto(row.score);
        line.adjusted_score = points_dto(row.adjusted_score);
        line.values.reserve(row.values.size());
        for (const auto& value : row.values) {
            // A missing value is pushed as an empty one instead of being skipped, so the later
            // values of the row keep their positions.
            line.values.push_back(value ? std::optional(points_dto(*value)) : std::nullopt);
        }
        record.rows.push_back(std::move(line));
    }
    record.pending_lots.reserve(standings.pending.size());
    for (const auto& group : standings.pending) {
        // The reference stays usable because no other group is appended while this one is being
        // filled.
        std::vector<std::uint64_t>& ids = record.pending_lots.emplace_back();
        ids.reserve(group.size());
        for (const auto& participant : group) ids.push_back(participant.value());
    }
    return record;
}

Result<std::string, CodecError> standings_to_json(const Standings& standings) {
    return codec::write_document(standings_to_dto(standings));
}

Result<std::string, CodecError> standings_settings_to_json(const StandingsSettings& settings) {
    return codec::write_document(document::standings::standings_to(settings));
}

Result<SequenceInForce, CodecError> sequence_from_dto(const TieBreakSequenceDto& request) {
    map::Errors errors;
    std::vector<RankOrderDescriptor> descriptors;
    descriptors.reserve(request.sequence.size());
    for (std::size_t index = 0; index < request.sequence.size(); ++index) {
        auto parsed = RankOrderDescriptor::parse(request.sequence[index]);
        if (parsed.ok()) {
            descriptors.push_back(std::move(parsed).value());
        } else {
            // A refused text does not end the loop: for three texts with the first and last bad,
            // sequence[0] and sequence[2] are both reported.
            errors.refuse(fmt::format("sequence[{}]", index), parsed.error());
        }
    }
    // Leaving here keeps a list with gaps from reaching make, which would judge a sequence the
    // request did not ask for.
    if (!errors.empty()) return quorvane_core::fail(std::move(errors).sorted());
    auto sequence = TieBreakSequence::make(std::move(descriptors));
    if (!sequence.ok()) return quorvane_core::fail(CodecError(error::FieldError::of("sequence", sequence.error())));
    const SequenceSource source = request.source == SequenceSourceDto::ExternallySupplied
                                      ? SequenceSource::ExternallySupplied
                                      : SequenceSource::TournamentDefined;
    return SequenceInForce{std::move(sequence).value(), source};
}

Result<SequenceInForce, CodecError> sequence_from_json(std::string_view text) {
    const TieBreakSequenceDto request = TRY(codec::read_versioned_document<TieBreakSequenceDto>(
        text, codec::AcceptedVersions::only(kSequenceRequestVersion)));
    return sequence_from_dto(request);
}

}  // namespace quorvane_json::exchange::standings
