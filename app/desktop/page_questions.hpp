#pragma once

// The page's questions (`window.confirm`: whether to open, import or create another tournament
// over changes not yet saved) asked as a question window of the program instead of the web view's
// own, which it draws inside the view and which takes a key at once: the second Return of Open…
// pressed twice answered it, and the file chooser came. The question is GTK's, modal over the main
// window, with the page's text (its first line as the question, the rest below), "Cancel" and
// "OK", OK the default as in the web view's; like every dialog window it takes no key typed before
// it was on the screen and no answer in its first moments (settling). Escape or closing it answers Cancel; a window destroyed while it asks answers
// Cancel too.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <initializer_list>
#include <string>

namespace quorvane_app::desktop::page_questions {

/// A button of a question window: its label, with its mnemonic, and the response it gives.
struct Choice {
    const char* label;
    gint response;
};

/// A question window of the program, modal over `parent` and not yet shown: `text` as the
/// question, `detail` below it when not empty, titled `title`, with the buttons of `choices` in
/// order, the last the default and focused. The caller connects its "response" and shows it.
GtkWidget* question_window(GtkWindow* parent, GtkMessageType type, const char* title, const std::string& text,
                           const std::string& detail, std::initializer_list<Choice> choices);

/// Asks the confirmations of the page in `view` in windows over `window`, for the window's lifetime.
void ask_in_windows(GtkWindow* window, WebKitWebView* view);

/// Answers the page's question `asked` (a confirmation or a leave question), if any, and lets it go.
void answer(WebKitScriptDialog*& asked, bool confirmed);

}  // namespace quorvane_app::desktop::page_questions
