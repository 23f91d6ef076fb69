/*
 * Builds, names, orders and rewrites the typed arguments that a refusal carries. The static
 * factories wrap plain inputs into one variant alternative each; counts and integer lists pass
 * through saturating_int, and keywords through choose_keyword. Comparison and kind() both work
 * from the variant's index, so the order of its alternatives and that of ScalarKind must stay in
 * step. map_participants builds a new argument and leaves the original untouched. Argument names
 * and keyword sets are held as views, so their storage must outlive the argument.
 */
#include "quorvane_core/base/arguments.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::arguments {

std::string_view word(ScalarKind kind) {
    switch (kind) {
        case ScalarKind::Int: return "int";
        case ScalarKind::Points: return "points";
        case ScalarKind::Participant: return "participant";
        case ScalarKind::Text: return "text";
        case ScalarKind::Keyword: return "keyword";
        case ScalarKind::Parameter: return "parameter";
        case ScalarKind::Code: return "code";
        case ScalarKind::Path: return "path";
    }
    // Reached only by a value outside the enumerators; it throws a Defect, so the function never
    // runs off its end.
    unreachable("a case of the switch on kind");
}

std::string ArgumentKind::display() const {
    return list ? fmt::format("list<{}>", word(scalar)) : std::string(word(scalar));
}

bool KeywordArgument::operator==(const KeywordArgument& other) const {
    // The sets are compared by content, not by address, so equal lists stored in different places
    // count as equal, in agreement with the ordering below.
    return word == other.word && std::ranges::equal(set, other.set);
}

std::strong_ordering KeywordArgument::operator<=>(const KeywordArgument& other) const {
    if (auto order = word <=> other.word; order != 0) return order;
    return std::lexicographical_compare_three_way(set.begin(), set.end(), other.set.begin(),
                                                  other.set.end());
}

bool ListArgument::operator==(const ListArgument& other) const {
    return of == other.of && items == other.items;
}

std::strong_ordering ListArgument::operator<=>(const ListArgument& other) const {
    if (auto order = of <=> other.of; order != 0) return order;
    return std::lexicographical_compare_three_way(items.begin(), items.end(), other.items.begin(),
                                                  other.items.end());
}

std::strong_ordering ArgumentValue::operator<=>(const ArgumentValue& other) const {
    // Unequal indexes settle the order here, so std::get below always asks for the alternative
    // that the other value holds.
    if (auto order = value.index() <=> other.value.index(); order != 0) return order;
    return std::visit(
        [&](const auto& mine) -> std::strong_ordering {
            using Case = std::decay_t<decltype(mine)>;
            return mine <=> std::get<Case>(other.value);
        },
        value);
}

ArgumentKind ArgumentValue::kind() const {
    if (const auto* list = std::get_if<ListArgument>(&value)) return {true, list->of};
    // The cast holds because the first eight alternatives stand in the order of ScalarKind: a
    // ParticipantArgument has index 2, which is ScalarKind::Participant. The list, at index 8, has
    // no scalar kind and has already returned.
    return {false, static_cast<ScalarKind>(value.index())};
}

Argument Argument::integer(std::string_view name, std::int64_t value) {
    return {name, {IntArgument{value}}};
}

Argument Argument::count(std::string_view name, std::uint64_t value) {
    return {name, {IntArgument{saturating_int(value)}}};
}

Argument Argument::points(std::string_view name, std::int64_t numerator, std::uint64_t denominator) {
    return {name, {PointsArgument{numerator, denominator}}};
}

Argument Argument::participant(std::string_view name, std::uint64_t id) {
    return {name, {ParticipantArgument{id, std::nullopt, std::nullopt}}};
}

Argument Argument::participants(std::string_view name, std::span<const std::uint64_t> ids) {
    ListArgument list{ScalarKind::Participant, {}};
    list.items.reserve(ids.size());
    for (std::uint64_t id : ids) list.items.push_back({ParticipantArgument{id, std::nullopt, std::nullopt}});
    return {name, {std::move(list)}};
}

Argument Argument::parameter(std::string_view name, std::string_view parameter) {
    return {name, {ParameterArgument{std::string(parameter)}}};
}

Argument Argument::code(std::string_view name, std::string_view code) {
    return {name, {CodeArgument{std::string(code)}}};
}

Argument Argument::path(std::string_view name, std::string_view path) {
    return {name, {PathArgument{std::string(path)}}};
}

Argument Argument::ints(std::string_view name, std::span<const std::uint64_t> values) {
    ListArgument list{ScalarKind::Int, {}};
    list.items.reserve(values.size());
    for (std::uint64_t value : values) list.items.push_back({IntArgument{saturating_int(value)}});
    return {name, {std::move(list)}};
}

// The result views an entry of `allowed` or a literal, never `value` or the local buffer, so it
// stays valid after the call. "Round-Robin" normalises to "round_robin"; a character of several
// bytes gives one '_' per byte. An allowed keyword with capitals can never match.
std::string_view choose_keyword(std::string_view value, std::span<const std::string_view> allowed) {
    if (allowed.empty()) return "other";
    std::string normalised(value.size(), '_');
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) normalised[i] = c;
        else if (c >= 'A' && c <= 'Z') normalised[i] = static_cast<char>(c - 'A' + 'a');
    }
    for (std::string_view keyword : allowed)
        if (keyword == normalised) return keyword;
    // The last entry doubles as the fallback, so the order of the list matters.
    return allowed.back();
}

Argument Argument::keyword(std::string_view name, std::string_view value,
                           std::span<const std::string_view> allowed) {
    return {name, {KeywordArgument{choose_keyword(value, allowed), allowed}}};
}

namespace {

ArgumentValue rewrite_participants(const ArgumentValue& value,
                                   const std::function<ArgumentValue(const ArgumentValue&)>& rewrite) {
    if (std::holds_alternative<ParticipantArgument>(value.value)) return rewrite(value);
    if (const auto* list = std::get_if<ListArgument>(&value.value)) {
        // The list keeps its declared kind whatever kind `rewrite` returns for its items.
        ListArgument mapped{list->of, {}};
        mapped.items.reserve(list->items.size());
        for (const ArgumentValue& item : list->items) mapped.items.push_back(rewrite_participants(item, rewrite));
        return {std::move(mapped)};
    }
    return value;
}

}  // namespace

Argument Argument::map_participants(const std::function<ArgumentValue(const ArgumentValue&)>& rewrite) const {
    return {name, rewrite_participants(value, rewrite)};
}

std::string without_code(std::string_view code, std::string_view message) {
    // The length test comes first because substr throws when its start lies past the end. With
    // code "E1", "E1: bad" gives "bad" and "E1: " gives an empty string.
    if (message.size() >= code.size() + 2 && message.substr(0, code.size()) == code &&
        message.substr(code.size(), 2) == ": ")
        return std::string(message.substr(code.size() + 2));
    return std::string(message);
}

}  // namespace quorvane_core::arguments
