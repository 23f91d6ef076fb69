#include "app/desktop/key_relay.hpp"

#include <array>
#include <cstddef>

namespace quorvane_app::desktop::key_relay {

namespace {

/// A key event as the view saw it: X gives every key press and release its own time.
struct Seen {
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    guint16 keycode = 0;
};

/// The key events the view has seen lately, the oldest replaced once the record is full. The view
/// gives a key back once the page has handled it, in the order the keys came, and keys typed ahead
/// of a busy page wait in its queue: 4,096 presses and releases are well over a minute of typing
/// at 25 keys a second.
constexpr std::size_t kSeenKeys = 4096;

struct Relay {
    GtkWindow* window = nullptr;
    GtkWidget* view = nullptr;
    std::array<Seen, kSeenKeys> seen{};
    std::size_t next = 0;
    bool relaying = false;  // the view is being given a key again: not a key seen anew
    guint press_signal = 0;
    guint release_signal = 0;
    gulong press_hook = 0;
    gulong release_hook = 0;
};

bool same(const Seen& seen, const GdkEventKey& key) {
    return seen.type == key.type && seen.time == key.time && seen.keycode == key.hardware_keycode;
}

gboolean on_view_key(GtkWidget*, GdkEventKey* key, gpointer data) {
    auto& relay = *static_cast<Relay*>(data);
    if (relay.relaying) return FALSE;
    relay.seen[relay.next] = {key->type, key->time, key->hardware_keycode};
    relay.next = (relay.next + 1) % kSeenKeys;
    return FALSE;
}

/// Every key event GTK hands to a widget: one the view has seen, for the window, handed to another
/// window's own handling goes to the view once, first.
gboolean on_key_emission(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    auto& relay = *static_cast<Relay*>(data);
    if (count < 2) return TRUE;
    auto* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    auto* event = static_cast<GdkEvent*>(g_value_get_boxed(&values[1]));
    if (!GTK_IS_WINDOW(instance) || GTK_WINDOW(instance) == relay.window || event == nullptr) return TRUE;
    if (event->type != GDK_KEY_PRESS && event->type != GDK_KEY_RELEASE) return TRUE;
    const GdkEventKey& key = event->key;
    GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(relay.window));
    if (key.window == nullptr || own == nullptr || gdk_window_get_toplevel(key.window) != own) return TRUE;
    for (Seen& seen : relay.seen) {
        if (!same(seen, key)) continue;
        seen = Seen{};
        relay.relaying = true;
        gtk_widget_event(relay.view, event);
        relay.relaying = false;
        break;
    }
    return TRUE;
}

void on_window_destroy(GtkWidget*, gpointer data) {
    auto* relay = static_cast<Relay*>(data);
    g_signal_remove_emission_hook(relay->press_signal, relay->press_hook);
    g_signal_remove_emission_hook(relay->release_signal, relay->release_hook);
    g_signal_handlers_disconnect_by_data(relay->view, relay);
    delete relay;
}

}  // namespace

void relay(GtkWindow* window, GtkWidget* view) {
    auto* relay = new Relay{window, view};
    relay->press_signal = g_signal_lookup("key-press-event", GTK_TYPE_WIDGET);
    relay->release_signal = g_signal_lookup("key-release-event", GTK_TYPE_WIDGET);
    relay->press_hook = g_signal_add_emission_hook(relay->press_signal, 0, on_key_emission, relay, nullptr);
    relay->release_hook = g_signal_add_emission_hook(relay->release_signal, 0, on_key_emission, relay, nullptr);
    g_signal_connect(view, "key-press-event", G_CALLBACK(on_view_key), relay);
    g_signal_connect(view, "key-release-event", G_CALLBACK(on_view_key), relay);
    g_signal_connect(window, "destroy", G_CALLBACK(on_window_destroy), relay);
}

}  // namespace quorvane_app::desktop::key_relay
