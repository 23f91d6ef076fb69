// Fuzz target of the participants-file reader and, where the build has the tournament service,
// of what the arbiter does with a file: its preview against a tournament, the preview's reply,
// and the adding of every row the preview offers as addable. The first byte chooses the read
// options (a named encoding or none, a named separator or none, the maximum limits or small
// ones, a column mapping); the rest is the file. Any bytes must give a preview or a FileError,
// never a crash, a hang or a run-away allocation; a preview must keep its own rules (rows within
// the row limit in ascending lines, each after the lines the one before names as its own, every
// line after the header a row's own, one a row names or an empty one the reader skips, only
// rows with a surname, no line a line break in a cell read may have joined to another and no C1
// control in one addable, none where a line break in a note not quoted may have selected, no NUL
// in any name, only addable rows selected and none with a stray quote, every
// value taken in its field's form and within the bound a tournament keeps for it); and every
// addable row must be added, the tournament afterwards passing its own consistency check.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "quorvane_application/text.hpp"
#include "quorvane_application/types/bounds.hpp"
#include "quorvane_json/participants_file/reading.hpp"
#include "quorvane_json/participants_file/text.hpp"
#if QUORVANE_FUZZ_TOURNAMENT
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/participants_file.hpp"
#include "quorvane_json/participants_file/dto.hpp"
#endif
#include "steps.hpp"

namespace {

using namespace quorvane_json::participants_file;
using error::AddError;
using error::Finding;
using options::Bounds;
using options::Encoding;
using options::Field;
using options::ReadOptions;
using options::Separator;
using rows::Column;
using rows::ColumnSource;
using rows::Row;

// Read into a preview; previewed against a tournament; at least one row added to it.
enum class Step { Parsed, Previewed, Added };
constexpr std::array<std::string_view, 3> kSteps = {"parsed", "previewed", "added"};

template <class Refusal>
void show(const Refusal& refusal) {
    (void)refusal.code();
    (void)refusal.message();
    (void)refusal.arguments();
}

/// The options of an input's first byte: bits 0 to 2 the encoding (0 none, else 1 + its place in
/// `Encoding`, 1 "utf-8" to 7 "iso-8859-2"), bits 3 and 4 the separator (0 none, 1 semicolon, 2
/// comma, 3 tab), bit 5 small limits, bit 6 a column mapping. The seeds made from the
/// participants fixtures (participants_seeds.py) are written by this layout.
ReadOptions options_of(std::uint8_t choice) {
    ReadOptions options;
    if (const unsigned encoding = choice & 7; encoding != 0) options.encoding = static_cast<Encoding>(encoding - 1);
    if (const unsigned separator = (choice >> 3) & 3; separator != 0)
        options.separator = static_cast<Separator>(separator - 1);
    if (choice & 0x20) options.bounds = {.file_size = 4096, .rows = 8, .columns = 6, .cell_length = 16};
    if (choice & 0x40) options.mapping = {{1, Field::Name}, {3, std::nullopt}, {2, Field::Tpn}};
    return options;
}

bool digits(std::string_view text, std::size_t least, std::size_t most) {
    if (text.size() < least || text.size() > most) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

/// A finding's argument of that name, of the kind `Argument`.
template <class Argument>
const Argument& argument(const Finding& finding, std::string_view name) {
    for (const auto& argument : finding.arguments)
        if (argument.name == name) return std::get<Argument>(argument.value.value);
    __builtin_trap();
}

/// The value of a finding's integer argument of that name.
std::int64_t integer(const Finding& finding, std::string_view name) {
    return argument<quorvane_core::arguments::IntArgument>(finding, name).value;
}

/// The value of a finding's keyword argument of that name.
std::string_view keyword(const Finding& finding, std::string_view name) {
    return argument<quorvane_core::arguments::KeywordArgument>(finding, name).word;
}

/// The last line a row takes, its own unless its findings name later ones: a row of several lines
/// names them in one PFL_ROW_SEVERAL_LINES, from its own to a later one, after the
/// PFL_ROW_NOT_READ that names its own line when it is not read.
std::uint64_t last_line(const Row& row) {
    std::uint64_t last = row.line;
    bool not_read = false;
    for (const Finding& finding : row.findings) {
        if (finding.code == "PFL_ROW_NOT_READ") {
            if (not_read || integer(finding, "line") != static_cast<std::int64_t>(row.line)) __builtin_trap();
            not_read = true;
        } else if (finding.code == "PFL_ROW_SEVERAL_LINES") {
            const std::int64_t first = integer(finding, "line"), end = integer(finding, "last_line");
            if (first != static_cast<std::int64_t>(row.line) || end <= first || last != row.line) __builtin_trap();
            last = static_cast<std::uint64_t>(end);
        }
    }
    if (not_read && row.addable) __builtin_trap();
    return last;
}

/// Whether UTF-8 text holds a character of U+0080 to U+009F (C2 80 to C2 9F).
bool holds_c1_control(std::string_view text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) == 0xc2 && static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[at + 1]) <= 0x9f)
            return true;
    return false;
}

/// Every line after the header row is a row's own, one a row names as its own, or one the reader
/// skips, with no cell that is not empty: walking back from the first row over such lines reaches
/// the header row, whose cells are the columns' labels, and no other line lies between the rows or
/// after the last.
void check_lines(std::span<const std::uint8_t> file, const ReadOptions& options, const reading::Preview& preview) {
    const auto decoded = text::decode(file, options.encoding);
    if (!decoded.ok()) __builtin_trap();
    std::vector<std::string_view> lines;  // line 1 first
    text::Records records(decoded.value().text);
    for (std::optional<text::Line> line = records.line(); line; line = records.line()) {
        lines.push_back(line->text);
        records.skip_line();
    }
    const Bounds bounds = options.bounds.used();
    const auto cells_of = [&](std::uint64_t line) {
        return text::cells(lines.at(line - 1), options::character(preview.separator), bounds.columns, bounds.cell_length);
    };
    const auto skipped = [&](std::uint64_t line) {
        const auto cells = cells_of(line);
        return cells.ok() && cells.value().empty();
    };
    std::vector<std::string> labels;
    for (const Column& column : preview.columns) labels.push_back(column.label);
    std::uint64_t line = preview.rows.empty() ? lines.size() : preview.rows.front().line - 1;
    for (;; --line) {
        if (line == 0) __builtin_trap();
        const auto cells = cells_of(line);
        if (!cells.ok()) __builtin_trap();
        if (cells.value() == labels) break;
        if (!cells.value().empty()) __builtin_trap();
    }
    for (std::size_t i = 0; i < preview.rows.size(); ++i) {
        const std::uint64_t next = i + 1 < preview.rows.size() ? preview.rows[i + 1].line : lines.size() + 1;
        for (std::uint64_t between = last_line(preview.rows[i]) + 1; between < next; ++between)
            if (!skipped(between)) __builtin_trap();
    }
}

/// The rules every preview keeps, whatever the file.
void check(const reading::Preview& preview, const ReadOptions& options) {
    const Bounds bounds = options.bounds.used();
    if (preview.rows.size() > bounds.rows || preview.columns.size() > bounds.columns) __builtin_trap();
    std::uint64_t number = 0;
    for (const Column& column : preview.columns) {
        if (column.number != ++number || column.label.size() > bounds.cell_length) __builtin_trap();
        if (column.source != ColumnSource::NotRead && !column.field) __builtin_trap();
    }
    for (const Finding& finding : preview.findings) (void)finding.message;
    for (const AddError& problem : preview.problems) show(problem);
    std::uint64_t line = 0;
    for (const Row& row : preview.rows) {
        if (row.line <= line) __builtin_trap();
        line = last_line(row);
        if (row.selected && !row.addable) __builtin_trap();
        // A stray quote in a cell read, the tail of a cell broken over lines, is never proposed, nor
        // a line up to the quote that closes a cell read that an earlier line left open.
        if (row.selected && std::ranges::any_of(row.findings, [](const Finding& finding) {
                return finding.code == "PFL_STRAY_QUOTE" || finding.code == "PFL_QUOTE_LEFT_OPEN";
            }))
            __builtin_trap();
        if (row.addable && (row.details.surname.empty() || !preview.problems.empty())) __builtin_trap();
        // A line break, or a C1 control, that a cell read holds keeps its row out; one that only a
        // note not quoted holds keeps it unselected.
        for (const Finding& finding : row.findings) {
            if (finding.code != "PFL_ROW_CARRIAGE_RETURN" && finding.code != "PFL_ROW_LINE_BREAK" &&
                finding.code != "PFL_ROW_CONTROL_CHARACTER")
                continue;
            const std::string_view effect = keyword(finding, "effect");
            if ((effect == "not_added" && row.addable) || (effect == "not_selected" && row.selected)) __builtin_trap();
        }
        // No NUL reaches a text, and no C1 control an addable row's.
        for (const std::string_view text : {std::string_view(row.details.surname), std::string_view(row.details.given_name)}) {
            if (text.find('\0') != std::string_view::npos) __builtin_trap();
            if (row.addable && holds_c1_control(text)) __builtin_trap();
        }
        const auto& details = row.details;
        if (details.title && details.title_text) __builtin_trap();
        {
            namespace bounds = quorvane_application::types::bounds;
            using quorvane_application::text::characters;
            if (characters(details.surname) > bounds::kName || characters(details.given_name) > bounds::kName)
                __builtin_trap();
            if (details.title_text && characters(*details.title_text) > bounds::kLabel) __builtin_trap();
        }
        if (details.fide_id && !digits(*details.fide_id, 1, 11)) __builtin_trap();
        if (details.international_rating && (*details.international_rating == 0 || *details.international_rating > 9999))
            __builtin_trap();
        if (details.birth_date && details.birth_date->size() != 10) __builtin_trap();
        if (row.tpn && (*row.tpn == 0 || *row.tpn > 999'999'999)) __builtin_trap();
    }
}

#if QUORVANE_FUZZ_TOURNAMENT
/// The preview against a tournament of two participants, then every row it offers as addable
/// added to it: the adding must take them all (or refuse a file with a header problem, which
/// offers none), and the tournament must rebuild through its consistency check into the very
/// snapshot it holds.
void against_a_tournament(std::span<const std::uint8_t> file, const ReadOptions& options, bool header_problems,
                          fuzz::steps::Reached& reached) {
    using quorvane_application::types::Player;
    using quorvane_application::types::PlayerDetails;
    quorvane_application::tournament::TournamentSetup setup;
    setup.number_of_rounds(5);
    setup.players.push_back(Player{PlayerDetails{}.with_surname("Smith").with_fide_id("1"), std::nullopt});
    setup.players.push_back(
        Player{PlayerDetails{}.with_surname("Berg").with_given_name("Anna").with_birth_date("1990/01/01"), std::nullopt});
    auto created = setup.create();
    if (!created.ok()) __builtin_trap();
    Tournament tournament = std::move(created).value();

    auto previewed = preview(file, options, tournament);
    if (!previewed.ok()) return show(previewed.error());
    reached(Step::Previewed);
    check(previewed.value(), options);
    // Decoded text is always UTF-8, so the reply is always written.
    if (!quorvane_json::codec::write_compact(dto::preview_to_dto(previewed.value(), tournament)).ok()) __builtin_trap();
    std::vector<std::uint64_t> lines;
    for (const Row& row : previewed.value().rows)
        if (row.addable) lines.push_back(row.line);
    auto added = add(tournament, file, options, lines, {AddedNumbering::AfterExisting{}});
    const std::size_t participants = quorvane_application::starting_list::starting_list(tournament).size();
    // A file with a header problem (the preview shows it among its findings) offers no row and
    // is refused whole, the tournament unchanged; any other file gives every row it offers.
    if (header_problems) {
        if (added.ok() || participants != 2) __builtin_trap();
        return show(added.error());
    }
    if (!added.ok()) {
        show(added.error());
        __builtin_trap();
    }
    if (added.value().size() != lines.size() || participants != 2 + lines.size()) __builtin_trap();
    if (tournament.player_details().size() != participants) __builtin_trap();
    auto rebuilt = quorvane_application::tournament::Draft::of(tournament.snapshot()).build();
    if (!rebuilt.ok() || !(rebuilt.value() == tournament.snapshot())) __builtin_trap();
    if (!lines.empty()) reached(Step::Added);
}
#endif

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    if (input.empty()) return;
    const ReadOptions options = options_of(input[0]);
    const std::span<const std::uint8_t> file = input.subspan(1);
    const auto read = reading::read(file, options);
    if (!read.ok()) return show(read.error());
    reached(Step::Parsed);
    check(read.value(), options);
    check_lines(file, options, read.value());
    // A read is a function of its bytes and options alone.
    if (!(reading::read(file, options).value() == read.value())) __builtin_trap();
#if QUORVANE_FUZZ_TOURNAMENT
    against_a_tournament(file, options, !read.value().problems.empty(), reached);
#endif
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)
