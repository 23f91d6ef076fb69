/*
 * Shows the page's confirm questions as GTK message dialogs and carries the result back to WebKit.
 * ask_in_windows ties one Questions record to the view and the window. on_script_dialog stores in
 * it a reference to the script dialog and the window it builds, then returns at once, so the main
 * loop runs on while the page waits. on_response or on_window_destroy ends that wait through
 * answer, which also drops the reference.
 */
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

// Escape and closing the window arrive here too, with a response other than OK, and so count as a
// refusal.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
    auto& questions = *static_cast<Questions*>(data);
    questions.question = nullptr;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    answer(questions.asked, response == GTK_RESPONSE_OK);
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    // FALSE leaves the other kinds of script dialog to WebKit's own handling.
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    auto& questions = *static_cast<Questions*>(data);
    // The page waits for each answer, so no question is left open here; should one be, it goes.
    if (questions.question != nullptr) gtk_widget_destroy(questions.question);
    questions.question = nullptr;
    answer(questions.asked, false);

    const std::string message = webkit_script_dialog_get_message(dialog);
    const std::size_t line_end = message.find('\n');
    // Only the first line break splits: "Open?\nChanges are lost" has it at 5, so "Open?" is the
    // text and the rest the detail. Without one the whole message is the text.
    GtkWidget* question = question_window(
        questions.window, GTK_MESSAGE_QUESTION, gtk_window_get_title(questions.window), message.substr(0, line_end),
        line_end == std::string::npos ? std::string() : message.substr(line_end + 1),
        {{"_Cancel", GTK_RESPONSE_CANCEL}, {"_OK", GTK_RESPONSE_OK}});
    // The reference keeps the question pending after this handler returns; answer releases it.
    questions.asked = webkit_script_dialog_ref(dialog);
    questions.question = question;
    g_signal_connect(question, "response", G_CALLBACK(on_response), &questions);
    gtk_widget_show_all(question);
    return TRUE;
}

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* questions = static_cast<Questions*>(data);
    // A question window destroyed with its parent gives no response, so the waiting page is
    // answered here, before the record is freed.
    answer(questions->asked, false);
    g_signal_handlers_disconnect_by_data(questions->view, questions);
    delete questions;
}

}  // namespace

GtkWidget* question_window(GtkWindow* parent, GtkMessageType type, const char* title, const std::string& text,
                           const std::string& detail, std::initializer_list<Choice> choices) {
    const auto flags = static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    // Passed through "%s" so that a percent sign in the page's text is not read as a format.
    GtkWidget* question = gtk_message_dialog_new(parent, flags, type, GTK_BUTTONS_NONE, "%s", text.c_str());
    if (!detail.empty()) gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(question), "%s", detail.c_str());
    gtk_window_set_title(GTK_WINDOW(question), title);
    GtkWidget* last = nullptr;
    for (const Choice& choice : choices) last = gtk_dialog_add_button(GTK_DIALOG(question), choice.label, choice.response);
    if (last != nullptr) {
        gtk_dialog_set_default_response(GTK_DIALOG(question), (choices.end() - 1)->response);
        gtk_widget_grab_focus(last);
    }
    return question;
}

// Nulls the caller's pointer once done, so a later call for the same question does nothing.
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
