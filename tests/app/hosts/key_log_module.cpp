// A GTK module for the window tests: loaded into the real program through GTK_MODULES, it keeps a
// log of what the page in the program's web view did with the keys it was given, so that a run
// that typed into the window can tell afterwards where each key acted. The program itself is
// unchanged; GTK loads the module at its start.
//
//   GTK_MODULES=/path/to/libquorvane_key_log.so QUORVANE_KEY_LOG=FILE brenmoor DOCUMENT
//
// Once the view has loaded its page, a script in a world of its own (the page does not see it)
// notes, each line with the page's clock in milliseconds since the epoch:
//
//   T key KEY[+shift] PLACE     a key the page's document received, and the control it went to
//   T focus PLACE               the keyboard's move to another control
//   T row game-N STATE TEXT     a game row drawn anew: its state ("scheduled", "completed", ...),
//                               " sending" while its result is on its way, " editing" while its
//                               editor is open, and the result it shows
//   T status TEXT               the document's status line (path, unsaved changes)
//   T banner TEXT               the error banner's text ("none" once it has gone)
//   T dropped KEY WHEN BY PLACE  a key press the page dropped, as its key clock tells it: when it
//                               was pressed and arrived (the page's clock), the engine's moment,
//                               the distance between the clocks taken, and the hold or the part of
//                               the page that dropped it
//
// PLACE is the control's data-testid, after the row's ("game-12/save-result"), or "page" when no
// control has the keyboard. Every quarter of a second the lines noted since are appended to FILE.
// The keys the page takes at its window, before its document (those it drops, or those an open
// dialog takes from a control behind it), are not among these, whichever of the page's listeners
// and the log's came first; every key pressed in a window of the program is also noted as GTK
// hands it to that window, with the clock of the system in milliseconds since the epoch:
//
//   T window KEY main           a key handed to the main window (which gives it to the page)
//   T window KEY dialog TITLE   a key handed to another window (a question, a file chooser)
//
// and, of the other windows, what shows where their keys go and whether they take them:
//
//   T dialog-drawn dialog TITLE           the window on the screen: its first picture since it
//                                         was mapped handed to the X server (noted after whatever
//                                         the program does then)
//   T dialog-focus TYPE dialog TITLE      the keyboard's move to another widget (its GTK type,
//                                         "none" when no widget has it)
//   T opacity VALUE LABEL dialog TITLE    its default button drawn more or less faded (VALUE 0.00
//                                         to 1.00; LABEL the button's label, or its GTK type)
//
// Without QUORVANE_KEY_LOG the module does nothing.
//
// With QUORVANE_PAGE_SCRIPTS naming a file, a test also reaches into the page: each line added to
// that file is a script (an expression on one line), run once in the same world (it sees the page's
// document, not the page's own variables), one each quarter of a second, and its value noted as
//
//   T eval N VALUE              the value of the script on line N (counted from 1), or
//   T eval N error: MESSAGE     the exception it ended with

#include <cstdio>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr const char* kWorld = "quorvane-key-log";

constexpr const char* kInstall = R"js((() => {
  if (globalThis.quorvaneKeyLog) return 'installed already';
  const lines = [];
  const note = (text) => lines.push(`${Date.now()} ${text}`);
  const plain = (text) => (text || '').replace(/[\u2068\u2069]/g, '').replace(/\s+/g, ' ').trim();
  const place = (element) => {
    if (!element || element === document.body || element === document.documentElement) return 'page';
    const own = (element.dataset && element.dataset.testid) || element.tagName.toLowerCase();
    const row = element.closest('[data-testid^="game-"]');
    return row && row !== element ? `${row.dataset.testid}/${own}` : own;
  };
  document.addEventListener('keydown', (event) => {
    note(`key ${event.key}${event.shiftKey && event.key !== 'Shift' ? '+shift' : ''} ${place(document.activeElement)}`);
  }, true);
  window.addEventListener('focusin', (event) => note(`focus ${place(event.target)}`), true);
  // A key press the page dropped, as its key clock tells it: when pressed and arrived, and by what.
  document.addEventListener('brenmoor-key-dropped', (event) => note(`dropped ${event.detail} at ${place(document.activeElement)}`));
  const rows = new Map();
  let status = null;
  let banner = null;
  let looking = false;
  const look = () => {
    looking = false;
    for (const row of document.querySelectorAll('[data-testid="games"] tbody > tr[data-testid^="game-"]')) {
      const cell = row.querySelector('[data-testid="result"]');
      const shown = `${row.dataset.state}${row.dataset.sending ? ' sending' : ''}`
        + `${row.classList.contains('rounds-editing') ? ' editing' : ''} ${cell ? plain(cell.textContent) : ''}`;
      if (rows.get(row.dataset.testid) !== shown) {
        rows.set(row.dataset.testid, shown);
        note(`row ${row.dataset.testid} ${shown}`);
      }
    }
    const line = document.querySelector('[data-testid="document-status"]');
    const statusNow = line ? plain(line.textContent) : 'none';
    if (statusNow !== status) {
      status = statusNow;
      note(`status ${status}`);
    }
    const shownBanner = document.querySelector('[data-testid="error-banner"]');
    const bannerNow = shownBanner ? plain(shownBanner.textContent) : 'none';
    if (bannerNow !== banner) {
      banner = bannerNow;
      note(`banner ${banner}`);
    }
  };
  new MutationObserver(() => {
    if (looking) return;
    looking = true;
    queueMicrotask(look);
  }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  look();
  globalThis.quorvaneKeyLog = { drain: () => lines.splice(0).map((text) => `${text}\n`).join('') };
  return 'installed';
})())js";

constexpr const char* kDrain = "globalThis.quorvaneKeyLog ? globalThis.quorvaneKeyLog.drain() : ''";

struct KeyLog {
    std::string file;
    GtkWidget* main = nullptr;  // the window that holds the web view, once found
    std::string scripts;  // the file of the test's scripts, or empty
    std::size_t scripts_run = 0;
    WebKitWebView* view = nullptr;
    bool installed = false;
    bool asking = false;  // an evaluation is under way: the next tick waits for it
};

WebKitWebView* find_view(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) return WEBKIT_WEB_VIEW(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    WebKitWebView* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = find_view(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return found;
}

void append(const KeyLog& log, const char* text) {
    if (text == nullptr || *text == '\0') return;
    if (std::FILE* out = std::fopen(log.file.c_str(), "a")) {
        std::fputs(text, out);
        std::fclose(out);
    }
}

void on_evaluated(GObject* view, GAsyncResult* result, gpointer data) {
    auto& log = *static_cast<KeyLog*>(data);
    log.asking = false;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value == nullptr) {
        // A page that is still loading has nothing to give yet; the next tick asks again.
        g_error_free(error);
        return;
    }
    gchar* text = jsc_value_to_string(value);
    if (!log.installed) {
        log.installed = true;
        const std::string line = std::string("0 log ") + text + "\n";
        append(log, line.c_str());
    } else {
        append(log, text);
    }
    g_free(text);
    g_object_unref(value);
}

void on_script_evaluated(GObject* view, GAsyncResult* result, gpointer data) {
    auto& log = *static_cast<KeyLog*>(data);
    log.asking = false;
    log.scripts_run += 1;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string line = std::to_string(g_get_real_time() / 1000) + " eval " + std::to_string(log.scripts_run) + " ";
    if (value == nullptr) {
        line += std::string("error: ") + error->message;
        g_error_free(error);
    } else {
        gchar* text = jsc_value_to_string(value);
        line += text;
        g_free(text);
        g_object_unref(value);
    }
    for (char& character : line) {
        if (character == '\n') character = ' ';
    }
    line += "\n";
    append(log, line.c_str());
}

/** The next script of the test's file not yet run, or empty. */
std::string next_script(const KeyLog& log) {
    if (log.scripts.empty()) return {};
    gchar* contents = nullptr;
    if (!g_file_get_contents(log.scripts.c_str(), &contents, nullptr, nullptr)) return {};
    std::vector<std::string> lines;
    std::string text(contents);
    g_free(contents);
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
    }
    return log.scripts_run < lines.size() ? lines[log.scripts_run] : std::string();
}

gboolean tick(gpointer data) {
    auto& log = *static_cast<KeyLog*>(data);
    if (log.asking) return G_SOURCE_CONTINUE;
    if (log.view == nullptr) {
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window != nullptr && log.view == nullptr; window = window->next) {
            log.view = find_view(GTK_WIDGET(window->data));
        }
        g_list_free(windows);
        if (log.view == nullptr) return G_SOURCE_CONTINUE;
        g_object_add_weak_pointer(G_OBJECT(log.view), reinterpret_cast<gpointer*>(&log.view));
        log.main = gtk_widget_get_toplevel(GTK_WIDGET(log.view));
        g_object_add_weak_pointer(G_OBJECT(log.main), reinterpret_cast<gpointer*>(&log.main));
    }
    if (!log.installed && (webkit_web_view_is_loading(log.view) || webkit_web_view_get_uri(log.view) == nullptr)) {
        return G_SOURCE_CONTINUE;
    }
    log.asking = true;
    if (log.installed) {
        const std::string script = next_script(log);
        if (!script.empty()) {
            webkit_web_view_evaluate_javascript(log.view, script.c_str(), -1, kWorld, nullptr, nullptr,
                                                on_script_evaluated, &log);
            return G_SOURCE_CONTINUE;
        }
    }
    webkit_web_view_evaluate_javascript(log.view, log.installed ? kDrain : kInstall, -1, kWorld, nullptr, nullptr,
                                        on_evaluated, &log);
    return G_SOURCE_CONTINUE;
}

/// Every key press GTK hands to a window of the program, noted with the window it went to.
gboolean on_window_key(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    const auto& log = *static_cast<KeyLog*>(data);
    if (count < 2) return TRUE;
    auto* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEvent*>(g_value_get_boxed(&values[1]));
    if (!GTK_IS_WINDOW(instance) || event == nullptr || event->type != GDK_KEY_PRESS) return TRUE;
    const gchar* key = gdk_keyval_name(event->key.keyval);
    std::string line = std::to_string(g_get_real_time() / 1000) + " window " + (key != nullptr ? key : "unnamed");
    if (GTK_WIDGET(instance) == log.main) {
        line += " main";
    } else {
        const gchar* title = gtk_window_get_title(GTK_WINDOW(instance));
        line += std::string(" dialog ") + (title != nullptr ? title : "");
    }
    line += "\n";
    append(log, line.c_str());
    return TRUE;
}

/** The title of the window of the program `widget` is in, when that is another than the main window; else null. */
const char* dialog_title(const KeyLog& log, GtkWidget* widget) {
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_WINDOW(toplevel) || toplevel == log.main) return nullptr;
    const gchar* title = gtk_window_get_title(GTK_WINDOW(toplevel));
    return title != nullptr ? title : "";
}

/// The keyboard's move to another widget of another window than the main one.
gboolean on_dialog_focus(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    const auto& log = *static_cast<KeyLog*>(data);
    if (count < 2) return TRUE;
    auto* window = static_cast<GObject*>(g_value_get_object(&values[0]));
    auto* focus = static_cast<GObject*>(g_value_get_object(&values[1]));
    if (!GTK_IS_WINDOW(window)) return TRUE;
    const char* title = dialog_title(log, GTK_WIDGET(window));
    if (title == nullptr) return TRUE;
    const std::string line = std::to_string(g_get_real_time() / 1000) + " dialog-focus " +
                             (focus != nullptr ? G_OBJECT_TYPE_NAME(focus) : "none") + " dialog " + title + "\n";
    append(log, line.c_str());
    return TRUE;
}

constexpr const char* kAwaitingPicture = "quorvane-key-log-awaiting-picture";
constexpr const char* kWatched = "quorvane-key-log-watched";

void on_dialog_after_paint(GdkFrameClock* clock, gpointer data) {
    auto* window = static_cast<GtkWidget*>(data);
    auto* log = static_cast<KeyLog*>(g_object_get_data(G_OBJECT(window), kWatched));
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(on_dialog_after_paint), window);
    const char* title = dialog_title(*log, window);
    if (title == nullptr) return;
    const std::string line = std::to_string(g_get_real_time() / 1000) + " dialog-drawn dialog " + title + "\n";
    append(*log, line.c_str());
}

/// The first picture of another window since it was mapped: noted once the paint that drew it has
/// ended. Connected when the window was first mapped, so after the program's own handlers, whose
/// handlers of the frame's end run first too.
gboolean on_dialog_draw(GtkWidget* window, cairo_t*, gpointer) {
    if (g_object_get_data(G_OBJECT(window), kAwaitingPicture) == nullptr) return FALSE;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
    if (clock == nullptr) return FALSE;
    g_object_set_data(G_OBJECT(window), kAwaitingPicture, nullptr);
    g_signal_connect_object(clock, "after-paint", G_CALLBACK(on_dialog_after_paint), window, static_cast<GConnectFlags>(0));
    return FALSE;
}

/// The default button of another window than the main one drawn more or less faded.
void on_opacity(GObject* instance, GParamSpec*, gpointer data) {
    const auto& log = *static_cast<KeyLog*>(data);
    GtkWidget* widget = GTK_WIDGET(instance);
    const char* title = dialog_title(log, widget);
    if (title == nullptr) return;
    const gchar* label = GTK_IS_BUTTON(widget) ? gtk_button_get_label(GTK_BUTTON(widget)) : nullptr;
    gchar* value = g_strdup_printf("%.2f", gtk_widget_get_opacity(widget));
    const std::string line = std::to_string(g_get_real_time() / 1000) + " opacity " + value + " " +
                             (label != nullptr ? label : G_OBJECT_TYPE_NAME(widget)) + " dialog " + title + "\n";
    g_free(value);
    append(log, line.c_str());
}

/// Another window mapped: its next picture is noted.
gboolean on_dialog_map(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    auto* log = static_cast<KeyLog*>(data);
    if (count < 1) return TRUE;
    auto* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(instance) || dialog_title(*log, GTK_WIDGET(instance)) == nullptr) return TRUE;
    if (g_object_get_data(instance, kWatched) == nullptr) {
        g_object_set_data(instance, kWatched, log);
        g_signal_connect(instance, "draw", G_CALLBACK(on_dialog_draw), nullptr);
    }
    GtkWidget* button = gtk_window_get_default_widget(GTK_WINDOW(instance));
    if (button != nullptr && g_object_get_data(G_OBJECT(button), kWatched) == nullptr) {
        g_object_set_data(G_OBJECT(button), kWatched, log);
        g_signal_connect(button, "notify::opacity", G_CALLBACK(on_opacity), log);
    }
    g_object_set_data(instance, kAwaitingPicture, GINT_TO_POINTER(1));
    return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    // The web view's own processes inherit the program's environment and start GTK too: they are
    // not to load the module, which a sanitized build cannot even load into them (built without
    // the sanitizers' runtime, they end at once).
    g_unsetenv("GTK_MODULES");
    const char* file = g_getenv("QUORVANE_KEY_LOG");
    if (file == nullptr || *file == '\0') return;
    // Lives as long as the process: GTK never unloads a module.
    auto* log = new KeyLog;
    log->file = file;
    if (const char* scripts = g_getenv("QUORVANE_PAGE_SCRIPTS")) log->scripts = scripts;
    g_timeout_add(250, tick, log);
    // The widgets' signals exist once their class does; GTK has made none yet.
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, on_window_key, log, nullptr);
    g_type_class_ref(GTK_TYPE_WINDOW);
    g_signal_add_emission_hook(g_signal_lookup("map-event", GTK_TYPE_WIDGET), 0, on_dialog_map, log, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("set-focus", GTK_TYPE_WINDOW), 0, on_dialog_focus, log, nullptr);
}
