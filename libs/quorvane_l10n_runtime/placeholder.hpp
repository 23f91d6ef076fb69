#pragma once

// The named arguments of a message, each of one kind that says how the renderer inserts it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane_l10n_runtime::placeholder {

class PlaceholderValue;

/// A text from outside (a name, an error message): the renderer replaces the characters that
/// would read as markup and, on every surface but "diag", isolates it in its own direction.
struct Text {
    std::string text;
};
struct Integer {
    std::int64_t value;
};
/// Exact points as their two fields give them, not necessarily in lowest terms.
struct Points {
    std::int64_t numerator;
    std::uint64_t denominator;  // positive
};
/// An ISO date "YYYY-MM-DD", formatted by the message's DATE().
struct Date {
    std::string iso;
};
struct List {
    std::vector<PlaceholderValue> items;
};
/// A text the program made itself, inserted exactly as given.
struct Verbatim {
    std::string text;
};

class PlaceholderValue {
public:
    using Kind = std::variant<Text, Integer, Points, Date, List, Verbatim>;

    PlaceholderValue(Text value) : kind_(std::move(value)) {}
    PlaceholderValue(Integer value) : kind_(value) {}
    /// A zero denominator is a defect of the caller.
    PlaceholderValue(Points value);
    PlaceholderValue(Date value) : kind_(std::move(value)) {}
    PlaceholderValue(List value) : kind_(std::move(value)) {}
    PlaceholderValue(Verbatim value) : kind_(std::move(value)) {}

    const Kind& kind() const { return kind_; }

private:
    Kind kind_;
};

/// A message's arguments by name.
using Arguments = std::map<std::string, PlaceholderValue, std::less<>>;

/// A message's arguments as a caller lists them, in order; a name may stand more than once.
using ArgumentList = std::vector<std::pair<std::string_view, PlaceholderValue>>;

/// The arguments by name. Of several pairs with one name the last counts, as a later assignment
/// overrides an earlier one.
Arguments by_name(ArgumentList list);

}  // namespace quorvane_l10n_runtime::placeholder
