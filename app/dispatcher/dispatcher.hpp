#pragma once

// The one entry through which every request of the page reaches the native side. The shell
// (the desktop window's web view, or a test host) hands each request to `dispatch_command`: the
// command's name, its body and its one-shot reply handle. The name is looked up exactly among
// the 61 commands; `engine_info` is answered at once on the calling thread; every other command
// moves into a task on the worker pool, which answers when it is done; an unknown name is
// answered at once with the JSON string "Command NAME not found". The calling thread never
// waits and never touches the session.

#include <cstddef>
#include <memory>
#include <string_view>

#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/operations.hpp"
#include "app/dispatcher/request.hpp"
#include "app/dispatcher/worker_pool.hpp"
#include "app/platform/app_handle.hpp"

namespace quorvane_app::dispatcher::dispatcher {

class Dispatcher {
public:
    /// Serves the session and the application handle, which must outlive it, with the
    /// operations given.
    Dispatcher(bridge::shared_session::SharedSession& session, platform::app_handle::AppHandle& app,
               operations::Operations operations = operations::Operations::standard());
    /// Waits for every task given to answer.
    ~Dispatcher() = default;

    /// Whether the name is a command. Either way the request is answered exactly once through
    /// its handle: now (`engine_info`, an unknown name) or by the command's task.
    bool dispatch_command(std::string_view name, request::Body body, request::Reply reply);

private:
    bridge::shared_session::SharedSession& session_;
    platform::app_handle::AppHandle& app_;
    operations::Operations operations_;
    worker_pool::WorkerPool pool_;  // last: joined before the rest goes
};

/// The error value of an unknown command: the JSON string "Command " + name + " not found", the
/// name in its display form (bytes that are not UTF-8 written as U+FFFD), so that the value is
/// JSON whatever the page sent.
std::string not_found(std::string_view name);

}  // namespace quorvane_app::dispatcher::dispatcher
