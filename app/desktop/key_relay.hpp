#pragma once

// The keys the web view hands back to GTK reach it again, whoever holds the keyboard then. The
// view sends each key to the page and, when the page leaves it alone (a key let go, the Alt of
// Alt+F4), gives it back to GTK to handle as the window's own; until that key has come through
// the view once more, the view takes the next key that reaches it for it, and passes that one to
// GTK instead of the page. While another window of the program holds the keyboard (the close
// question, a file dialog) GTK hands such a key to that window instead, and the page lost the
// first key typed into it afterwards. The relay gives the view each key it has seen that GTK
// hands to another window, as GTK would have without the other window; that window still gets
// the key as before.

#include <gtk/gtk.h>

namespace quorvane_app::desktop::key_relay {

/// Relays for `view`, the web view inside `window`, for the window's lifetime.
void relay(GtkWindow* window, GtkWidget* view);

}  // namespace quorvane_app::desktop::key_relay
