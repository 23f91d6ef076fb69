#pragma once

// The registration section as a whole: its checks against the tournament it belongs to, made
// when a document's content is reopened, and its canonical bytes, which the content's
// fingerprint covers. The form of each value was checked when the section was read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/registration/record.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_application::tournament {
class Tournament;
}

namespace quorvane_application::registration::document {

/// The one definition under which a source may be recorded.
inline constexpr std::string_view kDefinition = "brenmoor:rating_lists:2026-10-20";

/// What is wrong with a section, in this order (the value is the index).
enum class RegistrationProblem : std::uint8_t {
    Player = 0,
    Empty = 1,
    PublisherRepeated = 2,
    Entry = 3,
    Definition = 4,
    TakenWithoutSource = 5,
    Value = 6,
    Rating = 7,
};
/// "player", "empty", "publisher_repeated", "entry", "definition", "taken_without_source",
/// "value", "rating".
std::string_view word(RegistrationProblem problem);
/// The English sentence of the problem.
std::string_view message(RegistrationProblem problem);

struct Finding {
    std::string path;  // "registration.records[0].sources[1].entry" and the like
    RegistrationProblem problem;
    bool operator==(const Finding&) const = default;
};

/// Every finding of the section against the tournament, record by record in participant
/// order: the participant enrolled, at least one source; per source a publisher not seen
/// before in the record, an entry identifier that names its entry, the accepted definition;
/// per taken detail a source of its publisher, a value of its detail, a rating pair exactly
/// for a rating detail.
std::vector<Finding> document_problems(const record::Registration& registration,
                                       const tournament::Tournament& tournament);

/// Appends the section's canonical bytes, with no tag or length of its own.
void encode(quorvane_core::encoding::canonical::CanonicalWriter& writer, const record::Registration& registration);

}  // namespace quorvane_application::registration::document
