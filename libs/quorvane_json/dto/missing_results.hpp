#pragma once

// The records of the `pairing_records` section of the tournament document: for each round the
// application paired, the games of earlier rounds that had no result then and were read as
// adjourned for its pairing.

#include <cstdint>
#include <string>
#include <vector>

#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::missing_results {

/// What a game read as adjourned had when the round was paired.
enum class ReadStateDto : std::uint8_t { NoResultYet, Adjourned };
constexpr auto json_words(ReadStateDto) { return record::words<ReadStateDto>("ReadStateDto", "NO_RESULT_YET", "ADJOURNED"); }

struct ReadAsAdjournedDto {
    std::uint32_t round = 0;
    std::uint64_t game = 0;
    ReadStateDto state = ReadStateDto::NoResultYet;
    std::string rule;

    bool operator==(const ReadAsAdjournedDto&) const = default;
    static constexpr auto json_record() {
        return record::object<ReadAsAdjournedDto>("ReadAsAdjournedDto", record::required("round", &ReadAsAdjournedDto::round),
                                                  record::required("game", &ReadAsAdjournedDto::game),
                                                  record::required("state", &ReadAsAdjournedDto::state),
                                                  record::required("rule", &ReadAsAdjournedDto::rule));
    }
};

struct PairingRecordDto {
    std::uint32_t round = 0;
    std::vector<ReadAsAdjournedDto> read_as_adjourned;
    std::vector<std::uint32_t> earlier_rounds;
    bool last_round = false;

    bool operator==(const PairingRecordDto&) const = default;
    static constexpr auto json_record() {
        return record::object<PairingRecordDto>("PairingRecordDto", record::required("round", &PairingRecordDto::round),
                                                record::required("read_as_adjourned", &PairingRecordDto::read_as_adjourned),
                                                record::required("earlier_rounds", &PairingRecordDto::earlier_rounds),
                                                record::required("last_round", &PairingRecordDto::last_round));
    }
};

}  // namespace quorvane_json::dto::missing_results
