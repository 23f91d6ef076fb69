/*
 * Lets a worker thread ask for a file and wait until the user has answered on the main thread. A
 * request is registered, queued for the main context, shown there as a native chooser, and
 * finished by its response, which wakes the worker. Closing finishes the waiting requests as
 * cancelled and refuses later ones.
 */
#include "app/desktop/dialogs.hpp"

#include <condition_variable>
#include <string>
#include <variant>

#include <gtk/gtk.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::desktop::dialogs {

// One request, shared by the waiting worker, the set of waiting requests and the GTK callbacks, so
// it lives until the last of them lets go. The dialog description has no lock: it is filled in
// before the request is queued and only read afterwards.
struct GtkDialogs::Pending {
    std::variant<platform::OpenDialog, platform::SaveDialog> dialog;
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;                           // guarded by mutex
    std::optional<std::filesystem::path> chosen;  // guarded by mutex
    GtkDialogs* owner = nullptr;

    void finish(std::optional<std::filesystem::path> path) {
        {
            std::lock_guard lock(mutex);
            // The first answer wins: a response that arrives after close() has cancelled the
            // request changes nothing.
            if (done) return;
            done = true;
            chosen = std::move(path);
        }
        done_changed.notify_all();
    }
};

namespace {

using Pending = GtkDialogs::Pending;

GtkFileFilter* filter_of(const platform::FileFilter& filter) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
        // The extension "txt" becomes the pattern "*.txt", while "*" stays as it is and matches
        // every name.
        const std::string pattern = extension == "*" ? "*" : "*." + extension;
        gtk_file_filter_add_pattern(gtk_filter, pattern.c_str());
    }
    return gtk_filter;
}

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
    // Takes back the heap-allocated pointer that show() handed to the idle source, so the
    // callback's share ends with this function.
    std::unique_ptr<std::shared_ptr<Pending>> pending(static_cast<std::shared_ptr<Pending>*>(data));
    std::optional<std::filesystem::path> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        // The name is null when the choice has no local path; the request then ends like a
        // cancelled one.
        if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native))) {
            chosen = std::filesystem::path(file);
            g_free(file);
        }
    }
    (*pending)->finish(std::move(chosen));
    g_object_unref(native);
}

// On the main context: builds the dialog and shows it; the response finishes the request.
gboolean show_on_main(gpointer data) {
    auto* pending = static_cast<std::shared_ptr<Pending>*>(data);
    const bool saving = std::holds_alternative<platform::SaveDialog>((*pending)->dialog);
    GtkFileChooserNative* native =
        gtk_file_chooser_native_new(nullptr, nullptr, saving ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
                                    nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    if (saving) {
        const auto& dialog = std::get<platform::SaveDialog>((*pending)->dialog);
        gtk_file_chooser_add_filter(chooser, filter_of(dialog.filter));
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        gtk_file_chooser_set_current_name(chooser, dialog.suggested_name.c_str());
    } else {
        for (const auto& filter : std::get<platform::OpenDialog>((*pending)->dialog).filters)
            gtk_file_chooser_add_filter(chooser, filter_of(filter));
    }
    // The pointer passes on to the response handler, which frees it, so it must not be freed here.
    g_signal_connect(native, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
    return G_SOURCE_REMOVE;
}

}  // namespace

std::optional<std::filesystem::path> GtkDialogs::open(const platform::OpenDialog& dialog) {
    auto pending = std::make_shared<Pending>();
    pending->dialog = dialog;
    return show(std::move(pending));
}

std::optional<std::filesystem::path> GtkDialogs::save(const platform::SaveDialog& dialog) {
    auto pending = std::make_shared<Pending>();
    pending->dialog = dialog;
    return show(std::move(pending));
}

std::optional<std::filesystem::path> GtkDialogs::show(std::shared_ptr<Pending> pending) {
    // The main thread waiting for itself would never see the dialog.
    if (g_main_context_is_owner(g_main_context_default()))
        throw quorvane_core::Defect("a file dialog was asked for on the main thread");
    {
        std::lock_guard lock(mutex_);
        // Checked and registered under one lock, so close() either finds this request in the set
        // or has already set the flag. Otherwise a request could slip in between and wait with
        // nobody to cancel it.
        if (closed_) return std::nullopt;
        waiting_.insert(pending);
    }
    // Always through an idle source: g_main_context_invoke would run it on this thread while the
    // main loop is not running.
    g_idle_add_full(G_PRIORITY_DEFAULT, show_on_main, new std::shared_ptr<Pending>(pending), nullptr);
    std::optional<std::filesystem::path> chosen;
    {
        std::unique_lock lock(pending->mutex);
        // The condition covers an answer given before the wait begins as well as spurious
        // wake-ups.
        pending->done_changed.wait(lock, [&] { return pending->done; });
        chosen = pending->chosen;
    }
    std::lock_guard lock(mutex_);
    waiting_.erase(pending);
    return chosen;
}

void GtkDialogs::close() {
    std::set<std::shared_ptr<Pending>> waiting;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // Works on a copy, because woken workers erase their entries from the original. Finishing
        // outside the lock also means that this mutex and a request's own are not held together.
        waiting = waiting_;
    }
    for (const auto& pending : waiting) pending->finish(std::nullopt);
}

}  // namespace quorvane_app::desktop::dialogs
