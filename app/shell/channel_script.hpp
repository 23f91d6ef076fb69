#pragma once

// The script the shell injects into the page at document start: the command-channel object
// `window.brenmoorChannel`, whose `invoke(name, args, options)` sends one command and returns a
// promise. `args` is the arguments object (an empty object when left out), or bytes (a
// Uint8Array, another typed array or an ArrayBuffer), sent as the raw body. The promise resolves
// with the decoded reply; it rejects with the decoded error value on a refused command (the
// error record, or the JSON string of an unknown command or unreadable arguments), or with the
// text of the failure when the channel itself fails. The page is in its desktop mode exactly
// when the object exists at start-up.
//
// Each command is a POST to the endpoint followed by the command's name: "ipc://localhost/" in
// the window, "<origin>/ipc/" in the test host, which installs the very same script.

#include <string>
#include <string_view>

namespace quorvane_app::shell::channel_script {

/// The name of the channel object on the page's window.
inline constexpr std::string_view kObjectName = "brenmoorChannel";

/// The window's endpoint: the command channel's own scheme.
inline constexpr std::string_view kWindowEndpoint = "ipc://localhost/";

/// The script, posting each command to `endpoint` + the command's name.
std::string script(std::string_view endpoint);

/// Whether a request's body is raw bytes rather than the JSON text of the arguments: the
/// script sends bytes as "application/octet-stream" and arguments as "application/json"; a body
/// of neither type (a hand-written request to the test host) is raw for
/// "load_participants_file" alone. Parameters of the type ("; charset=...") and letter case do
/// not count.
bool raw_body(std::string_view command, std::string_view content_type);

}  // namespace quorvane_app::shell::channel_script
