#pragma once

// The state of one record read over a parsed text: the path of the value being read, and the one
// failure that ends the read. Every reading step returns false once it has recorded its failure,
// and its callers return false at once, so the first problem met is the one reported.
//
// The object and array forms of a record, words and tags are read here, once for every record
// type: a record's declaration (shape.hpp) only supplies its names and how to read each member.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_json/error.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_json::record {

using syntax::Value;

/// The member of a tagged value that holds its variant's word.
inline constexpr std::string_view kTagKey = "kind";

enum class Presence : std::uint8_t {
    /// The member must be given; null is a value of the wrong type.
    Required,
    /// The member may be absent or null; both leave it without a value.
    Optional,
    /// The member may be absent and then takes its default; given, it must be a value of its
    /// type (null is refused).
    Defaulted,
};

/// What the object and array forms need to know of a record, apart from reading each member.
struct Layout {
    /// The record's name in descriptions ("struct PointsDto"); a variant's word.
    std::string_view name;
    /// The member names (JSON keys), in declared order.
    std::span<const std::string_view> names;
    std::span<const Presence> presences;
    /// Pass over keys that name no member instead of refusing them.
    bool ignore_unknown;
    /// A key passed over in the object form (a tagged value's tag), or empty.
    std::string_view skip;
};

class Reader {
public:
    /// Reads the value as member `index` of the record; false after recording a failure.
    using ReadMember = bool (*)(Reader& reader, Value value, std::size_t index, void* record);

    // The path: a member key or an array index entered, then left again.
    void enter(std::string_view key) { segments_.push_back({key, 0, false}); }
    void enter(std::size_t index) { segments_.push_back({{}, index, true}); }
    void leave() { segments_.pop_back(); }
    /// From here on, failures stand at the current path whatever is entered below it (the other
    /// members of a tagged value); gives what `thaw` needs to undo it.
    std::size_t freeze();
    void thaw(std::size_t previous) { frozen_ = previous; }
    /// The path of the value being read (the frozen one when frozen).
    std::string path() const;

    // Reading the two forms of a record. `record` is the record being filled; absent optional and
    // defaulted members keep the value it was made with.
    bool object_form(Value object, const Layout& layout, void* record, ReadMember read_member);
    bool array_form(Value array, const Layout& layout, void* record, ReadMember read_member);
    /// The members of a tagged value's variant given in the array form: the elements after the
    /// tag, exactly as many as the variant has members (trailing optional ones may be left off).
    bool variant_elements(Value array, const Layout& layout, void* record, ReadMember read_member);

    /// A word of a plain enumeration: a string that is one of the words, or an object with one
    /// member whose key is the word and whose value is null. Gives the word's index. A number,
    /// flag, null or array is a failure of the text (JSN_SYNTAX, no path), but among the members
    /// of a tagged value a value of the wrong type.
    bool word(Value value, std::span<const std::string_view> words, std::size_t& index);
    /// The tag of a tagged value given as an object: read where it stands among the members,
    /// refused when missing, repeated, not a string or not one of the words. Gives its index.
    bool tag_of_object(Value object, std::span<const std::string_view> words, std::size_t& index);
    /// The tag of a tagged value given as an array: its first element.
    bool tag_of_array(Value array, std::span<const std::string_view> words, std::size_t& index);

    // Failures, each at the current path unless said otherwise; each returns false.
    /// A JSON type the value does not take; `expected` names what it should be ("u32", "a
    /// string", "struct PointsDto").
    bool invalid_type(Value found, std::string_view expected);
    /// An integer outside the range of `expected` ("u32").
    bool out_of_range(Value found, std::string_view expected);
    /// Any other refusal of the value, described in words, at the value's position.
    bool invalid_value(Value at, std::string description);
    /// The same, noticed at a byte offset (the end of an array, say).
    bool invalid_value_at(std::size_t offset, const syntax::Document& document, std::string description);
    /// A key that names no member: at the path followed by the key (unless frozen).
    bool unknown_field(Value key, std::span<const std::string_view> names);
    /// A member given twice: at the object's path.
    bool repeated_field(Value key);
    /// A required member missing: at the path followed by the member's name, positioned where
    /// its absence was noticed (the object's end).
    bool missing_field(std::string_view name, std::size_t offset, const syntax::Document& document);
    /// A word that is none of the words (`word` is a string value or an object's key).
    bool unknown_variant(Value word, std::span<const std::string_view> words);

    /// The failure recorded, if any.
    const std::optional<error::ReadFailure>& failure() const { return failure_; }
    error::ReadFailure take_failure();

private:
    struct Segment {
        std::string_view key;
        std::size_t index;
        bool is_index;
    };

    static constexpr std::size_t kNotFrozen = static_cast<std::size_t>(-1);

    std::string path_of(std::size_t segments) const;
    std::string member_path(std::string_view name) const;
    bool record(error::ReadFailure failure);

    std::vector<Segment> segments_;
    std::size_t frozen_ = kNotFrozen;
    std::optional<error::ReadFailure> failure_;
};

/// How a found value is named in descriptions: null, boolean `true`, integer `5`, floating point
/// `1.5`, string "x", sequence, map.
std::string describe(Value value);

/// A list of names as descriptions write it: `a`; `a` or `b`; one of `a`, `b`, `c`.
std::string name_list(std::span<const std::string_view> names);

}  // namespace quorvane_json::record
