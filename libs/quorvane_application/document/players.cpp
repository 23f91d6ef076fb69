/*
 * Brings the players of a content into the current shape and records what had to be decided on the
 * way. read_players copies players already in that shape; earlier records it takes in order,
 * splitting the name, filling in the details and adding a notice where the split or the title was
 * uncertain. quoted_literal prepares the names and titles for those messages, and uses printable
 * to find characters that would not show.
 */
#include "quorvane_application/document/players.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <fmt/format.h>

namespace quorvane_application::document::players {

namespace {

using problems::DocumentNotice;
using quorvane_core::arguments::Argument;

/// Whether the character is shown as itself: not a control, format, private-use, surrogate or
/// unassigned character, nor a line or paragraph separator, nor a space other than U+0020.
bool printable(UChar32 c) {
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: return false;
        case U_SPACE_SEPARATOR: return c == 0x20;
        default: return true;
    }
}

}  // namespace

std::string quoted_literal(std::string_view text) {
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        // Moves i past the bytes it read and makes c negative when they are not well-formed, so
        // the bytes from start up to i belong to this step.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) c = 0xFFFD;  // not UTF-8: the replacement character
        // The continue in these cases goes on with the while loop, which skips the general output
        // below.
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case 0: out += "\\0"; continue;
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            default: break;
        }
        if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || !printable(c)) {
            out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        } else if (c == 0xFFFD && text.substr(static_cast<std::size_t>(start), 3) != "\xEF\xBF\xBD") {
            // Here c was set to U+FFFD because the bytes were malformed, and one replacement
            // character takes their place. A U+FFFD really present in the text fails the test
            // above and is copied like other characters.
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    out += '"';
    return out;
}

ReadPlayers read_players(const content::DocumentPlayers& players) {
    if (const auto* current = std::get_if<content::DocumentPlayers::Current>(&players.players)) return {*current, {}};

    const auto& earlier = std::get<content::DocumentPlayers::Earlier>(players.players);
    ReadPlayers read;
    read.players.reserve(earlier.size());
    // The index goes into the notice paths. Each record yields exactly one player, so the same
    // index also finds the player in the result.
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const auto& [id, record] = earlier[i];
        const Argument player = Argument::participant("player", id.value());

        types::SplitName name = types::split_earlier_name(record.name);
        if (name.split_without_comma) {
            read.notices.emplace_back(
                fmt::format("players[{}].name", i), "APP_NAME_SPLIT_WITHOUT_COMMA",
                fmt::format("the name {} has no comma; it was split at its last word into the surname {} and the "
                            "given name {}",
                            quoted_literal(record.name), quoted_literal(name.surname), quoted_literal(name.given_name)),
                std::vector<Argument>{player, Argument::text("name", record.name),
                                      Argument::text("surname", name.surname),
                                      Argument::text("given_name", name.given_name)});
        }

        types::PlayerDetails details;
        // The parts of the name are moved out only now, because the notice above still quotes
        // them.
        details.surname = std::move(name.surname);
        details.given_name = std::move(name.given_name);
        // The earlier shape has a single rating; it becomes the international one, and no national
        // rating is set.
        details.international_rating = record.rating;
        details = std::move(details)
                      .with_title_text(record.title)
                      .with_federation(record.federation)
                      .with_fide_id(record.fide_id)
                      .with_sex(record.sex)
                      .with_birth_date(record.birth_date);

        // A text still held here means that with_title_text did not recognise the title. For one
        // player, this notice comes after the one about the name.
        if (details.title_text) {
            read.notices.emplace_back(
                fmt::format("players[{}].title", i), "APP_TITLE_NOT_RECOGNIZED",
                fmt::format("the title {} is none of FIDE's titles; it is kept, with no title, until a title is chosen",
                            quoted_literal(*details.title_text)),
                std::vector<Argument>{player, Argument::text("title", *details.title_text)});
        }
        read.players.emplace_back(id, std::move(details));
    }
    return read;
}

}  // namespace quorvane_application::document::players
