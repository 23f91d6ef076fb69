/*
 * Flattens validation findings into one line of text each. The overload for a whole result calls
 * the one for a single finding and keeps the result's order, so a comparison of the texts also
 * checks that order.
 */
#include "quorvane_core/validation/findings_support.hpp"

#include <variant>

#include <fmt/format.h>

namespace quorvane_core::testing_support {

std::string described(const validation::result::Finding& finding) {
    using validation::result::Reference;
    // A finding counts its levels from 0 and the text from 1, so level 1 prints as L2.
    std::string text = fmt::format("L{} {} {}", finding.level() + 1, finding.code(),
                                   finding.severity() == validation::result::kSeverityError ? "error" : "warning");
    // std::visit needs a match for each kind a reference can hold, so a new kind needs its own
    // overload here.
    struct Text {
        std::string operator()(domain::ids::ParticipantId participant) const {
            return fmt::format("p{}", participant.value());
        }
        std::string operator()(domain::ids::EncounterId encounter) const { return fmt::format("e{}", encounter.value()); }
        std::string operator()(domain::round::RoundNumber round) const { return fmt::format("r{}", round.value()); }
        std::string operator()(const Reference::Rule& rule) const {
            return fmt::format("{}/{}", rule.document, rule.article);
        }
    };
    for (const Reference& reference : finding.references()) text += " " + std::visit(Text{}, reference.which());
    return text;
}

std::vector<std::string> described(const validation::result::ValidationResult& result) {
    std::vector<std::string> texts;
    for (const auto& finding : result.findings()) texts.push_back(described(finding));
    return texts;
}

}  // namespace quorvane_core::testing_support
