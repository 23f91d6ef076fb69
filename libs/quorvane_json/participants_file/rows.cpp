#include "quorvane_json/participants_file/rows.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include <fmt/format.h>

#include "quorvane_application/starting_list/order.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_application/types/bounds.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::participants_file::rows {

namespace {

namespace bounds = quorvane_application::types::bounds;
using quorvane_application::types::Title;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool digits(std::string_view text, std::size_t least, std::size_t most) {
    return text.size() >= least && text.size() <= most && std::ranges::all_of(text, is_digit);
}

/// The value of digits that are known to fit.
std::uint32_t number(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    return value;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool leap(std::uint32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::uint32_t days_in(std::uint32_t year, std::uint32_t month) {
    static constexpr std::uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

std::optional<std::string> sex(std::string_view cell) {
    const std::string word = ascii_lower(cell);
    if (word == "m" || word == "male") return "m";
    if (word == "w" || word == "f" || word == "female") return "w";
    return std::nullopt;
}

/// A rating: 1 to 4 digits. Present and none is "no rating" (0, 00, 000, 0000).
std::optional<std::optional<std::uint32_t>> rating(std::string_view cell) {
    if (!digits(cell, 1, 4)) return std::nullopt;
    const std::uint32_t value = number(cell);
    return value == 0 ? std::optional<std::uint32_t>() : std::optional<std::uint32_t>(value);
}

/// Whether the text of a title cell is longer than an unrecognised title may be.
std::optional<std::size_t> title_too_long(std::string_view cell) {
    const std::size_t length = quorvane_application::text::characters(cell);
    if (length > bounds::kLabel) return length;
    return std::nullopt;
}

/// Reads one cell into the row, or gives the row the finding of a value it does not take: one
/// that is not valid for the column's field, or a name longer than a tournament keeps.
void take(std::uint64_t line, const Column& column, const std::string& cell, Row& row) {
    PlayerDetails& details = row.details;
    const Field field = *column.field;
    const auto invalid = [&] { row.findings.push_back(Finding::value_invalid(line, column.number, field, cell)); };
    const auto name = [&](Field part, std::string_view text, std::string& into) {
        if (const std::size_t length = quorvane_application::text::characters(text); length > bounds::kName)
            row.findings.push_back(Finding::value_too_long(line, column.number, part, length, bounds::kName));
        else
            into = std::string(text);
    };
    switch (field) {
        case Field::Surname: name(Field::Surname, cell, details.surname); return;
        case Field::GivenName: name(Field::GivenName, cell, details.given_name); return;
        case Field::Name:
            if (const std::size_t comma = cell.find(','); comma != std::string::npos) {
                const std::string_view text = cell;
                name(Field::Surname, quorvane_application::text::trim_white_space(text.substr(0, comma)), details.surname);
                name(Field::GivenName, quorvane_application::text::trim_white_space(text.substr(comma + 1)),
                     details.given_name);
            } else {
                name(Field::Surname, cell, details.surname);
            }
            return;
        case Field::Title:
        case Field::WomenTitle: return;  // collected by the caller
        case Field::InternationalRating:
        case Field::NationalRating: {
            const auto value = rating(cell);
            if (!value) return invalid();
            (field == Field::InternationalRating ? details.international_rating : details.national_rating) = *value;
            return;
        }
        case Field::Federation:
            if (cell.size() != 3 || !std::ranges::all_of(cell, is_letter)) return invalid();
            details.federation = cell;
            return;
        case Field::FideId:
            if (!digits(cell, 1, 11)) return invalid();
            details.fide_id = cell;
            return;
        case Field::BirthDate: {
            std::optional<std::string> date = birth_date(cell);
            if (!date) return invalid();
            details.birth_date = std::move(date);
            return;
        }
        case Field::Sex: {
            std::optional<std::string> value = sex(cell);
            if (!value) return invalid();
            details.sex = std::move(value);
            return;
        }
        case Field::Tpn:
            if (!digits(cell, 1, 9) || number(cell) == 0) return invalid();
            row.tpn = number(cell);
            return;
    }
    throw quorvane_core::Defect("a field outside its list");
}

/// Names in findings of the row the lines the record takes, when more than one, and the cell left
/// open on an earlier line that its first line may continue.
void name_lines(const text::Record& record, Row& row) {
    if (record.lines > 1) row.findings.push_back(Finding::row_several_lines(record.line, record.line + record.lines - 1));
    if (record.left_open_on != 0)
        row.findings.push_back(Finding::quote_left_open(record.line, record.left_open_on, record.closed_on));
}

/// What the characters that a row's findings name keep it from.
struct Kept {
    bool from_adding = false;
    bool from_selection = false;
};

/// What a character at `offset` of a record keeps its row from, by the cell it stands in (looked
/// for in `cells` from `cell` on, as the offsets come in ascending order): a cell read as a field
/// holds a value of the player, so the row is not added; a cell that is not read holds none of the
/// player's, but where the character ends lines elsewhere (`ends_lines`) and the cell is not
/// quoted, it may have ended a line there and the row is not selected; a quoted one keeps its line
/// breaks, as spreadsheets write a note of several lines.
error::Effect effect_at(std::size_t offset, bool ends_lines, const std::vector<text::Cell>& cells,
                        const std::vector<Column>& columns, std::size_t& cell) {
    while (cell < cells.size() && cells[cell].end <= offset) ++cell;
    if (cell == cells.size() || cells[cell].begin > offset) throw quorvane_core::Defect("a character outside every cell");
    if (cell < columns.size() && columns[cell].read()) return error::Effect::NotAdded;
    return ends_lines && !cells[cell].quoted ? error::Effect::NotSelected : error::Effect::None;
}

/// Calls `name(item, effect)` once for each line of `items` (in ascending order of their offsets):
/// with the first item of that line whose effect keeps the row furthest back, and that effect.
template <class Item, class EffectOf, class Name>
void each_line(const std::vector<Item>& items, const EffectOf& effect_of, const Name& name) {
    for (std::size_t i = 0; i < items.size();) {
        const Item* first = &items[i];
        error::Effect worst = effect_of(items[i]);
        for (++i; i < items.size() && items[i].line == first->line; ++i) {
            // The effects are listed from the one that keeps a row furthest back.
            if (const error::Effect effect = effect_of(items[i]); effect < worst) {
                worst = effect;
                first = &items[i];
            }
        }
        name(*first, worst);
    }
}

/// Names in findings of the row each line of the record that holds a line break before its end,
/// then each that holds a C1 control, each by its character that keeps the row furthest back (see
/// `effect_at`; a row whose cells are not given, as one not read, is kept from being added);
/// what they keep the row from.
Kept name_breaks_and_controls(const text::Record& record, const std::vector<text::Cell>* cells,
                              const std::vector<Column>& columns, error::LikelyEncoding likely, Row& row) {
    Kept kept;
    const auto keep = [&](error::Effect effect) {
        kept.from_adding = kept.from_adding || effect == error::Effect::NotAdded;
        kept.from_selection = kept.from_selection || effect == error::Effect::NotSelected;
    };
    std::size_t cell = 0;
    const auto effect_of = [&](std::size_t offset, bool ends_lines) {
        return cells ? effect_at(offset, ends_lines, *cells, columns, cell) : error::Effect::NotAdded;
    };
    each_line(
        text::line_breaks(record), [&](const text::LineBreakIn& run) { return effect_of(run.offset, true); },
        [&](const text::LineBreakIn& run, error::Effect effect) {
            row.findings.push_back(Finding::row_line_break(run.line, run.character, effect));
            keep(effect);
        });
    cell = 0;
    each_line(
        text::c1_controls(record), [&](const text::ControlIn& control) { return effect_of(control.offset, false); },
        [&](const text::ControlIn& control, error::Effect effect) {
            row.findings.push_back(Finding::row_control_character(control.line, control.code_point, likely, effect));
            keep(effect);
        });
    return kept;
}

}  // namespace

std::optional<std::string> birth_date(std::string_view cell) {
    if (cell.size() != 10) return std::nullopt;
    const char separator = cell[4];
    if ((separator != '-' && separator != '/') || cell[7] != separator) return std::nullopt;
    const std::string_view year = cell.substr(0, 4), month = cell.substr(5, 2), day = cell.substr(8, 2);
    if (!digits(year, 4, 4) || !digits(month, 2, 2) || !digits(day, 2, 2)) return std::nullopt;
    const std::uint32_t y = number(year), m = number(month), d = number(day);
    if (y == 0 || m < 1 || m > 12 || d < 1 || d > days_in(y, m)) return std::nullopt;
    return fmt::format("{:04}/{:02}/{:02}", y, m, d);
}

Row read_row(const text::Record& record, const std::vector<text::Cell>& cells, const std::vector<Column>& columns,
             bool header_ok, error::LikelyEncoding likely) {
    if (record.lines == 0) throw quorvane_core::Defect("a record that takes no line");
    const std::uint64_t line = record.line;
    Row row{PlayerDetails{}, {}, std::nullopt, line, false, false};
    name_lines(record, row);
    const Kept kept = name_breaks_and_controls(record, &cells, columns, likely, row);
    struct TitleCell {
        std::uint64_t column;
        const std::string* text;
        std::optional<Title> title;
    };
    std::vector<TitleCell> titles;
    std::vector<Finding> stray_quotes;
    // Past the columns only empty cells stand.
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
        const Column& column = columns[i];
        const std::string& cell = cells[i].text;
        if (!column.read() || cell.empty()) continue;
        const Field field = *column.field;
        if (cells[i].stray_quote) stray_quotes.push_back(Finding::stray_quote(line, column.number, field, cell));
        if (field == Field::Title || field == Field::WomenTitle) {
            // A text too long for an unrecognised title is no title either: it is not taken.
            if (const auto length = title_too_long(cell))
                row.findings.push_back(Finding::value_too_long(line, column.number, field, *length, bounds::kLabel));
            else
                titles.push_back({column.number, &cell, Title::recognize(cell)});
            continue;
        }
        take(line, column, cell, row);
    }
    std::optional<Title> best;
    for (const TitleCell& cell : titles)
        if (cell.title && (!best || *cell.title < *best)) best = cell.title;
    if (best) row.details = std::move(row.details).with_title(*best);
    else if (!titles.empty()) row.details.title_text = *titles.front().text;
    for (const TitleCell& cell : titles)
        if (!cell.title) row.findings.push_back(Finding::title_not_recognized(line, cell.column, *cell.text));
    const bool stray_quote = !stray_quotes.empty();
    std::ranges::move(stray_quotes, std::back_inserter(row.findings));
    if (row.details.surname.empty()) row.findings.push_back(Finding::row_without_name(line));
    row.addable = header_ok && !row.details.surname.empty() && !kept.from_adding;
    row.selected = row.addable && !stray_quote && record.left_open_on == 0 && !kept.from_selection;
    return row;
}

Row not_read_row(const text::Record& record, error::RowProblem problem, error::LikelyEncoding likely) {
    if (record.lines == 0) throw quorvane_core::Defect("a record that takes no line");
    Row row{PlayerDetails{}, {}, std::nullopt, record.line, false, false};
    row.findings.push_back(Finding::row_not_read(record.line, problem));
    name_lines(record, row);
    name_breaks_and_controls(record, nullptr, {}, likely, row);
    return row;
}

void mark_duplicate_rows(std::vector<Row>& rows) {
    using quorvane_application::starting_list::order::fold;
    using NameAndBirthDate = std::tuple<std::string, std::string, std::string>;
    // Of a key: the line of the first addable row that had it, which the findings name, and
    // whether a row that had it would be selected but for this rule.
    struct Holders {
        std::uint64_t first;
        bool proposed = false;
    };
    std::map<std::string, Holders> by_fide_id;
    std::map<NameAndBirthDate, Holders> by_name;
    for (Row& row : rows) {
        if (!row.addable) continue;
        const PlayerDetails& details = row.details;
        std::optional<NameAndBirthDate> name;
        if (details.birth_date) name = NameAndBirthDate{fold(details.surname), fold(details.given_name), *details.birth_date};
        std::optional<Finding> duplicate;
        bool proposed_before = false;
        if (details.fide_id) {
            if (auto found = by_fide_id.find(*details.fide_id); found != by_fide_id.end()) {
                duplicate = Finding::duplicate_row(row.line, error::DuplicateBy::FideId, found->second.first);
                proposed_before = found->second.proposed;
            }
        }
        if (name) {
            if (auto found = by_name.find(*name); found != by_name.end()) {
                if (!duplicate)
                    duplicate = Finding::duplicate_row(row.line, error::DuplicateBy::NameAndBirthDate, found->second.first);
                proposed_before = proposed_before || found->second.proposed;
            }
        }
        // A row kept from the selection by a doubt of its own still holds its keys for the findings,
        // but takes the selection from no later row.
        const auto hold = [&](auto& record, auto key) {
            Holders& holders = record.try_emplace(std::move(key), Holders{row.line}).first->second;
            holders.proposed = holders.proposed || row.selected;
        };
        if (details.fide_id) hold(by_fide_id, *details.fide_id);
        if (name) hold(by_name, std::move(*name));
        if (duplicate) row.findings.push_back(std::move(*duplicate));
        if (proposed_before) row.selected = false;
    }
}

}  // namespace quorvane_json::participants_file::rows
