/*
 * Answers questions about a parsed JSON text by reading its flat node list. A value is only a
 * pointer to its document and an index, so the document must stay alive and in place while values,
 * iterators or text views from it are in use. Most typed readers check the kind before they trust
 * a node's shared fields, whose meaning depends on that kind. Iteration goes from sibling to
 * sibling through the document's own stepping, and positions are worked out from the source only
 * when asked for.
 */
#include "quorvane_json/syntax/document.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::syntax {

namespace {

// Throws a defect when a caller reads a value as the wrong kind; callers are to look at `kind()`
// first.
void expect(bool holds, const char* what) {
    if (!holds) throw quorvane_core::Defect(what);
}

}  // namespace

Kind Value::kind() const { return document_->nodes_[index_].kind; }

std::size_t Value::offset() const { return document_->nodes_[index_].offset; }

Position Value::position() const { return document_->position(offset()); }

bool Value::boolean() const {
    expect(kind() == Kind::Boolean, "a JSON value read as a boolean is not one");
    return document_->nodes_[index_].flag;
}

bool Value::negative() const {
    expect(kind() == Kind::Integer, "a JSON value read as an integer is not one");
    return document_->nodes_[index_].flag;
}

// The same field holds a container's size, so the answer means something for an Integer only.
bool Value::wide() const { return document_->nodes_[index_].count != 0; }

std::optional<std::uint64_t> Value::as_unsigned() const {
    if (negative() || wide()) return std::nullopt;
    return document_->nodes_[index_].bits;
}

std::optional<std::int64_t> Value::as_signed() const {
    if (wide()) return std::nullopt;
    const std::uint64_t bits = document_->nodes_[index_].bits;
    if (negative()) return static_cast<std::int64_t>(bits);
    // 9223372036854775808 is one above the signed maximum: `as_unsigned` gives it, this gives
    // nothing.
    if (bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(bits);
}

std::string Value::integer_text() const {
    const Document::Node& node = document_->nodes_[index_];
    // The digits are copied from the source, sign included, because `bits` cannot hold them.
    if (wide()) return std::string(document_->source_.substr(node.offset, node.length_or_end));
    if (negative()) return fmt::format("{}", static_cast<std::int64_t>(node.bits));
    return fmt::format("{}", node.bits);
}

double Value::number() const {
    expect(kind() == Kind::Float, "a JSON value read as a fractional number is not one");
    return document_->nodes_[index_].number;
}

namespace {

/// A double in the shortest decimal form that reads back as the same number (`float_text`).
std::string shortest(double number) {
    // Infinities and NaN are written without an exponent, which the splitting below relies on
    // finding.
    if (!std::isfinite(number)) return fmt::format("{}", number);
    // The shortest digits that read back as the number: d.ddde±x.
    char buffer[64];
    // Without a precision, `to_chars` picks the fewest digits that read back exactly; at most 17
    // digits with sign, point and exponent fit the buffer easily.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::string text;
    if (scientific.front() == '-') {
        text.push_back('-');
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view written_exponent = scientific.substr(e + 1);
    // `from_chars` accepts a minus but no plus; left in place, the plus would stop the reading and
    // leave the exponent 0.
    if (written_exponent.front() == '+') written_exponent.remove_prefix(1);
    std::from_chars(written_exponent.data(), written_exponent.data() + written_exponent.size(), exponent);
    // The point stands after `point` digits: 10^(point-1) <= |number| < 10^point.
    const long point = exponent + 1;
    const long length = static_cast<long>(digits.size());
    // A whole number: 1000 comes as "1e+03", so digits "1", point 4, three zeros added. The ".0"
    // keeps it a Float when read again.
    if (point >= length && point <= 16) {
        text += digits;
        text.append(static_cast<std::size_t>(point - length), '0');
        text += ".0";
    } else if (point > 0 && point <= 16) {
        // The point falls among the digits: "9.5e+00" gives digits "95", point 1, hence "9.5".
        text += digits.substr(0, static_cast<std::size_t>(point));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(point));
    } else if (point > -5 && point <= 0) {
        // 0.00012 comes as "1.2e-04": point -3, so three zeros go before "12".
        text += "0.";
        text.append(static_cast<std::size_t>(-point), '0');
        text += digits;
    } else {
        // Too large or too small for plain writing: 2.5e16 has point 17, 1.5e-7 has point -6.
        text += digits.substr(0, 1);
        if (length > 1) text += "." + digits.substr(1);
        text += fmt::format("e{}", exponent);
    }
    return text;
}

}  // namespace

std::string Value::float_text() const { return shortest(number()); }

std::string_view Value::text() const {
    expect(kind() == Kind::String, "a JSON value read as a string is not one");
    const Document::Node& node = document_->nodes_[index_];
    // `start` counts within whichever buffer the flag selects. The reference avoids a copy, so the
    // view points into the document itself.
    const std::string& from = node.flag ? document_->decoded_ : document_->source_;
    return std::string_view(from).substr(node.start, node.length_or_end);
}

std::size_t Value::size() const {
    expect(kind() == Kind::Array || kind() == Kind::Object, "a JSON value read as a container is not one");
    return document_->nodes_[index_].count;
}

std::size_t Value::close_offset() const {
    expect(kind() == Kind::Array || kind() == Kind::Object, "a JSON value read as a container is not one");
    return document_->nodes_[index_].close;
}

Value::Elements Value::elements() const {
    expect(kind() == Kind::Array, "a JSON value read as an array is not one");
    // Contents begin right after the container's own node; an empty one ends there too, so begin
    // equals end.
    return {*document_, index_ + 1, document_->nodes_[index_].length_or_end};
}

Value::Members Value::members() const {
    expect(kind() == Kind::Object, "a JSON value read as an object is not one");
    return {*document_, index_ + 1, document_->nodes_[index_].length_or_end};
}

Value::Elements::iterator& Value::Elements::iterator::operator++() {
    index_ = document_->next(index_);
    return *this;
}

Value::Members::iterator& Value::Members::iterator::operator++() {
    index_ = document_->next(index_ + 1);  // past the key, then past the value
    return *this;
}

// Iterators must step through here: adding 1 to a container's index would enter its contents
// instead of reaching its sibling.
std::size_t Document::next(std::size_t index) const {
    const Node& node = nodes_[index];
    if (node.kind == Kind::Array || node.kind == Kind::Object) return node.length_or_end;
    return index + 1;
}

Position Document::position(std::size_t offset) const {
    // An offset past the end is taken as the end.
    const std::string_view before = std::string_view(source_).substr(0, std::min(offset, source_.size()));
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const auto lines = static_cast<std::uint64_t>(std::count(before.begin(), before.end(), '\n'));
    // Every byte that does not continue a UTF-8 sequence starts a character.
    const auto characters = static_cast<std::uint64_t>(
        std::count_if(before.begin() + static_cast<std::ptrdiff_t>(line_start), before.end(),
                      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return {lines + 1, characters + 1};
}

}  // namespace quorvane_json::syntax
