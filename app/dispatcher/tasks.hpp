#pragma once

// The task of one command: read each argument by its key from the request's body, in the order
// of the channel's table, with the reader of its record; call the command's operation; answer
// the reply written by its writer, or the error record. An argument that cannot be read ends
// the task before the operation runs (so before the session is locked), with the JSON string
// "invalid args `KEY` for command `COMMAND`: " and the complaint. A body that is not a JSON
// object has no keys; a raw body, or a text that is not JSON, fails the first argument read.
// A command without arguments ignores its body whatever it holds.
//
// Every command but the application's own passes the session's gate first (see
// `shared_session`): one that puts another tournament in place alone, one that acts on the open
// tournament beside the others, after its optional key "serial" (the tournament the page sent it
// for, as the view carries it) was checked against the open tournament's. A command sent for
// another is answered BRIDGE_OTHER_TOURNAMENT and changes nothing; without the key it acts on
// whichever tournament is open.

#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/command_table.hpp"
#include "app/dispatcher/operations.hpp"
#include "app/dispatcher/request.hpp"
#include "app/platform/app_handle.hpp"

namespace quorvane_app::dispatcher::tasks {

/// What a task runs against: the shared session, the application handle and the operations.
struct Context {
    bridge::shared_session::SharedSession& session;
    platform::app_handle::AppHandle& app;
    const operations::Operations& operations;
};

/// Runs the command's task to its one answer. Never throws: an exception that escapes the
/// reading, the operation or the writing is answered with BRIDGE_FAILURE (an operation's own
/// exception under the session's lock also leaves the session lost).
request::Answer run(command_table::Command command, const Context& context, request::Body& body);

}  // namespace quorvane_app::dispatcher::tasks
