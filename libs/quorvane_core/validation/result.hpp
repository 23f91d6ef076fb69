#pragma once

// The findings of a pairing validation and their collection, both in a canonical form:
// references sorted and without repeats inside a finding, findings sorted and without repeats
// inside a result, with the numbers of errors and warnings.

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/round.hpp"

namespace quorvane_core::validation::result {

/// What a finding concerns. Ordered by kind in this order (participant, encounter, round,
/// rule), then by value; rule references by document, then article, byte by byte.
class Reference {
public:
    /// A rule article; both texts are program data.
    struct Rule {
        std::string_view document;
        std::string_view article;
        bool operator==(const Rule&) const = default;
        std::strong_ordering operator<=>(const Rule&) const = default;
    };
    using Case = std::variant<domain::ids::ParticipantId, domain::ids::EncounterId, domain::round::RoundNumber, Rule>;

    static Reference participant(domain::ids::ParticipantId id) { return Reference(Case(id)); }
    static Reference encounter(domain::ids::EncounterId id) { return Reference(Case(id)); }
    static Reference round(domain::round::RoundNumber round) { return Reference(Case(round)); }
    static Reference rule(std::string_view document, std::string_view article) {
        return Reference(Case(Rule{document, article}));
    }

    const Case& which() const { return case_; }

    bool operator==(const Reference&) const = default;
    std::strong_ordering operator<=>(const Reference&) const = default;

private:
    explicit Reference(Case c) : case_(c) {}
    Case case_;
};

/// The severities of a finding.
inline constexpr std::uint8_t kSeverityError = 0;
inline constexpr std::uint8_t kSeverityWarning = 1;

/// One problem found: its code (program data), the validation level that found it (0 for
/// level 1, 1 for level 2, 2 for level 3), its severity and what it concerns.
class Finding {
public:
    /// The finding with its references sorted and repeats removed.
    static Finding make(std::uint8_t level, std::string_view code, std::uint8_t severity,
                        std::vector<Reference> references);
    static Finding make(std::uint8_t level, std::string_view code, std::uint8_t severity,
                        std::initializer_list<Reference> references) {
        return make(level, code, severity, std::vector<Reference>(references));
    }

    std::string_view code() const { return code_; }
    std::uint8_t level() const { return level_; }
    std::uint8_t severity() const { return severity_; }
    const std::vector<Reference>& references() const { return references_; }

    bool operator==(const Finding&) const = default;
    /// By level, then code (bytewise), then severity, then references element by element.
    std::strong_ordering operator<=>(const Finding& other) const;

private:
    Finding(std::string_view code, std::uint8_t level, std::uint8_t severity, std::vector<Reference> references)
        : code_(code), level_(level), severity_(severity), references_(std::move(references)) {}

    std::string_view code_;
    std::uint8_t level_;
    std::uint8_t severity_;
    std::vector<Reference> references_;
};

class ValidationResult {
public:
    /// The findings sorted, repeats removed, then counted.
    static ValidationResult make(std::vector<Finding> findings);
    /// All findings of both results: the first's, then the second's, sorted and counted again.
    static ValidationResult merged(ValidationResult first, ValidationResult second);

    const std::vector<Finding>& findings() const { return findings_; }
    std::uint64_t errors() const { return errors_; }
    std::uint64_t warnings() const { return warnings_; }

    bool operator==(const ValidationResult&) const = default;

private:
    ValidationResult(std::vector<Finding> findings, std::uint64_t errors, std::uint64_t warnings)
        : findings_(std::move(findings)), errors_(errors), warnings_(warnings) {}

    std::vector<Finding> findings_;
    std::uint64_t errors_;
    std::uint64_t warnings_;
};

}  // namespace quorvane_core::validation::result
