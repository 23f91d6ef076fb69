#pragma once

// The frame every JSON text of the application is read and written through.
//
//   read_versioned_document<T>(text, versions)  a text whose top-level object carries a
//                                               `schema_version` among the accepted versions
//   read_plain_document<T>(text)                a text without a version
//   write_document(record)                      the indented text (two spaces per level)
//   write_compact(record)                       the text on one line, for replies
//
// A read gives the record or a `CodecError` of exactly one `FieldError`: the first problem met,
// classified into one of the JSN_ codes with its path, message and arguments. In order:
//
//   1. leading Unicode white space passed over, a text that starts with "[" is refused with
//      JSN_INVALID_TYPE "a document is a JSON object, not an array";
//   2. the text is parsed (syntax.hpp: strict UTF-8, at most 127 levels); any failure is
//      JSN_SYNTAX at the empty path with "line" and "column";
//   3. versioned read only: the version is probed from `schema_version` of the top-level object
//      (an unsigned 32-bit integer, given once, in a text that is one well-formed object and
//      nothing after it); when the probe reads, an absent or null version is
//      JSN_MISSING_SCHEMA_VERSION and one outside the accepted range
//      JSN_UNSUPPORTED_SCHEMA_VERSION; when it does not, the full read reports what it finds;
//   4. the record is read by the record rules (record/convert.hpp);
//   5. anything but space, tab, line feed and carriage return after the value is JSN_SYNTAX at
//      the first such character.
//
// Writing fails only when the JSON writer does (a text that is not UTF-8): JSN_INVALID_VALUE at
// the empty path with the writer's description.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/record/convert.hpp"
#include "quorvane_json/record/shape.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_json::codec {

using error::CodecError;
using error::FieldError;
using quorvane_core::Result;

/// An inclusive range of schema versions, oldest not above newest.
class AcceptedVersions {
public:
    AcceptedVersions(std::uint32_t oldest, std::uint32_t newest);
    static AcceptedVersions only(std::uint32_t version) { return {version, version}; }

    std::uint32_t oldest() const { return oldest_; }
    std::uint32_t newest() const { return newest_; }
    bool accepts(std::uint32_t version) const { return version >= oldest_ && version <= newest_; }

private:
    std::uint32_t oldest_;
    std::uint32_t newest_;
};

/// The accepted versions as the unsupported-version message names them: "1", or "1 to 11".
std::string versions(AcceptedVersions accepted);

/// JSN_UNSUPPORTED_SCHEMA_VERSION at `schema_version`: "schema version {found} is not supported;
/// this reader reads {versions}", with the arguments "found", "oldest" and "newest".
FieldError unsupported_version(std::uint32_t found, AcceptedVersions accepted);

/// The record that the version is probed with: `schema_version` alone, every other member passed
/// over.
struct VersionProbe {
    std::optional<std::uint32_t> schema_version;
    static constexpr auto json_record() {
        return record::object<VersionProbe>("VersionProbe",
                                            record::optional("schema_version", &VersionProbe::schema_version))
            .ignoring_unknown_keys();
    }
};

/// The one field error of a failed read: code, path and arguments by the failure's situation;
/// the message is the failure's description with its position. JSN_INVALID_TYPE and
/// JSN_UNKNOWN_FIELD carry no arguments.
FieldError field_error(const error::ReadFailure& failure);

namespace detail {

/// Steps 1 to 3: the parsed text to read the record from, or the error that ends the read.
/// `accepted` is empty for a plain read.
Result<syntax::Document, CodecError> open(std::string_view text, std::optional<AcceptedVersions> accepted);

/// Step 5: nothing but white space after the value.
Result<void, CodecError> nothing_after(const syntax::Document& document);

/// The text of a JSON value, indented by `indent` spaces per level or, with -1, on one line.
Result<std::string, CodecError> dump(const record::Json& json, int indent);

template <class T>
Result<T, CodecError> read_record(const syntax::Document& document) {
    auto read = record::read<T>(document.root());
    if (!read.ok()) return quorvane_core::fail(CodecError(field_error(read.error())));
    TRY(nothing_after(document));
    return std::move(read).value();
}

}  // namespace detail

template <class T>
Result<T, CodecError> read_versioned_document(std::string_view text, AcceptedVersions accepted) {
    const syntax::Document document = TRY(detail::open(text, accepted));
    return detail::read_record<T>(document);
}

template <class T>
Result<T, CodecError> read_plain_document(std::string_view text) {
    const syntax::Document document = TRY(detail::open(text, std::nullopt));
    return detail::read_record<T>(document);
}

template <class T>
Result<std::string, CodecError> write_document(const T& record) {
    return detail::dump(record::to_json(record), 2);
}

template <class T>
Result<std::string, CodecError> write_compact(const T& record) {
    return detail::dump(record::to_json(record), -1);
}

}  // namespace quorvane_json::codec
