/*
 * Walks one JSON record in its object or array form, hands member values to a callback and turns
 * the first problem into a failure with a description and a position. The path is a stack of
 * entered segments, pushed before a member is read and popped right after, so a failure's path is
 * built at the moment it is recorded. For a tagged value the tag functions give the variant's
 * index; `object_form`, told to skip the tag key, or `variant_elements` can then read that
 * variant's members.
 */
#include "quorvane_json/record/reader.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::record {

using error::ReadFailure;
using Situation = error::ReadFailure::Situation;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::size_t find(std::span<const std::string_view> names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return kNone;
}

// `index` must be below 64, since a wider shift of a 64-bit integer is undefined; `object_form`
// checks the member count before using it.
std::uint64_t bit(std::size_t index) { return std::uint64_t{1} << index; }

// Makes owned strings, so a failure that carries the words does not depend on the memory behind
// the views.
std::vector<std::string> copy(std::span<const std::string_view> words) {
    return {words.begin(), words.end()};
}

}  // namespace

std::string describe(Value value) {
    switch (value.kind()) {
        case syntax::Kind::Null: return "null";
        case syntax::Kind::Boolean: return fmt::format("boolean `{}`", value.boolean());
        case syntax::Kind::Integer: return fmt::format("integer `{}`", value.integer_text());
        case syntax::Kind::Float: return fmt::format("floating point `{}`", value.float_text());
        case syntax::Kind::String: return fmt::format("string {}", quorvane_application::text::quoted(value.text()));
        case syntax::Kind::Array: return "sequence";
        case syntax::Kind::Object: return "map";
    }
    quorvane_core::unreachable("a case of the switch on a JSON value's kind");
}

std::string name_list(std::span<const std::string_view> names) {
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string list = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) list += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
    return list;
}

std::size_t Reader::freeze() {
    const std::size_t previous = frozen_;
    // A nested freeze changes nothing, so the outermost one decides the path. With two segments
    // entered the first call returns `kNotFrozen` and stores 2; a second call made deeper returns
    // 2, and thawing with that 2 leaves the outer freeze in force.
    if (frozen_ == kNotFrozen) frozen_ = segments_.size();
    return previous;
}

// Keys are joined with dots and indexes attach without one: the segments key `records`, index 3,
// key `player` give `records[3].player`.
std::string Reader::path_of(std::size_t count) const {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        const Segment& segment = segments_[i];
        if (segment.is_index) {
            fmt::format_to(std::back_inserter(path), "[{}]", segment.index);
        } else {
            if (!path.empty()) path.push_back('.');
            path.append(segment.key);
        }
    }
    return path;
}

std::string Reader::path() const { return path_of(frozen_ == kNotFrozen ? segments_.size() : frozen_); }

// For a member that has not been entered. At the root the name stands alone, without a leading
// dot.
std::string Reader::member_path(std::string_view name) const {
    std::string path = this->path();
    if (!path.empty()) path.push_back('.');
    path.append(name);
    return path;
}

bool Reader::record(ReadFailure failure) {
    if (!failure_) failure_ = std::move(failure);
    return false;
}

// To be called once, after a read has returned false, since it moves the failure's contents out. A
// step that returns false without recording breaks the reader's contract, hence the exception.
ReadFailure Reader::take_failure() {
    if (!failure_) throw quorvane_core::Defect("a record read failed without recording why");
    return std::move(*failure_);
}

bool Reader::invalid_type(Value found, std::string_view expected) {
    return record({Situation::InvalidType, path(), fmt::format("invalid type: {}, expected {}", describe(found), expected),
                   found.position(), std::nullopt, {}});
}

bool Reader::out_of_range(Value found, std::string_view expected) {
    return record({Situation::OutOfRange, path(), fmt::format("invalid value: {}, expected {}", describe(found), expected),
                   found.position(), found.integer_text(), {}});
}

bool Reader::invalid_value(Value at, std::string description) {
    return record({Situation::InvalidValue, path(), std::move(description), at.position(), std::nullopt, {}});
}

bool Reader::invalid_value_at(std::size_t offset, const syntax::Document& document, std::string description) {
    return record({Situation::InvalidValue, path(), std::move(description), document.position(offset), std::nullopt, {}});
}

bool Reader::unknown_field(Value key, std::span<const std::string_view> names) {
    const std::string_view text = key.text();
    std::string description = names.empty() ? fmt::format("unknown field `{}`, there are no fields", text)
                                            : fmt::format("unknown field `{}`, expected {}", text, name_list(names));
    // `object_form` reports the key before entering it, so the key has to be added to the path
    // here.
    std::string at = frozen_ == kNotFrozen ? member_path(text) : path();
    return record({Situation::UnknownField, std::move(at), std::move(description), key.position(), std::nullopt, {}});
}

bool Reader::repeated_field(Value key) {
    return record({Situation::RepeatedField, path(), fmt::format("duplicate field `{}`", key.text()), key.position(),
                   std::string(key.text()), {}});
}

bool Reader::missing_field(std::string_view name, std::size_t offset, const syntax::Document& document) {
    return record({Situation::MissingField, member_path(name), fmt::format("missing field `{}`", name),
                   document.position(offset), std::string(name), {}});
}

bool Reader::unknown_variant(Value word, std::span<const std::string_view> words) {
    const std::string_view text = word.text();
    std::string description = words.empty() ? fmt::format("unknown variant `{}`, there are no variants", text)
                                            : fmt::format("unknown variant `{}`, expected {}", text, name_list(words));
    return record({Situation::UnknownVariant, path(), std::move(description), word.position(), std::string(text),
                   copy(words)});
}

bool Reader::object_form(Value object, const Layout& layout, void* record, ReadMember read_member) {
    // Each member needs its own bit in `seen`, which has 64.
    if (layout.names.size() > 64) throw quorvane_core::Defect("a record declares more than 64 members");
    std::uint64_t seen = 0;
    for (const Value::Member member : object.members()) {
        const std::string_view key = member.key.text();
        // The tag is passed over before the lookup, so it is neither unknown nor counted as a
        // member; a repeated tag is for `tag_of_object` to refuse.
        if (!layout.skip.empty() && key == layout.skip) continue;
        const std::size_t index = find(layout.names, key);
        if (index == kNone) {
            if (layout.ignore_unknown) continue;
            return unknown_field(member.key, layout.names);
        }
        // Tested before `enter`, so the failure stands at the object's path, and before the read,
        // so the first value is not overwritten.
        if ((seen & bit(index)) != 0) return repeated_field(member.key);
        seen |= bit(index);
        enter(layout.names[index]);
        const bool read = read_member(*this, member.value, index, record);
        // Leaving before looking at the result keeps the path stack balanced on failure too; the
        // failure already holds its own path string.
        leave();
        if (!read) return false;
    }
    // `presences` runs parallel to `names`, so both need the same length. With members a, b, c and
    // only a and c given, `seen` is 1 + 4 = 5; 5 & 2 is 0, so a required b is reported. Of several
    // missing members the earliest declared is named.
    for (std::size_t i = 0; i < layout.names.size(); ++i)
        if (layout.presences[i] == Presence::Required && (seen & bit(i)) == 0)
            return missing_field(layout.names[i], object.close_offset(), object.document());
    return true;
}

bool Reader::array_form(Value array, const Layout& layout, void* record, ReadMember read_member) {
    const std::size_t length = array.size();
    const std::size_t members = layout.names.size();
    auto element = array.elements().begin();
    for (std::size_t i = 0; i < members; ++i) {
        if (i >= length) {
            // Only trailing optional and defaulted members may be left off.
            if (layout.presences[i] != Presence::Required) continue;
            return invalid_value_at(array.close_offset(), array.document(),
                                    fmt::format("invalid length {}, expected struct {} with {} elements", i,
                                                layout.name, members));
        }
        enter(i);
        const bool read = read_member(*this, *element, i, record);
        leave();
        if (!read) return false;
        ++element;
    }
    // `element` advanced once per member read, so here it stands on the first surplus element.
    if (length > members) {
        // One element too many is a failure of the text itself, at that element.
        const Value surplus = *element;
        // `this->` is needed because the parameter `record` hides the member function.
        return this->record({Situation::Syntax, {}, fmt::format("invalid length {}, expected fewer elements in array", length),
                             surplus.position(), std::nullopt, {}});
    }
    return true;
}

bool Reader::variant_elements(Value array, const Layout& layout, void* record, ReadMember read_member) {
    // The array must hold at least the tag, otherwise this unsigned subtraction wraps around;
    // `tag_of_array` refuses an empty one.
    const std::size_t given = array.size() - 1;  // after the tag
    const std::size_t members = layout.names.size();
    // Ends as one past the last required member. For required, optional, required, optional it is
    // 3, so 3 or 4 elements are accepted and 2 are refused, even though only two members are
    // required.
    std::size_t required = 0;
    for (std::size_t i = 0; i < members; ++i)
        if (layout.presences[i] == Presence::Required) required = i + 1;
    if (given < required || given > members)
        return invalid_value_at(array.close_offset(), array.document(),
                                fmt::format("invalid length {}, expected variant {} with {} elements", given,
                                            layout.name, members));
    auto element = array.elements().begin();
    ++element;
    for (std::size_t i = 0; i < given; ++i, ++element) {
        // The tag is element 0 of the array, so member i stands at index i + 1 in the path, though
        // the callback gets i.
        enter(i + 1);
        const bool read = read_member(*this, *element, i, record);
        leave();
        if (!read) return false;
    }
    return true;
}

// Use `index` only when the result is true: a refusal may leave it at `kNone` or unchanged.
bool Reader::word(Value value, std::span<const std::string_view> words, std::size_t& index) {
    switch (value.kind()) {
        case syntax::Kind::String:
            index = find(words, value.text());
            return index != kNone || unknown_variant(value, words);
        case syntax::Kind::Object: {
            if (value.size() != 1) return invalid_value(value, "invalid value: map, expected map with a single key");
            const Value::Member member = *value.members().begin();
            index = find(words, member.key.text());
            if (index == kNone) return unknown_variant(member.key, words);
            if (!member.value.is_null()) return invalid_type(member.value, "unit");
            return true;
        }
        default:
            // Among the buffered members of a tagged value the JSON type is judged like any
            // member's, at the tagged value's path; elsewhere a word is looked for in the text
            // itself, so anything but a string or an object is a failure of the text, at its
            // position and no path.
            if (frozen_ != kNotFrozen) return invalid_type(value, "string or map");
            return record({Situation::Syntax, {},
                           fmt::format("expected a word (string or map), found {}", describe(value)), value.position(),
                           std::nullopt, {}});
    }
}

namespace {

/// The tag's word itself: a string, one of the words.
bool tag_word(Reader& reader, Value value, std::span<const std::string_view> words, std::size_t& index) {
    if (value.kind() != syntax::Kind::String) return reader.invalid_type(value, "variant identifier");
    index = find(words, value.text());
    return index != kNone || reader.unknown_variant(value, words);
}

}  // namespace

bool Reader::tag_of_object(Value object, std::span<const std::string_view> words, std::size_t& index) {
    bool found = false;
    // The scan goes on after the tag is found, in order to notice a second one.
    for (const Value::Member member : object.members()) {
        if (member.key.text() != kTagKey) continue;
        if (found) return repeated_field(member.key);
        found = true;
        enter(kTagKey);
        const bool read = tag_word(*this, member.value, words, index);
        leave();
        if (!read) return false;
    }
    return found || missing_field(kTagKey, object.close_offset(), object.document());
}

bool Reader::tag_of_array(Value array, std::span<const std::string_view> words, std::size_t& index) {
    if (array.size() == 0) return missing_field(kTagKey, array.close_offset(), array.document());
    // The path names the tag by its key rather than as index 0, so both forms report the same path
    // for a bad tag.
    enter(kTagKey);
    const bool read = tag_word(*this, *array.elements().begin(), words, index);
    leave();
    return read;
}

}  // namespace quorvane_json::record
