#pragma once

// A ruleset: a named, versioned body of pairing rules with the configuration schema that goes
// with it and the manifest of the documents it implements. Definitions are program data.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/static_text.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::rules::ruleset {

using config::parameter::ParameterId;
using config::parameter::Scope;
using config::parameter::ValueSource;
using config::parameter::ValueType;
using config::schema::ApplicabilityKind;
using config::schema::ConfigurationSchema;
using config::schema::DefaultValue;
using config::schema::ParameterDefinition;

/// The most bytes a ruleset identifier may have.
inline constexpr std::size_t kMaxRulesetIdBytes = 128;

/// Whether the text is `authority:name:version`: 1 to 128 bytes; authority and name each a
/// lower-case letter followed by a-z, 0-9 and '_'; the version a-z or 0-9 followed by a-z, 0-9,
/// '.', '_' and '-'.
bool is_valid_ruleset_id(std::string_view text);

/// The authority and name of a ruleset identifier, "authority:name".
class PairingSystemId : public StaticText<PairingSystemId> {
public:
    using StaticText::StaticText;

private:
    friend class RulesetId;
};

/// The version part of a ruleset identifier.
class RulesetVersion : public StaticText<RulesetVersion> {
public:
    using StaticText::StaticText;

private:
    friend class RulesetId;
};

/// A ruleset identifier. Like a parameter identifier it refers to text that lives for the whole
/// program, the registered ruleset's own identifier; outside text becomes one only through the
/// registry's `resolve`. Equality and order are those of the text.
class RulesetId : public StaticText<RulesetId> {
public:
    using StaticText::StaticText;

    /// The text before the second ':'.
    PairingSystemId pairing_system() const;
    /// The text after the second ':'.
    RulesetVersion version() const;
};

/// One document of a ruleset's manifest.
struct DocumentReference {
    std::string_view code;   // "C.04.3"
    std::string_view title;
    std::string_view file;   // the document's file name
    std::array<std::uint8_t, 32> digest;  // SHA-256 of the document file

    bool operator==(const DocumentReference&) const = default;
};

/// What a ruleset registers. S is the state type of its schema.
template <class S>
struct RulesetDefinition {
    RulesetId id;
    std::string_view location;  // where the reference documents lie (the manifest location)
    std::vector<DocumentReference> documents;
    ConfigurationSchema<S> schema;
};

/// The comparable content of a parameter definition: all of it but the predicate.
struct ParameterContent {
    ValueType value_type;
    std::vector<ValueSource> allowed_sources;  // ascending, without repeats
    DefaultValue default_value;
    ParameterId id;
    std::string_view description;
    bool determinacy_exempt;
    ApplicabilityKind applicability;
    Scope scope;

    template <class S>
    static ParameterContent of(const ParameterDefinition<S>& definition) {
        std::vector<ValueSource> sources = definition.allowed_sources;
        std::ranges::sort(sources);
        sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
        return {definition.value_type,
                std::move(sources),
                definition.default_value,
                definition.id,
                definition.description,
                definition.determinacy_exempt,
                definition.applicability.kind(),
                definition.scope};
    }

    bool operator==(const ParameterContent&) const = default;
};

/// The comparable content of a ruleset definition.
struct RulesetContent {
    std::vector<ParameterContent> parameters;  // in identifier order
    RulesetId id;
    std::string_view location;
    std::vector<DocumentReference> documents;

    template <class S>
    static RulesetContent of(const RulesetDefinition<S>& definition) {
        std::vector<ParameterContent> parameters;
        for (const auto& [id, parameter] : definition.schema.definitions())
            parameters.push_back(ParameterContent::of(parameter));
        return {std::move(parameters), definition.id, definition.location, definition.documents};
    }

    bool operator==(const RulesetContent&) const = default;
};

}  // namespace quorvane_core::rules::ruleset
