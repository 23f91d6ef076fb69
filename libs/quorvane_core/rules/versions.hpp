#pragma once

// The version values that diagnostics carry: the engine's version with an optional source
// revision, and the identifier and version of an implementation policy.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/base/static_text.hpp"
#include "quorvane_core/rules/error.hpp"

namespace quorvane_core::rules::versions {

using error::RulesetError;

/// MAJOR.MINOR.PATCH.
struct EngineVersion {
    std::uint32_t major;
    std::uint32_t minor;
    std::uint32_t patch;

    /// Exactly three decimal numbers joined by '.', each without a leading zero (unless it is
    /// "0") and within 32 bits; anything else is RSL_INVALID_ENGINE_VERSION.
    static Result<EngineVersion, RulesetError> parse(std::string_view text);
    /// "1.4.0".
    std::string display() const;

    auto operator<=>(const EngineVersion&) const = default;
};

/// A source revision (a commit hash, for example): 1 to 64 bytes of dot-separated, non-empty
/// segments of 0-9, A-Z, a-z and '-'.
class SourceRevision {
public:
    /// A copy of the text, or RSL_INVALID_SOURCE_REVISION.
    static Result<SourceRevision, RulesetError> make(std::string_view text);

    const std::string& text() const { return text_; }
    std::string display() const { return text_; }

    auto operator<=>(const SourceRevision&) const = default;

private:
    explicit SourceRevision(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// The engine's version with the revision it was built from, if known.
struct EngineBuildVersion {
    std::optional<SourceRevision> revision;
    EngineVersion version;

    /// "VERSION" or "VERSION+REVISION", split at the first '+'. The version is parsed first and
    /// its error wins.
    static Result<EngineBuildVersion, RulesetError> parse(std::string_view text);
    /// "1.4.0" or "1.4.0+abc123".
    std::string display() const;

    bool operator==(const EngineBuildVersion&) const = default;
};

/// The version of an implementation policy; versions start at 1.
class ImplementationPolicyVersion {
public:
    /// The version, or RSL_INVALID_POLICY_VERSION for 0.
    static Result<ImplementationPolicyVersion, RulesetError> make(std::uint32_t value);

    constexpr std::uint32_t value() const { return value_; }
    /// "v1".
    std::string display() const;

    auto operator<=>(const ImplementationPolicyVersion&) const = default;

private:
    explicit constexpr ImplementationPolicyVersion(std::uint32_t value) : value_(value) {}
    std::uint32_t value_;
};

/// The identifier of an implementation policy, program data ("quorvane.tiebreak.canonical-sha256").
class ImplementationPolicyId : public StaticText<ImplementationPolicyId> {
public:
    using StaticText::StaticText;

    /// The identifier and a version printed together: "quorvane.tiebreak.canonical-sha256.v1".
    std::string display_with(ImplementationPolicyVersion version) const;
};

}  // namespace quorvane_core::rules::versions
