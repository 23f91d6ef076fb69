#pragma once

// How a JSON record is declared: its members in declared order (which is also the written order
// and the element order of its array form), each with its key, the field it fills and whether it
// is required, optional or defaulted. The readers and writers of every record are generated from
// these declarations (convert.hpp); nothing is written by hand per record.
//
//     struct PointsDto {
//         std::int64_t numerator = 0;
//         std::uint64_t denominator = 0;
//         static constexpr auto json_record() {
//             return record::object<PointsDto>("PointsDto", record::required("numerator", &PointsDto::numerator),
//                                              record::required("denominator", &PointsDto::denominator));
//         }
//     };
//
// A tagged value is a struct holding a std::variant of its variants, each variant a struct
// declared with `record::variant` and its word; the word stands under the key "kind":
//
//     struct WinDto { static constexpr auto json_record() { return record::variant<WinDto>("WIN"); } };
//     struct SpecialDto {
//         std::string code;
//         static constexpr auto json_record() { return record::variant<SpecialDto>("SPECIAL", record::required("code", &SpecialDto::code)); }
//     };
//     struct NominalOutcomeDto {
//         std::variant<WinDto, SpecialDto> value;
//         static constexpr auto json_record() { return record::tagged<NominalOutcomeDto>("NominalOutcomeDto", &NominalOutcomeDto::value); }
//     };
//
// (Variants nested inside the tagged struct must have no default member initializers: the
// std::variant member needs them default-constructible before the enclosing struct is complete.)
//
// A plain enumeration is written as one of its words; declare the words, in the order of the
// enumerators (0, 1, ...), with a function found by argument-dependent lookup:
//
//     enum class ProvenanceDto : std::uint8_t { Generated, Manual, ManualOverride };
//     constexpr auto json_words(ProvenanceDto) {
//         return record::words<ProvenanceDto>("ProvenanceDto", "GENERATED", "MANUAL", "MANUAL_OVERRIDE");
//     }

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>

#include "quorvane_json/record/reader.hpp"

namespace quorvane_json::record {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

/// One member of a record: its key, the field it fills, its presence, and how an absent value is
/// written.
template <class R, class T>
struct Member {
    std::string_view name;
    T R::*field;
    Presence presence;
    /// Optional members: an absent value is written as null instead of being left out.
    bool null_when_absent = false;
    /// Defaulted members: an empty value is left out instead of being written.
    bool omitted_when_empty = false;

};

template <class R, class T>
constexpr Member<R, T> required(std::string_view name, T R::*field) {
    static_assert(!is_optional_v<T>, "a required member is not a std::optional");
    return {name, field, Presence::Required};
}

template <class R, class T>
constexpr Member<R, std::optional<T>> optional(std::string_view name, std::optional<T> R::*field) {
    return {name, field, Presence::Optional};
}

/// An optional member written as null when it has no value (the records of the command replies
/// write every key).
template <class R, class T>
constexpr Member<R, std::optional<T>> optional_written_null(std::string_view name, std::optional<T> R::*field) {
    Member<R, std::optional<T>> member = optional(name, field);
    member.null_when_absent = true;
    return member;
}

/// A member that may be left out, taking the value the record is made with (for a list, the
/// empty list); written always.
template <class R, class T>
constexpr Member<R, T> defaulted(std::string_view name, T R::*field) {
    static_assert(!is_optional_v<T>, "a defaulted member is not a std::optional");
    return {name, field, Presence::Defaulted};
}

/// A defaulted member that is written only when it is not empty.
template <class R, class T>
constexpr Member<R, T> defaulted_omitted_when_empty(std::string_view name, T R::*field) {
    Member<R, T> member = defaulted(name, field);
    member.omitted_when_empty = true;
    return member;
}

/// A record: an object of its members, or an array of them in declared order.
template <class R, class... Ms>
struct ObjectShape {
    /// The record's name ("struct NAME" in descriptions); a variant's word.
    std::string_view name;
    std::tuple<Ms...> members;
    /// Keys that name no member are passed over instead of refused.
    bool ignore_unknown = false;
    /// One variant of a tagged value.
    bool is_variant = false;

    constexpr ObjectShape ignoring_unknown_keys() const {
        ObjectShape copy = *this;
        copy.ignore_unknown = true;
        return copy;
    }
};

template <class R, class... Ms>
constexpr ObjectShape<R, Ms...> object(std::string_view name, Ms... members) {
    static_assert(sizeof...(Ms) <= 64, "a record has at most 64 members");
    return {name, {members...}, false, false};
}

/// One variant of a tagged value: its word and its members. A variant without members is a unit
/// form, which passes over every key but the tag.
template <class R, class... Ms>
constexpr ObjectShape<R, Ms...> variant(std::string_view word, Ms... members) {
    static_assert(sizeof...(Ms) <= 64, "a record has at most 64 members");
    return {word, {members...}, false, true};
}

/// A tagged value: `field` is a std::variant of variant structs declared with `variant`.
template <class R, class V>
struct TaggedShape {
    std::string_view name;
    V R::*field;
};

template <class R, class V>
constexpr TaggedShape<R, V> tagged(std::string_view name, V R::*field) {
    return {name, field};
}

/// The words of a plain enumeration, in the order of its enumerators.
template <class E, std::size_t N>
struct Words {
    std::string_view name;
    std::array<std::string_view, N> words;
};

template <class E, class... W>
constexpr Words<E, sizeof...(W)> words(std::string_view name, W... words) {
    static_assert(std::is_enum_v<E>, "words name the values of an enumeration");
    return {name, {std::string_view(words)...}};
}

}  // namespace quorvane_json::record
