#pragma once

// A player's name in the name column of a player record (columns 15 to 47): "Surname, Given
// name". Reading a record, the text before the first comma is the surname and the text after
// it the given name, each without white space at either end; without a comma the whole text is
// the surname. Writing, the export puts the two parts back so that they read the same wherever
// the column allows; where it cannot (a surname holding a comma, blanks at either end of a part,
// a given name alone), the name reads back as another and the export says so in a notice.

#include <string>
#include <string_view>

#include "quorvane_application/types.hpp"

namespace quorvane_trf::map::names {

/// The two parts of a name as a player record gives them.
struct NameParts {
    std::string surname;
    std::string given_name;
    bool operator==(const NameParts&) const = default;
};

/// The surname and given name of a player record's name text.
NameParts read(std::string_view name);

/// The name text of a player record: "Surname, Given name", or "Surname,Given name" when only
/// the blank makes it longer than the column, so that a name read from a full column (written
/// without the blank) is written back as it was. A name of one part is written alone, except a
/// given name that holds a comma, which is written after a comma (", A, B") to read back as the
/// given name it is.
std::string written(const quorvane_application::types::PlayerDetails& details);

}  // namespace quorvane_trf::map::names
