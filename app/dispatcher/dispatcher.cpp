/*
 * Resolves a request's name and then answers it on the calling thread or queues it on the worker
 * pool. A queued request carries its command, body and reply handle in one shared job, while the
 * session, the application handle and the operations are reached through the dispatcher. Tasks
 * therefore depend on the dispatcher's members until the pool has finished.
 */
#include "app/dispatcher/dispatcher.hpp"

#include "app/bridge/tournament_view.hpp"
#include "app/dispatcher/command_table.hpp"
#include "app/dispatcher/tasks.hpp"
#include "app/files/display.hpp"
#include "app/replies/records.hpp"
#include "app/wire/writer.hpp"

namespace quorvane_app::dispatcher::dispatcher {

Dispatcher::Dispatcher(bridge::shared_session::SharedSession& session, platform::app_handle::AppHandle& app,
                       operations::Operations operations)
    : session_(session), app_(app), operations_(std::move(operations)) {}

std::string not_found(std::string_view name) {
    return wire::writer::json_string("Command " + files::display::text(name) + " not found");
}

bool Dispatcher::dispatch_command(std::string_view name, request::Body body, request::Reply reply) {
    const std::optional<command_table::Command> command = command_table::command_named(name);
    if (!command) {
        reply.send({false, not_found(name)});
        return false;
    }
    if (command_table::immediate(*command)) {
        reply.send({true, replies::records::reply_text(bridge::tournament_view::engine_info())});
        return true;
    }
    // The request moves into its task; a std::function must be copyable, so it is shared.
    struct Job {
        command_table::Command command;
        request::Body body;
        request::Reply reply;
    };
    // `body` and `reply` are moved from here on; only the job may use them.
    auto job = std::make_shared<Job>(Job{*command, std::move(body), std::move(reply)});
    pool_.spawn([this, job] {
        const tasks::Context context{session_, app_, operations_};
        job->reply.send(tasks::run(job->command, context, job->body));
    });
    // True says only that the name is a command: the task may not have run yet, and may still
    // answer with an error.
    return true;
}

}  // namespace quorvane_app::dispatcher::dispatcher
