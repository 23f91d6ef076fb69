/*
 * Parses, checks and prints the version values. Parsing works from the outside in: a build version
 * is split at '+', its left part goes to EngineVersion::parse and its right part to
 * SourceRevision::make, and the first failure ends the work. Printing joins the same parts again,
 * so a parsed build version prints as the text it came from.
 */
#include "quorvane_core/rules/versions.hpp"

#include <fmt/format.h>

namespace quorvane_core::rules::versions {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// One version number: at least one digit, no leading zero unless it is "0", within 32 bits.
std::optional<std::uint32_t> number(std::string_view digits) {
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (!is_digit(c)) return std::nullopt;
        // Both steps can overflow. For "4294967296" the multiplication still fits, giving
        // 4294967290, and adding 6 exceeds the maximum of 4294967295.
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<std::uint32_t>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

constexpr bool is_revision_byte(char c) {
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

}  // namespace

Result<EngineVersion, RulesetError> EngineVersion::parse(std::string_view text) {
    std::size_t first = text.find('.');
    if (first == std::string_view::npos) return fail(error::InvalidEngineVersion{});
    std::size_t second = text.find('.', first + 1);
    if (second == std::string_view::npos) return fail(error::InvalidEngineVersion{});
    // A third '.' lands in the patch number, where it is not a digit.
    auto major = number(text.substr(0, first));
    // The length leaves out both dots: in "1.4.0" they stand at 1 and 3, so one character is taken
    // from position 2.
    auto minor = number(text.substr(first + 1, second - first - 1));
    auto patch = number(text.substr(second + 1));
    if (!major || !minor || !patch) return fail(error::InvalidEngineVersion{});
    return EngineVersion{*major, *minor, *patch};
}

std::string EngineVersion::display() const { return fmt::format("{}.{}.{}", major, minor, patch); }

Result<SourceRevision, RulesetError> SourceRevision::make(std::string_view text) {
    if (text.empty() || text.size() > 64) return fail(error::InvalidSourceRevision{});
    // Starts true so that a leading '.' is refused just like two in a row.
    bool segment_empty = true;
    for (char c : text) {
        if (c == '.') {
            if (segment_empty) return fail(error::InvalidSourceRevision{});
            segment_empty = true;
        } else if (is_revision_byte(c)) {
            segment_empty = false;
        } else {
            return fail(error::InvalidSourceRevision{});
        }
    }
    // Catches a trailing '.', which the loop accepts because no later character follows to expose
    // the empty segment.
    if (segment_empty) return fail(error::InvalidSourceRevision{});
    return SourceRevision(std::string(text));
}

Result<EngineBuildVersion, RulesetError> EngineBuildVersion::parse(std::string_view text) {
    std::size_t plus = text.find('+');
    // Without a '+', plus is npos and substr gives the whole text.
    EngineVersion version = TRY(EngineVersion::parse(text.substr(0, plus)));
    if (plus == std::string_view::npos) return EngineBuildVersion{std::nullopt, version};
    // A '+' promises a revision: "1.4.0+" passes empty text and fails. A second '+' lands in the
    // revision, where it is not an allowed character.
    SourceRevision revision = TRY(SourceRevision::make(text.substr(plus + 1)));
    return EngineBuildVersion{std::move(revision), version};
}

std::string EngineBuildVersion::display() const {
    if (!revision) return version.display();
    return fmt::format("{}+{}", version.display(), revision->text());
}

Result<ImplementationPolicyVersion, RulesetError> ImplementationPolicyVersion::make(std::uint32_t value) {
    if (value == 0) return fail(error::InvalidPolicyVersion{});
    return ImplementationPolicyVersion(value);
}

std::string ImplementationPolicyVersion::display() const { return fmt::format("v{}", value_); }

std::string ImplementationPolicyId::display_with(ImplementationPolicyVersion version) const {
    return fmt::format("{}.{}", text(), version.display());
}

}  // namespace quorvane_core::rules::versions
