/*
 * Turns record codes, result characters and tournament record texts into typed values, and records
 * back into the line numbers they came from. The value readers work on the text a record keeps and
 * change nothing, so the same record can be read again with the same outcome. They share one
 * convention: no value for a text that holds nothing, the value when it reads well, else a problem
 * with its column in the line. Two further parts stand apart: the tests that tell a team
 * tournament's records from others, and the line counting, which rests on the ascending list of
 * blank lines.
 */
#include "quorvane_trf/record.hpp"

#include <algorithm>
#include <array>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::record {

using quorvane_core::fail;

namespace {

// The text of a tournament record starts at column 5 of its line.
constexpr std::uint64_t kTextColumn = 5;

constexpr std::array<std::string_view, 10> kOtherNumericCodes = {"013", "250", "260", "299", "300",
                                                                  "310", "320", "330", "801", "802"};
// Only 013, 801 and 802 depend on this table; the 3xx codes also match the digit rule in
// is_team_code.
constexpr std::array<std::string_view, 7> kTeamCodes = {"013", "300", "310", "320", "330", "801", "802"};

// In the order of the EntryResult enumerators, because both conversions use the enumerator's value
// as the index here. None comes after the last entry and has no character in the table.
constexpr std::array<char, 12> kResultCharacters = {'-', '+', 'W', 'D', 'L', '1', '=', '0', 'H', 'F', 'U', 'Z'};

bool contains(std::span<const std::string_view> codes, std::string_view code) {
    for (std::string_view known : codes)
        if (known == code) return true;
    return false;
}

ValueProblem problem(std::uint64_t column, ValueProblem::Kind kind) { return {column, kind}; }

std::optional<ScoringLetter> scoring_letter(char32_t c) {
    switch (c) {
        case 'W': return ScoringLetter::W;
        case 'D': return ScoringLetter::D;
        case 'L': return ScoringLetter::L;
        case 'A': return ScoringLetter::A;
        case 'P': return ScoringLetter::P;
        case 'X': return ScoringLetter::X;
        default: return std::nullopt;
    }
}

// A scoring letter is not in this set, so in "W1D0.5" the run after W stops at D. Whether the
// collected run is a number is left to text::parse_decimal.
bool in_points_run(char32_t c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

}  // namespace

std::optional<TournamentTag> TournamentTag::from_code(std::string_view code) {
    for (const TournamentTag& tag : all())
        if (tag.code() == code) return tag;
    return std::nullopt;
}

std::span<const TournamentTag> TournamentTag::all() {
    // Static, so the span returned stays valid after the call.
    static constexpr std::array<TournamentTag, 24> kTags = {
        TournamentTag("012"), TournamentTag("022"), TournamentTag("032"), TournamentTag("042"),
        TournamentTag("052"), TournamentTag("062"), TournamentTag("072"), TournamentTag("082"),
        TournamentTag("092"), TournamentTag("102"), TournamentTag("112"), TournamentTag("122"),
        TournamentTag("132"), TournamentTag("142"), TournamentTag("152"), TournamentTag("162"),
        TournamentTag("172"), TournamentTag("182"), TournamentTag("192"), TournamentTag("202"),
        TournamentTag("212"), TournamentTag("222"), TournamentTag("352"), TournamentTag("362"),
    };
    return kTags;
}

char character(EntryResult result) {
    // None has the value 12, the size of the table, so it must be handled before the index check.
    if (result == EntryResult::None) return ' ';
    const auto index = static_cast<std::size_t>(result);
    if (index >= kResultCharacters.size()) quorvane_core::unreachable("entry result out of its enumeration");
    return kResultCharacters[index];
}

std::optional<EntryResult> entry_result(char32_t c) {
    if (c == ' ') return EntryResult::None;
    // Only a to z are folded, so 'w' becomes 'W', found at index 2, which is EntryResult::W.
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    for (std::size_t i = 0; i < kResultCharacters.size(); ++i)
        if (c == static_cast<char32_t>(kResultCharacters[i])) return static_cast<EntryResult>(i);
    return std::nullopt;
}

char character(ByeType type) {
    switch (type) {
        case ByeType::F: return 'F';
        case ByeType::H: return 'H';
        case ByeType::Z: return 'Z';
    }
    quorvane_core::unreachable("bye type out of its enumeration");
}

// Every problem is reported at the start of the token, not at the digit that caused it. "+" alone
// is not a number, and "+0" is a number out of range.
ValueReading<std::uint32_t> TournamentRecord::number_of_rounds_value() const {
    const std::vector<text::Token> tokens = text::tokens(text);
    if (tokens.empty()) return std::nullopt;
    const text::Token& first = tokens.front();
    const std::uint64_t column = first.position + kTextColumn;
    std::string_view digits = first.text;
    if (digits.front() == '+') digits.remove_prefix(1);
    std::uint32_t value = 0;
    if (digits.empty()) return fail(problem(column, ValueProblem::Kind::NotANumber));
    for (char c : digits) {
        // The order matters: the digit test guards the subtraction, and each overflow builtin
        // stores its result in value for the next step. For "4294967296" the last multiplication
        // gives 4294967290 and adding 6 overflows, so it is refused.
        if (c < '0' || c > '9' || __builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<std::uint32_t>(c - '0'), &value))
            return fail(problem(column, ValueProblem::Kind::NotANumber));
    }
    if (value == 0) return fail(problem(column, ValueProblem::Kind::NumberOutOfRange));
    return std::optional<std::uint32_t>(value);
}

ValueReading<ChessColour> TournamentRecord::initial_colour_value() const {
    const std::vector<text::Token> tokens = text::tokens(text);
    if (tokens.empty()) return std::nullopt;
    const text::Token& first = tokens.front();
    if (first.text == "W" || first.text == "w") return std::optional<ChessColour>(ChessColour::White);
    if (first.text == "B" || first.text == "b") return std::optional<ChessColour>(ChessColour::Black);
    return fail(problem(first.position + kTextColumn, ValueProblem::Kind::NotAnAllowedCode));
}

// Reads letter, run, letter, run until the text ends. Byte offset and character index advance
// together but by different amounts, since columns count characters and the text is indexed by
// bytes. In "W1W0" the repeated W has index 2 and is refused at column 7.
ValueReading<std::vector<ScoringPair>> TournamentRecord::scoring_value() const {
    std::vector<ScoringPair> pairs;
    std::size_t at = 0;       // byte offset in the text
    std::uint64_t index = 0;  // character index of `at`
    const auto skip_white_space = [&] {
        while (at < text.size()) {
            const characters::Scalar c = characters::decode(text, at);
            if (!characters::is_white_space(c.value)) break;
            at += c.size;
            ++index;
        }
    };
    while (true) {
        skip_white_space();
        if (at == text.size()) break;
        const characters::Scalar c = characters::decode(text, at);
        const std::optional<ScoringLetter> letter = scoring_letter(c.value);
        const bool repeated =
            letter && std::ranges::any_of(pairs, [&](const ScoringPair& p) { return p.letter == *letter; });
        if (!letter || repeated) return fail(problem(index + kTextColumn, ValueProblem::Kind::NotAnAllowedCode));
        at += c.size;
        ++index;
        skip_white_space();
        // A letter with nothing after it is refused just past the end: "W" gives column 6.
        if (at == text.size()) return fail(problem(index + kTextColumn, ValueProblem::Kind::Missing));
        // The run is ASCII, so its characters are its bytes.
        const std::size_t start = at;
        while (at < text.size() && in_points_run(static_cast<unsigned char>(text[at]))) ++at;
        if (at == start) return fail(problem(index + kTextColumn, ValueProblem::Kind::Missing));
        const std::optional<Points> points = text::parse_decimal(std::string_view(text).substr(start, at - start));
        // The index still marks the start of the run here, so the problem names the run's first
        // character; it moves on only after the points are read.
        if (!points) return fail(problem(index + kTextColumn, ValueProblem::Kind::NotAPointsValue));
        index += at - start;
        pairs.push_back({*letter, *points});
    }
    if (pairs.empty()) return std::nullopt;
    return std::optional<std::vector<ScoringPair>>(std::move(pairs));
}

bool OtherRecord::is_team_code(std::string_view code) {
    if (contains(kTeamCodes, code)) return true;
    // The team records of the format's editions are numbered 3xx; 352 and 362 are tournament
    // records.
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Without the from_code test, 352 and 362 would count as team codes and as allowed codes of an
    // OtherRecord.
    return code.size() == 3 && code[0] == '3' && digit(code[1]) && digit(code[2]) && !TournamentTag::from_code(code);
}

bool OtherRecord::is_allowed_code(std::string_view code) {
    if (contains(kOtherNumericCodes, code) || is_team_code(code)) return true;
    return code.size() == 3 && std::ranges::all_of(code, [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool OtherRecord::is_team_record() const { return is_team_code(code); }

std::optional<std::string> TournamentRecord::team_evidence() const {
    const std::string_view code = tag.code();
    // Trimmed first so that " 0 " equals "0". The comparison is textual: "00" in a 082 counts as
    // evidence.
    const std::string_view trimmed = characters::trim_end(characters::trim_start(text).text);
    // A 082 with nothing or "0" says there are no teams.
    if ((code == "082" && !trimmed.empty() && trimmed != "0") || code == "352" || code == "362")
        return std::string(code);
    if (code == "192") {
        const std::vector<text::Token> tokens = text::tokens(trimmed);
        // Only the first word is searched, and in upper case only.
        if (!tokens.empty() && tokens.front().text.find("TEAM") != std::string_view::npos)
            return "192 " + std::string(tokens.front().text);
    }
    return std::nullopt;
}

std::optional<std::string> team_evidence(const Record& record) {
    if (const auto* tournament = std::get_if<TournamentRecord>(&record)) return tournament->team_evidence();
    if (const auto* other = std::get_if<OtherRecord>(&record); other && other->is_team_record()) return other->code;
    return std::nullopt;
}

}  // namespace quorvane_trf::record

namespace quorvane_trf::record {

std::uint64_t TrfFile::line_of(std::size_t index) const {
    std::uint64_t line = index + 1;
    for (std::uint64_t blank : blank_lines) {
        if (blank > line) break;
        ++line;
    }
    return line;
}

std::uint64_t LineCounter::next() {
    ++line_;
    while (passed_ < blank_lines_.size() && blank_lines_[passed_] <= line_) {
        ++passed_;
        ++line_;
    }
    return line_;
}

}  // namespace quorvane_trf::record
