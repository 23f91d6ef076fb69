#pragma once

// The native file dialogs as the commands use them: an open dialog with named filters, a save
// dialog with one filter and a suggested name that asks before replacing a file. A dialog blocks
// the calling worker until the user has chosen a path or cancelled (none). The desktop shell
// implements them with the window system's dialogs; the tests and the test hosts with a script.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvane_app::platform::dialogs {

/// A named filter: its display name and its extensions without the dot ("*": every file).
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
    bool operator==(const FileFilter&) const = default;
};

struct OpenDialog {
    std::vector<FileFilter> filters;  // shown in this order
    bool operator==(const OpenDialog&) const = default;
};

struct SaveDialog {
    FileFilter filter;
    std::string suggested_name;
    bool operator==(const SaveDialog&) const = default;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// The chosen file, or none when cancelled.
    virtual std::optional<std::filesystem::path> open(const OpenDialog& dialog) = 0;
    /// The chosen file name, or none when cancelled.
    virtual std::optional<std::filesystem::path> save(const SaveDialog& dialog) = 0;
};

/// Dialogs that answer from a script: each dialog takes the next answer given, in order, and
/// waits for it when none is given yet; every dialog shown is kept. For tests and test hosts.
class ScriptedDialogs : public Dialogs {
public:
    /// The answer of the next dialog: a path, or none for a cancelled one.
    void answer(std::optional<std::filesystem::path> path);

    std::optional<std::filesystem::path> open(const OpenDialog& dialog) override;
    std::optional<std::filesystem::path> save(const SaveDialog& dialog) override;

    /// How many dialogs have been shown so far.
    std::size_t shown() const;
    /// Waits until `count` dialogs have been shown.
    void wait_shown(std::size_t count) const;
    std::vector<OpenDialog> opened() const;
    std::vector<SaveDialog> saved() const;

private:
    std::optional<std::filesystem::path> next();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::vector<OpenDialog> opened_;
    std::vector<SaveDialog> saved_;
    std::size_t shown_ = 0;
};

}  // namespace quorvane_app::platform::dialogs
