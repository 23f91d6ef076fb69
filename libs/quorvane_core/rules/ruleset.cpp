#include "quorvane_core/rules/ruleset.hpp"

namespace quorvane_core::rules::ruleset {

namespace {

constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_word(char c) { return is_lower(c) || is_digit(c) || c == '_'; }

/// Scans an authority or a name from `at`: a letter, then word bytes, then ':' that does not end
/// the text. Gives the position after the ':', or nothing.
std::optional<std::size_t> segment(std::string_view text, std::size_t at) {
    if (at >= text.size() || !is_lower(text[at])) return std::nullopt;
    ++at;
    while (at < text.size() && is_word(text[at])) ++at;
    if (at >= text.size() || text[at] != ':' || at + 1 >= text.size()) return std::nullopt;
    return at + 1;
}

/// The position of the second ':' in the text; npos when there is none.
std::size_t second_colon(std::string_view text) {
    std::size_t first = text.find(':');
    return first == std::string_view::npos ? first : text.find(':', first + 1);
}

}  // namespace

bool is_valid_ruleset_id(std::string_view text) {
    if (text.empty() || text.size() > kMaxRulesetIdBytes) return false;
    std::optional<std::size_t> name = segment(text, 0);
    if (!name) return false;
    std::optional<std::size_t> version = segment(text, *name);
    if (!version) return false;
    if (!is_lower(text[*version]) && !is_digit(text[*version])) return false;
    for (char c : text.substr(*version + 1))
        if (!is_word(c) && c != '.' && c != '-') return false;
    return true;
}

PairingSystemId RulesetId::pairing_system() const {
    return PairingSystemId(PairingSystemId::ProgramText{text().substr(0, second_colon(text()))});
}

RulesetVersion RulesetId::version() const {
    std::size_t second = second_colon(text());
    return RulesetVersion(
        RulesetVersion::ProgramText{second == std::string_view::npos ? std::string_view() : text().substr(second + 1)});
}

}  // namespace quorvane_core::rules::ruleset
