/*
 * Builds a rating report as fixed-column text in one forward pass over the content. write_report
 * decides which records appear and in what order, and hands each finished line to a Lines object
 * that trims, terminates and counts it. Helpers outside that object take the number of the line
 * about to be added, so it has to be read from Lines before the add. Player lines grow by
 * appending padded fields, so a column is right only when everything before it has its full width.
 * An error from a helper ends the pass at once and no partial text is returned.
 */
#include "quorvane_trf/report.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "quorvane_trf/characters.hpp"

namespace quorvane_trf::report {

namespace {

using quorvane_application::rating_report::content::character;
using quorvane_application::rating_report::content::format_points;
using quorvane_core::fail;
namespace label = error::label;

// The three-character identifier and one blank fill columns 1 to 4, so a record's text begins
// here.
constexpr std::size_t kTextColumn = 5;

/// The lines of the file, each counted as it is added: an error names the line it would be.
class Lines {
public:
    std::uint64_t next() const { return lines_ + 1; }

    // Trimming each line here lets callers leave trailing blanks, such as the one after an
    // identifier with an empty text or those of undated last rounds in record 132. The count goes
    // up with the add, so next() names this line until then.
    void add(std::string_view line) {
        text_ += characters::trim_end(line);
        text_ += "\r\n";
        ++lines_;
    }

    /// A record of an identifier and a text, when the text is present.
    Result<void, TrfError> present(std::string_view identifier, std::optional<std::string_view> text) {
        if (!text) return {};
        return record(identifier, *text);
    }
    /// A record of an identifier and a text; the identifier alone for an empty text.
    Result<void, TrfError> record(std::string_view identifier, std::string_view text) {
        if (characters::has_control(text))
            return fail(error::ControlCharacter{{next(), kTextColumn}, label::kTournamentRecord});
        add(fmt::format("{} {}", identifier, text));
        return {};
    }

    // Callable only on an expiring object, because the buffer is moved out; add nothing
    // afterwards.
    std::string text() && { return std::move(text_); }

private:
    std::string text_;
    std::uint64_t lines_ = 0;
};

// Columns result from appended widths: each field comes back at exactly its width and the literal
// blanks fill the gaps. The column numbers passed along serve only the errors, so a changed width
// has to be matched in them by hand.
Result<std::string, TrfError> player_line(std::uint64_t line, const ReportPlayer& player) {
    // The rating and the points first: their refusals come before any other of the line.
    std::string rating(4, ' ');
    if (player.rating) rating = TRY(number(line, 49, label::kRating, *player.rating));
    const std::optional<std::string> points = format_points(player.points);
    if (!points) return fail(error::PointsNotRepresentable{{line, 81}, label::kPoints});

    std::string text = "001 ";
    text += TRY(number(line, 5, label::kStartingRank, player.tpn));
    text += ' ';
    text += TRY(field(line, 10, label::kSex, 1, player.sex.value_or(""), false));
    text += TRY(field(line, 11, label::kTitle, 3, player.title ? player.title->code() : "", true));
    text += ' ';
    text += TRY(field(line, 15, label::kName, 33, player.name, false));
    text += ' ';
    text += rating;
    text += ' ';
    text += TRY(field(line, 54, label::kFederation, 3, player.federation.value_or(""), false));
    text += ' ';
    text += TRY(field(line, 58, label::kFideNumber, 11, player.fide_id.value_or(""), true));
    text += ' ';
    text += TRY(field(line, 70, label::kBirthDate, 10, player.birth_date.value_or(""), false));
    text += ' ';
    text += TRY(field(line, 81, label::kPoints, 4, *points, true));
    text += ' ';
    text += TRY(number(line, 86, label::kRank, player.rank));
    // A round block takes ten columns: two blanks, four for the opponent, a blank, the colour, a
    // blank and the code. Index 0 puts its opponent in column 92, index 2 in column 112.
    for (std::size_t k = 0; k < player.rounds.size(); ++k) {
        const ReportRoundEntry& entry = player.rounds[k];
        text += "  ";
        // An opponent of 0 is spelled with four zeros; number() would give three blanks and a
        // single 0.
        text += entry.opponent == 0 ? std::string("0000") : TRY(number(line, 92 + 10 * k, label::kOpponent, entry.opponent));
        text += ' ';
        text += !entry.colour ? '-' : *entry.colour == ChessColour::White ? 'w' : 'b';
        text += ' ';
        text += character(entry.code);
    }
    return text;
}

}  // namespace

std::optional<ReportEdition> edition_of(std::string_view code) {
    if (code == "trf26") return ReportEdition::Trf26;
    if (code == "trf16") return ReportEdition::Trf16;
    return std::nullopt;
}

Result<std::string, TrfError> field(std::uint64_t line, std::size_t column, std::string_view label,
                                    std::size_t width, std::string_view value, bool right_aligned) {
    if (characters::has_control(value)) return fail(error::ControlCharacter{{line, column}, label});
    const std::size_t length = characters::count(value);
    // Length is counted in characters, not bytes, so accented letters do not use up extra columns.
    // This check also keeps the unsigned subtraction below from wrapping.
    if (length > width) return fail(error::FieldTooLong{{line, column}, label, width});
    const std::string padding(width - length, ' ');
    return right_aligned ? padding + std::string(value) : std::string(value) + padding;
}

Result<std::string, TrfError> number(std::uint64_t line, std::size_t column, std::string_view label,
                                     std::uint32_t value) {
    // Refusing five digits here gives the caller NumberOutOfRange instead of the FieldTooLong that
    // field() would report.
    if (value >= 10000) return fail(error::NumberOutOfRange{{line, column}, label});
    return field(line, column, label, 4, fmt::format("{}", value), true);
}

std::string round_dates_text(const std::vector<std::optional<CalendarDate>>& dates) {
    // Record 132's text starts at column 5 and the first round block at column 92.
    std::string text(92 - kTextColumn, ' ');
    // Eight characters and two blanks give the same ten-column step as the round blocks. A missing
    // date must still take its eight blanks, or later dates would shift left. 9 March 2024 becomes
    // 24/03/09.
    for (std::size_t k = 0; k < dates.size(); ++k) {
        if (k > 0) text += "  ";
        const std::optional<CalendarDate>& date = dates[k];
        if (date) text += fmt::format("{:02}/{:02}/{:02}", date->year() % 100, date->month(), date->day());
        else text += std::string(8, ' ');
    }
    return text;
}

std::string round_dates_record(const std::vector<std::optional<CalendarDate>>& dates) {
    return "132 " + round_dates_text(dates);
}

Result<std::string, TrfError> scoring_record(std::uint64_t line, const ScoringRecord& scoring) {
    std::vector<std::pair<char, Points>> pairs = {{'W', scoring.win}, {'D', scoring.draw}, {'L', scoring.loss}};
    if (scoring.pairing_allocated_bye) pairs.emplace_back('P', *scoring.pairing_allocated_bye);
    std::string text = "162  ";
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const std::optional<std::string> points = format_points(pairs[k].second);
        if (!points) return fail(error::PointsNotRepresentable{{line, 7 + 9 * k}, label::kScoringPointSystem});
        // Pads up to the letter's column. For k = 1 the text grows from 10 to 14 characters, the
        // letter lands in column 15 and its points in 16 to 19, which matches the error column 7 +
        // 9 * 1 = 16.
        text.resize(9 * k + 5, ' ');
        text += pairs[k].first;
        text += fmt::format("{:>4}", *points);
    }
    return text;
}

Result<std::string, TrfError> tie_break_record(std::uint64_t line, const TieBreakRecord& record) {
    const std::string descriptors = fmt::format("{}", fmt::join(record.descriptors, ","));
    if (characters::has_control(descriptors))
        return fail(error::ControlCharacter{{line, kTextColumn}, label::kTournamentRecord});
    return fmt::format("{} {}", record.record, descriptors);
}

Result<std::string, TrfError> write_report(const ReportContent& content, ReportEdition edition) {
    Lines lines;
    TRY(lines.present("012", content.name));
    TRY(lines.present("022", content.city));
    TRY(lines.present("032", content.federation));
    TRY(lines.present("042", content.start_date));
    TRY(lines.present("052", content.end_date));
    lines.add(fmt::format("062 {}", content.number_of_players));
    lines.add(fmt::format("072 {}", content.number_of_rated_players));
    TRY(lines.present("102", content.chief_arbiter));
    for (const std::string& deputy : content.deputy_chief_arbiters) TRY(lines.record("112", deputy));
    TRY(lines.present("122", content.time_control));
    // Without a single date the record is left out; it would otherwise be trimmed down to its bare
    // identifier.
    if (std::ranges::any_of(content.round_dates, [](const auto& date) { return date.has_value(); }))
        lines.add(round_dates_record(content.round_dates));
    if (edition == ReportEdition::Trf26) {
        if (content.number_of_rounds) lines.add(fmt::format("142 {}", *content.number_of_rounds));
        if (content.initial_colour) lines.add(*content.initial_colour == ChessColour::White ? "152 W" : "152 B");
        if (content.scoring) lines.add(TRY(scoring_record(lines.next(), *content.scoring)));
        // Uses record() rather than present(), so the full edition has this line even when the
        // text is empty.
        TRY(lines.record("182", content.pairing_controller));
        TRY(lines.present("192", content.type_code));
        if (content.tie_breaks) lines.add(TRY(tie_break_record(lines.next(), *content.tie_breaks)));
        TRY(lines.present("222", content.time_control_code));
    }
    for (const ReportPlayer& player : content.players) lines.add(TRY(player_line(lines.next(), player)));
    return std::move(lines).text();
}

}  // namespace quorvane_trf::report
