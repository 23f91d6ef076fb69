/*
 * Appends JSON tokens to one growing string, with a single flag deciding where commas go. Values,
 * keys and opening brackets first pass through separate(), which writes the comma owed after an
 * earlier sibling. Keys and opening brackets then clear the flag, and closing brackets set it.
 * That one flag serves every depth, so callers must pair begin with end and follow each key with
 * one value.
 */
#include "app/wire/writer.hpp"

#include <variant>

#include <fmt/format.h>

namespace quorvane_app::wire::writer {

namespace {

using namespace quorvane_core::arguments;

/// Whether the byte needs an escape: the quotation mark, the reverse solidus, a control byte.
constexpr bool needs_escape(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// Copies unescaped bytes in runs, not singly. For a"b the quote at index 1 flushes a, run becomes
// 2, and the final append copies b.
void escape_into(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t run = 0;  // the start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!needs_escape(c)) continue;
        out.append(text, run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const auto byte = static_cast<unsigned char>(c);
                out += "\\u00";
                out.push_back(kHex[byte >> 4]);
                out.push_back(kHex[byte & 0xf]);
            }
        }
    }
    // If the last byte was escaped, run equals text.size() and this appends nothing.
    out.append(text, run, text.size() - run);
    out.push_back('"');
}

// Recurses for nested lists. The final branch takes every remaining alternative, so each of those
// must have a text member to compile.
void put_value(JsonWriter& w, const ArgumentValue& value) {
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, IntArgument>) {
                w.number(held.value);
            } else if constexpr (std::is_same_v<T, PointsArgument>) {
                w.begin_object();
                member(w, "numerator", held.numerator);
                member(w, "denominator", held.denominator);
                w.end_object();
            } else if constexpr (std::is_same_v<T, ParticipantArgument>) {
                w.begin_object();
                member(w, "id", held.id);
                member(w, "tpn", held.tpn);
                member(w, "name", held.name);
                w.end_object();
            } else if constexpr (std::is_same_v<T, KeywordArgument>) {
                w.string(held.word);
            } else if constexpr (std::is_same_v<T, ListArgument>) {
                w.begin_array();
                for (const ArgumentValue& item : held.items) put_value(w, item);
                w.end_array();
            } else {
                w.string(held.text);
            }
        },
        value.value);
}

}  // namespace

void JsonWriter::separate() {
    if (comma_) out_.push_back(',');
    // In [1,2] the bracket clears the flag, 1 goes out bare and sets it, and 2 gets the comma.
    comma_ = true;
}

void JsonWriter::null() {
    separate();
    out_ += "null";
}

void JsonWriter::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void JsonWriter::number(std::uint64_t value) {
    separate();
    const fmt::format_int digits(value);
    out_.append(digits.data(), digits.size());
}

void JsonWriter::number(std::int64_t value) {
    separate();
    const fmt::format_int digits(value);
    out_.append(digits.data(), digits.size());
}

void JsonWriter::string(std::string_view text) {
    separate();
    escape_into(out_, text);
}

// Counts as one value, so an empty text would leave a comma or key with nothing after it.
void JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
}

void JsonWriter::begin_object() {
    separate();
    out_.push_back('{');
    comma_ = false;
}

void JsonWriter::end_object() {
    out_.push_back('}');
    // Set here because an empty object leaves the flag cleared, and the next sibling still needs
    // its comma.
    comma_ = true;
}

void JsonWriter::key(std::string_view name) {
    separate();
    escape_into(out_, name);
    out_.push_back(':');
    // Keeps a comma from landing between the colon and the value.
    comma_ = false;
}

void JsonWriter::begin_array() {
    separate();
    out_.push_back('[');
    comma_ = false;
}

void JsonWriter::end_array() {
    out_.push_back(']');
    comma_ = true;
}

std::string json_string(std::string_view text) {
    std::string out;
    // Room for the two quotes; escapes may still make the string grow.
    out.reserve(text.size() + 2);
    escape_into(out, text);
    return out;
}

void put_arguments(JsonWriter& w, const std::vector<Argument>& arguments) {
    w.begin_array();
    for (const Argument& argument : arguments) {
        w.begin_object();
        member(w, "name", argument.name);
        member(w, "kind", argument.value.kind().display());
        w.key("value");
        put_value(w, argument.value);
        w.end_object();
    }
    w.end_array();
}

}  // namespace quorvane_app::wire::writer
