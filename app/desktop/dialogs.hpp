#pragma once

// The native file dialogs of the window system (GtkFileChooserNative). A command's worker asks
// for a dialog; the dialog is shown on the main context, without a parent window, while the
// worker waits for the path chosen or the cancel. Once the main loop has ended (`close`) every
// dialog, a waiting one too, is answered as cancelled, so no worker waits for ever.

#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "app/platform/dialogs.hpp"

namespace quorvane_app::desktop::dialogs {

namespace platform = quorvane_app::platform::dialogs;

class GtkDialogs : public platform::Dialogs {
public:
    std::optional<std::filesystem::path> open(const platform::OpenDialog& dialog) override;
    std::optional<std::filesystem::path> save(const platform::SaveDialog& dialog) override;

    /// Answers every waiting and every later dialog as cancelled.
    void close();

    struct Pending;

private:
    std::optional<std::filesystem::path> show(std::shared_ptr<Pending> pending);

    std::mutex mutex_;
    bool closed_ = false;                         // guarded by mutex_
    std::set<std::shared_ptr<Pending>> waiting_;  // guarded by mutex_
};

}  // namespace quorvane_app::desktop::dialogs
