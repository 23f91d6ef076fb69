#pragma once

// The records of a FIDE Tournament Report File in its 2026 edition ("TRF-2026"): a `TrfFile`
// holds one record per line, in file order. Records carry no line number: the parser skips blank
// lines, noting their numbers, and turns every other line into exactly one record, so the line
// of the record at index i is i + 1 plus the number of blank lines before it (`TrfFile::line_of`).
//
// A line starts with a three-character record identifier:
//   "###"            a comment (the whole line)
//   "001"            a player: rank, details, points and one block per round
//   "240"            the players of a round with a bye of one type
//   012 ... 362      one of 24 tournament records (name, place, dates, arbiters, settings, ...)
//   anything else    another record the format or a federation defines, kept as text
// The column layout of each record is the parser's and the writer's business.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/base/static_text.hpp"

namespace quorvane_trf::record {

using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::points::Points;

/// The tag of a tournament record, kept as its three-character code.
class TournamentTag : public quorvane_core::StaticText<TournamentTag> {
public:
    /// The tag whose code equals the text exactly: "012", "022", "032", "042", "052", "062",
    /// "072", "082", "092", "102", "112", "122", "132", "142", "152", "162", "172", "182", "192",
    /// "202", "212", "222", "352" or "362". None for any other text.
    static std::optional<TournamentTag> from_code(std::string_view code);
    /// The 24 tags in the order above.
    static std::span<const TournamentTag> all();
    constexpr std::string_view code() const { return text(); }

private:
    using StaticText::StaticText;
};

/// What a round block says happened, each written as its character (none as a blank). The
/// meaning of each for a game or a bye belongs to the tournament mappings.
enum class EntryResult : std::uint8_t { Minus, Plus, W, D, L, One, Equal, Zero, H, F, U, Z, None };

/// The character of a result: "-", "+", "W", "D", "L", "1", "=", "0", "H", "F", "U", "Z", or a
/// blank for none.
char character(EntryResult result);
/// The result a character stands for: the characters above, the letters in either case; a
/// blank is none. No result for any other character.
std::optional<EntryResult> entry_result(char32_t character);

/// One round of a player record.
struct RoundBlock {
    std::optional<std::uint32_t> opponent;  // a starting rank; none when blank or zero in the file
    std::optional<ChessColour> colour;      // none when the player had no colour
    EntryResult result = EntryResult::None;
    bool operator==(const RoundBlock&) const = default;
    /// No opponent, no colour and no result: the parser drops such blocks at the end of a line.
    bool empty() const { return !opponent && !colour && result == EntryResult::None; }
};

/// Record "001". Text fields are kept as written, without trailing blanks; the widths of the
/// file's columns bound them only when written.
struct PlayerRecord {
    std::uint32_t starting_rank = 0;  // 1 to 9999
    std::string sex;                  // at most 1 character
    std::string title;                // at most 3
    std::string name;                 // at most 33
    std::string rating;               // at most 4, not interpreted here
    std::string federation;           // at most 3
    std::string fide_number;          // at most 11, not interpreted here
    std::string birth_date;           // at most 10, not interpreted here
    std::optional<Points> points;
    std::optional<std::uint32_t> rank;  // at most 9999 when written
    std::vector<RoundBlock> rounds;     // element k is round k + 1
    bool operator==(const PlayerRecord&) const = default;
};

/// The kind of bye a 240 record lists: F, H or Z.
enum class ByeType : std::uint8_t { F, H, Z };

char character(ByeType type);

/// Record "240": the players with a bye of one type in one round.
struct ByeRecord {
    ByeType type = ByeType::F;
    std::uint32_t round = 0;                   // 1 to 999
    std::vector<std::uint32_t> starting_ranks;  // each 1 to 9999, in file order; may be empty
    bool operator==(const ByeRecord&) const = default;
};

/// A comment line: the whole line, "###" included, without trailing white space.
struct Comment {
    std::string text;
    bool operator==(const Comment&) const = default;
};

/// The letters of record 162, each naming the points of one kind of result.
enum class ScoringLetter : std::uint8_t { W, D, L, A, P, X };

struct ScoringPair {
    ScoringLetter letter;
    Points points;
    bool operator==(const ScoringPair&) const = default;
};

/// What a tournament record value reader found wrong, and at which column of the line.
struct ValueProblem {
    enum class Kind : std::uint8_t { Missing, NotANumber, NumberOutOfRange, NotAnAllowedCode, NotAPointsValue };
    std::uint64_t column;
    Kind kind;
    bool operator==(const ValueProblem&) const = default;
};

/// A value of a tournament record: none when the record's text holds nothing.
template <class T>
using ValueReading = Result<std::optional<T>, ValueProblem>;

/// A record with one of the 24 tournament tags. The text is the line from column 5 on, without
/// trailing white space (leading blanks kept); empty when the line ends after the identifier.
struct TournamentRecord {
    TournamentTag tag;
    std::string text;
    bool operator==(const TournamentRecord&) const = default;

    // The value readers of records 142, 152 and 162. The record keeps its text; the parser
    // checks the value of every such record, the import reads it again. Columns are those of the
    // line: the text starts at column 5.

    /// Record 142, the number of rounds: the first token, an unsigned 32-bit decimal number
    /// with an optional "+", above zero. Later tokens are ignored.
    ValueReading<std::uint32_t> number_of_rounds_value() const;
    /// Record 152, the colour of the first player in round 1: the first token, exactly one of
    /// "W", "w", "B", "b". Later tokens are ignored.
    ValueReading<ChessColour> initial_colour_value() const;
    /// Record 162, the scoring point system: pairs of a letter (W, D, L, A, P, X, each at most
    /// once) and a decimal points value, blanks optional ("W 1 D 0.5" and "W1D0.5" alike).
    ValueReading<std::vector<ScoringPair>> scoring_value() const;

    /// What says that the file is a team tournament's: the identifier of record 352 or 362, or
    /// of a record 082 that counts teams (its text is neither empty nor "0"); "192 " and the
    /// first word of a record 192 when that word contains "TEAM". None otherwise.
    std::optional<std::string> team_evidence() const;
};

/// Any other accepted record, kept as its code and text (the text as for a tournament record).
struct OtherRecord {
    std::string code;
    std::string text;
    bool operator==(const OtherRecord&) const = default;

    /// The codes an other record may have: "250", "260", "299", a team code, or three upper-case
    /// letters A to Z.
    static bool is_allowed_code(std::string_view code);
    /// The codes of the records of a team tournament: "013", "801", "802", and "3" followed by
    /// two digits except the tournament tags 352 and 362.
    static bool is_team_code(std::string_view code);
    /// Whether the record belongs to a team tournament (its code is a team code).
    bool is_team_record() const;
};

/// One line of the file, in the order of the kinds above.
using Record = std::variant<Comment, TournamentRecord, PlayerRecord, ByeRecord, OtherRecord>;

/// What in the record says that the file is a team tournament's, as a refusal names it: the
/// identifier of a team record (OtherRecord::is_team_record) or of a tournament record that
/// TournamentRecord::team_evidence names. None for any other record.
std::optional<std::string> team_evidence(const Record& record);

struct TrfFile {
    std::vector<Record> records;  // in file order
    /// The lines the parser skipped because they hold nothing but white space, ascending. A file
    /// made otherwise, or written, has none.
    std::vector<std::uint64_t> blank_lines{};
    bool operator==(const TrfFile&) const = default;

    /// The line, from 1, of the record at `index`: its position counted with the blank lines.
    std::uint64_t line_of(std::size_t index) const;
};

/// The lines of a file's records in file order, one step at a time: the line of each record
/// without counting the blank lines again for every record.
class LineCounter {
public:
    explicit LineCounter(const TrfFile& file) : blank_lines_(file.blank_lines) {}
    /// The line of the next record (the first call gives the first record's).
    std::uint64_t next();

private:
    std::span<const std::uint64_t> blank_lines_;
    std::size_t passed_ = 0;  // blank lines before the last record's line
    std::uint64_t line_ = 0;
};

}  // namespace quorvane_trf::record
