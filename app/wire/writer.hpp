#pragma once

// The compact JSON of the command channel, written straight into one growing text: no blanks
// or line breaks between tokens, object keys in the order the caller writes them. Texts are
// escaped as the page's reader expects and no more: the quotation mark and the reverse solidus
// with a reverse solidus; U+0008, U+0009, U+000A, U+000C and U+000D as \b, \t, \n, \f and \r;
// every other character below U+0020 as \u00 and two lower-case hexadecimal digits; everything
// else, U+007F and all of Unicode beyond ASCII included, as it stands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/arguments.hpp"

namespace quorvane_app::wire::writer {

class JsonWriter {
public:
    /// The text written so far.
    const std::string& text() const { return out_; }
    std::string take() && { return std::move(out_); }

    void null();
    void boolean(bool value);
    void number(std::uint64_t value);
    void number(std::int64_t value);
    void string(std::string_view text);
    /// A text that already is JSON, copied as it stands.
    void raw(std::string_view json);

    void begin_object();
    void end_object();
    /// The key of the next member; its value follows.
    void key(std::string_view name);
    void begin_array();
    void end_array();

private:
    void separate();
    std::string out_;
    bool comma_ = false;  // a value was written at this level: the next one needs a comma
};

/// The text as a JSON string, quoted and escaped.
std::string json_string(std::string_view text);

// The values every record is made of. A record writes itself through `put(JsonWriter&, const
// Record&)`; the generic overloads below then write it at any depth, in lists and as null when
// absent.

inline void put(JsonWriter& w, bool value) { w.boolean(value); }
inline void put(JsonWriter& w, std::uint32_t value) { w.number(std::uint64_t{value}); }
inline void put(JsonWriter& w, std::uint64_t value) { w.number(value); }
inline void put(JsonWriter& w, std::int64_t value) { w.number(value); }
inline void put(JsonWriter& w, std::string_view text) { w.string(text); }
inline void put(JsonWriter& w, const std::string& text) { w.string(text); }
inline void put(JsonWriter& w, const char* text) { w.string(text); }

template <class T>
void put(JsonWriter& w, const std::optional<T>& value) {
    if (value) {
        put(w, *value);
    } else {
        w.null();
    }
}

template <class T>
void put(JsonWriter& w, const std::vector<T>& values) {
    w.begin_array();
    for (const T& value : values) put(w, value);
    w.end_array();
}

/// One member of an object: its key and its value.
template <class T>
void member(JsonWriter& w, std::string_view key, const T& value) {
    w.key(key);
    put(w, value);
}

/// A list of error arguments as the page reads them everywhere: an array of argument records
/// {name, kind, value} with their keys in declared order; a participant value is {id, tpn,
/// name} (null where the pairing number or the name is unknown), a points value {numerator,
/// denominator}, a keyword its word, a list an array of such values.
void put_arguments(JsonWriter& w, const std::vector<quorvane_core::arguments::Argument>& arguments);

}  // namespace quorvane_app::wire::writer
