#pragma once

// The start of the program, in the order `brenmoor`'s entry takes it: the self-check gate first,
// before anything of the window system exists; otherwise the desktop application.
//
// The window path is `run`: the desktop shell builds the session for this launch
// (`session_for_launch`), registers it and the command dispatcher, builds the application
// context on its 8 MiB thread and runs the window system's main loop there. Nothing on the
// self-check path reaches `run`, so `brenmoor --self-check` never touches a display.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/shared_session.hpp"

namespace quorvane_app {

/// The status the process exits with when the window path cannot start the application.
inline constexpr int kStartFailedStatus = 101;

/// None when the arguments (after the program name) do not ask for the self-check. Otherwise
/// runs it and gives the status to exit with: 0 when it succeeded, 1 when it failed or when its
/// arguments could not be read (the FAILED line is then printed on standard output).
std::optional<int> run_self_check_if_requested(const std::vector<std::string>& arguments);

/// The document argument of a launch: the first argument whose extension (after the last dot of
/// its final component, that component not being a dot file without another dot) is "brenmoor"
/// or "quorvane" in any ASCII letter case; none when there is none.
std::optional<std::string> launch_document(const std::vector<std::string>& arguments);

/// The session for this launch, unlocked: with the launch document opened when there is one
/// and it can be read, otherwise empty; a failed read leaves its error as the one launch notice,
/// naming the file, which "restored_notices" hands to the page.
std::unique_ptr<bridge::shared_session::SharedSession> session_for_launch(const std::vector<std::string>& arguments);

/// Starts the desktop application and gives the status to exit with once it has ended: 0 after
/// the window was closed; 101 when it cannot start, after writing "the application failed to
/// start: " and the reason on standard error.
int run(const std::vector<std::string>& arguments);

}  // namespace quorvane_app
