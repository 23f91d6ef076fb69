#pragma once

// What the conversions between JSON records and the engine's values share: the path of the value
// a conversion looks at, the collector to which it appends every refusal instead of stopping at
// the first, and exact points from a points record.
//
// Paths are relative to the section being converted: the value under key K of the record at P is
// "P.K" (K alone at the section itself), element i of its array "P.K[i]".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_json/dto/result.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_json::map {

using error::CodecError;
using error::FieldError;

/// The path of the value under `key` of the record at `record_path`.
std::string field(std::string_view record_path, std::string_view key);

/// The path of element `index` of the array under `key` of the record at `record_path`.
std::string item(std::string_view record_path, std::string_view key, std::size_t index);

/// The refusals of one conversion, in the order met.
class Errors {
public:
    /// Appends the refusal at the path.
    template <quorvane_core::arguments::Refusal R>
    void refuse(std::string path, const R& refusal) {
        errors_.push_back(FieldError::of(std::move(path), refusal));
    }
    void add(FieldError error) { errors_.push_back(std::move(error)); }

    /// The value of an engine operation, or nothing after appending its DOM_ refusal at the path.
    template <class T>
    std::optional<T> domain(std::string path, quorvane_core::Result<T, quorvane_core::domain::error::DomainError> result) {
        return take(std::move(path), std::move(result));
    }
    /// The same for an operation refused with a CFG_ code.
    template <class T>
    std::optional<T> config(std::string path,
                            quorvane_core::Result<T, quorvane_core::rules::config::error::ConfigurationError> result) {
        return take(std::move(path), std::move(result));
    }
    /// Whether an operation that gives nothing succeeded; on failure its refusal is appended.
    bool config(std::string path, quorvane_core::Result<void, quorvane_core::rules::config::error::ConfigurationError> result);

    /// The arguments of the error appended last replaced; nothing when none was appended.
    void with(std::vector<quorvane_core::arguments::Argument> arguments);

    bool empty() const { return errors_.empty(); }

    /// The value when nothing was refused; otherwise every refusal, sorted and without repeats,
    /// and the value discarded. A conversion without a value that refused nothing is a defect.
    template <class T>
    quorvane_core::Result<T, CodecError> finish(std::optional<T> value) && {
        if (!errors_.empty()) return quorvane_core::fail(std::move(*this).sorted());
        if (!value) throw quorvane_core::Defect("a mapping without a value reports an error");
        return std::move(*value);
    }

    /// Every refusal, sorted and without repeats.
    CodecError sorted() &&;

private:
    template <class T, class E>
    std::optional<T> take(std::string path, quorvane_core::Result<T, E> result) {
        if (result.ok()) return std::move(result).value();
        refuse(std::move(path), result.error());
        return std::nullopt;
    }

    std::vector<FieldError> errors_;
};

/// The engine's points from a points record, in lowest terms; a zero denominator is refused at
/// the path (DOM_POINTS_ZERO_DENOMINATOR) and gives nothing.
std::optional<quorvane_core::domain::points::Points> points_from_dto(const dto::result::PointsDto& points,
                                                                     std::string path, Errors& errors);

}  // namespace quorvane_json::map
