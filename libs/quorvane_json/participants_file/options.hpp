#pragma once

// How a participants file is to be read: the encoding and the cell separator when the caller
// names them, the caller's choice of the player field each column is read as, and the limits
// that keep a read within fixed work and memory. Each choice has the keyword the user interface
// and the refusal arguments use; the members are listed in the order of their keywords.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvane_json::participants_file::options {

/// The text encodings a participants file may come in.
enum class Encoding : std::uint8_t { Utf8, Utf16Le, Utf16Be, Windows1250, Windows1252, Iso8859_1, Iso8859_2 };
inline constexpr std::size_t kEncodings = 7;

/// The name the user interface and the messages use: "utf-8", "utf-16le", ..., "iso-8859-2".
std::string_view keyword(Encoding encoding);
/// The keyword of a refusal argument: `utf_8`, `utf_16le`, ..., `iso_8859_2`.
std::string_view argument_keyword(Encoding encoding);
/// The seven argument keywords in order.
std::span<const std::string_view> encoding_argument_keywords();
/// The encoding of a user-interface name, compared exactly.
std::optional<Encoding> encoding_of(std::string_view keyword);

/// Why the text was decoded in its encoding: the file begins with a byte-order mark, the caller
/// named the encoding, or nothing named it and the whole file is valid UTF-8.
enum class EncodingSource : std::uint8_t { ByteOrderMark, Named, Valid };
/// "byte_order_mark", "named", "valid".
std::string_view word(EncodingSource source);

/// The cell separators: ';', ',' and the horizontal tab.
enum class Separator : std::uint8_t { Semicolon, Comma, Tab };
inline constexpr std::array<Separator, 3> kSeparators = {Separator::Semicolon, Separator::Comma, Separator::Tab};

/// "semicolon", "comma", "tab".
std::string_view keyword(Separator separator);
std::optional<Separator> separator_of(std::string_view keyword);
char character(Separator separator);

/// Why the cells were split at their separator: it was detected from the header row, the
/// caller named it, or the file's rating-list marker gave it.
enum class SeparatorSource : std::uint8_t { Detected, Named, RatingListFormat };
/// "detected", "named", "rating_list_format".
std::string_view word(SeparatorSource source);

/// The player field a column can be read as.
enum class Field : std::uint8_t {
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
inline constexpr std::size_t kFields = 12;

/// "surname", "given_name", "name", ..., "tpn".
std::string_view keyword(Field field);
/// The twelve keywords in order.
std::span<const std::string_view> field_keywords();
std::optional<Field> field_of(std::string_view keyword);

/// The four limits of a read, each used as given up to its maximum (0 stays 0).
struct Bounds {
    static constexpr std::uint64_t kMaxFileSize = 16'777'216;  // bytes, a byte-order mark included
    static constexpr std::uint64_t kMaxRows = 10'000;          // data rows
    static constexpr std::uint64_t kMaxColumns = 256;          // cells of one line
    static constexpr std::uint64_t kMaxCellLength = 1'024;     // UTF-8 bytes of one cell

    std::uint64_t file_size = kMaxFileSize;
    std::uint64_t rows = kMaxRows;
    std::uint64_t columns = kMaxColumns;
    std::uint64_t cell_length = kMaxCellLength;

    /// Each limit lowered to its maximum.
    Bounds used() const;

    bool operator==(const Bounds&) const = default;
};

/// The caller's choice for one column: its number from 1 and the field, none for a column that
/// is not to be read.
struct ColumnMapping {
    std::uint64_t column;
    std::optional<Field> field;
    bool operator==(const ColumnMapping&) const = default;
};

/// Everything a read is given besides the bytes.
struct ReadOptions {
    std::vector<ColumnMapping> mapping;  // in the caller's order
    Bounds bounds;
    std::optional<Separator> separator;  // none: the file decides
    std::optional<Encoding> encoding;    // none: the file decides

    bool operator==(const ReadOptions&) const = default;
};

}  // namespace quorvane_json::participants_file::options
