/*
 * Reads and writes the small pieces of text that TRF fields are made of. Tokens are split on
 * decoded characters, while the two number functions work on integers and powers of ten without
 * floating point, so nothing is rounded. Input that does not fit yields an empty optional, which
 * leaves it to the caller to name the line and column.
 */
#include "quorvane_trf/text.hpp"

#include <fmt/format.h>

#include "quorvane_trf/characters.hpp"

namespace quorvane_trf::text {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr int kMostDecimalDigits = 9;

}  // namespace

// Tracks two indexes: bytes for slicing and characters for the reported position. In "é 7" the
// second token starts at byte 3 but has position 2. The tokens are views, so the text must outlive
// them.
std::vector<Token> tokens(std::string_view text) {
    std::vector<Token> found;
    std::size_t position = 0;
    std::optional<std::size_t> start_byte;
    std::size_t start_position = 0;
    for (std::size_t at = 0; at < text.size(); ++position) {
        const characters::Scalar c = characters::decode(text, at);
        if (characters::is_white_space(c.value)) {
            if (start_byte) found.push_back({start_position, text.substr(*start_byte, at - *start_byte)});
            start_byte.reset();
        } else if (!start_byte) {
            start_byte = at;
            start_position = position;
        }
        at += c.size;
    }
    // A token that runs to the end of the text has no white space after it to close it.
    if (start_byte) found.push_back({start_position, text.substr(*start_byte)});
    return found;
}

std::optional<Points> parse_decimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    std::int64_t digits = 0;
    int count = 0;
    // Both parts feed one digit run and one count: "-.25" gives 25 over 100, negated. Leading
    // zeros count towards the nine, and a second point fails as a non-digit.
    for (std::string_view part : {whole, fraction})
        for (char c : part) {
            if (!is_digit(c) || ++count > kMostDecimalDigits) return std::nullopt;
            digits = digits * 10 + (c - '0');
        }
    if (count == 0) return std::nullopt;
    std::uint64_t denominator = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) denominator *= 10;
    auto points = Points::make(negative ? -digits : digits, denominator);
    if (!points.ok()) return std::nullopt;
    return points.value();
}

std::optional<std::string> format_points(std::int64_t numerator, std::uint64_t denominator) {
    if (denominator == 0) return std::nullopt;
    int decimals = 0;
    unsigned __int128 power = 1;
    // Stops at the first power of ten the denominator divides, leaving power at that value for the
    // steps below. For 3/4 that is 100, so scaled is 75 and the text "0.75"; 1/3 finds none.
    for (int c = 1; c <= 3 && decimals == 0; ++c) {
        power *= 10;
        if (power % denominator == 0) decimals = c;
    }
    if (decimals == 0) return std::nullopt;
    // |numerator| < 2^63 and the factor is at most 1000, so the product fits 128 bits.
    const __int128 scaled = static_cast<__int128>(numerator) * static_cast<__int128>(power / denominator);
    const unsigned __int128 magnitude =
        scaled < 0 ? static_cast<unsigned __int128>(-scaled) : static_cast<unsigned __int128>(scaled);
    const unsigned __int128 whole = magnitude / power;
    const unsigned __int128 rest = magnitude % power;
    // Four characters hold at most "9999" digits before any point, so anything wider is refused
    // before the 128-bit value is narrowed for printing.
    if (whole >= 10000) return std::nullopt;
    // The sign is written separately because -1/2 has a whole part of 0. The rest is zero-padded,
    // so 1/20 gives "0.05", not "0.5".
    std::string written = fmt::format("{}{}.{:0{}}", scaled < 0 ? "-" : "", static_cast<std::uint64_t>(whole),
                                      static_cast<std::uint64_t>(rest), decimals);
    if (written.size() > 4) return std::nullopt;
    return fmt::format("{:>4}", written);
}

}  // namespace quorvane_trf::text
