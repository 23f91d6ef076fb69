#pragma once

// The column layout of TRF-2026 lines, shared by the parser and the writer. Columns are 1-based
// and count characters.
//
// Every line: columns 1 to 3 the record identifier, column 4 a blank, the record's text from
// column 5 on. A player record ("001") has fixed columns:
//
//   001 SSSS sTTT NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN RRRR FFF IIIIIIIIIII BBBBBBBBBB PPPP KKKK  round blocks
//       5    10   15                                49   54  58          70         81   86    92
//
// starting rank S, sex s, title T, name N, rating R, federation F, FIDE number I, birth date B,
// points P, rank K; columns 9, 14, 48, 53, 57, 69, 80, 85, 90 and 91 are blanks. Round block k
// starts at column 92 + 10k: the opponent's starting rank in four columns, a blank, the colour,
// a blank, the result and two blanks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvane_trf/error.hpp"

namespace quorvane_trf::layout {

inline constexpr std::size_t kSeparatorColumn = 4;
inline constexpr std::size_t kTextColumn = 5;

/// A fixed-column field of the player record.
struct Field {
    std::size_t column;
    std::size_t width;
    std::string_view label;
};

inline constexpr Field kStartingRank{5, 4, error::label::kStartingRank};
inline constexpr Field kSex{10, 1, error::label::kSex};
inline constexpr Field kTitle{11, 3, error::label::kTitle};
inline constexpr Field kName{15, 33, error::label::kName};
inline constexpr Field kRating{49, 4, error::label::kRating};
inline constexpr Field kFederation{54, 3, error::label::kFederation};
inline constexpr Field kFideNumber{58, 11, error::label::kFideNumber};
inline constexpr Field kBirthDate{70, 10, error::label::kBirthDate};
inline constexpr Field kPoints{81, 4, error::label::kPoints};
inline constexpr Field kRank{86, 4, error::label::kRank};

inline constexpr std::array<std::size_t, 10> kPlayerBlankColumns = {9, 14, 48, 53, 57, 69, 80, 85, 90, 91};

/// Round block k covers columns first_round_column(k) to first_round_column(k) + 9.
inline constexpr std::size_t kFirstRoundColumn = 92;
inline constexpr std::size_t kRoundWidth = 10;
inline constexpr std::size_t kOpponentWidth = 4;
inline constexpr std::size_t kColourOffset = 5;
inline constexpr std::size_t kResultOffset = 7;
inline constexpr std::array<std::size_t, 4> kRoundBlankOffsets = {4, 6, 8, 9};

constexpr std::size_t first_round_column(std::size_t k) { return kFirstRoundColumn + kRoundWidth * k; }

/// Record 172 as the writer writes it: the federation of the national ratings, a blank and this
/// word.
inline constexpr std::string_view kSupportFederationWord = "OTHER";

/// The round of a bye record ("240"), as the writer places it: right-aligned in columns 7 to 9;
/// then each starting rank right-aligned in four columns after a blank (11 to 14, 16 to 19, ...).
inline constexpr Field kByeRound{7, 3, error::label::kByeRound};

// Limits, so that no input makes the parser allocate without bound. The longest record the
// format allows is a 240 record naming each of the 9,999 possible starting ranks in four digits
// ("240 F 999" and 9,999 times " 9999"); a player record with a block for each of the 999
// rounds a 240 record can name is shorter (10,081 characters). The writer keeps to the same
// limits, so that it never writes a text the parser refuses.
inline constexpr std::uint64_t kMaxLineCharacters = 9 + 5 * 9999;
inline constexpr std::uint64_t kMaxTextBytes = 64 * 1024 * 1024;

/// The last round whose date record 132 can hold: round k's date (eight characters) stands in
/// the columns of round k's block, from first_round_column(k - 1), and no line is longer than
/// kMaxLineCharacters.
inline constexpr std::uint32_t kLastDatedRound =
    static_cast<std::uint32_t>((kMaxLineCharacters - (kFirstRoundColumn + 7)) / kRoundWidth + 1);
static_assert(first_round_column(kLastDatedRound - 1) + 7 <= kMaxLineCharacters &&
              first_round_column(kLastDatedRound) + 7 > kMaxLineCharacters);

}  // namespace quorvane_trf::layout
