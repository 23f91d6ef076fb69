#pragma once

// The records of the participants-file import exchanged with the user interface.
//
// Read: the options with which the page asks for a file to be read. Every key may be left out,
// a key a record does not have is refused, and each record may be given as an array of its
// values in key order:
//
//   {"encoding": "windows-1250", "separator": "tab",
//    "mapping": [{"column": 3, "field": "surname"}, {"column": 4, "field": null}],
//    "bounds": {"file_size": 16777216, "rows": 10000, "columns": 256, "cell_length": 1024}}
//
// Written: the preview, as the reply of the preview command. Unlike the other exchange records
// it writes every key, an absent value as null, and is written on one line
// (`codec::write_compact`).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_json/dto/arguments.hpp"
#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::participants_file {

enum class EncodingDto : std::uint8_t { Utf8, Utf16Le, Utf16Be, Windows1250, Windows1252, Iso8859_1, Iso8859_2 };
constexpr auto json_words(EncodingDto) {
    return record::words<EncodingDto>("EncodingDto", "utf-8", "utf-16le", "utf-16be", "windows-1250", "windows-1252",
                                      "iso-8859-1", "iso-8859-2");
}

enum class SeparatorDto : std::uint8_t { Semicolon, Comma, Tab };
constexpr auto json_words(SeparatorDto) { return record::words<SeparatorDto>("SeparatorDto", "semicolon", "comma", "tab"); }

enum class FieldDto : std::uint8_t {
    Surname,
    GivenName,
    Name,
    Title,
    WomenTitle,
    InternationalRating,
    NationalRating,
    Federation,
    FideId,
    BirthDate,
    Sex,
    Tpn,
};
constexpr auto json_words(FieldDto) {
    return record::words<FieldDto>("FieldDto", "surname", "given_name", "name", "title", "women_title",
                                   "international_rating", "national_rating", "federation", "fide_id", "birth_date",
                                   "sex", "tpn");
}

/// The limits of a read; a limit left out or null is the maximum.
struct BoundsDto {
    std::optional<std::uint64_t> file_size;
    std::optional<std::uint64_t> rows;
    std::optional<std::uint64_t> columns;
    std::optional<std::uint64_t> cell_length;

    bool operator==(const BoundsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<BoundsDto>("BoundsDto", record::optional("file_size", &BoundsDto::file_size),
                                         record::optional("rows", &BoundsDto::rows),
                                         record::optional("columns", &BoundsDto::columns),
                                         record::optional("cell_length", &BoundsDto::cell_length));
    }
};

/// The field a column (from 1) is read as; none: the column is not read.
struct ColumnMappingDto {
    std::uint64_t column = 0;
    std::optional<FieldDto> field;

    bool operator==(const ColumnMappingDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ColumnMappingDto>("ColumnMappingDto", record::required("column", &ColumnMappingDto::column),
                                                record::optional("field", &ColumnMappingDto::field));
    }
};

struct ReadOptionsDto {
    std::optional<EncodingDto> encoding;
    std::optional<SeparatorDto> separator;
    std::vector<ColumnMappingDto> mapping;
    std::optional<BoundsDto> bounds;

    bool operator==(const ReadOptionsDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReadOptionsDto>(
            "ReadOptionsDto", record::optional("encoding", &ReadOptionsDto::encoding),
            record::optional("separator", &ReadOptionsDto::separator),
            record::defaulted("mapping", &ReadOptionsDto::mapping), record::optional("bounds", &ReadOptionsDto::bounds));
    }
};

struct FindingDto {
    std::string code;
    std::string message;
    std::vector<arguments::ArgumentDto> arguments;

    bool operator==(const FindingDto&) const = default;
    static constexpr auto json_record() {
        return record::object<FindingDto>("FindingDto", record::required("code", &FindingDto::code),
                                          record::required("message", &FindingDto::message),
                                          record::required("arguments", &FindingDto::arguments));
    }
};

/// A header cell; `field` and `source` ("recognized" or "mapped") are null for a column that is
/// not read.
struct ColumnDto {
    std::uint64_t number = 0;
    std::string label;
    std::optional<FieldDto> field;
    std::optional<std::string> source;

    bool operator==(const ColumnDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ColumnDto>("ColumnDto", record::required("number", &ColumnDto::number),
                                         record::required("label", &ColumnDto::label),
                                         record::optional_written_null("field", &ColumnDto::field),
                                         record::optional_written_null("source", &ColumnDto::source));
    }
};

/// A data row with the player's details as read; birth dates in the form YYYY/MM/DD.
struct RowDto {
    std::uint64_t line = 0;
    std::string surname;
    std::string given_name;
    std::string full_name;
    std::optional<std::string> title;
    std::optional<std::string> unrecognized_title;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    std::optional<std::string> federation;
    std::optional<std::string> fide_id;
    std::optional<std::string> birth_date;
    std::optional<std::string> sex;
    std::optional<std::uint32_t> tpn;
    std::vector<FindingDto> findings;
    bool addable = false;
    bool selected = false;

    bool operator==(const RowDto&) const = default;
    static constexpr auto json_record() {
        return record::object<RowDto>(
            "RowDto", record::required("line", &RowDto::line), record::required("surname", &RowDto::surname),
            record::required("given_name", &RowDto::given_name), record::required("full_name", &RowDto::full_name),
            record::optional_written_null("title", &RowDto::title),
            record::optional_written_null("unrecognized_title", &RowDto::unrecognized_title),
            record::optional_written_null("international_rating", &RowDto::international_rating),
            record::optional_written_null("national_rating", &RowDto::national_rating),
            record::optional_written_null("federation", &RowDto::federation),
            record::optional_written_null("fide_id", &RowDto::fide_id),
            record::optional_written_null("birth_date", &RowDto::birth_date),
            record::optional_written_null("sex", &RowDto::sex), record::optional_written_null("tpn", &RowDto::tpn),
            record::required("findings", &RowDto::findings), record::required("addable", &RowDto::addable),
            record::required("selected", &RowDto::selected));
    }
};

struct PreviewDto {
    EncodingDto encoding = EncodingDto::Utf8;
    std::string encoding_source;    // "byte_order_mark", "named" or "valid"
    SeparatorDto separator = SeparatorDto::Semicolon;
    std::string separator_source;   // "detected", "named" or "rating_list_format"
    std::vector<ColumnDto> columns;
    std::vector<FindingDto> findings;
    std::vector<RowDto> rows;

    bool operator==(const PreviewDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PreviewDto>(
            "PreviewDto", record::required("encoding", &PreviewDto::encoding),
            record::required("encoding_source", &PreviewDto::encoding_source),
            record::required("separator", &PreviewDto::separator),
            record::required("separator_source", &PreviewDto::separator_source),
            record::required("columns", &PreviewDto::columns), record::required("findings", &PreviewDto::findings),
            record::required("rows", &PreviewDto::rows));
    }
};

}  // namespace quorvane_json::dto::participants_file
