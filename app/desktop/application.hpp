#pragma once

// The desktop application over the session of this launch: the command dispatcher with the GTK
// dialogs, the application context (configuration, content security policy, embedded assets)
// built on a thread of its own with an 8 MiB stack and joined at once, then the window system,
// the main window and the main loop on the calling (main) thread until the window has gone.
// Nothing is saved at exit.

#include "app/bridge/shared_session.hpp"

namespace quorvane_app::desktop::application {

/// The exit status: 0 after the window has closed; 101, with the message on standard error,
/// when the context thread cannot be created or fails ("unable to create thread with 8MiB
/// stack: ...", "the generated application context panicked during creation") or the window
/// system cannot start ("the application failed to start: ..."). The session must outlive it.
int run(bridge::shared_session::SharedSession& session);

}  // namespace quorvane_app::desktop::application
