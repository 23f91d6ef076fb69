#include "app/desktop/settling.hpp"

#include <array>

namespace quorvane_app::desktop::settling {

namespace {

/// The state of one dialog window, kept on it as long as it lives.
struct Settling {
    bool settled = false;
    guint timer = 0;  // the source that ends the first moments once the window is on the screen
};

constexpr const char* kKey = "quorvane-settling";

Settling* state_of(GtkWidget* window) { return static_cast<Settling*>(g_object_get_data(G_OBJECT(window), kKey)); }

void forget(gpointer data) {
    auto* state = static_cast<Settling*>(data);
    if (state->timer != 0) g_source_remove(state->timer);
    delete state;
}

gboolean settled(gpointer data) {
    auto& state = *static_cast<Settling*>(data);
    state.timer = 0;
    state.settled = true;
    return G_SOURCE_REMOVE;
}

/// A key, a button or a close while the window settles goes nowhere; a key or a button pressed
/// then starts its first moments again, so that a burst of presses ends before any is taken.
gboolean on_input(GtkWidget* window, GdkEvent* event, gpointer) {
    Settling* state = state_of(window);
    if (state == nullptr || state->settled) return FALSE;
    if (state->timer != 0 && (event->type == GDK_KEY_PRESS || event->type == GDK_BUTTON_PRESS)) {
        g_source_remove(state->timer);
        state->timer = g_timeout_add(kSettleMilliseconds, settled, state);
    }
    return TRUE;
}

gboolean on_map(GtkWidget* window, GdkEvent*, gpointer) {
    Settling* state = state_of(window);
    if (state != nullptr && !state->settled && state->timer == 0)
        state->timer = g_timeout_add(kSettleMilliseconds, settled, state);
    return FALSE;
}

bool is_dialog(GtkWindow* window) {
    return gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
           (gtk_window_get_modal(window) || gtk_window_get_transient_for(window) != nullptr);
}

/// Every widget shown: a dialog window starts its first moments, before it can hold the keyboard.
gboolean on_show(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    if (count < 1) return TRUE;
    auto* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(instance) || GTK_WINDOW(instance) == static_cast<GtkWindow*>(data)) return TRUE;
    GtkWidget* window = GTK_WIDGET(instance);
    if (!is_dialog(GTK_WINDOW(window))) return TRUE;
    if (Settling* state = state_of(window)) {
        // Shown again: its first moments begin again.
        if (state->timer != 0) g_source_remove(state->timer);
        *state = Settling{};
        return TRUE;
    }
    g_object_set_data_full(G_OBJECT(window), kKey, new Settling{}, forget);
    constexpr std::array kInput{"key-press-event", "key-release-event", "button-press-event", "button-release-event",
                                "delete-event"};
    for (const char* signal : kInput) {
        g_signal_connect(window, signal, G_CALLBACK(on_input), nullptr);
    }
    g_signal_connect(window, "map-event", G_CALLBACK(on_map), nullptr);
    return TRUE;
}

struct Hook {
    guint signal = 0;
    gulong id = 0;
};

void on_main_destroy(GtkWidget*, gpointer data) {
    auto* hook = static_cast<Hook*>(data);
    g_signal_remove_emission_hook(hook->signal, hook->id);
    delete hook;
}

}  // namespace

void settle_dialogs(GtkWindow* main) {
    auto* hook = new Hook;
    hook->signal = g_signal_lookup("show", GTK_TYPE_WIDGET);
    hook->id = g_signal_add_emission_hook(hook->signal, 0, on_show, main, nullptr);
    g_signal_connect(main, "destroy", G_CALLBACK(on_main_destroy), hook);
}

}  // namespace quorvane_app::desktop::settling
