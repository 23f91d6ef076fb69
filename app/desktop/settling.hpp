#pragma once

// The first moments of every dialog window of the program. A key is often typed ahead: the second
// Return of a button pressed twice, or Return typed before the page has answered. When a dialog
// window comes up meanwhile it holds the keyboard as it is shown (a modal window's grab), before it
// is even drawn, and such a key would answer it: the file chooser's Save, with the name it
// suggests, in the folder it opened in; then Replace, the default of the question whether to
// replace a file of that name; or a button of the question of closing the window. Yet once the
// window is on the screen the arbiter types into it at once: a name into the chooser, a Tab to the
// next control. A hold exists only to stop a key that would answer something not yet seen:
//
// - A key pressed before the window was on the screen was typed blind and goes nowhere. The window
//   is on the screen once its first picture after it was mapped has been handed to the X server;
//   the server's clock is read then (a round trip, so the picture is drawn before it). A key
//   counts by the time the server gave it as it was pressed, not by when it comes: keys typed
//   while the program was busy come late. A key without that time (0, one GTK made) and every key
//   where the window system is not X11 count as they come.
// - Once it is on the screen, a key that types into a field or moves the focus (letters, digits,
//   punctuation, Backspace, Delete, Tab and Shift+Tab, the arrows, Home, End, with Ctrl too) is
//   taken at once where the focus is.
// - A key that would answer or activate something — Return, KP_Enter, ISO_Enter, Escape, Space
//   anywhere but in a text field (a button, a toggle, a list's row), a key with the window's
//   mnemonic modifier (Alt: an access key) — pressed within the window's first moments,
//   kSettleMilliseconds from when it was on the screen, goes nowhere, and the moments start again
//   from when that key was pressed: the presses of a hurried arbiter (Return three times half a
//   second apart) all go, until the arbiter has paused to look at the window. Typing never starts
//   them again.
// - A key's release goes where its press went: nowhere when the press went nowhere.
// - A pointer press (a double click's second click) within the first moments goes nowhere and
//   starts them again, its release with it; the window manager's close goes nowhere until they
//   have ended.
// - The hold shows: the window's default button (what Return answers: Save, Open, Replace, OK,
//   Stay, Print) is drawn faded (as insensitive) while the moments last, and as before once they
//   end. Only its opacity is changed: its sensitivity stays the window's own (a file chooser makes
//   Save insensitive while no name is typed) and the focus stays where it is; the keys held are
//   held here, before the window, its focused field (whose Return would activate the default) or
//   its mnemonics see them. The moments end on their timer, or at once when a key that answers
//   comes first that was pressed after them (the timer of a busy program is late).
//
// Each time the window is shown, this begins anew. A dialog window is a toplevel GTK window that is
// modal or kept above another (transient): the close question, the page's questions, the file
// choosers shown by GtkFileChooserNative (without a portal it shows a GtkFileChooserDialog of its
// own), the question a save chooser asks before replacing a file, the print dialog of the web view.
// The main window is neither; popups (menus, the lists of a selector, tooltips) are not toplevels
// and take their keys at once. A chooser shown by a desktop portal is another program's window, out
// of reach here.
//
// The guard sits on the window's own key, button and delete events: GTK hands a key to the window
// first, which passes it to its focused widget, its mnemonics and its default button; the keys
// GTK hands over from the main window while the dialog holds the keyboard pass the same way.

#include <gtk/gtk.h>

namespace quorvane_app::desktop::settling {

/// How long a dialog window holds the keys that answer it once it is on the screen.
inline constexpr guint kSettleMilliseconds = 700;

/// From now until `main` is destroyed, every dialog window the process shows settles first.
void settle_dialogs(GtkWindow* main);

}  // namespace quorvane_app::desktop::settling
