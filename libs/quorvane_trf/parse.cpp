#include "quorvane_trf/parse.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::parse {

using namespace error;
using namespace record;
using characters::Columns;
using quorvane_core::fail;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Where the line that starts at `at` ends: its first carriage return or line feed, else the end
/// of the text.
std::size_t line_end(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
    return at;
}

/// The length of the line break at `at` (which holds a carriage return or a line feed): two for
/// a carriage return followed by a line feed, else one.
std::size_t break_length(std::string_view text, std::size_t at) {
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

TrfError value_error(ValueProblem problem, std::string_view field, std::uint64_t line) {
    const At at{line, problem.column};
    switch (problem.kind) {
        case ValueProblem::Kind::Missing: return MissingField{at, field};
        case ValueProblem::Kind::NotANumber: return InvalidNumber{at, field};
        case ValueProblem::Kind::NumberOutOfRange: return NumberOutOfRange{at, field};
        case ValueProblem::Kind::NotAnAllowedCode: return InvalidCode{at, field};
        case ValueProblem::Kind::NotAPointsValue: return InvalidPoints{at, field};
    }
    quorvane_core::unreachable("value problem out of its enumeration");
}

/// Checks the value of records 142, 152 and 162; the record keeps its text.
template <class T>
Result<void, TrfError> check_value(const ValueReading<T>& reading, std::string_view field, std::uint64_t line) {
    if (!reading.ok()) return fail(value_error(reading.error(), field, line));
    if (!reading.value()) return fail(MissingField{{line, layout::kTextColumn}, field});
    return {};
}

Result<void, TrfError> check_tournament_value(const TournamentRecord& record, std::uint64_t line) {
    const std::string_view code = record.tag.code();
    if (code == "142") return check_value(record.number_of_rounds_value(), label::kNumberOfRounds, line);
    if (code == "152") return check_value(record.initial_colour_value(), label::kInitialColour, line);
    if (code == "162") return check_value(record.scoring_value(), label::kScoringPointSystem, line);
    return {};
}

/// The characters of a player record field that the line has, without trailing white space.
std::string text_field(const Columns& columns, const layout::Field& field) {
    return std::string(characters::trim_end(columns.slice(field.column, field.width)));
}

Result<std::optional<std::uint32_t>, TrfError> number_field(const Columns& columns, std::size_t column,
                                                            std::size_t width, std::string_view field,
                                                            std::uint64_t line) {
    return parse_number_field(columns.slice(column, width), column, field, line);
}

Result<std::optional<ChessColour>, TrfError> colour(char32_t c, At at) {
    switch (c) {
        case ' ':
        case '-': return std::optional<ChessColour>();
        case 'W':
        case 'w': return std::optional<ChessColour>(ChessColour::White);
        case 'B':
        case 'b': return std::optional<ChessColour>(ChessColour::Black);
        default: return fail(InvalidColour{at});
    }
}

Result<RoundBlock, TrfError> round_block(const Columns& columns, std::size_t c, std::uint64_t line) {
    RoundBlock block;
    const std::optional<std::uint32_t> opponent =
        TRY(number_field(columns, c, layout::kOpponentWidth, label::kOpponent, line));
    if (opponent && *opponent != 0) block.opponent = opponent;
    for (std::size_t offset : layout::kRoundBlankOffsets)
        if (columns.reaches(c + offset) && columns.at(c + offset) != ' ')
            return fail(ExpectedBlank{{line, c + offset}});
    if (const std::size_t column = c + layout::kColourOffset; columns.reaches(column))
        block.colour = TRY(colour(columns.at(column), {line, column}));
    if (const std::size_t column = c + layout::kResultOffset; columns.reaches(column)) {
        const std::optional<EntryResult> result = entry_result(columns.at(column));
        if (!result) return fail(InvalidResult{{line, column}});
        block.result = *result;
    }
    return block;
}

Result<PlayerRecord, TrfError> player(const Columns& columns, std::uint64_t line) {
    for (std::size_t column : layout::kPlayerBlankColumns) {
        if (!columns.reaches(column)) break;
        if (columns.at(column) != ' ') return fail(ExpectedBlank{{line, column}});
    }
    PlayerRecord record;

    const layout::Field& rank_field = layout::kStartingRank;
    const std::optional<std::uint32_t> starting_rank =
        TRY(number_field(columns, rank_field.column, rank_field.width, rank_field.label, line));
    if (!starting_rank) return fail(MissingField{{line, rank_field.column}, rank_field.label});
    if (*starting_rank == 0) {
        const std::size_t leading = characters::trim_start(columns.slice(rank_field.column, rank_field.width)).removed;
        return fail(NumberOutOfRange{{line, rank_field.column + leading}, rank_field.label});
    }
    record.starting_rank = *starting_rank;

    const auto [points, leading] = characters::trim_start(columns.slice(layout::kPoints.column, layout::kPoints.width));
    if (const std::string_view written = characters::trim_end(points); !written.empty()) {
        record.points = text::parse_decimal(written);
        if (!record.points) return fail(InvalidPoints{{line, layout::kPoints.column + leading}, layout::kPoints.label});
    }

    record.rank = TRY(number_field(columns, layout::kRank.column, layout::kRank.width, layout::kRank.label, line));

    for (std::size_t k = 0; columns.reaches(layout::first_round_column(k)); ++k)
        record.rounds.push_back(TRY(round_block(columns, layout::first_round_column(k), line)));
    while (!record.rounds.empty() && record.rounds.back().empty()) record.rounds.pop_back();

    record.sex = text_field(columns, layout::kSex);
    record.title = text_field(columns, layout::kTitle);
    record.name = text_field(columns, layout::kName);
    record.rating = text_field(columns, layout::kRating);
    record.federation = text_field(columns, layout::kFederation);
    record.fide_number = text_field(columns, layout::kFideNumber);
    record.birth_date = text_field(columns, layout::kBirthDate);
    return record;
}

/// A 240 record: the type letter, the round and the starting ranks, separated by any white
/// space; columns are those of the tokens in the line.
Result<ByeRecord, TrfError> bye(std::string_view text, std::uint64_t line) {
    const std::vector<text::Token> tokens = text::tokens(text);
    const auto at = [&](const text::Token& token) { return At{line, token.position + layout::kTextColumn}; };
    if (tokens.empty()) return fail(MissingField{{line, layout::kTextColumn}, label::kByeType});
    ByeRecord record;
    const text::Token& type = tokens[0];
    if (type.text == "F" || type.text == "f") record.type = ByeType::F;
    else if (type.text == "H" || type.text == "h") record.type = ByeType::H;
    else if (type.text == "Z" || type.text == "z") record.type = ByeType::Z;
    else return fail(InvalidCode{at(type), label::kByeType});
    if (tokens.size() < 2) return fail(MissingField{{line, at(type).column + 1}, label::kByeRound});
    const std::optional<std::uint32_t> round = parse_unsigned(tokens[1].text);
    if (!round) return fail(InvalidNumber{at(tokens[1]), label::kByeRound});
    if (*round < 1 || *round > 999) return fail(NumberOutOfRange{at(tokens[1]), label::kByeRound});
    record.round = *round;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        const std::optional<std::uint32_t> rank = parse_unsigned(tokens[i].text);
        if (!rank) return fail(InvalidNumber{at(tokens[i]), label::kByeRecord});
        if (*rank < 1 || *rank > 9999) return fail(NumberOutOfRange{at(tokens[i]), label::kByeRecord});
        record.starting_ranks.push_back(*rank);
    }
    return record;
}

bool is_known_identifier(std::string_view identifier) {
    return identifier == "001" || identifier == "240" || TournamentTag::from_code(identifier) ||
           OtherRecord::is_allowed_code(identifier);
}

/// The label of the field that holds a column of the line, as the writer names a field it finds
/// a control character in: a player record's field by its columns, the text of any other record
/// by the record's kind. The identifier, its blank and the blanks between fields are the record's.
std::string_view field_at(std::string_view line, std::size_t column) {
    if (line.starts_with("###")) return label::kComment;
    if (column <= layout::kSeparatorColumn) return label::kRecord;
    const std::string_view identifier = line.substr(0, 3);
    if (identifier == "240") return label::kByeRecord;
    if (TournamentTag::from_code(identifier)) return label::kTournamentRecord;
    if (identifier != "001") return label::kRecord;
    using namespace layout;
    for (const Field& field : {kStartingRank, kSex, kTitle, kName, kRating, kFederation, kFideNumber, kBirthDate,
                               kPoints, kRank})
        if (column >= field.column && column < field.column + field.width) return field.label;
    if (column >= kFirstRoundColumn) {
        const std::size_t offset = (column - kFirstRoundColumn) % kRoundWidth;
        if (offset < kOpponentWidth) return label::kOpponent;
        if (offset == kColourOffset) return label::kColour;
        if (offset == kResultOffset) return label::kResult;
    }
    return label::kRecord;
}

/// Whether the zero byte at `at` is one of UTF-16 text's: a character of the Latin alphabet is a
/// zero byte and its own in UTF-16, so that such a text holds a zero byte in every other byte.
bool utf16_zero(std::string_view line, std::size_t at) {
    return (at >= 2 && line[at - 2] == '\0') || (at + 2 < line.size() && line[at + 2] == '\0');
}

/// The first character of the line that no TRF text holds, at its column: a byte that begins no
/// well-formed UTF-8 sequence, or a zero byte of UTF-16 text (not UTF-8 text, TRF_INVALID_ENCODING);
/// or a zero byte on its own, which is the control character NUL (TRF_CONTROL_CHARACTER naming the
/// field that holds it). Other control characters are read as the text of their fields.
std::optional<TrfError> encoding_error(std::string_view line, std::uint64_t number) {
    constexpr std::size_t kShown = 8;
    std::uint64_t column = 1;
    for (std::size_t at = 0; at < line.size(); ++column) {
        const characters::Scalar c = characters::decode(line, at);
        if (c.value == 0 && !utf16_zero(line, at))
            return TrfError(ControlCharacter{{number, column}, field_at(line, column)});
        if (c.value == 0 || (c.value == characters::kReplacement && c.size == 1))
            return TrfError(InvalidEncoding{{number, column}, std::string(line.substr(at, kShown))});
        at += c.size;
    }
    return std::nullopt;
}

/// A line of a team tournament's record: its code and its text from column 5, nothing of it
/// checked. The import refuses the file as a team tournament, which is what the arbiter needs
/// to hear rather than a problem of the team record's columns. The code is three ASCII digits,
/// so the text starts at byte 4.
std::optional<OtherRecord> team_record(std::string_view line) {
    if (line.size() < 3 || !OtherRecord::is_team_code(line.substr(0, 3))) return std::nullopt;
    const std::string_view text = line.size() > 4 ? line.substr(4) : std::string_view();
    return OtherRecord{std::string(line.substr(0, 3)), std::string(characters::trim_end(text))};
}

/// One line that is not blank, in the order of checks that decides which problem a line with
/// several reports. `columns` is the caller's, reused from line to line.
Result<Record, TrfError> parse_line(std::string_view line, std::uint64_t number, Columns& columns) {
    if (std::optional<OtherRecord> team = team_record(line)) return *std::move(team);
    if (std::optional<TrfError> error = encoding_error(line, number)) return fail(*std::move(error));
    if (line.size() > layout::kMaxLineCharacters && characters::count(line) > layout::kMaxLineCharacters)
        return fail(FieldTooLong{{number, 1}, label::kRecord, layout::kMaxLineCharacters});
    columns.assign(line);
    if (columns.slice(1, 3) == "###") return Comment{std::string(characters::trim_end(line))};
    const std::string_view identifier = columns.slice(1, 3);
    if (columns.size() < 3 || !is_known_identifier(identifier))
        return fail(UnknownRecord{{number, 1}, std::string(identifier)});
    if (columns.reaches(layout::kSeparatorColumn) && columns.at(layout::kSeparatorColumn) != ' ')
        return fail(MissingSeparator{{number, layout::kSeparatorColumn}});
    const std::string_view text = characters::trim_end(columns.from(layout::kTextColumn));
    if (identifier == "001") return TRY(player(columns, number));
    if (identifier == "240") return TRY(bye(text, number));
    if (const std::optional<TournamentTag> tag = TournamentTag::from_code(identifier)) {
        TournamentRecord record{*tag, std::string(text)};
        TRY(check_tournament_value(record, number));
        return record;
    }
    return OtherRecord{std::string(identifier), std::string(text)};
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The lines of a text one after another, numbered from 1.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    /// The next line, none after the last.
    std::optional<std::string_view> next() {
        if (at_ >= text_.size()) return std::nullopt;
        const std::size_t cut = line_end(text_, at_);
        const std::string_view line = text_.substr(at_, cut - at_);
        at_ = cut == text_.size() ? cut : cut + break_length(text_, cut);
        ++number_;
        return line;
    }
    /// The number of the line `next` gave last.
    std::uint64_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::uint64_t number_ = 0;
};

/// The refusal of a team tournament's file, when the records read so far or a line after the
/// one that cannot be read (`lines` stands after it) hold a record that says the file is one:
/// the team layout of its player records is no problem to report to someone who cannot import
/// a team tournament at all. The first such record in file order is named.
std::optional<TrfError> team_refusal(const TrfFile& read, Lines lines, Columns& columns) {
    record::LineCounter counter(read);
    for (const Record& record : read.records) {
        const std::uint64_t number = counter.next();
        if (std::optional<std::string> evidence = record::team_evidence(record))
            return TeamTournament{{number, 1}, *std::move(evidence)};
    }
    while (const std::optional<std::string_view> line = lines.next()) {
        if (characters::trim_end(*line).empty()) continue;
        auto record = parse_line(*line, lines.number(), columns);
        if (!record.ok()) continue;
        if (std::optional<std::string> evidence = record::team_evidence(record.value()))
            return TeamTournament{{lines.number(), 1}, *std::move(evidence)};
    }
    return std::nullopt;
}

}  // namespace

Result<TrfFile, TrfError> parse(std::string_view text) {
    TRY(check_size(text));
    // Editors and other programs on some systems open a UTF-8 file with a byte-order mark; it
    // says how the bytes are encoded and is no part of the first record.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    TrfFile file;
    Columns columns;
    Lines lines(text);
    while (const std::optional<std::string_view> line = lines.next()) {
        // A line of nothing but white space carries nothing: other programs write them between
        // parts of the file. Its number is kept so that records are still named by their line.
        if (characters::trim_end(*line).empty()) {
            file.blank_lines.push_back(lines.number());
            continue;
        }
        auto record = parse_line(*line, lines.number(), columns);
        if (!record.ok()) {
            if (std::optional<TrfError> team = team_refusal(file, lines, columns)) return fail(*std::move(team));
            return fail(std::move(record).error());
        }
        file.records.push_back(std::move(record).value());
    }
    return file;
}

Result<void, TrfError> check_size(std::string_view text) {
    const std::size_t limit = layout::kMaxTextBytes;
    if (text.size() <= limit) return {};
    std::uint64_t line = 1;
    std::size_t line_start = 0;
    while (true) {
        const std::size_t cut = line_end(text, line_start);
        if (cut >= limit) break;
        const std::size_t next = cut + break_length(text, cut);
        if (next > limit) break;  // a carriage return and line feed astride the limit
        ++line;
        line_start = next;
    }
    std::uint64_t column = 1;
    for (std::size_t at = line_start;; ++column) {
        const std::size_t size = characters::decode(text, at).size;
        if (at + size > limit) break;
        at += size;
    }
    return fail(TextTooLarge{{line, column}, limit});
}

std::optional<std::uint32_t> parse_unsigned(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

Result<std::optional<std::uint32_t>, TrfError> parse_number_field(std::string_view field, std::uint64_t first_column,
                                                                  std::string_view label, std::uint64_t line) {
    const auto [rest, leading] = characters::trim_start(field);
    const std::string_view written = characters::trim_end(rest);
    if (written.empty()) return std::optional<std::uint32_t>();
    if (const std::optional<std::uint32_t> value = parse_unsigned(written)) return value;
    std::size_t digits = 0;
    while (digits < written.size() && is_digit(written[digits])) ++digits;
    return fail(InvalidNumber{{line, first_column + leading + digits}, label});
}

}  // namespace quorvane_trf::parse
