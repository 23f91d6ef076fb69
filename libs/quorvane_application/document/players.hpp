#pragma once

// The players of a content in the current shape. Content versions 1 to 5 keep each player as one
// name, one rating and a title written as text; reading them decides where the name splits and
// whether the title is FIDE's, and says so in a notice wherever the older record left it open.

#include <utility>
#include <vector>

#include "quorvane_application/document/content.hpp"
#include "quorvane_application/document/problems.hpp"

namespace quorvane_application::document::players {

struct ReadPlayers {
    std::vector<std::pair<types::PlayerId, types::PlayerDetails>> players;
    std::vector<problems::DocumentNotice> notices;
};

/// A copy of players in the current shape with no notice; players in the earlier shape, each
/// upgraded in order: the name split (APP_NAME_SPLIT_WITHOUT_COMMA at "players[i].name" when it
/// was split at its last word), the earlier rating as the international one, the title text
/// recognised or kept (APP_TITLE_NOT_RECOGNIZED at "players[i].title"), federation, FIDE ID,
/// sex and birth date copied when not empty.
ReadPlayers read_players(const content::DocumentPlayers& players);

/// The text as a notice quotes it: in double quotes, with a backslash before a double quote or
/// backslash, NUL, tab, carriage return and line feed as \0, \t, \r and \n, and grapheme
/// extenders and other characters that do not print as \u{hex}.
std::string quoted_literal(std::string_view text);

}  // namespace quorvane_application::document::players
