#pragma once

// Every read of a configuration parameter by the engine goes through an access: it resolves the
// parameter through the schema, defaults included, and remembers each parameter it resolved with
// the value it found. A decision's access log later says which configuration values the decision
// depended on; readers of single values simply drop the log.

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"

namespace quorvane_core::rules::config::access {

using configuration::ConfigurationKey;
using configuration::TournamentConfiguration;
using error::ConfigurationError;
using parameter::ConfiguredValue;
using parameter::ParameterId;
using parameter::ScopeKey;
using schema::ConfigurationSchema;

/// One recorded read.
struct ParameterRead {
    ScopeKey at;
    /// The value with its source as resolution gave it; absent when the parameter had neither a
    /// stored value nor a usable default.
    std::optional<ConfiguredValue> resolved;
    ParameterId parameter;  // the definition's identifier
    bool determinacy_exempt;

    bool operator==(const ParameterRead&) const = default;
};

/// The read log: one record per parameter and key resolved, in key order.
using ReadLog = std::map<ConfigurationKey, ParameterRead>;

/// Reads a configuration through its schema. Borrows both, so it must not outlive them; owns its
/// log. Used by one thread for one decision or reading operation.
template <class S>
class ConfigurationAccess {
public:
    ConfigurationAccess(const ConfigurationSchema<S>& schema, const TournamentConfiguration& configuration)
        : schema_(schema), configuration_(configuration) {}
    // The access borrows: a temporary schema or configuration would be gone before the reads.
    ConfigurationAccess(ConfigurationSchema<S>&&, const TournamentConfiguration&) = delete;
    ConfigurationAccess(const ConfigurationSchema<S>&, TournamentConfiguration&&) = delete;

    const ConfigurationSchema<S>& schema() const { return schema_; }
    const TournamentConfiguration& configuration() const { return configuration_; }

    /// The parameter's effective value at the key, as the schema resolves it, or
    /// CFG_UNDEFINED_PARAMETER / CFG_SCOPE_MISMATCH. A successful read logs every parameter it
    /// resolved, the targets of defaults included, replacing earlier records of the same key; a
    /// failed read logs nothing.
    Result<std::optional<ConfiguredValue>, ConfigurationError> get_at(ParameterId parameter,
                                                                     const ScopeKey& at) const {
        std::vector<ParameterRead> reads;
        auto observe = [&reads](const schema::ParameterDefinition<S>& definition, const ScopeKey& key,
                                const std::optional<ConfiguredValue>& resolved) {
            reads.push_back(ParameterRead{key, resolved, definition.id, definition.determinacy_exempt});
        };
        std::optional<ConfiguredValue> resolved = TRY(schema_.resolve_value(configuration_, parameter, at, observe));
        LogBorrow borrow(log_borrowed_);
        for (ParameterRead& read : reads) {
            ConfigurationKey key{read.parameter, read.at};
            log_.insert_or_assign(std::move(key), std::move(read));
        }
        return resolved;
    }

    /// The records so far, in key order.
    const ReadLog& reads() const { return log_; }
    /// Hands the log on when the reading is over.
    ReadLog into_reads() && { return std::move(log_); }

private:
    // The exclusive borrow of the log while reads are stored; nothing called meanwhile reaches
    // the access again, so meeting another borrow is a defect of ours.
    class LogBorrow {
    public:
        explicit LogBorrow(bool& borrowed) : borrowed_(borrowed) {
            if (borrowed_) throw Defect("configuration access log borrowed twice");
            borrowed_ = true;
        }
        ~LogBorrow() { borrowed_ = false; }
        LogBorrow(const LogBorrow&) = delete;
        LogBorrow& operator=(const LogBorrow&) = delete;

    private:
        bool& borrowed_;
    };

    const ConfigurationSchema<S>& schema_;
    const TournamentConfiguration& configuration_;
    mutable ReadLog log_;
    mutable bool log_borrowed_ = false;
};

}  // namespace quorvane_core::rules::config::access
