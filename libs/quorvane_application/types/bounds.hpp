#pragma once

// How long the texts a tournament keeps may be, by what they hold, counted in characters (code
// points, `text::characters`). Every road by which a text enters a tournament holds it to the
// same bound, so that whatever the tournament holds its own editor takes back: the readers of
// the command arguments refuse a longer text before the session is touched, the participants
// file gives the row a finding and does not take the text, and the TRF import refuses the file
// naming the record. A tournament document is read as it was saved: an earlier version may
// have saved longer texts, and such a document still opens (its editor then names the text to
// shorten).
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

namespace quorvane_application::types::bounds {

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
/// The deputy chief arbiters of a tournament; the tie-breaks of a sequence.
inline constexpr std::size_t kListItems = 100;

}  // namespace quorvane_application::types::bounds
