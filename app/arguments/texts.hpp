#pragma once

// How long the texts of the command arguments may be, by what they hold, counted in characters.
// A longer text is refused by the argument's reader ("invalid length N, expected a string of at
// most M characters") before the session is touched, so one paste into a name box can neither
// reach the tournament nor make its document too large to open again.
//
// No real tournament comes near these bounds, and they keep the texts of any document far below
// the 64 MiB a document may have: a player holds at most 2 names of kName characters, five
// details of kCode (federation, title, FIDE ID, sex, birth date) and an unrecognised title of
// kLabel, 424 characters. A character takes at most 6 bytes in a document (a control character
// written as \u00XX; 4 for any other), so a player's texts take at most 2,544 bytes and those
// of 10,000 players about 25 MB, beside the tournament's own texts (at most some 11,000
// characters) and an override's explanation for each round. The save refuses a document
// that would be larger than opening accepts all the same, whatever road its texts came by.

#include <cstddef>

namespace quorvane_app::arguments::texts {

/// A person's name: a surname, a given name, the chief arbiter, a deputy chief arbiter.
inline constexpr std::size_t kName = 100;
/// A short code or date: a federation, a title code, a FIDE ID, a sex, a birth date, a start or
/// end date, a round date, a rating list.
inline constexpr std::size_t kCode = 32;
/// A longer code or label: an unrecognised title, a tie-break descriptor, the rule for remaining
/// ties, a time control code, an order key, the reason code of an override.
inline constexpr std::size_t kLabel = 64;
/// A line of the tournament's information: its name, its place, its time control; and the
/// fingerprint an acknowledgement repeats; a time of publication, which the tournament judges
/// itself (it is kept nowhere).
inline constexpr std::size_t kLine = 200;
/// The arbiter's explanation of an override.
inline constexpr std::size_t kExplanation = 5000;
/// A settings record sent as JSON text (the publication settings, the interface settings).
inline constexpr std::size_t kRecord = std::size_t{1} << 20;
/// The deputy chief arbiters of a tournament; the tie-breaks of a sequence.
inline constexpr std::size_t kListItems = 100;

}  // namespace quorvane_app::arguments::texts
