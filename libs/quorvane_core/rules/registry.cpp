/*
 * Looks up registered rulesets by text or by identifier, turning a miss into a RulesetError.
 */
#include "quorvane_core/rules/registry.hpp"

namespace quorvane_core::rules::registry {

Result<RulesetId, RulesetError> RulesetRegistry::resolve(std::string_view text) const {
    if (!ruleset::is_valid_ruleset_id(text)) return fail(error::InvalidRulesetId{});
    // Returns the map's own key, so the result refers to the registered text and not to the
    // caller's.
    for (const auto& [id, entry] : entries_)
        if (id.text() == text) return id;
    return fail(error::UnknownRulesetName{});
}

Result<std::reference_wrapper<const Entry>, RulesetError> RulesetRegistry::entry(RulesetId id) const {
    auto found = entries_.find(id);
    if (found == entries_.end()) return fail(error::UnregisteredRuleset{id.display()});
    return std::cref(found->second);
}

}  // namespace quorvane_core::rules::registry
