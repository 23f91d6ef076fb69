// The interface test host: the real dispatcher, command tasks, session and embedded page served
// over HTTP on 127.0.0.1, with scripted file dialogs, so that a browser runs the real page against
// the real native commands. Never installed.
//
//   ui_test_host --port PORT --data-dir DIR [--document PATH]
//
// The first line on standard output is "listening on http://127.0.0.1:PORT" (PORT 0: any free
// port). DIR is the per-user data directory (recent documents, interface settings). PATH is opened
// as the program opens a document named on its command line.
//
//   GET  /...                      the page's assets, looked up as the window looks them up; an
//                                  HTML answer carries the page's content security policy, with
//                                  this origin as the command channel's HTTP origin
//   GET  /__test/channel.js        the channel script the window injects, posting to /ipc/
//   POST /ipc/<command>            the command with the JSON arguments as body (the raw bytes for
//                                  load_participants_file; a body typed application/json or
//                                  application/octet-stream is taken as its type says, as the
//                                  window takes it): 200 with the reply, or 400 with the
//                                  error value (the error record, or the JSON string of an
//                                  unknown command or unreadable arguments)
//   POST /__test/dialog            {"path": "..."} or {"cancel": true}: the answer of the next
//                                  file dialog, queued in order
//   GET  /__test/dialogs           {"open": N, "save": M}: how many open and save dialogs the
//                                  commands have shown so far, answered or still waiting
//
// Each answer closes its connection. It exits with status 0 on SIGTERM or SIGINT, dropping the
// commands still running.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glib-unix.h>
#include <libsoup/soup.h>
#include <nlohmann/json.hpp>

#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/lib.hpp"
#include "app/platform/app_handle.hpp"
#include "app/shell/assets.hpp"
#include "app/shell/channel_script.hpp"
#include "app/wire/writer.hpp"

namespace {

using quorvane_app::bridge::shared_session::SharedSession;
using quorvane_app::dispatcher::dispatcher::Dispatcher;
using quorvane_app::dispatcher::request::Answer;
using quorvane_app::dispatcher::request::Body;
using quorvane_app::dispatcher::request::Reply;
using quorvane_app::platform::app_handle::FixedAppHandle;
namespace assets = quorvane_app::shell::assets;

struct Host {
    Host(const std::filesystem::path& data_directory, std::unique_ptr<SharedSession> launched)
        : session(std::move(launched)), app(data_directory), dispatcher(*session, app) {}

    std::unique_ptr<SharedSession> session;
    FixedAppHandle app;
    Dispatcher dispatcher;
    std::string origin;  // known once listening
};

/// Every answer closes its connection. libsoup 3.2 leaves a kept-alive connection that the client
/// closes before sending another request unanswered for ever (its next request is never started, so
/// nothing sees the end of the stream): the connection would stay in CLOSE-WAIT with its
/// descriptor held, and a client opening a connection per request would bring the host to its
/// descriptor limit. A connection used for one request is released once answered, whoever closes.
void respond(SoupServerMessage* message, unsigned status, std::string_view type, std::string_view body) {
    soup_server_message_set_status(message, status, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "Connection", "close");
    soup_server_message_set_response(message, type.data(), SOUP_MEMORY_COPY, body.data(), body.size());
}

std::string body_text(SoupServerMessage* message) {
    GBytes* bytes = soup_message_body_flatten(soup_server_message_get_request_body(message));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string text(data == nullptr ? "" : data, size);
    g_bytes_unref(bytes);
    return text;
}

/// An answer of a command, carried to the main context, where the paused message is finished.
struct Finish {
    SoupServerMessage* message;
    Answer answer;
};

gboolean finish_command(gpointer data) {
    std::unique_ptr<Finish> finish(static_cast<Finish*>(data));
    respond(finish->message, finish->answer.ok ? 200 : 400, "application/json", finish->answer.json);
    soup_server_message_unpause(finish->message);
    g_object_unref(finish->message);
    return G_SOURCE_REMOVE;
}

void serve_command(Host& host, SoupServerMessage* message, std::string_view name) {
    std::string text = body_text(message);
    const char* type = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Content-Type");
    Body body = quorvane_app::shell::channel_script::raw_body(name, type == nullptr ? "" : type)
                    ? Body::bytes(std::vector<std::uint8_t>(text.begin(), text.end()))
                    : Body::json(std::move(text));
    soup_server_message_pause(message);
    g_object_ref(message);
    // Finished on the main context, through an idle source whatever thread answers.
    host.dispatcher.dispatch_command(name, std::move(body), Reply([message](Answer answer) {
        g_idle_add_full(G_PRIORITY_DEFAULT, finish_command, new Finish{message, std::move(answer)}, nullptr);
    }));
}

void serve_dialog(Host& host, SoupServerMessage* message) {
    const auto request = nlohmann::json::parse(body_text(message), nullptr, false);
    if (request.is_object() && request.size() == 1 && request.contains("path") && request["path"].is_string()) {
        host.app.dialogs().answer(std::filesystem::path(request["path"].get<std::string>()));
    } else if (request.is_object() && request.size() == 1 && request.value("cancel", false) == true) {
        host.app.dialogs().answer(std::nullopt);
    } else {
        respond(message, 400, "application/json",
                quorvane_app::wire::writer::json_string(R"(expected {"path": "..."} or {"cancel": true})"));
        return;
    }
    respond(message, 200, "application/json", "null");
}

void handle(SoupServer*, SoupServerMessage* message, const char* raw_path, GHashTable*, gpointer data) {
    Host& host = *static_cast<Host*>(data);
    const std::string_view method = soup_server_message_get_method(message);
    const std::string_view path = raw_path;
    if (method == "POST" && path.starts_with("/ipc/")) {
        gchar* name = g_uri_unescape_string(raw_path + 5, nullptr);
        if (name == nullptr) {
            respond(message, 400, "application/json", quorvane_app::wire::writer::json_string("bad command name"));
            return;
        }
        serve_command(host, message, name);
        g_free(name);
    } else if (method == "POST" && path == "/__test/dialog") {
        serve_dialog(host, message);
    } else if (method == "GET" && path == "/__test/dialogs") {
        const auto& dialogs = host.app.dialogs();
        respond(message, 200, "application/json",
                nlohmann::json{{"open", dialogs.opened().size()}, {"save", dialogs.saved().size()}}.dump());
    } else if (method == "GET" && path == "/__test/channel.js") {
        respond(message, 200, "text/javascript; charset=utf-8",
                quorvane_app::shell::channel_script::script(host.origin + "/ipc/"));
    } else if (method == "GET" || method == "HEAD") {
        const auto response = assets::serve(assets::embedded(), path, assets::content_security_policy(host.origin));
        if (!response.policy.empty())
            soup_message_headers_replace(soup_server_message_get_response_headers(message),
                                         "Content-Security-Policy", response.policy.c_str());
        respond(message, static_cast<unsigned>(response.status), response.content_type, response.body);
    } else {
        respond(message, 405, "text/plain", "method not allowed");
    }
}

gboolean stop(gpointer data) {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
}

int usage() {
    std::fprintf(stderr, "usage: ui_test_host --port PORT --data-dir DIR [--document PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<unsigned> port;
    std::optional<std::filesystem::path> data_directory;
    std::vector<std::string> launch_arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (index + 1 >= argc) return usage();
        const char* value = argv[++index];
        if (option == "--port") {
            char* end = nullptr;
            const unsigned long number = std::strtoul(value, &end, 10);
            if (*value == '\0' || *end != '\0' || number > 65535) return usage();
            port = static_cast<unsigned>(number);
        } else if (option == "--data-dir") {
            data_directory = value;
        } else if (option == "--document") {
            launch_arguments.emplace_back(value);
        } else {
            return usage();
        }
    }
    if (!port || !data_directory) return usage();

    auto host = std::make_unique<Host>(*data_directory, quorvane_app::session_for_launch(launch_arguments));
    SoupServer* server = soup_server_new("server-header", "brenmoor-ui-test-host", nullptr);
    soup_server_add_handler(server, nullptr, handle, host.get(), nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server, *port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::fprintf(stderr, "ui_test_host: cannot listen on port %u: %s\n", *port, error->message);
        g_error_free(error);
        return 1;
    }
    GSList* uris = soup_server_get_uris(server);
    const int bound = uris == nullptr ? 0 : g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    host->origin = "http://127.0.0.1:" + std::to_string(bound);
    std::printf("listening on %s\n", host->origin.c_str());
    std::fflush(stdout);

    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_unix_signal_add(SIGTERM, stop, loop);
    g_unix_signal_add(SIGINT, stop, loop);
    g_main_loop_run(loop);
    // Commands still running (a task waiting for a dialog answer that never comes) are dropped:
    // the process ends without waiting for them.
    std::fflush(nullptr);
    std::_Exit(0);
}
