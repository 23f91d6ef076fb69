#pragma once

// The ruleset registry: identifiers mapped to registered rulesets, so that readers can turn an
// identifier from a file into a known ruleset and a registration can be repeated harmlessly but
// never changed. A definition is kept type-erased with the identity of its state type and handed
// back only to a caller that names that type.

#include <any>
#include <functional>
#include <map>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/error.hpp"
#include "quorvane_core/rules/ruleset.hpp"

namespace quorvane_core::rules::registry {

using error::RulesetError;
using ruleset::RulesetContent;
using ruleset::RulesetDefinition;
using ruleset::RulesetId;

/// One registered ruleset.
class Entry {
public:
    template <class S>
    explicit Entry(RulesetDefinition<S> definition)
        : content_(RulesetContent::of(definition)),
          definition_(std::move(definition)),
          state_type_(typeid(S)) {}

    const RulesetContent& content() const { return content_; }
    /// The identity of the state type the definition was registered with.
    std::type_index state_type() const { return state_type_; }

    /// The registered definition, for a caller that names its state type; RSL_STATE_TYPE_MISMATCH
    /// when it was registered with another.
    template <class S>
    Result<std::reference_wrapper<const RulesetDefinition<S>>, RulesetError> definition() const {
        const auto* typed = std::any_cast<RulesetDefinition<S>>(&definition_);
        if (typed == nullptr) return fail(error::StateTypeMismatch{content_.id.display()});
        return std::cref(*typed);
    }

private:
    RulesetContent content_;
    std::any definition_;  // a RulesetDefinition<S> for the state type below
    std::type_index state_type_;
};

class RulesetRegistry {
public:
    /// An empty registry.
    RulesetRegistry() = default;

    /// Registers the definition under its identifier. Gives true when an identical registration
    /// (same content and state type) was already present and nothing changed, false when the
    /// ruleset was added; RSL_CONFLICTING_REGISTRATION, registry unchanged, when the identifier is
    /// registered with other content or another state type.
    template <class S>
    Result<bool, RulesetError> register_ruleset(RulesetDefinition<S> definition) {
        auto found = entries_.find(definition.id);
        if (found != entries_.end()) {
            if (found->second.state_type() == std::type_index(typeid(S)) &&
                found->second.content() == RulesetContent::of(definition))
                return true;
            return fail(error::ConflictingRegistration{definition.id.display()});
        }
        RulesetId id = definition.id;
        entries_.emplace(id, Entry(std::move(definition)));
        return false;
    }

    /// The registered identifier with this text: RSL_INVALID_RULESET_ID when the text is not an
    /// identifier, RSL_UNKNOWN_RULESET_NAME when none is registered under it.
    Result<RulesetId, RulesetError> resolve(std::string_view text) const;

    /// The entry of a registered ruleset, or RSL_UNREGISTERED_RULESET naming it.
    Result<std::reference_wrapper<const Entry>, RulesetError> entry(RulesetId id) const;

    const std::map<RulesetId, Entry>& entries() const { return entries_; }

private:
    std::map<RulesetId, Entry> entries_;
};

}  // namespace quorvane_core::rules::registry
