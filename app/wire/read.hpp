#pragma once

// The reading rules of the command channel's argument records: a record is read from a JSON
// object by its field names or from a JSON array of its fields in declaration order; each field
// is required, optional (absent or null gives none) or defaulted (absent gives its default, null
// is refused); integers must be JSON integers within their width; an enumeration is its keyword,
// or an object whose one key is the keyword and whose value is null. The first problem ends the
// reading with one complaint, worded as the page expects:
//
//     missing field `F`                      unknown field `K`, expected LIST
//     invalid type: FOUND, expected NAME     invalid value: integer `N`, expected NAME
//     unknown variant `T`, expected LIST     invalid value: map, expected map with a single key
//     invalid length N, expected struct R with M elements
//     invalid length N, expected fewer elements in array
//     invalid length N, expected a string of at most M characters
//     invalid length N, expected a sequence of at most M elements
//
// A complaint about a value's length also names the value, by its path from the argument,
// "invalid length 101 of `player.surname`, expected a string of at most 100 characters", so
// that the arbiter knows which of the texts sent is too long.
//
// The members of an object are taken in ascending key order (the order the parsed value keeps),
// so of two problems the one under the key that sorts first is reported; a missing required
// field is reported only after every present key was read, the first one in declaration order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/wire/value.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::wire::read {

using value::Json;

/// What a reader found wrong: one text. A complaint about a value's length (a text or a list
/// longer than its bound) keeps where the value stands below what was read: the fields and list
/// positions down to it ("surname", "details.federation", "deputyChiefArbiters[3]"), empty for
/// the value read itself; every record and list it is read in puts its own step in front.
struct Complaint {
    Complaint(std::string text) : text(std::move(text)) {}
    /// A complaint about a value's length: `head` ("invalid length 101") and `tail` (", expected
    /// ..."), between which the value's path is named.
    static Complaint about_length(std::string head, std::string_view tail);
    std::string text;
    std::optional<std::string> where;
    std::size_t named_at = 0;  // where in `text` the value's path is named
    bool operator==(const Complaint&) const = default;
};

/// The complaint's text for the argument `key`: one about a value's length names the value by
/// the key and the path below it ("invalid length 101 of `player.surname`, expected ...").
std::string worded(const Complaint& complaint, std::string_view key);

/// The complaint with `step` (a field name, or a list position "[3]") put in front of where its
/// value stands; a complaint that names no value is returned as it is.
Complaint below(Complaint complaint, std::string_view step);

template <class T>
using Read = quorvane_core::Result<T, Complaint>;

/// "invalid type: FOUND, expected EXPECTED".
Complaint invalid_type(const Json& found, std::string_view expected);

// Plain values; the name in parentheses is the one the complaints use.

/// A JSON string, verbatim ("a string").
Read<std::string> text(const Json& value);
/// A JSON string of at most `most` characters (Unicode scalar values), verbatim; a longer one
/// is refused with its length in characters.
Read<std::string> text_up_to(const Json& value, std::size_t most);
/// The reader of a text of at most `most` characters.
inline auto bounded_text(std::size_t most) {
    return [most](const Json& value) { return text_up_to(value, most); };
}
/// true or false ("a boolean").
Read<bool> boolean(const Json& value);
/// An integer from 0 to 4294967295 ("u32").
Read<std::uint32_t> u32(const Json& value);
/// An integer from 0 to 2^64 - 1 ("u64").
Read<std::uint64_t> u64(const Json& value);
/// An integer from -2^63 to 2^63 - 1 ("i64").
Read<std::int64_t> i64(const Json& value);
/// An unsigned size: a line or column number ("usize").
Read<std::uint64_t> usize(const Json& value);

/// A JSON array whose every element reads with `element` ("a sequence"); the first element
/// that fails ends the reading.
template <class Reader>
auto list(const Json& value, Reader&& element) -> Read<std::vector<typename decltype(element(value))::value_type>> {
    using T = typename decltype(element(value))::value_type;
    if (!value.is_array()) return quorvane_core::fail(invalid_type(value, "a sequence"));
    std::vector<T> items;
    for (const Json& item : value.elements()) {
        auto read = element(item);
        if (!read.ok()) return quorvane_core::fail(below(std::move(read).error(), "[" + std::to_string(items.size()) + "]"));
        items.push_back(std::move(read).value());
    }
    return items;
}

/// The reader of a list whose elements read with `element`.
template <class Reader>
auto list_of(Reader element) {
    return [element](const Json& value) { return list(value, element); };
}

/// "invalid length N, expected a sequence of at most M elements".
Complaint too_many_elements(std::size_t length, std::size_t most);

/// The reader of a list of at most `most` elements, each read with `element`; a longer array is
/// refused before any element is read.
template <class Reader>
auto bounded_list(std::size_t most, Reader element) {
    return [most, element](const Json& value) -> decltype(list(value, element)) {
        if (value.is_array()) {
            const std::size_t length = value.elements().size();
            if (length > most) return quorvane_core::fail(too_many_elements(length, most));
        }
        return list(value, element);
    };
}

/// One keyword of an enumeration and the value it stands for.
template <class E>
struct Keyword {
    std::string_view word;
    E value;
};

/// Finds the keyword's value, or the unknown-variant complaint.
Complaint unknown_variant(std::string_view text, const std::vector<std::string_view>& words);

/// An enumeration: a JSON string holding one of the keywords, or an object with exactly one
/// member, a keyword with the value null ("string or map").
template <class E>
Read<E> keyword(const Json& value, const std::vector<Keyword<E>>& keywords) {
    const auto words = [&] {
        std::vector<std::string_view> all;
        for (const Keyword<E>& k : keywords) all.push_back(k.word);
        return all;
    };
    const auto find = [&](std::string_view text) -> const Keyword<E>* {
        for (const Keyword<E>& k : keywords) {
            if (k.word == text) return &k;
        }
        return nullptr;
    };
    if (value.is_string()) {
        if (const Keyword<E>* k = find(value.text())) return k->value;
        return quorvane_core::fail(unknown_variant(value.text(), words()));
    }
    if (value.is_object()) {
        const std::vector<Json::Member> members = value.members();
        if (members.size() != 1) {
            return quorvane_core::fail(Complaint{"invalid value: map, expected map with a single key"});
        }
        const Keyword<E>* k = find(members[0].key);
        if (!k) return quorvane_core::fail(unknown_variant(members[0].key, words()));
        if (!members[0].value.is_null()) return quorvane_core::fail(invalid_type(members[0].value, "unit"));
        return k->value;
    }
    return quorvane_core::fail(invalid_type(value, "string or map"));
}

/// The reader of an enumeration with these keywords, in declaration order.
template <class E>
auto keywords(std::vector<Keyword<E>> table) {
    return [table = std::move(table)](const Json& value) { return keyword(value, table); };
}

/// How a field of a record may be given.
enum class FieldKind : std::uint8_t {
    Required,   // present, and its value reads (null is a value of the wrong type)
    Optional,   // absent or null gives none
    Defaulted,  // absent gives the default; null is a value of the wrong type
};

/// One field of a record R: its name, its kind, and how a present value is read into R.
template <class R>
struct Field {
    std::string_view name;
    FieldKind kind;
    /// Reads the value into the record; null never reaches an optional field's reader.
    std::function<std::optional<Complaint>(const Json&, R&)> read;
};

template <class R, class T, class Reader>
Field<R> required(std::string_view name, T R::*member, Reader reader) {
    return {name, FieldKind::Required, [member, reader](const Json& value, R& record) -> std::optional<Complaint> {
                auto read = reader(value);
                if (!read.ok()) return std::move(read).error();
                record.*member = std::move(read).value();
                return std::nullopt;
            }};
}

template <class R, class T, class Reader>
Field<R> optional(std::string_view name, std::optional<T> R::*member, Reader reader) {
    return {name, FieldKind::Optional, [member, reader](const Json& value, R& record) -> std::optional<Complaint> {
                auto read = reader(value);
                if (!read.ok()) return std::move(read).error();
                record.*member = std::move(read).value();
                return std::nullopt;
            }};
}

/// A defaulted field: its default is the member's value in a record made with `R{}`.
template <class R, class T, class Reader>
Field<R> defaulted(std::string_view name, T R::*member, Reader reader) {
    Field<R> field = required(name, member, reader);
    field.kind = FieldKind::Defaulted;
    return field;
}

/// What a record is called in complaints and what it does with keys that are none of its
/// fields.
struct RecordShape {
    std::string_view name;  // "NewTournament": "struct NewTournament"
    bool ignores_unknown_keys = false;
    /// A key read before the record, by the tag of a tagged value: skipped here.
    std::string_view tag = {};
};

namespace detail {

template <class R>
std::vector<std::string_view> names(const std::vector<Field<R>>& fields) {
    std::vector<std::string_view> all;
    for (const Field<R>& f : fields) all.push_back(f.name);
    return all;
}

/// Reads a present value into its field: null gives none for an optional field.
template <class R>
std::optional<Complaint> read_field(const Field<R>& field, const Json& value, R& record) {
    if (field.kind == FieldKind::Optional && value.is_null()) return std::nullopt;
    return field.read(value, record);
}

Complaint unknown_field(std::string_view key, const std::vector<std::string_view>& names);
Complaint missing_field(std::string_view name);
Complaint length_short(std::size_t read, std::string_view record, std::size_t fields);
Complaint length_long(std::size_t length);

}  // namespace detail

/// Reads a record of the fields given, in its object form from a JSON object or its array form
/// from a JSON array ("struct R" otherwise). `R{}` gives the defaults and the nones.
template <class R>
Read<R> record(const Json& value, const RecordShape& shape, const std::vector<Field<R>>& fields) {
    R record{};
    if (value.is_object()) {
        std::vector<bool> present(fields.size(), false);
        for (const Json::Member& member : value.members()) {
            if (!shape.tag.empty() && member.key == shape.tag) continue;
            std::size_t i = 0;
            while (i < fields.size() && fields[i].name != member.key) ++i;
            if (i == fields.size()) {
                if (shape.ignores_unknown_keys) continue;
                return quorvane_core::fail(detail::unknown_field(member.key, detail::names(fields)));
            }
            if (auto complaint = detail::read_field(fields[i], member.value, record)) {
                return quorvane_core::fail(below(std::move(*complaint), fields[i].name));
            }
            present[i] = true;
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!present[i] && fields[i].kind == FieldKind::Required) {
                return quorvane_core::fail(detail::missing_field(fields[i].name));
            }
        }
        return record;
    }
    if (value.is_array()) {
        const std::vector<Json> elements = value.elements();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i < elements.size()) {
                if (auto complaint = detail::read_field(fields[i], elements[i], record)) {
                    return quorvane_core::fail(below(std::move(*complaint), fields[i].name));
                }
            } else if (fields[i].kind != FieldKind::Defaulted) {
                return quorvane_core::fail(detail::length_short(i, shape.name, fields.size()));
            }
        }
        if (elements.size() > fields.size()) return quorvane_core::fail(detail::length_long(elements.size()));
        return record;
    }
    return quorvane_core::fail(invalid_type(value, "struct " + std::string(shape.name)));
}

}  // namespace quorvane_app::wire::read
