#include "app/desktop/close_guard.hpp"

#include "app/desktop/page_questions.hpp"

namespace quorvane_app::desktop::close_guard {

namespace {

enum Answer : gint { kStay = 1, kClose = 2 };

struct Guard {
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    const bridge::shared_session::SharedSession* session = nullptr;
    GtkWidget* question = nullptr;          // the question while it shows
    WebKitScriptDialog* page_asked = nullptr;  // the page's leave question the answer goes to
};

// Escape and the question's own close button answer "Stay", as any answer but "Close without saving" does.
void on_answer(GtkDialog* dialog, gint response, gpointer data) {
    auto& guard = *static_cast<Guard*>(data);
    guard.question = nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    const bool leave = response == kClose;
    if (guard.page_asked != nullptr) {
        page_questions::answer(guard.page_asked, leave);  // the view's "close" follows a page told to leave
    } else if (leave) {
        gtk_widget_destroy(GTK_WIDGET(guard.window));
    }
}

void ask(Guard& guard) {
    if (guard.question != nullptr) {
        gtk_window_present(GTK_WINDOW(guard.question));
        return;
    }
    GtkWidget* question = page_questions::question_window(
        guard.window, GTK_MESSAGE_WARNING, "Unsaved changes", "This tournament has unsaved changes.",
        "Close the window anyway? The changes not yet saved are lost.",
        {{"_Close without saving", kClose}, {"_Stay", kStay}});
    guard.question = question;
    g_signal_connect(question, "response", G_CALLBACK(on_answer), &guard);
    gtk_widget_show_all(question);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto& guard = *static_cast<Guard*>(data);
    if (guard.question != nullptr || guard.session->unsaved()) {
        ask(guard);
    } else {
        webkit_web_view_try_close(guard.view);  // the view's "close" follows if the page agrees
    }
    return TRUE;
}

// The page cancelled its unload: the same question instead of the web view's own.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) return FALSE;
    auto& guard = *static_cast<Guard*>(data);
    page_questions::answer(guard.page_asked, false);  // an earlier question of the page's not yet answered stays
    guard.page_asked = webkit_script_dialog_ref(dialog);
    ask(guard);
    return TRUE;
}

void on_view_close(WebKitWebView*, gpointer data) { gtk_widget_destroy(GTK_WIDGET(static_cast<Guard*>(data)->window)); }

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* guard = static_cast<Guard*>(data);
    page_questions::answer(guard->page_asked, true);
    g_signal_handlers_disconnect_by_data(guard->view, guard);
    delete guard;
}

}  // namespace

void guard(GtkWindow* window, WebKitWebView* view, const bridge::shared_session::SharedSession& session) {
    auto* guard = new Guard{window, view, &session};
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), guard);
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), guard);
    g_signal_connect(view, "close", G_CALLBACK(on_view_close), guard);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), guard);
}

}  // namespace quorvane_app::desktop::close_guard
