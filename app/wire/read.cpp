/*
 * Reads single JSON values into C++ types and words the complaint when one does not fit. The
 * header's list, enumeration and record templates build on these functions and pass the first
 * complaint outward. A complaint about a length starts in about_length with an empty path, gains
 * one step in front from below at each enclosing list or record, and worded finally adds the
 * argument's key.
 */
#include "app/wire/read.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"

namespace quorvane_app::wire::read {

namespace {

using quorvane_core::fail;

/// An integer of the range [low, high] named `name`: a fraction or an exponent is a floating
/// point of the wrong type, an integer outside the range an invalid value.
template <class T>
Read<T> integer(const Json& value, std::string_view name) {
    // The largest T widened to 64 bits, so the comparison happens before any narrowing: for u32,
    // 4294967295 passes and 4294967296 falls through to the complaint.
    constexpr std::uint64_t high = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!value.is_integer()) return fail(invalid_type(value, name));
    if (const std::optional<std::uint64_t> n = value.as_unsigned(); n && *n <= high) return static_cast<T>(*n);
    // Negative numbers get here. The cast keeps the value because the one signed type used is
    // std::int64_t; a narrower one would need its own lower bound.
    if (std::numeric_limits<T>::is_signed) {
        if (const std::optional<std::int64_t> n = value.as_signed()) return static_cast<T>(*n);
    }
    return fail(Complaint{fmt::format("invalid value: integer `{}`, expected {}", value.integer_text(), name)});
}

}  // namespace

Complaint invalid_type(const Json& found, std::string_view expected) {
    return {fmt::format("invalid type: {}, expected {}", value::describe(found), expected)};
}

Read<std::string> text(const Json& value) {
    if (!value.is_string()) return fail(invalid_type(value, "a string"));
    return std::string(value.text());
}

Read<std::string> text_up_to(const Json& value, std::size_t most) {
    if (!value.is_string()) return fail(invalid_type(value, "a string"));
    const std::string_view text = value.text();
    // Counted in characters, not bytes, so accented letters do not use up the bound faster. A text
    // of exactly `most` characters is accepted.
    const std::size_t length = quorvane_application::text::characters(text);
    if (length > most)
        return fail(Complaint::about_length(fmt::format("invalid length {}", length),
                                            fmt::format(", expected a string of at most {} characters", most)));
    return std::string(text);
}

Complaint too_many_elements(std::size_t length, std::size_t most) {
    return Complaint::about_length(fmt::format("invalid length {}", length),
                                   fmt::format(", expected a sequence of at most {} elements", most));
}

Complaint Complaint::about_length(std::string head, std::string_view tail) {
    Complaint complaint(std::move(head));
    // Taken before the tail is appended, so it marks the end of the head: 18 for "invalid length
    // 101".
    complaint.named_at = complaint.text.size();
    complaint.text += tail;
    // Present but empty: below and worded leave a complaint without a path untouched.
    complaint.where = std::string();
    return complaint;
}

Complaint below(Complaint complaint, std::string_view step) {
    if (!complaint.where) return complaint;
    std::string& where = *complaint.where;
    // A dot goes only before a field name: "surname" under "player" gives "player.surname", "[3]"
    // under "deputyChiefArbiters" gives "deputyChiefArbiters[3]".
    if (!where.empty() && where.front() != '[') where.insert(0, 1, '.');
    where.insert(0, step);
    return complaint;
}

std::string worded(const Complaint& complaint, std::string_view key) {
    if (!complaint.where) return complaint.text;
    const std::string_view text = complaint.text;
    // below works on its own copy, so `text` still views the unchanged complaint.
    return fmt::format("{} of `{}`{}", text.substr(0, complaint.named_at), *below(complaint, key).where,
                       text.substr(complaint.named_at));
}

Read<bool> boolean(const Json& value) {
    if (!value.is_boolean()) return fail(invalid_type(value, "a boolean"));
    return value.boolean();
}

Read<std::uint32_t> u32(const Json& value) { return integer<std::uint32_t>(value, "u32"); }
Read<std::uint64_t> u64(const Json& value) { return integer<std::uint64_t>(value, "u64"); }
Read<std::int64_t> i64(const Json& value) { return integer<std::int64_t>(value, "i64"); }
Read<std::uint64_t> usize(const Json& value) { return integer<std::uint64_t>(value, "usize"); }

Complaint unknown_variant(std::string_view text, const std::vector<std::string_view>& words) {
    return {fmt::format("unknown variant `{}`, expected {}", text, value::name_list(words))};
}

namespace detail {

Complaint unknown_field(std::string_view key, const std::vector<std::string_view>& names) {
    return {fmt::format("unknown field `{}`, expected {}", key, value::name_list(names))};
}

Complaint missing_field(std::string_view name) { return {fmt::format("missing field `{}`", name)}; }

// `read` is the index of the first field that has no element and is not defaulted: 1 for three
// required fields and one element.
Complaint length_short(std::size_t read, std::string_view record, std::size_t fields) {
    return {fmt::format("invalid length {}, expected struct {} with {} elements", read, record, fields)};
}

// record calls this after reading its fields, so a bad element is reported before the surplus.
Complaint length_long(std::size_t length) {
    return {fmt::format("invalid length {}, expected fewer elements in array", length)};
}

}  // namespace detail

}  // namespace quorvane_app::wire::read
