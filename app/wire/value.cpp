/*
 * Gives the argument readers an ordered view of parsed JSON and the wording for what they found.
 * parse yields the document, Json values wrap positions in it, and members settles key order and
 * repeated keys before a reader sees them. describe and name_list supply the "found" and
 * "expected" halves of the complaints.
 */
#include "app/wire/value.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/wire/writer.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace quorvane_app::wire::value {

namespace {

/// A string as the failure texts quote it: in double quotes, with quotation marks, reverse
/// solidi and control characters escaped.
std::string quote(std::string_view text) {
    // Works byte by byte; bytes from 0x80 up are copied as they are, so UTF-8 sequences stay
    // whole.
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out.push_back(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::vector<Json> Json::elements() const {
    std::vector<Json> all;
    all.reserve(value_.size());
    for (const quorvane_json::syntax::Value element : value_.elements()) all.emplace_back(element);
    return all;
}

std::vector<Json::Member> Json::members() const {
    std::vector<Member> all;
    all.reserve(value_.size());
    for (const auto member : value_.members()) all.push_back({member.key.text(), Json(member.value)});
    // Byte order of the keys; among equal keys the text's order, of which the last is kept.
    std::stable_sort(all.begin(), all.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    std::vector<Member> kept;
    kept.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Equal keys now stand side by side, so an entry followed by its own key is an earlier
        // duplicate. {"b":1,"a":2,"b":3} sorts to a:2, b:1, b:3 and keeps a:2, b:3.
        if (i + 1 < all.size() && all[i + 1].key == all[i].key) continue;
        kept.push_back(all[i]);
    }
    return kept;
}

std::optional<Json> Json::find(std::string_view key) const {
    std::optional<Json> found;
    for (const auto member : value_.members()) {
        // No early exit: a later match overwrites an earlier one, which keeps find in agreement
        // with members on repeated keys.
        if (member.key.text() == key) found = Json(member.value);
    }
    return found;
}

std::string Json::json_text() const {
    switch (kind()) {
        case Kind::Null: return "null";
        case Kind::Boolean: return boolean() ? "true" : "false";
        case Kind::Integer: return integer_text();
        case Kind::Float: return fmt::format("{}", number());
        case Kind::String: return writer::json_string(text());
        case Kind::Array:
        case Kind::Object: {
            const std::string_view source = value_.document().source();
            // The + 1 takes in the closing bracket: in {"x": [1,2]} the array runs from offset 6
            // to 10, five bytes. Spacing, key order and repeated keys stay as the page sent them.
            return std::string(source.substr(value_.offset(), value_.close_offset() - value_.offset() + 1));
        }
    }
    return "null";
}

quorvane_core::Result<Document, ParseError> parse(std::string_view text) {
    auto parsed = quorvane_json::syntax::parse(text);
    if (!parsed.ok()) {
        const auto& error = parsed.error();
        return quorvane_core::fail(ParseError{fmt::format("the arguments are not JSON text: {} at line {} column {}",
                                                          error.description, error.position.line,
                                                          error.position.column)});
    }
    return std::move(parsed).value();
}

// Scalars are shown with their value, containers by kind alone, so a complaint does not grow with
// the size of a list or object.
std::string describe(const Json& value) {
    switch (value.kind()) {
        case Kind::Null: return "null";
        case Kind::Boolean: return fmt::format("boolean `{}`", value.boolean());
        case Kind::Integer: return fmt::format("integer `{}`", value.integer_text());
        case Kind::Float: return fmt::format("floating point `{}`", value.float_text());
        case Kind::String: return "string " + quote(value.text());
        case Kind::Array: return "sequence";
        case Kind::Object: return "map";
    }
    return "map";
}

std::string name_list(const std::vector<std::string_view>& names) {
    // Reached for a record without fields, whose complaint then ends in "expected nothing".
    if (names.empty()) return "nothing";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    // From three names on, commas alone separate them, with no "or" before the last.
    std::string text = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += fmt::format("`{}`", names[i]);
    }
    return text;
}

}  // namespace quorvane_app::wire::value
