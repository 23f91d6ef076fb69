/*
 * Joins a player's two name parts into one text with a comma and splits such a text at its first
 * comma, the second undoing the first where the column allows.
 */
#include "quorvane_trf/map/names.hpp"

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"

namespace quorvane_trf::map::names {

namespace {

std::string trimmed(std::string_view text) {
    return std::string(characters::trim_end(characters::trim_start(text).text));
}

}  // namespace

NameParts read(std::string_view name) {
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos) return {trimmed(name), {}};
    return {trimmed(name.substr(0, comma)), trimmed(name.substr(comma + 1))};
}

std::string written(const quorvane_application::types::PlayerDetails& details) {
    const bool given_name_with_comma = details.surname.empty() && details.given_name.find(',') != std::string::npos;
    if (!given_name_with_comma && (details.surname.empty() || details.given_name.empty())) return details.full_name();
    std::string name = details.surname + ", " + details.given_name;
    // The width is compared with characters::count and not with the byte length. A text still too
    // wide without the blank is returned uncut.
    if (characters::count(name) <= layout::kName.width) return name;
    return details.surname + "," + details.given_name;
}

}  // namespace quorvane_trf::map::names
