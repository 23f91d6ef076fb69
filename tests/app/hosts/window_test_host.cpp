// The window's smoke test host: the real main window (GTK, WebKitGTK, the application's schemes,
// the injected channel, the embedded page) over a fresh session, with a probe run in the page
// once it has loaded: the origin, the channel's three outcomes and raw bytes, the content
// security policy in force, the lookup of a missing file. Never installed; run under Xvfb.
//
//   window_test_host [--screenshot FILE.png] [--save-dialog] [--store TEXT | --stored TEXT]
//                    [--give-up SECONDS]
//
// Prints the probe's findings, one per line; exits 0 when there are none, after writing the
// view's snapshot to FILE.png and closing the window as a user would (the page is asked first).
// What has not happened after SECONDS (90 unless given: the test passes the time it has left) is
// printed as what the host was waiting for, and it exits 1.
// With --save-dialog a worker then asks the GTK dialogs for a save dialog (one filter, a
// suggested name), as a command would: "save dialog shown" is printed, and the path chosen
// (typed into the dialog with xdotool) as "save dialog chose PATH", or "save dialog cancelled".
//
// With --store TEXT the probe then keeps TEXT in the page's local storage; with --stored TEXT it
// finds TEXT there (kept by an earlier run with the same data folder), or says what it found.
//
//   window_test_host --dark-mode
//
// Under a portal (portal_stub) that says dark: the page must prefer the dark scheme; then the
// portal is switched to light (dbus-send) and the page must follow. Exits 0 when it did.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/bridge/shared_session.hpp"
#include "app/desktop/dark_mode.hpp"
#include "app/desktop/dialogs.hpp"
#include "app/desktop/window.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/platform/app_handle.hpp"
#include "app/shell/assets.hpp"

namespace {

using namespace quorvane_app;

// The probe: an async function body, given `wait`, the milliseconds it may wait for what comes
// later on a loaded machine; it returns the list of what is wrong.
constexpr const char* kProbe = R"js(
const end = Date.now() + wait;
const until = async (done) => {
  while (!done() && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 100));
};
const wrong = [];
const expect = (ok, what) => { if (!ok) wrong.push(what); };
const settle = (promise) => promise.then((value) => ({ ok: value }), (error) => ({ error }));
expect(location.origin === 'brenmoor://localhost', `location.origin is ${location.origin}`);
expect(location.protocol === 'brenmoor:', `location.protocol is ${location.protocol}`);
const channel = window.brenmoorChannel;
expect(channel && typeof channel.invoke === 'function', 'no channel object');
if (channel) {
  const engine = await settle(channel.invoke('engine_info', {}));
  expect(engine.ok && engine.ok.kind === 'native', `engine_info gave ${JSON.stringify(engine)}`);
  const unknown = await settle(channel.invoke('no_such_command', {}));
  expect(unknown.error === 'Command no_such_command not found', `an unknown command gave ${JSON.stringify(unknown)}`);
  const unreadable = await settle(channel.invoke('games', { round: 'one' }));
  expect(typeof unreadable.error === 'string' && unreadable.error.startsWith('invalid args `round` for command `games`'),
         `unreadable arguments gave ${JSON.stringify(unreadable)}`);
  const record = await settle(channel.invoke('accept_round', {}));
  expect(record.error && typeof record.error.code === 'string' && Array.isArray(record.error.violations),
         `a failed command gave ${JSON.stringify(record)}`);
  const bytes = await settle(channel.invoke('load_participants_file', new Uint8Array([0, 255, 10, 13, 59])));
  expect(bytes.ok && bytes.ok.size === 5, `raw bytes gave ${JSON.stringify(bytes)}`);
  const none = await settle(channel.invoke('tournament', {}));
  expect(none.ok === null, `tournament gave ${JSON.stringify(none)}`);
}
// A missing file is answered with the page document (seen in a frame: the policy allows no
// connection to the origin itself, so the About screen's fetch of it fails, as for a missing file).
const frame = document.createElement('iframe');
frame.src = '/END_USER_LICENCE.txt';
await new Promise((resolve) => { frame.onload = resolve; document.body.append(frame); });
expect(frame.contentDocument && frame.contentDocument.getElementById('root') !== null,
       'the licence path is not answered with the page document');
frame.remove();
const licence = await settle(fetch('/END_USER_LICENCE.txt'));
expect(licence.error !== undefined, 'a connection to the origin itself was allowed');
const violations = [];
document.addEventListener('securitypolicyviolation', (event) => violations.push(event.violatedDirective));
const style = document.createElement('style');
style.textContent = 'body { color: rgb(1, 2, 3) }';
document.head.append(style);
const inline = document.createElement('script');
inline.textContent = 'window.inlineRan = true';
document.head.append(inline);
let fetched = true;
try { await fetch('http://127.0.0.2:9/'); } catch { fetched = false; }
// The reports of the three refusals come as events of their own.
const reported = (directive) => violations.some((v) => v.startsWith(directive));
await until(() => reported('style-src') && reported('script-src') && reported('connect-src'));
expect(reported('style-src'), `no style-src violation: ${violations}`);
expect(reported('script-src'), `no script-src violation: ${violations}`);
expect(reported('connect-src'), `no connect-src violation: ${violations}`);
expect(getComputedStyle(document.body).color !== 'rgb(1, 2, 3)', 'an inline style element was applied');
expect(window.inlineRan === undefined, 'an inline script ran');
expect(!fetched, 'a connection outside the policy was made');
// The view never leaves the application origin: a file dropped outside the page's drop zone
// would navigate to its file: address.
location.assign('file:///tmp/');
await new Promise((resolve) => setTimeout(resolve, 500));
expect(location.href.startsWith('brenmoor://localhost/'), `the page navigated to ${location.href}`);
await until(() => document.querySelector('[data-engine="native"]') !== null);
expect(document.querySelector('[data-engine="native"]') !== null, 'the engine line never showed the native engine');
// What the page keeps in its local storage outlives the window.
const kept = localStorage.getItem('window-test');
expect(stored === '' || kept === stored, `the local storage holds ${JSON.stringify(kept)}, not ${JSON.stringify(stored)}`);
if (store !== '') localStorage.setItem('window-test', store);
return wrong;
)js";

struct Probe {
    /// What the host waits for now, printed should it give up, and when (monotonic clock, µs).
    const char* awaited = "the page to load and answer the probe";
    gint64 give_up_at = 0;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::string screenshot;
    bool save_dialog = false;
    bool dark_mode = false;
    std::string store;   // kept in the page's local storage
    std::string stored;  // expected there
    desktop::dialogs::GtkDialogs dialogs;
    std::thread worker;
    bool started = false;
    int status = 1;
};

void finish(Probe& probe);

gboolean after_dialog(gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    probe.worker.join();
    finish(probe);
    return G_SOURCE_REMOVE;
}

/// A worker asks for a save dialog, as the save commands do, and waits for the answer.
void ask_save_dialog(Probe& probe) {
    probe.awaited = "a path chosen in the save dialog";
    probe.worker = std::thread([&probe] {
        std::printf("save dialog shown\n");
        std::fflush(stdout);
        const auto chosen = probe.dialogs.save({{"Brenmoor tournament", {"brenmoor"}}, "tournament.brenmoor"});
        if (chosen) {
            std::printf("save dialog chose %s\n", chosen->c_str());
        } else {
            std::printf("save dialog cancelled\n");
        }
        std::fflush(stdout);
        g_idle_add_full(G_PRIORITY_DEFAULT, after_dialog, &probe, nullptr);
    });
}

void on_snapshot(GObject* view, GAsyncResult* result, gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (surface == nullptr) {
        std::printf("no snapshot: %s\n", error->message);
        g_error_free(error);
        probe.status = 1;
    } else {
        if (cairo_surface_write_to_png(surface, probe.screenshot.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::printf("cannot write %s\n", probe.screenshot.c_str());
            probe.status = 1;
        }
        cairo_surface_destroy(surface);
    }
    // Closing as a user would: the page is asked, then the window goes and the loop ends.
    webkit_web_view_try_close(probe.view);
}

void on_probed(GObject* view, GAsyncResult* result, gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value == nullptr) {
        std::printf("the probe failed: %s\n", error->message);
        g_error_free(error);
    } else {
        const int count = jsc_value_is_array(value) ? jsc_value_to_int32(jsc_value_object_get_property(value, "length")) : -1;
        probe.status = count == 0 ? 0 : 1;
        for (int index = 0; index < count; ++index) {
            JSCValue* item = jsc_value_object_get_property_at_index(value, static_cast<guint>(index));
            gchar* text = jsc_value_to_string(item);
            std::printf("%s\n", text);
            g_free(text);
            g_object_unref(item);
        }
        g_object_unref(value);
    }
    std::fflush(stdout);
    if (probe.save_dialog) {
        ask_save_dialog(probe);
    } else {
        finish(probe);
    }
}

void finish(Probe& probe) {
    probe.awaited = "the snapshot of the view and the window's closing";
    if (!probe.screenshot.empty()) {
        webkit_web_view_get_snapshot(probe.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                     on_snapshot, &probe);
    } else {
        webkit_web_view_try_close(probe.view);
    }
}

// Waits up to `wait` ms for the page's colour scheme to be `dark`.
constexpr const char* kSchemeProbe = R"js(
const end = Date.now() + wait;
while (matchMedia('(prefers-color-scheme: dark)').matches !== (dark === 1)) {
  if (Date.now() >= end) return false;
  await new Promise((resolve) => setTimeout(resolve, 100));
}
return true;
)js";

/// The arguments of a probe: `wait`, the milliseconds left before the host gives up, less five
/// seconds for the probe to say what it found; `dark` when asked for a colour scheme, else `store`
/// and `stored` (empty when not given).
GVariant* probe_arguments(const Probe& probe, std::optional<bool> dark) {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    const gint64 left_ms = (probe.give_up_at - g_get_monotonic_time()) / 1000 - 5000;
    g_variant_dict_insert(&arguments, "wait", "d", static_cast<double>(std::max<gint64>(left_ms, 0)));
    if (dark) {
        g_variant_dict_insert(&arguments, "dark", "i", *dark ? 1 : 0);
    } else {
        g_variant_dict_insert(&arguments, "store", "s", probe.store.c_str());
        g_variant_dict_insert(&arguments, "stored", "s", probe.stored.c_str());
    }
    return g_variant_dict_end(&arguments);
}

void ask_scheme(Probe& probe, bool dark, GAsyncReadyCallback done) {
    probe.awaited = dark ? "the page to prefer dark under the portal's color-scheme 1"
                         : "the page to turn light when the portal's color-scheme became 2";
    webkit_web_view_call_async_javascript_function(probe.view, kSchemeProbe, -1, probe_arguments(probe, dark),
                                                   nullptr, nullptr, nullptr, done, &probe);
}

bool scheme_answer(GObject* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value == nullptr) {
        std::printf("the scheme probe failed: %s\n", error->message);
        g_error_free(error);
        return false;
    }
    const bool matched = jsc_value_to_boolean(value);
    g_object_unref(value);
    return matched;
}

void on_light(GObject* view, GAsyncResult* result, gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    if (scheme_answer(view, result)) {
        probe.status = 0;
    } else {
        std::printf("the page did not turn light when the portal's color-scheme became 2\n");
    }
    std::fflush(stdout);
    webkit_web_view_try_close(probe.view);
}

void on_dark(GObject* view, GAsyncResult* result, gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    if (!scheme_answer(view, result)) {
        std::printf("the page does not prefer dark under the portal's color-scheme 1\n");
        std::fflush(stdout);
        webkit_web_view_try_close(probe.view);
        return;
    }
    gchar* output = nullptr;
    gint status = 0;
    const gboolean ran = g_spawn_command_line_sync(
        "dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop "
        "app.brenmoor.test.PortalStub.SetColorScheme uint32:2",
        &output, nullptr, &status, nullptr);
    g_free(output);
    if (!ran || status != 0) {
        std::printf("cannot switch the portal to light\n");
        std::fflush(stdout);
        webkit_web_view_try_close(probe.view);
        return;
    }
    ask_scheme(probe, false, on_light);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto& probe = *static_cast<Probe*>(data);
    if (event != WEBKIT_LOAD_FINISHED || probe.started) return;
    probe.started = true;
    if (probe.dark_mode) {
        ask_scheme(probe, true, on_dark);
        return;
    }
    webkit_web_view_call_async_javascript_function(view, kProbe, -1, probe_arguments(probe, std::nullopt), nullptr,
                                                   nullptr, nullptr, on_probed, &probe);
}

gboolean give_up(gpointer data) {
    const auto& probe = *static_cast<const Probe*>(data);
    std::printf("gave up waiting for %s\n", probe.awaited);
    std::fflush(stdout);
    std::_Exit(1);
}

void quit_loop(GtkWidget*, gpointer loop) { g_main_loop_quit(static_cast<GMainLoop*>(loop)); }

}  // namespace

int main(int argc, char** argv) {
    Probe probe;
    guint give_up_seconds = 90;
    for (int index = 1; index < argc; ++index) {
        const std::string_view option = argv[index];
        if (option == "--give-up" && index + 1 < argc) give_up_seconds = static_cast<guint>(std::max(1L, std::atol(argv[++index])));
        else if (option == "--screenshot" && index + 1 < argc) probe.screenshot = argv[++index];
        else if (option == "--save-dialog") probe.save_dialog = true;
        else if (option == "--dark-mode") probe.dark_mode = true;
        else if (option == "--store" && index + 1 < argc) probe.store = argv[++index];
        else if (option == "--stored" && index + 1 < argc) probe.stored = argv[++index];
    }
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "window_test_host: no display\n");
        return 2;
    }
    // The window follows the portal as brenmoor's does.
    std::optional<desktop::dark_mode::DarkMode> dark_mode;
    if (probe.dark_mode) dark_mode.emplace();
    bridge::shared_session::SharedSession session;
    platform::app_handle::FixedAppHandle app(g_get_tmp_dir());
    dispatcher::dispatcher::Dispatcher dispatcher(session, app);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const auto window = desktop::window::open_main_window(shell::assets::embedded(), dispatcher, session, G_CALLBACK(quit_loop), loop);
    probe.window = window.window;
    probe.view = WEBKIT_WEB_VIEW(window.view);
    g_signal_connect(window.view, "load-changed", G_CALLBACK(on_load_changed), &probe);
    probe.give_up_at = g_get_monotonic_time() + static_cast<gint64>(give_up_seconds) * G_USEC_PER_SEC;
    g_timeout_add_seconds(give_up_seconds, give_up, &probe);
    g_main_loop_run(loop);
    std::fflush(nullptr);
    std::_Exit(probe.status);
}
