#include "quorvane_trf/error.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "quorvane_trf/characters.hpp"

namespace quorvane_trf::error {

namespace {

constexpr std::array<std::string_view, 23> kFieldKeywords = {
    "comment",    "tournament_record", "record",     "bye_record",      "bye_type",         "bye_round",
    "starting_rank", "sex",            "title",      "name",            "rating",           "federation",
    "fide_number", "birth_date",       "points",     "rank",            "opponent",         "colour",
    "result",     "number_of_rounds",  "initial_colour", "scoring_point_system", "other",
};

// The labels whose keyword differs from the label; every other label is its own keyword.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kRenamedLabels = {{
    {label::kByeType, "bye_type"},
    {label::kByeRound, "bye_round"},
    {label::kBirthDate, "birth_date"},
    {label::kFideNumber, "fide_number"},
    {label::kStartingRank, "starting_rank"},
    {label::kByeRecord, "bye_record"},
    {label::kTournamentRecord, "tournament_record"},
    {label::kInitialColour, "initial_colour"},
    {label::kNumberOfRounds, "number_of_rounds"},
    {label::kScoringPointSystem, "scoring_point_system"},
}};

constexpr std::array<std::string_view, 12> kPlainLabels = {
    label::kSex,    label::kName,   label::kRank,   label::kTitle,   label::kRecord,   label::kRating,
    label::kPoints, label::kColour, label::kResult, label::kComment, label::kOpponent, label::kFederation,
};

}  // namespace

std::string_view field_word(std::string_view field) {
    for (std::string_view plain : kPlainLabels)
        if (plain == field) return plain;
    for (const auto& [renamed, word] : kRenamedLabels)
        if (renamed == field) return word;
    return "other";
}

std::span<const std::string_view> field_keywords() { return kFieldKeywords; }

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const characters::Scalar c = characters::decode(text, at);
        switch (c.value) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\0': out += "\\0"; break;
            default:
                if (characters::is_control(c.value))
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c.value));
                else if (c.value == characters::kReplacement && c.size == 1) out += "\uFFFD";  // a stray byte
                else out.append(text.substr(at, c.size));
        }
        at += c.size;
    }
    out += '"';
    return out;
}

namespace detail {

std::string at_message(At at, std::string_view text) {
    return fmt::format("line {}, column {}: {}", at.line, at.column, text);
}

std::vector<Argument> at_arguments(At at, std::vector<Argument> more) {
    std::vector<Argument> all{Argument::count("line", at.line), Argument::count("column", at.column)};
    for (Argument& argument : more) all.push_back(std::move(argument));
    return all;
}

std::string field_text(std::string_view field, std::string_view text) { return fmt::format("{}: {}", field, text); }

Argument field_argument(std::string_view field) {
    return Argument::keyword("field", field_word(field), field_keywords());
}

}  // namespace detail

std::string UnknownRecord::message() const {
    return detail::at_message(at, "unknown record identifier " + quoted(identifier));
}

std::vector<Argument> UnknownRecord::arguments() const {
    return detail::at_arguments(at, {Argument::text("identifier", identifier)});
}

std::string FieldTooLong::message() const {
    return detail::at_message(at, detail::field_text(field, fmt::format("longer than {} characters", width)));
}

std::vector<Argument> FieldTooLong::arguments() const {
    return detail::at_arguments(at, {detail::field_argument(field), Argument::count("width", width)});
}

std::string TextTooLarge::message() const {
    return detail::at_message(at, fmt::format("the text is larger than {} bytes", limit));
}

std::vector<Argument> TextTooLarge::arguments() const {
    return detail::at_arguments(at, {Argument::count("limit", limit)});
}

}  // namespace quorvane_trf::error
