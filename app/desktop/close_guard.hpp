#pragma once

// What closing the main window asks. The session knows whether the open tournament has changes
// not yet saved; while it has, the window does not close on the page's word alone (which comes
// late on a busy machine): it asks its own question, "Stay" being the default and always keeping
// the window. Like every dialog window it takes no key typed before it was on the screen and no
// answer in its first moments (settling), so that keys typed ahead for the page (a Return, a Tab)
// cannot answer it. With nothing unsaved the page is
// asked (`webkit_web_view_try_close`): a page that still cancels its unload (a result on its way)
// gets the same question instead of the web view's own, and the window goes on the view's
// "close". A second close while the question shows brings the question to the front.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/bridge/shared_session.hpp"

namespace quorvane_app::desktop::close_guard {

/// Takes over the window's delete event and the view's leave question for the window's lifetime;
/// the view's "close" destroys the window. The session must outlive the window.
void guard(GtkWindow* window, WebKitWebView* view, const bridge::shared_session::SharedSession& session);

}  // namespace quorvane_app::desktop::close_guard
