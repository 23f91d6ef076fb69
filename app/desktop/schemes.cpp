/*
 * Answers the requests of two custom URI schemes, one from the asset set and one through the
 * dispatcher. Both paths end in finish, which builds the WebKit response from a status, a type, a
 * body and headers. Assets are answered within the handler. A command is answered later:
 * serve_command takes a reference to the request and hands the dispatcher a Reply, which queues a
 * Finish for the main context, where finish_command sends it and drops the reference.
 */
#include "app/desktop/schemes.hpp"

#include <memory>
#include <string>
#include <vector>

#include "app/shell/channel_script.hpp"
#include "app/shell/configuration.hpp"
#include "app/wire/writer.hpp"

namespace quorvane_app::desktop::schemes {

namespace {

namespace configuration = shell::configuration;
using dispatcher::dispatcher::Dispatcher;
using dispatcher::request::Answer;
using dispatcher::request::Body;
using dispatcher::request::Reply;

// What serve_asset needs for each request: the asset set, borrowed from the caller, and the policy
// text, built once at registration.
struct AssetScheme {
    const shell::assets::AssetSet* assets;
    std::string policy;
};

void finish(WebKitURISchemeRequest* request, int status, const std::string& type, std::string body,
            const std::vector<std::pair<const char*, std::string>>& headers) {
    const gsize size = body.size();
    // The bytes own a copy, so the body may go when this function returns. An empty body gives a
    // null pointer with size 0, which GBytes accepts.
    GBytes* bytes = g_bytes_new_take(g_memdup2(body.data(), size), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* http = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(http, "Content-Type", type.c_str());
    for (const auto& [name, value] : headers) soup_message_headers_replace(http, name, value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, http);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
    const auto& scheme = *static_cast<const AssetScheme*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto response = shell::assets::serve(*scheme.assets, path == nullptr ? "/" : path, scheme.policy);
    std::vector<std::pair<const char*, std::string>> headers;
    if (!response.policy.empty()) headers.emplace_back("Content-Security-Policy", response.policy);
    finish(request, response.status, response.content_type, std::move(response.body), headers);
}

// The page and the channel have different origins, so WebKit lets the page read an answer only
// with these headers. They go on errors and preflight answers too, or the page would see a bare
// network failure instead of the error value.
const std::vector<std::pair<const char*, std::string>>& channel_headers() {
    static const std::vector<std::pair<const char*, std::string>> headers{
        {"Access-Control-Allow-Origin", std::string(configuration::kOrigin)},
        {"Access-Control-Allow-Methods", "POST"},
        {"Access-Control-Allow-Headers", "Content-Type"},
        {"Cache-Control", "no-store"},
    };
    return headers;
}

std::vector<std::uint8_t> request_body(WebKitURISchemeRequest* request) {
    std::vector<std::uint8_t> bytes;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    // A request without a body gives an empty vector.
    if (stream == nullptr) return bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        // Reads block until some bytes are there and may return fewer than asked. With full reads,
        // 150,000 bytes come as 65,536, 65,536 and 18,928, and then a 0 ends the loop.
        const gssize read = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
        if (read <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    g_object_unref(stream);
    return bytes;
}

/// An answer carried to the main context.
struct Finish {
    // Carries the reference taken in serve_command; finish_command releases it.
    WebKitURISchemeRequest* request;
    Answer answer;
};

gboolean finish_command(gpointer data) {
    // Owns the Finish from here, so it is freed on return; G_SOURCE_REMOVE keeps the source from
    // running again with the freed pointer.
    std::unique_ptr<Finish> pending(static_cast<Finish*>(data));
    finish(pending->request, pending->answer.ok ? 200 : 400, "application/json", std::move(pending->answer.json),
           channel_headers());
    g_object_unref(pending->request);
    return G_SOURCE_REMOVE;
}

void serve_command(WebKitURISchemeRequest* request, gpointer data) {
    auto& dispatcher = *static_cast<Dispatcher*>(data);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    const std::string verb = method == nullptr ? "GET" : method;
    // A cross-origin POST with a JSON content type is preceded by an OPTIONS preflight; it is
    // answered here and never reaches the dispatcher.
    if (verb == "OPTIONS") {
        finish(request, 204, "text/plain", {}, channel_headers());
        return;
    }
    if (verb != "POST") {
        finish(request, 405, "application/json", wire::writer::json_string("the command channel takes POST only"),
               channel_headers());
        return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    // Gives null for a malformed escape such as "%zz"; the name is then empty and is still
    // dispatched.
    gchar* unescaped = g_uri_unescape_string(path == nullptr ? "" : path, nullptr);
    std::string name = unescaped == nullptr ? "" : unescaped;
    g_free(unescaped);
    // The path "/load_participants_file" becomes the command name "load_participants_file".
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* type = headers == nullptr ? nullptr : soup_message_headers_get_one(headers, "Content-Type");
    std::vector<std::uint8_t> bytes = request_body(request);
    // The command name and the content type, empty when the header is absent, decide whether the
    // body stays raw bytes or becomes JSON text.
    Body body = shell::channel_script::raw_body(name, type == nullptr ? "" : type)
                    ? Body::bytes(std::move(bytes))
                    : Body::json(std::string(bytes.begin(), bytes.end()));
    // The answer may come after this handler has returned, so the request must be kept alive until
    // then.
    g_object_ref(request);
    // Finished through an idle source of the main context, whatever thread answers.
    dispatcher.dispatch_command(name, std::move(body), Reply([request](Answer answer) {
        // g_idle_add_full may be called from another thread. The default priority puts the answer
        // ahead of ordinary idle work, so redraws do not hold it back.
        g_idle_add_full(G_PRIORITY_DEFAULT, finish_command, new Finish{request, std::move(answer)}, nullptr);
    }));
}

}  // namespace

void register_schemes(WebKitWebContext* context, const shell::assets::AssetSet& assets, Dispatcher& dispatcher) {
    auto* asset_scheme = new AssetScheme{&assets, shell::assets::content_security_policy(configuration::kChannelHttpOrigin)};
    const std::string app(configuration::kScheme);
    const std::string channel(configuration::kChannelScheme);
    // The context owns the AssetScheme and deletes it through this callback; the dispatcher below
    // has none, since it stays the caller's.
    webkit_web_context_register_uri_scheme(context, app.c_str(), serve_asset, asset_scheme,
                                           [](gpointer data) { delete static_cast<AssetScheme*>(data); });
    webkit_web_context_register_uri_scheme(context, channel.c_str(), serve_command, &dispatcher, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Marked secure, the channel is not blocked as mixed content when the page calls it; marked
    // CORS-enabled, it can be requested from the page's different origin.
    for (const std::string& scheme : {app, channel}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
}

}  // namespace quorvane_app::desktop::schemes
