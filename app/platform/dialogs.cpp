/*
 * Both kinds of dialog record their request and then take an answer from one shared queue, so
 * answers go out in the order given, whichever kind asks. One mutex guards all the state, and one
 * condition variable serves dialogs and wait_shown alike.
 */
#include "app/platform/dialogs.hpp"

namespace quorvane_app::platform::dialogs {

void ScriptedDialogs::answer(std::optional<std::filesystem::path> path) {
    {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(path));
    }
    // Wakes all, since wait_shown callers wait here too and a single wake-up could go to one of
    // them.
    changed_.notify_all();
}

std::optional<std::filesystem::path> ScriptedDialogs::next() {
    std::unique_lock lock(mutex_);
    ++shown_;
    // Announces the dialog before blocking, so wait_shown can return while the answer is still to
    // come.
    changed_.notify_all();
    changed_.wait(lock, [&] { return !answers_.empty(); });
    std::optional<std::filesystem::path> path = std::move(answers_.front());
    answers_.pop_front();
    return path;
}

std::optional<std::filesystem::path> ScriptedDialogs::open(const OpenDialog& dialog) {
    {
        std::lock_guard lock(mutex_);
        opened_.push_back(dialog);
    }
    return next();
}

std::optional<std::filesystem::path> ScriptedDialogs::save(const SaveDialog& dialog) {
    {
        std::lock_guard lock(mutex_);
        saved_.push_back(dialog);
    }
    return next();
}

std::size_t ScriptedDialogs::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void ScriptedDialogs::wait_shown(std::size_t count) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return shown_ >= count; });
}

std::vector<OpenDialog> ScriptedDialogs::opened() const {
    std::lock_guard lock(mutex_);
    return opened_;
}

std::vector<SaveDialog> ScriptedDialogs::saved() const {
    std::lock_guard lock(mutex_);
    return saved_;
}

}  // namespace quorvane_app::platform::dialogs
