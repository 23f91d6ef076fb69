#pragma once

// The main window: one GTK window titled "Brenmoor", 1100 × 760, at least 720 × 480, with the
// page in a WebKitGTK web view. The view gets the channel script at document start, serves the
// application origin and the command channel (schemes), and never leaves the application origin:
// any other navigation (a file dropped outside the page's drop zone, a link elsewhere) is refused.
// Closing the window with changes not yet saved asks the arbiter (close_guard); otherwise the page
// is asked (its unload handler may keep work on its way). The page's confirmations are asked in a
// question window (page_questions). Every dialog window the program shows meanwhile (a question, a
// file chooser) takes no key typed before it was on the screen and no answer in its first moments
// (settling). The main loop ends with the window.

#include <gtk/gtk.h>

#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/shell/assets.hpp"

namespace quorvane_app::desktop::window {

struct MainWindow {
    GtkWidget* window;
    GtkWidget* view;  // the WebKitWebView
};

/// Builds and shows the window, loading the start page; `on_closed` runs when the window has
/// gone. The assets, the dispatcher and its session must outlive the window.
MainWindow open_main_window(const shell::assets::AssetSet& assets, dispatcher::dispatcher::Dispatcher& dispatcher,
                            const bridge::shared_session::SharedSession& session, GCallback on_closed, gpointer data);

}  // namespace quorvane_app::desktop::window
