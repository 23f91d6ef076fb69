#pragma once

// The two steps around the native message renderer: the named arguments of a message become the
// renderer's argument map, and the rendered parts become one plain text. Of several arguments
// with the same name the last one counts; of the parts only the texts count, joined with
// nothing between them, and every markup tag is left out.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvane_app::text::assembly {

/// The argument map of a list of named arguments, consumed; a later pair replaces an earlier
/// one of the same name.
template <class Value>
std::unordered_map<std::string, Value> argument_map(std::vector<std::pair<std::string_view, Value>> arguments) {
    std::unordered_map<std::string, Value> map;
    map.reserve(arguments.size());
    for (auto& [name, value] : arguments) map.insert_or_assign(std::string(name), std::move(value));
    return map;
}

/// The plain text of the rendered parts, consumed. `text_of(part)` gives the text of a text part
/// and null for a markup tag. The first text part's buffer becomes the result's, so a message of
/// one text part is not copied.
template <class Part, class TextOf>
std::string plain_text(std::vector<Part> parts, TextOf text_of) {
    std::string text;
    bool first = true;
    for (Part& part : parts) {
        std::string* piece = text_of(part);
        if (!piece) continue;
        if (first) {
            text = std::move(*piece);
            first = false;
        } else {
            text += *piece;
        }
    }
    return text;
}

}  // namespace quorvane_app::text::assembly
