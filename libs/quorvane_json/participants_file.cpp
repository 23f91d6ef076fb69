/*
 * Previews a participants file against the tournament and adds the rows chosen from it. Both
 * functions read the bytes anew with `read`, and nothing is kept between the calls, so the caller
 * passes the bytes and options to both. The preview matches rows through two lookup tables built
 * from the starting list and leaves the decision to the arbiter. The adding finds rows by line
 * number, collects numbers and details in one common order and hands them to the application's
 * command last, after its own refusals.
 */
#include "quorvane_json/participants_file.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/starting_list/order.hpp"

namespace quorvane_json::participants_file {

namespace {

using error::DuplicateBy;
using quorvane_core::fail;

}  // namespace

Result<Preview, FileError> preview(std::span<const std::uint8_t> bytes, const ReadOptions& options,
                                   const Tournament& tournament) {
    using quorvane_application::starting_list::order::fold;
    using NameAndBirthDate = std::tuple<std::string, std::string, std::string>;
    Preview preview = TRY(read(bytes, options));
    // The header problems are dropped from this result alone; `add` reads the file again and
    // refuses on the first of them.
    preview.problems.clear();

    // The first participant in starting-list order keeps a key that several share.
    std::map<std::string, PlayerId> by_fide_id;
    std::map<NameAndBirthDate, PlayerId> by_name;
    for (const auto& participant : quorvane_application::starting_list::starting_list(tournament)) {
        const auto& details = participant.details;
        if (details.fide_id) by_fide_id.try_emplace(*details.fide_id, participant.player);
        // A participant without a birth date gets no entry here, so a shared name alone never
        // makes a match.
        if (details.birth_date)
            by_name.try_emplace(NameAndBirthDate{fold(details.surname), fold(details.given_name), *details.birth_date},
                                participant.player);
    }
    if (by_fide_id.empty() && by_name.empty()) return preview;

    for (Row& row : preview.rows) {
        // A row that cannot be added is passed over, so it gets no duplicate finding even when its
        // FIDE ID is a participant's.
        if (!row.addable) continue;
        const auto& details = row.details;
        std::optional<std::pair<PlayerId, DuplicateBy>> match;
        if (details.fide_id) {
            if (auto found = by_fide_id.find(*details.fide_id); found != by_fide_id.end())
                match.emplace(found->second, DuplicateBy::FideId);
        }
        // The name is also tried when the row has a FIDE ID that no participant has, so the same
        // person entered without an ID or with another one is still found.
        if (!match && details.birth_date) {
            const NameAndBirthDate key{fold(details.surname), fold(details.given_name), *details.birth_date};
            if (auto found = by_name.find(key); found != by_name.end())
                match.emplace(found->second, DuplicateBy::NameAndBirthDate);
        }
        if (!match) continue;
        row.findings.push_back(Finding::duplicate_participant(row.line, match->second, match->first.value()));
        // `addable` stays as it was: the arbiter may still choose the line, since `add` looks at
        // `addable` and not at `selected`.
        row.selected = false;
    }
    return preview;
}

Result<std::vector<PlayerId>, AddError> add(Tournament& tournament, std::span<const std::uint8_t> bytes,
                                            const ReadOptions& options, std::vector<std::uint64_t> lines,
                                            const AddedNumbering& numbering) {
    const Preview read_file = TRY(read(bytes, options));
    if (!read_file.problems.empty()) return fail(read_file.problems.front());

    // `std::unique` removes adjacent repeats, so the sort has to come first: 7, 3, 7 becomes 3, 7,
    // 7 and then 3, 7.
    std::ranges::sort(lines);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    // At most one row a line, however many lines were asked for.
    std::vector<const Row*> chosen;
    chosen.reserve(std::min(lines.size(), read_file.rows.size()));
    for (std::uint64_t line : lines) {
        // Rows are in file order, so in ascending order of their lines.
        const auto found = std::ranges::lower_bound(read_file.rows, line, {}, &Row::line);
        if (found == read_file.rows.end() || found->line != line) return fail(error::UnknownRow{line});
        if (!found->addable) return fail(error::RowNotAddable{line});
        chosen.push_back(&*found);
    }

    AddedNumbering handed_on = numbering;
    if (std::holds_alternative<AddedNumbering::FromFile>(numbering.value)) {
        const bool tpn_column = std::ranges::any_of(
            read_file.columns, [](const Column& column) { return column.read() && column.field == Field::Tpn; });
        if (!tpn_column) return fail(error::NoTpnColumn{});
        AddedNumbering::FromFile numbers;
        numbers.numbers.reserve(chosen.size());
        // The numbers are gathered in the order of `chosen`, as the details are below, so the
        // number and the details at one position belong to the same row.
        for (const Row* row : chosen) {
            if (!row->tpn) return fail(error::RowWithoutTpn{row->line});
            numbers.numbers.push_back(*row->tpn);
        }
        // Numbers that the caller put into `FromFile` are replaced by those read from the file.
        handed_on.value = std::move(numbers);
    }

    std::vector<quorvane_application::types::PlayerDetails> details;
    details.reserve(chosen.size());
    for (const Row* row : chosen) details.push_back(row->details);
    return TRY(quorvane_application::commands::participants::add_read_players(tournament, details, handed_on));
}

}  // namespace quorvane_json::participants_file
