/*
 * Puts findings into a canonical form, so that results built from the same findings in another
 * order compare equal. Finding::make settles the references inside one finding;
 * ValidationResult::make relies on that when it sorts and compares whole findings, and merged goes
 * back through it.
 */
#include "quorvane_core/validation/result.hpp"

#include <algorithm>

namespace quorvane_core::validation::result {

Finding Finding::make(std::uint8_t level, std::string_view code, std::uint8_t severity,
                      std::vector<Reference> references) {
    // Equal references are identical, so an unstable sort is enough.
    std::sort(references.begin(), references.end());
    // std::unique drops only neighbouring repeats, hence the sort before it: B, A, B becomes A, B,
    // B and then A, B.
    references.erase(std::unique(references.begin(), references.end()), references.end());
    return Finding(code, level, severity, std::move(references));
}

std::strong_ordering Finding::operator<=>(const Finding& other) const {
    if (auto c = level_ <=> other.level_; c != 0) return c;
    if (auto c = code_ <=> other.code_; c != 0) return c;
    if (auto c = severity_ <=> other.severity_; c != 0) return c;
    return std::lexicographical_compare_three_way(references_.begin(), references_.end(),
                                                  other.references_.begin(), other.references_.end());
}

ValidationResult ValidationResult::make(std::vector<Finding> findings) {
    std::stable_sort(findings.begin(), findings.end());
    findings.erase(std::unique(findings.begin(), findings.end()), findings.end());
    // Counting follows the removal of repeats, so an error given twice counts once.
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    for (const Finding& finding : findings) {
        if (finding.severity() == kSeverityError) ++errors;
        else if (finding.severity() == kSeverityWarning) ++warnings;
    }
    return ValidationResult(std::move(findings), errors, warnings);
}

ValidationResult ValidationResult::merged(ValidationResult first, ValidationResult second) {
    std::vector<Finding> findings = std::move(first.findings_);
    findings.insert(findings.end(), std::make_move_iterator(second.findings_.begin()),
                    std::make_move_iterator(second.findings_.end()));
    // The old counts are not added up: two results of 2 errors each that share one give 3.
    return make(std::move(findings));
}

}  // namespace quorvane_core::validation::result
