#include "quorvane_core/rules/config/configuration.hpp"

#include <ranges>
#include <vector>

#include "quorvane_core/domain/result.hpp"

namespace quorvane_core::rules::config::configuration {
namespace {

/// One entry of a configuration's values as the configuration encoding writes it, borrowed from
/// the map entry.
struct ValueEntry {
    const ParameterId& parameter;
    const ScopeKey& at;
    const ConfiguredValue& value;

    /// The identifier (text), the scope key, the value, then the source's name as text.
    void encode(encoding::canonical::CanonicalWriter& writer) const {
        writer.str(parameter.text());
        at.encode(writer);
        value.value.encode(writer);
        writer.str(parameter::name(value.source));
    }
};

}  // namespace

Result<RandomMethod, ConfigurationError> RandomMethod::make(std::string_view text) {
    // A method has the form of a result code.
    if (!domain::result::is_code_text(text)) return fail(error::InvalidRandomMethod{});
    return RandomMethod(std::string(text));
}

void RandomEvent::encode(encoding::canonical::CanonicalWriter& writer) const {
    writer.str(parameter.text());
    at.encode(writer);
    value.encode(writer);
    writer.str(method.text());
    writer.u8(0).u32(recorded_at.value());
}

Result<void, ConfigurationError> TournamentConfiguration::insert(ParameterId parameter, ScopeKey at,
                                                                 ParameterValue value, ValueSource source) {
    ConfigurationKey key{parameter, at};
    if (values_.contains(key)) return fail(error::AlreadySet{parameter, std::move(at)});
    values_.emplace(std::move(key), ConfiguredValue{std::move(value), source});
    return {};
}

std::optional<ConfiguredValue> TournamentConfiguration::value(ParameterId parameter, const ScopeKey& at) const {
    auto found = values_.find(ConfigurationKey{parameter, at});
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

void TournamentConfiguration::encode(encoding::canonical::CanonicalWriter& writer) const {
    writer.tag("quorvane.configuration");
    std::vector<ValueEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, configured] : values_) entries.push_back({key.first, key.second, configured});
    writer.set(entries);
    writer.set(std::views::values(random_events_));
}

}  // namespace quorvane_core::rules::config::configuration
