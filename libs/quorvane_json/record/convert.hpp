#pragma once

// Reading a record from a parsed JSON value and writing it as a JSON value, for every type the
// JSON records are made of:
//
//   bool                 true or false                      ("a boolean")
//   std::string          a string                           ("a string")
//   integer types        an integer in the type's range     ("u8" ... "u64", "i8" ... "i64");
//                        a fraction is of the wrong type, an integer beyond the range is refused
//   std::vector<T>       an array of T                      ("a sequence")
//   std::optional<T>     null or a T (as a list's element)
//   a declared record    object or array form (shape.hpp)   ("struct NAME")
//   a tagged value       object with "kind", or an array with the word first
//   a word enumeration   a string, or {"WORD": null}        (another JSON type is a failure of
//                        the text, JSN_SYNTAX; "string or map" among a tagged value's members)
//   a custom value       the type's own `read_json` / `write_json`
//
// A custom value (one whose form follows from its JSON type alone, say) declares
//
//     static bool read_json(record::Reader& reader, syntax::Value value, T& out);
//     static nlohmann::ordered_json write_json(const T& value);
//
// and refuses a value through the reader (`reader.invalid_value(value, "...")`), returning false.
// Either may be left out for a record that is only read or only written.
//
// Rules of the two forms of a record: members are taken in the order they stand in the text; a
// key that names no member is refused (JSN_UNKNOWN_FIELD) unless the record ignores unknown
// keys; a member given twice is refused (JSN_INVALID_VALUE at the record's path); after the last
// member, the first missing required member in declared order is refused (JSN_MISSING_FIELD,
// positioned at the end of the object). In the array form element i is member i; only trailing
// optional and defaulted members may be left off, null stands for an absent optional member, and
// one element more than members is a failure of the text itself (JSN_SYNTAX).
//
// A tagged value's "kind" may stand anywhere among its keys. Its failures stand at the tagged
// value's path followed by ".kind"; every failure among the other members stands at the tagged
// value's own path (a missing member at that path followed by "." and the member's name). A
// variant without members passes over every key but "kind".

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/error.hpp"
#include "quorvane_json/record/reader.hpp"
#include "quorvane_json/record/shape.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_json::record {

using Json = nlohmann::ordered_json;

/// Reading and writing one type. Specialised below for every supported type; a type without a
/// specialisation does not compile.
template <class T>
struct Codec;

template <class T>
concept Declared = requires { T::json_record(); };

template <class T>
concept WordEnumeration = std::is_enum_v<T> && requires(T value) { json_words(value); };

template <class T>
concept CustomRead = requires(Reader& reader, Value value, T& out) {
    { T::read_json(reader, value, out) } -> std::same_as<bool>;
};

template <class T>
concept CustomWrite = requires(const T& value) {
    { T::write_json(value) } -> std::same_as<Json>;
};

template <class T>
concept Custom = (CustomRead<T> || CustomWrite<T>) && !Declared<T>;

template <>
struct Codec<bool> {
    static bool read(Reader& reader, Value value, bool& out) {
        if (value.kind() != syntax::Kind::Boolean) return reader.invalid_type(value, "a boolean");
        out = value.boolean();
        return true;
    }
    static Json write(bool value) { return value; }
};

template <>
struct Codec<std::string> {
    static bool read(Reader& reader, Value value, std::string& out) {
        if (value.kind() != syntax::Kind::String) return reader.invalid_type(value, "a string");
        out.assign(value.text());
        return true;
    }
    static Json write(const std::string& value) { return value; }
};

/// "u32", "i64" and so on.
template <class T>
constexpr std::string_view integer_name() {
    constexpr bool u = std::is_unsigned_v<T>;
    switch (sizeof(T)) {
        case 1: return u ? "u8" : "i8";
        case 2: return u ? "u16" : "i16";
        case 4: return u ? "u32" : "i32";
        default: return u ? "u64" : "i64";
    }
}

template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
struct Codec<T> {
    static bool read(Reader& reader, Value value, T& out) {
        if (value.kind() != syntax::Kind::Integer) return reader.invalid_type(value, integer_name<T>());
        if constexpr (std::is_unsigned_v<T>) {
            const std::optional<std::uint64_t> number = value.as_unsigned();
            if (number && *number <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(*number);
                return true;
            }
        } else {
            const std::optional<std::int64_t> number = value.as_signed();
            if (number && *number >= std::numeric_limits<T>::min() && *number <= std::numeric_limits<T>::max()) {
                out = static_cast<T>(*number);
                return true;
            }
        }
        return reader.out_of_range(value, integer_name<T>());
    }
    static Json write(T value) { return value; }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(Reader& reader, Value value, std::vector<T>& out) {
        if (value.kind() != syntax::Kind::Array) return reader.invalid_type(value, "a sequence");
        out.clear();
        out.resize(value.size());
        std::size_t index = 0;
        for (const Value element : value.elements()) {
            reader.enter(index);
            const bool read = Codec<T>::read(reader, element, out[index]);
            reader.leave();
            if (!read) return false;
            ++index;
        }
        return true;
    }
    static Json write(const std::vector<T>& values) {
        Json array(Json::value_t::array);
        auto& elements = array.get_ref<Json::array_t&>();
        elements.reserve(values.size());
        for (const T& value : values) elements.push_back(Codec<T>::write(value));
        return array;
    }
};

/// A value that may be null, as an element of a list (a member that may be absent is declared
/// `optional` instead): null reads as none and none is written as null.
template <class T>
struct Codec<std::optional<T>> {
    static bool read(Reader& reader, Value value, std::optional<T>& out) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        return Codec<T>::read(reader, value, out.emplace());
    }
    static Json write(const std::optional<T>& value) { return value ? Codec<T>::write(*value) : Json(nullptr); }
};

template <WordEnumeration E>
struct Codec<E> {
    static constexpr auto declared = json_words(E{});

    static bool read(Reader& reader, Value value, E& out) {
        std::size_t index = 0;
        if (!reader.word(value, declared.words, index)) return false;
        out = static_cast<E>(index);
        return true;
    }
    static Json write(E value) {
        const auto index = static_cast<std::size_t>(value);
        if (index >= declared.words.size())
            throw quorvane_core::Defect(fmt::format("a value of {} without a word", declared.name));
        return declared.words[index];
    }
};

template <Custom T>
struct Codec<T> {
    static bool read(Reader& reader, Value value, T& out)
        requires CustomRead<T>
    {
        return T::read_json(reader, value, out);
    }
    static Json write(const T& value)
        requires CustomWrite<T>
    {
        return T::write_json(value);
    }
};

/// The reading and writing of a declared record or tagged value, chosen by its declaration.
template <class R, class Shape>
struct DeclaredCodec;

template <Declared R>
struct Codec<R> : DeclaredCodec<R, decltype(R::json_record())> {};

template <class R, class... Ms>
struct DeclaredCodec<R, ObjectShape<R, Ms...>> {
    static constexpr ObjectShape<R, Ms...> shape = R::json_record();
    static constexpr std::size_t kMembers = sizeof...(Ms);
    static constexpr auto names = std::apply(
        [](const auto&... member) { return std::array<std::string_view, kMembers>{member.name...}; }, shape.members);
    static constexpr auto presences = std::apply(
        [](const auto&... member) { return std::array<Presence, kMembers>{member.presence...}; }, shape.members);
    static constexpr Layout layout{shape.name, names, presences, shape.ignore_unknown,
                                   shape.is_variant ? kTagKey : std::string_view()};

    template <class T>
    static bool read_member(Reader& reader, Value value, const Member<R, T>& member, R& record) {
        T& field = record.*member.field;
        if constexpr (is_optional_v<T>) {
            if (value.is_null()) {
                field.reset();
                return true;
            }
            return Codec<typename T::value_type>::read(reader, value, field.emplace());
        } else {
            return Codec<T>::read(reader, value, field);
        }
    }

    template <std::size_t... I>
    static bool read_indexed([[maybe_unused]] Reader& reader, [[maybe_unused]] Value value,
                             [[maybe_unused]] std::size_t index, [[maybe_unused]] R& record, std::index_sequence<I...>) {
        bool read = false;
        if constexpr (sizeof...(I) > 0)
            (void)((index == I ? (read = read_member(reader, value, std::get<I>(shape.members), record), true) : false) || ...);
        return read;
    }

    static bool read_member_at(Reader& reader, Value value, std::size_t index, void* record) {
        return read_indexed(reader, value, index, *static_cast<R*>(record), std::index_sequence_for<Ms...>{});
    }

    static bool read(Reader& reader, Value value, R& out) {
        switch (value.kind()) {
            case syntax::Kind::Object: return reader.object_form(value, layout, &out, &read_member_at);
            case syntax::Kind::Array: return reader.array_form(value, layout, &out, &read_member_at);
            default: return reader.invalid_type(value, fmt::format("struct {}", shape.name));
        }
    }

    template <class T>
    static void write_member(Json::object_t& object, const Member<R, T>& member, const R& record) {
        const T& field = record.*member.field;
        if constexpr (is_optional_v<T>) {
            if (field) object.emplace_back(member.name, Codec<typename T::value_type>::write(*field));
            else if (member.null_when_absent) object.emplace_back(member.name, nullptr);
        } else {
            if constexpr (requires { field.empty(); })
                if (member.omitted_when_empty && field.empty()) return;
            object.emplace_back(member.name, Codec<T>::write(field));
        }
    }

    /// The members in declared order, after the entries already in `object`.
    static void write_members(Json::object_t& object, const R& value) {
        std::apply([&](const auto&... member) { (write_member(object, member, value), ...); }, shape.members);
    }

    static Json write(const R& value) {
        Json json(Json::value_t::object);
        auto& object = json.get_ref<Json::object_t&>();
        object.reserve(kMembers);
        write_members(object, value);
        return json;
    }
};

template <class R, class... Variants>
struct DeclaredCodec<R, TaggedShape<R, std::variant<Variants...>>> {
    static constexpr TaggedShape<R, std::variant<Variants...>> shape = R::json_record();
    static constexpr std::array<std::string_view, sizeof...(Variants)> words{Variants::json_record().name...};

    template <class V>
    static bool read_variant(Reader& reader, Value value, V& variant) {
        using C = DeclaredCodec<V, decltype(V::json_record())>;
        static_assert(C::shape.is_variant, "the variants of a tagged value are declared with record::variant");
        if (value.kind() == syntax::Kind::Object)
            return C::kMembers == 0 || reader.object_form(value, C::layout, &variant, &C::read_member_at);
        return reader.variant_elements(value, C::layout, &variant, &C::read_member_at);
    }

    template <std::size_t... I>
    static bool read_indexed(Reader& reader, Value value, std::size_t index, R& out, std::index_sequence<I...>) {
        bool read = false;
        (void)((index == I ? (read = read_variant(reader, value, (out.*shape.field).template emplace<I>()), true) : false) || ...);
        return read;
    }

    static bool read(Reader& reader, Value value, R& out) {
        std::size_t index = 0;
        if (value.kind() == syntax::Kind::Object) {
            if (!reader.tag_of_object(value, words, index)) return false;
        } else if (value.kind() == syntax::Kind::Array) {
            if (!reader.tag_of_array(value, words, index)) return false;
        } else {
            return reader.invalid_type(value, fmt::format("internally tagged enum {}", shape.name));
        }
        const std::size_t frozen = reader.freeze();
        const bool read = read_indexed(reader, value, index, out, std::index_sequence_for<Variants...>{});
        reader.thaw(frozen);
        return read;
    }

    static Json write(const R& value) {
        return std::visit(
            [](const auto& variant) {
                using V = std::decay_t<decltype(variant)>;
                using C = DeclaredCodec<V, decltype(V::json_record())>;
                Json json(Json::value_t::object);
                auto& object = json.get_ref<Json::object_t&>();
                object.reserve(C::kMembers + 1);
                object.emplace_back(kTagKey, C::shape.name);
                C::write_members(object, variant);
                return json;
            },
            value.*shape.field);
    }
};

/// Reads the value (at the empty path) as a T: the record, or the failure that ended the read.
template <class T>
quorvane_core::Result<T, error::ReadFailure> read(Value value) {
    Reader reader;
    T out{};
    if (!Codec<T>::read(reader, value, out)) return quorvane_core::fail(reader.take_failure());
    return out;
}

/// The value as JSON, object keys in declared order.
template <class T>
Json to_json(const T& value) {
    return Codec<T>::write(value);
}

}  // namespace quorvane_json::record
