#pragma once

// The configuration of a tournament: the values stored under a parameter and a scope key, each
// with its source, and the random events by which drawn values were obtained. The configuration
// only refuses a second value at one key; whether a value fits its parameter is the schema's
// check, which every writer runs first.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_core::rules::config::schema {
template <class S>
class ConfigurationSchema;
}

namespace quorvane_core::rules::config::configuration {

using domain::round::RoundNumber;
using error::ConfigurationError;
using parameter::ConfiguredValue;
using parameter::ParameterId;
using parameter::ParameterValue;
using parameter::ScopeKey;
using parameter::ValueSource;

/// How a random value was drawn: 1 to 64 bytes of a-z, 0-9, '_', '.', ':' and '-'.
class RandomMethod {
public:
    /// A copy of the text, or CFG_INVALID_RANDOM_METHOD.
    static Result<RandomMethod, ConfigurationError> make(std::string_view text);

    const std::string& text() const { return text_; }
    std::string display() const { return text_; }

    auto operator<=>(const RandomMethod&) const = default;

private:
    explicit RandomMethod(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// One drawn value: the parameter and key it applies to, the value, how it was drawn and the
/// round before which it was drawn.
struct RandomEvent {
    ParameterId parameter;
    ScopeKey at;
    ParameterValue value;
    RandomMethod method;
    RoundNumber recorded_at;

    /// The parameter (text), the key, the value, the method (text), then u8 0 (drawn before a
    /// round) and the round (u32).
    void encode(encoding::canonical::CanonicalWriter& writer) const;
    bool operator==(const RandomEvent&) const = default;
};

/// The key of a stored value or event; ordered by identifier text, then scope key.
using ConfigurationKey = std::pair<ParameterId, ScopeKey>;

class TournamentConfiguration {
public:
    /// An empty configuration.
    TournamentConfiguration() = default;

    /// Stores a value with its source. A key that already holds a value is refused with
    /// CFG_ALREADY_SET and the configuration stays unchanged: stored values are never replaced.
    Result<void, ConfigurationError> insert(ParameterId parameter, ScopeKey at, ParameterValue value,
                                            ValueSource source);

    /// The value stored at exactly this key. There is no fallback to another key; defaults are
    /// the schema's.
    std::optional<ConfiguredValue> value(ParameterId parameter, const ScopeKey& at) const;

    /// Records a drawn value: checks it with the schema as a randomly determined value at the
    /// event's key, inserts it, then stores the event (replacing an event at that key). The first
    /// refusal is returned and the configuration is left unchanged.
    template <class S>
    Result<void, ConfigurationError> record_random_event(const schema::ConfigurationSchema<S>& schema,
                                                         RandomEvent event) {
        TRY(schema.check_value(event.parameter, event.at, event.value, ValueSource::RandomlyDetermined));
        TRY(insert(event.parameter, event.at, event.value, ValueSource::RandomlyDetermined));
        ConfigurationKey key{event.parameter, event.at};
        random_events_.insert_or_assign(std::move(key), std::move(event));
        return {};
    }

    const std::map<ConfigurationKey, ConfiguredValue>& values() const { return values_; }
    const std::map<ConfigurationKey, RandomEvent>& random_events() const { return random_events_; }

    /// The tag "quorvane.configuration", the set of value entries, the set of random events.
    void encode(encoding::canonical::CanonicalWriter& writer) const;

    bool operator==(const TournamentConfiguration&) const = default;

private:
    std::map<ConfigurationKey, ConfiguredValue> values_;
    std::map<ConfigurationKey, RandomEvent> random_events_;
};

}  // namespace quorvane_core::rules::config::configuration
