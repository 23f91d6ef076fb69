#pragma once

// A JSON text read whole into a flat list of values, each with the byte offset where it stands,
// so that every later refusal can name the line and column a user can go to. Objects keep their
// members in the order of the text, repeated keys included: deciding what a repeated key means is
// the record readers' business, not the parser's.
//
// Layout: values are stored in document order (a container before its contents); an object's
// contents alternate key and value. Every container records where its contents end, so a reader
// steps over a whole subtree in one move.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane_json::syntax {

/// Arrays and objects nest at most this deep; opening one more level is a syntax error. It
/// bounds every recursion over a parsed text.
inline constexpr std::size_t kMaxDepth = 127;

enum class Kind : std::uint8_t {
    Null,
    Boolean,
    /// A number written without fraction or exponent, of any size.
    Integer,
    /// A number written with a fraction or an exponent, even when its value is whole ("2.0").
    Float,
    String,
    Array,
    Object,
};

/// Where a character stands: the line counts from 1 and only line feeds end a line; the column
/// counts characters (Unicode scalar values) from 1.
struct Position {
    std::uint64_t line;
    std::uint64_t column;
    bool operator==(const Position&) const = default;
};

class Document;

class Value {
public:
    Value(const Document& document, std::size_t index) : document_(&document), index_(index) {}

    Kind kind() const;
    bool is_null() const { return kind() == Kind::Null; }
    /// The byte offset of the value's first character.
    std::size_t offset() const;
    Position position() const;

    /// Boolean only.
    bool boolean() const;
    /// Integer only: true for a value below zero.
    bool negative() const;
    /// Integer only: the value when it is not negative and fits an unsigned 64-bit integer.
    std::optional<std::uint64_t> as_unsigned() const;
    /// Integer only: the value when it fits a signed 64-bit integer.
    std::optional<std::int64_t> as_signed() const;
    /// Integer only: the value in decimal, however large.
    std::string integer_text() const;
    /// Float only: the nearest double (0 for a number too small to represent).
    double number() const;
    /// Float only: the number in the shortest decimal form that reads back as the same double:
    /// plainly written while its point stands within 16 digits of the first one ("9.5", "2.0",
    /// "1000.0", "0.00012"), otherwise with an exponent ("1e300", "1.5e-7", "-2.5e16").
    std::string float_text() const;
    /// String only: the text with its escapes decoded, in UTF-8.
    std::string_view text() const;

    /// Array and Object only: the number of elements or members.
    std::size_t size() const;
    /// Array and Object only: the byte offset of the closing bracket.
    std::size_t close_offset() const;

    struct Member;
    class Elements;
    class Members;
    /// Array only.
    Elements elements() const;
    /// Object only.
    Members members() const;

    const Document& document() const { return *document_; }
    std::size_t index() const { return index_; }

private:
    /// Integer only: beyond 64 bits, kept as its text.
    bool wide() const;

    const Document* document_;
    std::size_t index_;
};

struct Value::Member {
    Value key;
    Value value;
};

class Value::Elements {
public:
    class iterator {
    public:
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        iterator(const Document& document, std::size_t index) : document_(&document), index_(index) {}
        Value operator*() const { return {*document_, index_}; }
        iterator& operator++();
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const Document* document_;
        std::size_t index_;
    };
    Elements(const Document& document, std::size_t first, std::size_t end)
        : document_(&document), first_(first), end_(end) {}
    iterator begin() const { return {*document_, first_}; }
    iterator end() const { return {*document_, end_}; }

private:
    const Document* document_;
    std::size_t first_;
    std::size_t end_;
};

class Value::Members {
public:
    class iterator {
    public:
        using value_type = Member;
        using difference_type = std::ptrdiff_t;
        iterator(const Document& document, std::size_t index) : document_(&document), index_(index) {}
        Member operator*() const { return {{*document_, index_}, {*document_, index_ + 1}}; }
        iterator& operator++();
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const Document* document_;
        std::size_t index_;
    };
    Members(const Document& document, std::size_t first, std::size_t end)
        : document_(&document), first_(first), end_(end) {}
    iterator begin() const { return {*document_, first_}; }
    iterator end() const { return {*document_, end_}; }

private:
    const Document* document_;
    std::size_t first_;
    std::size_t end_;
};

/// A parsed text: its own copy of the source, the values, and what follows the top-level value.
/// Made by `parse` (parse.hpp).
class Document {
public:
    /// The top-level value.
    Value root() const { return {*this, 0}; }
    /// The byte offset of the first character after the top-level value that is not space, tab,
    /// line feed or carriage return; none when only those follow.
    std::optional<std::size_t> trailing() const { return trailing_; }
    /// Where the byte at the offset stands (the offset may be the text's length: its end).
    Position position(std::size_t offset) const;
    std::string_view source() const { return source_; }

private:
    friend class Value;
    friend class Value::Elements::iterator;
    friend class Value::Members::iterator;
    friend class Parser;

    // 32 bytes, so that a 14 MB text's values fit in about 45 MB.
    struct Node {
        Kind kind;
        /// Boolean: the value; Integer: below zero; String: the text is in `decoded_`.
        bool flag;
        /// Containers: the number of elements or members; Integer: 1 when beyond 64 bits.
        std::uint32_t count;
        std::size_t offset;
        /// String and an integer beyond 64 bits: the text's length in bytes; containers: the
        /// index after their last node.
        std::size_t length_or_end;
        union {
            std::uint64_t bits;  // Integer within 64 bits: the two's complement bits
            double number;       // Float
            std::size_t start;   // String: where the text starts, in the source or in `decoded_`
            std::size_t close;   // containers: the closing bracket's offset
        };
    };
    static_assert(sizeof(Node) == 32);

    /// The index of the value after the one at `index`, its contents stepped over.
    std::size_t next(std::size_t index) const;

    std::string source_;
    std::string decoded_;
    std::vector<Node> nodes_;
    std::optional<std::size_t> trailing_;
};

}  // namespace quorvane_json::syntax
