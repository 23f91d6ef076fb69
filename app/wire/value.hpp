#pragma once

// The JSON value of the command channel: the arguments the page sends, parsed once per request
// by the JSON library's strict parser and read through this view. An object's members are
// taken in ascending key order, byte by byte, and of a key the text repeats only the last value
// counts, so readers examine members in key order whatever order the page wrote them in. A
// number written with a fraction or an exponent is a floating-point number even when its value
// is whole ("2.0", "1e3"); one written without them is an integer however large, so that a
// reader refuses 2^64 as an integer out of its range.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/result.hpp"
#include "quorvane_json/syntax/document.hpp"

namespace quorvane_app::wire::value {

using quorvane_json::syntax::Document;
using quorvane_json::syntax::Kind;

/// A value of a parsed request. It refers into its document, which must outlive it.
class Json {
public:
    explicit Json(quorvane_json::syntax::Value value) : value_(value) {}

    Kind kind() const { return value_.kind(); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Boolean; }
    bool is_integer() const { return kind() == Kind::Integer; }
    bool is_float() const { return kind() == Kind::Float; }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    /// Boolean only.
    bool boolean() const { return value_.boolean(); }
    /// Integer only: the value when it is not negative.
    std::optional<std::uint64_t> as_unsigned() const { return value_.as_unsigned(); }
    /// Integer only: the value when it fits a signed 64-bit integer.
    std::optional<std::int64_t> as_signed() const { return value_.as_signed(); }
    /// Integer only: the value in decimal.
    std::string integer_text() const { return value_.integer_text(); }
    /// Float only.
    double number() const { return value_.number(); }
    /// Float only: the number in its shortest decimal form ("9.5", "2.0", "1e300").
    std::string float_text() const { return value_.float_text(); }
    /// String only: the decoded text.
    std::string_view text() const { return value_.text(); }

    struct Member;
    /// Array only: the elements in order.
    std::vector<Json> elements() const;
    /// Object only: the members in ascending key order, the last of a repeated key alone.
    std::vector<Member> members() const;
    /// Object only: the value of the key's last member; none without one.
    std::optional<Json> find(std::string_view key) const;

    /// The value as JSON text: a container as it stands in the request, any other value
    /// written anew.
    std::string json_text() const;

private:
    quorvane_json::syntax::Value value_;
};

struct Json::Member {
    std::string_view key;
    Json value;
};

/// Why a text is not JSON: a sentence naming the line and column where reading stopped.
struct ParseError {
    std::string text;
};

/// The document of a JSON text, or why the text is not one. Its values refer into it, so it
/// stays where it is while they are used.
quorvane_core::Result<Document, ParseError> parse(std::string_view text);

/// A found value as the failure texts describe it: "null", "boolean `true`", "integer `-1`",
/// "floating point `9.5`", "string \"x\"", "sequence" or "map".
std::string describe(const Json& value);

/// Accepted names in a failure text, in the order given: "`a`", "`a` or `b`", "one of `a`, `b`,
/// `c`".
std::string name_list(const std::vector<std::string_view>& names);

}  // namespace quorvane_app::wire::value
