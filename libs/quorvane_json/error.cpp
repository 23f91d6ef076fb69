/*
 * Builds, moves, orders and prints the field errors of the JSON layer, and turns a reader's
 * failure into typed arguments. The factories work in two steps: the constructor takes path, code
 * and message and drops a code repeated at the start of the message, then with_arguments puts the
 * argument list in place. CodecError applies the same operations across its list without
 * reordering it.
 */
#include "quorvane_json/error.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace quorvane_json::error {

using quorvane_core::arguments::ArgumentValue;
using quorvane_core::arguments::ListArgument;
using quorvane_core::arguments::ScalarKind;
using quorvane_core::arguments::TextArgument;

FieldError::FieldError(std::string path, std::string_view code, std::string_view message)
    : path_(std::move(path)), code_(code), message_(quorvane_core::arguments::without_code(code, message)) {}

FieldError FieldError::missing_field(std::string path, std::string_view message) {
    // A view into path, narrowed by two cuts: "rounds[2].seats[1]" becomes "seats[1]", then
    // "seats". A path without a dot or a bracket skips that cut.
    std::string_view name = path;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (const auto bracket = name.find('['); bracket != std::string_view::npos) name = name.substr(0, bracket);
    // The name must be copied before the return below, because it points into path, which is moved
    // away there.
    std::vector<Argument> arguments{{"field", {TextArgument{std::string(name)}}}};
    return FieldError(std::move(path), kMissingField, message).with_arguments(std::move(arguments));
}

FieldError FieldError::of(std::string path, const FieldError& error) {
    return FieldError(std::move(path), error.code_, error.message_).with_arguments(error.arguments_);
}

FieldError FieldError::with_arguments(std::vector<Argument> arguments) const& {
    FieldError copy = *this;
    copy.arguments_ = std::move(arguments);
    return copy;
}

FieldError FieldError::with_arguments(std::vector<Argument> arguments) && {
    arguments_ = std::move(arguments);
    return std::move(*this);
}

std::string FieldError::display() const {
    return fmt::format("{}: {} [{}]", path_.empty() ? "(document)" : path_, message_, code_);
}

namespace {

std::strong_ordering compare(const Argument& a, const Argument& b) {
    if (auto order = a.name.compare(b.name) <=> 0; order != 0) return order;
    return a.value <=> b.value;
}

}  // namespace

std::strong_ordering FieldError::operator<=>(const FieldError& other) const {
    // The order is bytewise, so "rounds[10]" sorts before "rounds[2]": '1' is below '2'. Sorted
    // errors need not follow the round numbers.
    if (auto order = path_.compare(other.path_) <=> 0; order != 0) return order;
    if (auto order = code_.compare(other.code_) <=> 0; order != 0) return order;
    if (auto order = message_.compare(other.message_) <=> 0; order != 0) return order;
    return std::lexicographical_compare_three_way(arguments_.begin(), arguments_.end(), other.arguments_.begin(),
                                                  other.arguments_.end(), compare);
}

bool FieldError::operator==(const FieldError& other) const {
    return path_ == other.path_ && code_ == other.code_ && message_ == other.message_ &&
           arguments_ == other.arguments_;
}

CodecError CodecError::with_arguments(std::vector<Argument> arguments) && {
    // With no error or several, the given arguments are dropped.
    if (errors_.size() == 1) errors_[0] = std::move(errors_[0]).with_arguments(std::move(arguments));
    return std::move(*this);
}

// "rounds[2]" under "snapshot" becomes "snapshot.rounds[2]"; an empty path becomes "snapshot",
// without a trailing dot.
CodecError CodecError::under(std::string_view section) const {
    std::vector<FieldError> moved;
    moved.reserve(errors_.size());
    for (const FieldError& error : errors_)
        moved.push_back(FieldError::of(error.path().empty() ? std::string(section)
                                                             : fmt::format("{}.{}", section, error.path()),
                                       error));
    return CodecError(std::move(moved));
}

std::string CodecError::display() const {
    std::string text;
    // The line feed goes in front of each error but the first, so an empty list gives an empty
    // text.
    for (std::size_t i = 0; i < errors_.size(); ++i) {
        if (i > 0) text.push_back('\n');
        text += errors_[i].display();
    }
    return text;
}

std::vector<Argument> parse_arguments(const ReadFailure& failure) {
    constexpr std::uint64_t kCap = std::numeric_limits<std::uint32_t>::max();
    std::vector<Argument> arguments;
    if (failure.position) {
        arguments.push_back(Argument::integer("line", static_cast<std::int64_t>(std::min(failure.position->line, kCap))));
        // Capping comes before the cast, so a column of 5000000000 is reported as 4294967295 and
        // always fits the signed integer. Only the column is raised to 1; a line of 0 stays 0.
        const std::uint64_t column = std::max<std::uint64_t>(std::min(failure.position->column, kCap), 1);
        arguments.push_back(Argument::integer("column", static_cast<std::int64_t>(column)));
    }
    if (failure.field) arguments.push_back({"field", {TextArgument{*failure.field}}});
    // Without accepted words the argument is left out, not sent as an empty list.
    if (!failure.expected.empty()) {
        ListArgument words{ScalarKind::Text, {}};
        for (const std::string& word : failure.expected) words.items.push_back({TextArgument{word}});
        arguments.push_back({"expected", {std::move(words)}});
    }
    return arguments;
}

}  // namespace quorvane_json::error
