#pragma once

// Records for tests: their printed form in test failures, random files for the property tests,
// and the normal form the writer's normalisations lead to.

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_trf/error.hpp"
#include "quorvane_trf/record.hpp"

namespace quorvane_trf::record {

void PrintTo(const Comment& record, std::ostream* out);
void PrintTo(const TournamentRecord& record, std::ostream* out);
void PrintTo(const PlayerRecord& record, std::ostream* out);
void PrintTo(const ByeRecord& record, std::ostream* out);
void PrintTo(const OtherRecord& record, std::ostream* out);
void PrintTo(const RoundBlock& block, std::ostream* out);

}  // namespace quorvane_trf::record

namespace quorvane_trf::testing_support {

/// Points that the test knows to be valid.
record::Points points(std::int64_t numerator, std::uint64_t denominator);
/// A tournament record of one of the 24 tags.
record::TournamentRecord tournament(std::string_view code, std::string text);
/// A player record with the starting rank and the round blocks, every other field empty.
record::PlayerRecord player(std::uint32_t starting_rank, std::vector<record::RoundBlock> rounds = {});

/// Checks that the error is the expected one: its code, message and arguments, and its case
/// with every field.
void expect_error(const error::TrfError& actual, const error::TrfError& expected);

/// A file the writer accepts: every kind of record, with texts that mix ASCII, letters beyond
/// it and white space (trailing white space included), fields up to their widths, points that
/// four characters can show, opponents given as zero and empty round blocks, trailing ones
/// included.
record::TrfFile random_file(std::mt19937_64& random);

/// The records as writing and parsing them again gives them back: texts without trailing white
/// space, an opponent zero as no opponent, no empty round blocks at the end.
record::TrfFile normalised(record::TrfFile file);

}  // namespace quorvane_trf::testing_support
