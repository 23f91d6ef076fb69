#pragma once

// The decision policy as the tournament document keeps it: the rule for decisions that need a
// parameter without a value, and the level of diagnostic detail.

#include <cstdint>

#include "quorvane_json/record/shape.hpp"

namespace quorvane_json::dto::diagnostics {

enum class MissingParametersDto : std::uint8_t { Reject, ImplementationSelect };
constexpr auto json_words(MissingParametersDto) {
    return record::words<MissingParametersDto>("MissingParametersDto", "REJECT", "IMPLEMENTATION_SELECT");
}

enum class DetailDto : std::uint8_t { Off, Summary, Decisions, Full };
constexpr auto json_words(DetailDto) { return record::words<DetailDto>("DetailDto", "OFF", "SUMMARY", "DECISIONS", "FULL"); }

struct DecisionPolicyDto {
    MissingParametersDto missing_parameters = MissingParametersDto::Reject;
    DetailDto diagnostics = DetailDto::Off;

    bool operator==(const DecisionPolicyDto&) const = default;
    static constexpr auto json_record() {
        return record::object<DecisionPolicyDto>("DecisionPolicyDto",
                                                 record::required("missing_parameters", &DecisionPolicyDto::missing_parameters),
                                                 record::required("diagnostics", &DecisionPolicyDto::diagnostics));
    }
};

}  // namespace quorvane_json::dto::diagnostics
