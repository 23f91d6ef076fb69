/*
 * Translates between the import's own types and the records exchanged with the page. Read options
 * come in through `options_from_dto`; a preview goes out through `preview_to_dto`, which builds
 * its rows with `row_dto` and its findings, like those of the rows, with `finding_dto`.
 * Enumerations cross by position, so their lists have to stay in step on both sides. The
 * tournament is passed down the whole way out because findings refer to participants that it has
 * to resolve.
 */
#include "quorvane_json/participants_file/dto.hpp"

#include "quorvane_json/arguments.hpp"

namespace quorvane_json::participants_file::dto {

namespace {

namespace records = quorvane_json::dto::participants_file;

// The members of the reader's enumerations and of the records' word sets are in the same order.
template <class To, class From>
To same_member(From value) {
    // The conversion goes through the underlying number and checks nothing. A member inserted or
    // moved in one of the two lists alone would still compile and come out as a different word.
    return static_cast<To>(static_cast<std::underlying_type_t<From>>(value));
}

}  // namespace

ReadOptions options_from_dto(const ReadOptionsDto& options) {
    ReadOptions out;
    for (const records::ColumnMappingDto& entry : options.mapping) {
        std::optional<Field> field;
        // An entry without a field is still passed on with its column, so the reader can tell it
        // from a column that the mapping does not mention.
        if (entry.field) field = same_member<Field>(*entry.field);
        out.mapping.push_back({entry.column, field});
    }
    // A separator or encoding left out keeps whatever a fresh `ReadOptions` holds.
    if (options.separator) out.separator = same_member<Separator>(*options.separator);
    if (options.encoding) out.encoding = same_member<Encoding>(*options.encoding);
    if (options.bounds) {
        const records::BoundsDto& bounds = *options.bounds;
        out.bounds = {bounds.file_size.value_or(Bounds::kMaxFileSize), bounds.rows.value_or(Bounds::kMaxRows),
                      bounds.columns.value_or(Bounds::kMaxColumns), bounds.cell_length.value_or(Bounds::kMaxCellLength)};
    }
    return out;
}

FindingDto finding_dto(const Finding& finding, const Tournament& tournament) {
    // A finding about a participant holds just the player's id, which the tournament resolves
    // before the arguments are turned into records.
    return {finding.code, finding.message, arguments::argument_dtos(tournament.resolve_arguments(finding.arguments))};
}

RowDto row_dto(const Row& row, const Tournament& tournament) {
    const auto& details = row.details;
    RowDto out;
    out.line = row.line;
    out.surname = details.surname;
    out.given_name = details.given_name;
    out.full_name = details.full_name();
    // A recognized title and the text of an unrecognized one travel in separate members, so the
    // page can show what the file said when no code is set.
    if (details.title) out.title = std::string(details.title->code());
    out.unrecognized_title = details.title_text;
    out.international_rating = details.international_rating;
    out.national_rating = details.national_rating;
    out.federation = details.federation;
    out.fide_id = details.fide_id;
    out.birth_date = details.birth_date;
    out.sex = details.sex;
    out.tpn = row.tpn;
    for (const Finding& finding : row.findings) out.findings.push_back(finding_dto(finding, tournament));
    out.addable = row.addable;
    out.selected = row.selected;
    return out;
}

PreviewDto preview_to_dto(const Preview& preview, const Tournament& tournament) {
    PreviewDto out;
    out.encoding = same_member<records::EncodingDto>(preview.encoding);
    out.encoding_source = std::string(options::word(preview.encoding_source));
    out.separator = same_member<records::SeparatorDto>(preview.separator);
    out.separator_source = std::string(options::word(preview.separator_source));
    for (const Column& column : preview.columns) {
        // Field and source start empty and are filled together below, so a column has both or
        // neither.
        ColumnDto record{column.number, column.label, std::nullopt, std::nullopt};
        // This test has to come before `*column.field`, which is empty for a column that is not
        // read.
        if (column.read()) {
            record.field = same_member<records::FieldDto>(*column.field);
            record.source = column.source == ColumnSource::Recognized ? "recognized" : "mapped";
        }
        out.columns.push_back(std::move(record));
    }
    for (const Finding& finding : preview.findings) out.findings.push_back(finding_dto(finding, tournament));
    out.rows.reserve(preview.rows.size());
    for (const Row& row : preview.rows) out.rows.push_back(row_dto(row, tournament));
    return out;
}

}  // namespace quorvane_json::participants_file::dto
