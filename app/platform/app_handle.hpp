#pragma once

// The shell's handle to the running application, as the commands use it: the per-user
// application data directory (where the recent documents and the interface settings live) and
// the native file dialogs.

#include <filesystem>
#include <string>

#include "app/platform/dialogs.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::platform::app_handle {

class AppHandle {
public:
    virtual ~AppHandle() = default;
    /// The per-user application data directory, or the description of why there is none.
    virtual quorvane_core::Result<std::filesystem::path, std::string> data_directory() const = 0;
    virtual dialogs::Dialogs& dialogs() = 0;
};

/// A handle with a fixed data directory (none: `missing` is the description) and scripted
/// dialogs: for tests and test hosts.
class FixedAppHandle : public AppHandle {
public:
    /// With `missing` not empty the data directory cannot be found, for that reason.
    explicit FixedAppHandle(std::filesystem::path directory, std::string missing = {})
        : directory_(std::move(directory)), missing_(std::move(missing)) {}

    quorvane_core::Result<std::filesystem::path, std::string> data_directory() const override;
    dialogs::ScriptedDialogs& dialogs() override { return dialogs_; }

private:
    std::filesystem::path directory_;
    std::string missing_;
    dialogs::ScriptedDialogs dialogs_;
};

}  // namespace quorvane_app::platform::app_handle
