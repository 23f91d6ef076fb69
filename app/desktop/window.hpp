#pragma once

// The main window: one GTK window titled "Brenmoor", 1100 × 760, at least 720 × 480, with the
// page in a WebKitGTK web view. The view gets the channel script at document start, serves the
// application origin and the command channel (schemes), and never leaves the application origin:
// any other navigation (a file dropped outside the page's drop zone, a link elsewhere) is refused.
// Closing the window asks the page first (its unload handler may keep unsaved work); the window
// goes only when the page agrees, and the main loop ends with it.

#include <gtk/gtk.h>

#include "app/dispatcher/dispatcher.hpp"
#include "app/shell/assets.hpp"

namespace quorvane_app::desktop::window {

struct MainWindow {
    GtkWidget* window;
    GtkWidget* view;  // the WebKitWebView
};

/// Builds and shows the window, loading the start page; `on_closed` runs when the window has
/// gone. The assets and the dispatcher must outlive the window.
MainWindow open_main_window(const shell::assets::AssetSet& assets, dispatcher::dispatcher::Dispatcher& dispatcher,
                            GCallback on_closed, gpointer data);

}  // namespace quorvane_app::desktop::window
