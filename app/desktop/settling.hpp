#pragma once

// The first moments of every dialog window of the program. A key is often typed ahead: the second
// Return of a button pressed twice, or Return typed before the page has answered. When a dialog
// window comes up meanwhile it holds the keyboard as it is shown (a modal window's grab), before it
// is even drawn, and such a key would answer it: the file chooser's Save, with the name it
// suggests, in the folder it opened in; then Replace, the default of the question whether to
// replace a file of that name; or a button of the question of closing the window. So every dialog
// window takes no key, no pointer press and no close for its first moments: from the moment it is
// shown until kSettleMilliseconds after it is drawn on the screen (mapped), each time it is shown.
// A key or a button pressed meanwhile starts them again: the presses of a hurried arbiter (Return
// three times half a second apart) all go, until the arbiter has paused to look at the window.
//
// A dialog window is a toplevel GTK window that is modal or kept above another (transient): the
// close question, the file choosers shown by GtkFileChooserNative (without a portal it shows a
// GtkFileChooserDialog of its own), the question a save chooser asks before replacing a file, the
// print dialog of the web view. The main window is neither; popups (menus, the lists of a
// selector, tooltips) are not toplevels and take their keys at once. A chooser shown by a desktop
// portal is another program's window, out of reach here.
//
// The guard sits on the window's own key, button and delete events: GTK hands a key to the window
// first, which passes it to its focused widget, its mnemonics and its default button; the keys
// GTK hands over from the main window while the dialog holds the keyboard pass the same way.

#include <gtk/gtk.h>

namespace quorvane_app::desktop::settling {

/// How long a dialog window takes no input once it is on the screen.
inline constexpr guint kSettleMilliseconds = 700;

/// From now until `main` is destroyed, every dialog window the process shows settles first.
void settle_dialogs(GtkWindow* main);

}  // namespace quorvane_app::desktop::settling
