#pragma once

// Errors of judging candidates by criteria. They carry no code or message: every caller builds
// its comparator from fixed criteria and compares measures of fixed kinds, so any of them is a
// defect of the engine, never a consequence of input.

#include <cstdint>
#include <string>
#include <variant>

#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/evaluation/criterion.hpp"
#include "quorvane_core/evaluation/kind.hpp"

namespace quorvane_core::evaluation::error {

using criterion::CriterionId;
using kind::MeasureKind;

/// The kinds of two measures that cannot be compared.
struct KindMismatch {
    MeasureKind left;
    MeasureKind right;
    bool operator==(const KindMismatch&) const = default;
};

struct EmptyCriterionId {
    bool operator==(const EmptyCriterionId&) const = default;
};

struct DuplicateCriterion {
    CriterionId criterion;
    bool operator==(const DuplicateCriterion&) const = default;
};

struct MeasureCountMismatch {
    std::uint64_t expected;
    std::uint64_t actual;
    bool operator==(const MeasureCountMismatch&) const = default;
};

struct MeasureKindMismatch {
    CriterionId criterion;
    MeasureKind left;
    MeasureKind right;
    bool operator==(const MeasureKindMismatch&) const = default;
};

// Its cases have no code, so the error has no code(), message() or arguments() either.
class EvaluationError
    : public ErrorCases<EmptyCriterionId, DuplicateCriterion, MeasureCountMismatch, MeasureKindMismatch> {
public:
    using ErrorCases::ErrorCases;
    /// A description for defect reports and test output, e.g. "DuplicateCriterion { c5 }".
    std::string debug() const;
};

}  // namespace quorvane_core::evaluation::error
