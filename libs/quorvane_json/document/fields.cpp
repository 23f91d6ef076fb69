/*
 * Checks single values of a decoded record and builds the field errors the section readers share.
 * A failed check is recorded in the caller's list and a value still comes back, so reading goes on
 * and one pass can gather several problems.
 */
#include "quorvane_json/document/fields.hpp"

#include <fmt/format.h>

namespace quorvane_json::document::fields {

using quorvane_core::arguments::Argument;

// An empty text comes back just like an absent one, so only the error list tells the two apart.
std::optional<std::string> text(const std::optional<std::string>& given, std::string path, Errors& errors) {
    if (!given) return std::nullopt;
    if (given->empty()) {
        errors.add(FieldError(std::move(path), error::kInvalidValue, "a value not given is left out, not written empty"));
        return std::nullopt;
    }
    return given;
}

// Hands 0 back unchanged; the caller must test for it before building a round type from the
// number.
std::uint32_t round(std::uint32_t number, std::string path, Errors& errors) {
    if (number == 0) errors.add(FieldError(std::move(path), error::kInvalidValue, "a round number is a positive integer"));
    return number;
}

std::optional<quorvane_application::types::Round> round_from(std::uint32_t number, std::string path, Errors& errors) {
    auto made = quorvane_application::types::Round::make(number);
    if (made.ok()) return std::move(made).value();
    errors.add(FieldError(std::move(path), error::kInvalidValue, "a round is positive"));
    return std::nullopt;
}

std::uint64_t player_id(std::uint64_t identifier, std::string path, Errors& errors) {
    if (identifier == 0)
        errors.add(FieldError(std::move(path), error::kInvalidValue, "a participant identifier is a positive integer"));
    return identifier;
}

// The version named is the caller's choice: the reader of current players passes a fixed 7.
FieldError not_in_version(std::string_view prefix, std::string_view key, std::uint32_t version) {
    return FieldError(map::field(prefix, key), error::kUnknownField, fmt::format("schema version {} has no `{}`", version, key))
        .with_arguments({Argument::integer("schema_version", version)});
}

FieldError missing(std::string_view prefix, std::string_view key) {
    return FieldError::missing_field(map::field(prefix, key), fmt::format("missing field `{}`", key));
}

}  // namespace quorvane_json::document::fields
