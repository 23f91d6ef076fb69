/*
 * Turns a parsed or assembled TRF file back into text, one line for each record in the order
 * given. write_with numbers the records from 1, has record_line render each by its kind, and joins
 * the lines with the chosen ending. Fixed-column lines are built as arrays of whole characters, so
 * that an array index is a column less one even where characters take several bytes. Limits on
 * line length and on the whole text are checked here too, and the first failure is returned in
 * place of any text.
 */
#include "quorvane_trf/write.hpp"

#include <algorithm>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::write {

using namespace error;
using namespace record;
using quorvane_core::fail;

namespace {

// Fills the columns that place() opens up when it lengthens a line.
constexpr Character kBlank{{' '}, 1};

// Splits the text so that each element holds all the bytes of one character; text_of joins them
// again.
LineCharacters characters_of(std::string_view text) {
    LineCharacters out;
    for (std::size_t at = 0; at < text.size();) {
        const std::uint32_t size = characters::decode(text, at).size;
        Character c{{}, static_cast<std::uint8_t>(size)};
        text.copy(c.bytes.data(), size, at);
        out.push_back(c);
        at += size;
    }
    return out;
}

std::string text_of(const LineCharacters& line) {
    std::string out;
    out.reserve(line.size());
    for (const Character& c : line) out.append(c.bytes.data(), c.size);
    return out;
}

// Takes column, width and label from one layout entry, so that placement and errors agree on them.
Result<void, TrfError> place_field(LineCharacters& line, std::uint64_t record, const layout::Field& field,
                                   std::string_view value, bool right_aligned) {
    return place(line, record, field.column, field.width, field.label, value, right_aligned);
}

char colour_character(const std::optional<ChessColour>& colour) {
    if (!colour) return '-';
    return *colour == ChessColour::White ? 'w' : 'b';
}

// Fields may be left out without shifting others, since each is placed at its own column and the
// gap before it is filled with blanks. A player without points or rank simply has blanks there
// when rounds follow.
Result<std::string, TrfError> player_line(const PlayerRecord& player, std::uint64_t n) {
    // Checked before formatting, so a rank of five digits is reported as out of range and not as a
    // field that is too long.
    if (player.starting_rank < 1 || player.starting_rank > 9999)
        return fail(NumberOutOfRange{{n, layout::kStartingRank.column}, layout::kStartingRank.label});
    LineCharacters line = characters_of("001");
    TRY(place_field(line, n, layout::kStartingRank, fmt::format("{}", player.starting_rank), true));
    TRY(place_field(line, n, layout::kSex, player.sex, false));
    TRY(place_field(line, n, layout::kTitle, player.title, false));
    TRY(place_field(line, n, layout::kName, player.name, false));
    TRY(place_field(line, n, layout::kRating, player.rating, false));
    TRY(place_field(line, n, layout::kFederation, player.federation, false));
    TRY(place_field(line, n, layout::kFideNumber, player.fide_number, false));
    TRY(place_field(line, n, layout::kBirthDate, player.birth_date, false));
    if (player.points) {
        const std::optional<std::string> points =
            text::format_points(player.points->numerator(), player.points->denominator());
        if (!points) return fail(PointsNotRepresentable{{n, layout::kPoints.column}, layout::kPoints.label});
        TRY(place_field(line, n, layout::kPoints, *points, true));
    }
    if (player.rank) {
        if (*player.rank > 9999) return fail(NumberOutOfRange{{n, layout::kRank.column}, layout::kRank.label});
        TRY(place_field(line, n, layout::kRank, fmt::format("{}", *player.rank), true));
    }
    for (std::size_t k = 0; k < player.rounds.size(); ++k) {
        const RoundBlock& block = player.rounds[k];
        const std::size_t c = layout::first_round_column(k);
        std::string opponent = "0000";
        // An absent opponent and an opponent of 0 both keep the four zeros. Others are
        // zero-padded, so 17 is written 0017.
        if (block.opponent && *block.opponent != 0) {
            if (*block.opponent > 9999) return fail(NumberOutOfRange{{n, c}, label::kOpponent});
            opponent = fmt::format("{:04}", *block.opponent);
        }
        TRY(place(line, n, c, layout::kOpponentWidth, label::kOpponent, opponent, false));
        TRY(place(line, n, c + layout::kColourOffset, 1, label::kColour, std::string(1, colour_character(block.colour)),
                  false));
        TRY(place(line, n, c + layout::kResultOffset, 1, label::kResult, std::string(1, character(block.result)),
                  false));
    }
    return std::string(characters::trim_end(text_of(line)));
}

/// A 240 record in the columns other programs read it by: the type in column 5, the round
/// right-aligned in columns 7 to 9, and each starting rank right-aligned in four columns of its
/// own after a blank (11 to 14, 16 to 19, ...), as a starting rank has in every other record.
Result<std::string, TrfError> bye_line(const ByeRecord& bye, std::uint64_t n) {
    if (bye.round < 1 || bye.round > 999) return fail(NumberOutOfRange{{n, layout::kByeRound.column}, label::kByeRound});
    std::string line = fmt::format("240 {} {:>3}", character(bye.type), bye.round);
    // Each pass adds a blank and four columns. After "240", the type and the round the line has 9
    // characters, so the first rank starts in column 9 + 2 = 11 and the next in 14 + 2 = 16. An
    // empty list leaves just the type and round.
    for (std::uint32_t rank : bye.starting_ranks) {
        // The rank's own column: the line so far is ASCII, so its characters are its bytes.
        if (rank < 1 || rank > 9999) return fail(NumberOutOfRange{{n, line.size() + 2}, label::kByeRecord});
        line += fmt::format(" {:>4}", rank);
    }
    return line;
}

// Picks the rendering at compile time from the record's type. Each branch refuses content its line
// cannot carry before it builds the line, with n as the line number in the error.
Result<std::string, TrfError> record_line(const Record& record, std::uint64_t n) {
    return std::visit(
        [&](const auto& r) -> Result<std::string, TrfError> {
            using Kind = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<Kind, Comment>) {
                // A comment is written as it stands, with no identifier put before it, so its own
                // text has to carry the marker.
                if (!r.text.starts_with("###")) return fail(InvalidCode{{n, 1}, label::kComment});
                if (characters::has_control(r.text)) return fail(ControlCharacter{{n, 1}, label::kComment});
                return std::string(characters::trim_end(r.text));
            } else if constexpr (std::is_same_v<Kind, TournamentRecord>) {
                if (characters::has_control(r.text))
                    return fail(ControlCharacter{{n, layout::kTextColumn}, label::kTournamentRecord});
                return with_text(r.tag.code(), r.text);
            } else if constexpr (std::is_same_v<Kind, PlayerRecord>) {
                return player_line(r, n);
            } else if constexpr (std::is_same_v<Kind, ByeRecord>) {
                return bye_line(r, n);
            } else {
                // A new kind added to the variant ends up here and stops the build until it gets a
                // branch of its own.
                static_assert(std::is_same_v<Kind, OtherRecord>);
                // The code is checked at writing time because this kind carries it as a plain
                // value.
                if (!OtherRecord::is_allowed_code(r.code)) return fail(UnknownRecord{{n, 1}, r.code});
                if (characters::has_control(r.text))
                    return fail(ControlCharacter{{n, layout::kTextColumn}, label::kRecord});
                return with_text(r.code, r.text);
            }
        },
        record);
}

}  // namespace

Result<std::string, TrfError> write(const TrfFile& file) { return write_with(file, false); }

Result<std::string, TrfError> write_with(const TrfFile& file, bool line_feed_only) {
    const std::string_view ending = line_feed_only ? "\n" : "\r\n";
    std::string text;
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        // Each record gives one line, so its place in the list plus one is the line number.
        const std::uint64_t n = i + 1;
        const std::string line = TRY(record_line(file.records[i], n));
        // The ending is not yet attached, so it does not count towards the limit.
        if (characters::count(line) > layout::kMaxLineCharacters)
            return fail(FieldTooLong{{n, 1}, label::kRecord, layout::kMaxLineCharacters});
        text += line;
        text += ending;
    }
    // Runs on the finished text, line endings included, so an error in a single record is reported
    // before one about the total size.
    TRY(parse::check_size(text));
    return text;
}

std::string with_text(std::string_view identifier, std::string_view text) {
    // Trimming comes before the test for empty, so a text of blanks alone gives the bare
    // identifier with no blank after it.
    const std::string_view kept = characters::trim_end(text);
    if (kept.empty()) return std::string(identifier);
    std::string line(identifier);
    line += ' ';
    line += kept;
    return line;
}

// Columns count from 1, so start must be at least 1. The line is lengthened when it ends before
// the field does and is never shortened. Only the value's own characters are written: whatever
// already stood in the rest of the field stays.
Result<void, TrfError> place(LineCharacters& line, std::uint64_t record, std::size_t start, std::size_t width,
                             std::string_view label, std::string_view value, bool right_aligned) {
    if (characters::has_control(value)) return fail(ControlCharacter{{record, start}, label});
    const LineCharacters field = characters_of(value);
    if (field.size() > width) return fail(FieldTooLong{{record, start}, label, width});
    if (line.size() < start + width - 1) line.resize(start + width - 1, kBlank);
    // Right-aligned, "12" in a field of width 4 at column 5 starts at 5 + 4 - 2 = 7 and ends in
    // column 8. The width check above keeps this from falling before the field.
    const std::size_t first = right_aligned ? start + width - field.size() : start;
    std::copy(field.begin(), field.end(), line.begin() + static_cast<std::ptrdiff_t>(first - 1));
    return {};
}

}  // namespace quorvane_trf::write
