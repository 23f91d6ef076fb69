#include "app/desktop/page_questions.hpp"

#include <string>

namespace quorvane_app::desktop::page_questions {

namespace {

struct Questions {
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    WebKitScriptDialog* asked = nullptr;  // the page's question the answer goes to
    GtkWidget* question = nullptr;        // the window asking it
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto& questions = *static_cast<Questions*>(data);
    questions.question = nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    answer(questions.asked, response == GTK_RESPONSE_OK);
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    auto& questions = *static_cast<Questions*>(data);
    // The page waits for each answer, so no question is left open here; should one be, it goes.
    if (questions.question != nullptr) gtk_widget_destroy(questions.question);
    questions.question = nullptr;
    answer(questions.asked, false);

    const std::string message = webkit_script_dialog_get_message(dialog);
    const std::size_t line_end = message.find('\n');
    const std::string first = message.substr(0, line_end);
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    GtkWidget* question =
        gtk_message_dialog_new(questions.window, flags, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", first.c_str());
    if (line_end != std::string::npos) {
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s", message.substr(line_end + 1).c_str());
    }
    gtk_window_set_title(GTK_WINDOW(question), gtk_window_get_title(questions.window));
    gtk_dialog_add_button(GTK_DIALOG(question), "_Cancel", GTK_RESPONSE_CANCEL);
    GtkWidget* confirm = gtk_dialog_add_button(GTK_DIALOG(question), "_OK", GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_OK);
    gtk_widget_grab_focus(confirm);
    questions.asked = webkit_script_dialog_ref(dialog);
    questions.question = question;
    g_signal_connect(question, "response", G_CALLBACK(on_response), &questions);
    gtk_widget_show_all(question);
    return TRUE;
}

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* questions = static_cast<Questions*>(data);
    answer(questions->asked, false);
    g_signal_handlers_disconnect_by_data(questions->view, questions);
    delete questions;
}

}  // namespace

void answer(WebKitScriptDialog*& asked, bool confirmed) {
    if (asked == nullptr) return;
    webkit_script_dialog_confirm_set_confirmed(asked, confirmed ? TRUE : FALSE);
    webkit_script_dialog_close(asked);
    webkit_script_dialog_unref(asked);
    asked = nullptr;
}

void ask_in_windows(GtkWindow* window, WebKitWebView* view) {
    auto* questions = new Questions{window, view};
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), questions);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), questions);
}

}  // namespace quorvane_app::desktop::page_questions
