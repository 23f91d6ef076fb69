#include "app/desktop/settling.hpp"

#include <array>
#include <bitset>
#include <optional>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace quorvane_app::desktop::settling {

namespace {

/// How far a dialog window is on its way to the screen since it was last shown.
enum class Stage {
    shown,      // shown, not yet mapped
    mapped,     // mapped, not yet drawn
    drawn,      // drawn, its picture not yet handed over
    on_screen,  // on the screen: the first moments run from here
};

/// How faded the default button is drawn while the keys that answer are held.
constexpr double kHeldOpacity = 0.4;

/// X keycodes are 8 to 255.
constexpr std::size_t kKeycodes = 256;

/// The state of one dialog window, kept on it as long as it lives.
struct Settling {
    Stage stage = Stage::shown;
    std::optional<guint32> on_screen_at;  // the server's time when it came on the screen
    std::optional<guint32> moments_from;  // the server's time the first moments run from
    bool holding = false;                 // the first moments run by the process's clock
    guint timer = 0;                      // the source that ends them
    GdkFrameClock* clock = nullptr;       // the window's clock, until its drawn picture is handed over
    gulong after_paint = 0;
    GtkWidget* faded = nullptr;  // the default button drawn faded, and its opacity before
    double opacity = 1.0;
    std::bitset<kKeycodes> dropped;  // the keys whose press went nowhere: their release goes too
    bool pointer_dropped = false;    // the last pointer press went nowhere
};

constexpr const char* kKey = "quorvane-settling";

Settling* state_of(GtkWidget* window) { return static_cast<Settling*>(g_object_get_data(G_OBJECT(window), kKey)); }

/// Whether the server's time `at` comes before `from` (the clock's 32 bits wrap after 49 days).
bool before(guint32 at, guint32 from) { return static_cast<gint32>(at - from) < 0; }

void stop_waiting_for_picture(Settling& state) {
    if (state.clock == nullptr) return;
    g_signal_handler_disconnect(state.clock, state.after_paint);
    g_object_unref(state.clock);
    state.clock = nullptr;
    state.after_paint = 0;
}

void show_held(Settling& state, GtkWindow* window) {
    if (state.faded != nullptr) return;
    GtkWidget* button = gtk_window_get_default_widget(window);
    if (button == nullptr) return;
    state.faded = GTK_WIDGET(g_object_ref(button));
    state.opacity = gtk_widget_get_opacity(button);
    gtk_widget_set_opacity(button, kHeldOpacity);
}

void show_taken(Settling& state) {
    if (state.faded == nullptr) return;
    gtk_widget_set_opacity(state.faded, state.opacity);
    g_object_unref(state.faded);
    state.faded = nullptr;
}

void end_moments(Settling& state) {
    if (state.timer != 0) g_source_remove(state.timer);
    state.timer = 0;
    state.holding = false;
    show_taken(state);
}

gboolean moments_over(gpointer data) {
    auto& state = *static_cast<Settling*>(data);
    state.timer = 0;
    end_moments(state);
    return G_SOURCE_REMOVE;
}

/// The first moments begin, or begin again, now.
void begin_moments(Settling& state, GtkWindow* window) {
    if (state.timer != 0) g_source_remove(state.timer);
    state.timer = g_timeout_add(kSettleMilliseconds, moments_over, &state);
    state.holding = true;
    show_held(state, window);
}

/// Back to the state of a window just shown.
void reset(Settling& state) {
    end_moments(state);
    stop_waiting_for_picture(state);
    state = Settling{};
}

void forget(gpointer data) {
    auto* state = static_cast<Settling*>(data);
    // The window goes with its button: nothing is drawn again.
    if (state->faded != nullptr) g_object_unref(state->faded);
    state->faded = nullptr;
    reset(*state);
    delete state;
}

/// The server's time now, read by a round trip to the X server; none elsewhere.
std::optional<guint32> server_time(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* own = gtk_widget_get_window(window);
    if (own == nullptr || !GDK_IS_X11_WINDOW(own)) return std::nullopt;
    // The server's answer comes as a change of the window's property: it must hear of those.
    gdk_window_set_events(own, static_cast<GdkEventMask>(gdk_window_get_events(own) | GDK_PROPERTY_CHANGE_MASK));
    return gdk_x11_get_server_time(own);
#else
    (void)window;
#endif
    return std::nullopt;
}

/// An input event pressed (or released) at `time`, the server's: before the window was on the screen.
bool blind(const Settling& state, guint32 time) {
    if (state.stage != Stage::on_screen) return true;
    if (time == GDK_CURRENT_TIME || !state.on_screen_at) return false;
    return before(time, *state.on_screen_at);
}

/// An input event pressed at `time`: within the window's first moments.
bool within_moments(const Settling& state, guint32 time) {
    if (time == GDK_CURRENT_TIME || !state.moments_from) return state.holding;
    return before(time, *state.moments_from + kSettleMilliseconds);
}

/// A press that would answer or activate, at `time`: held within the first moments, which then
/// run from it; else it is taken, and the moments end should their timer be late.
bool hold(Settling& state, GtkWindow* window, guint32 time) {
    if (!within_moments(state, time)) {
        end_moments(state);
        return false;
    }
    if (time != GDK_CURRENT_TIME && state.moments_from && !before(time, *state.moments_from))
        state.moments_from = time;
    begin_moments(state, window);
    return true;
}

/// Whether the key would answer or activate something in `window` rather than type or move the focus.
bool answers(GtkWindow* window, const GdkEventKey& key) {
    switch (key.keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
        case GDK_KEY_Escape:
            return true;
        case GDK_KEY_space:
        case GDK_KEY_KP_Space: {
            GtkWidget* focus = gtk_window_get_focus(window);
            return focus == nullptr || !(GTK_IS_EDITABLE(focus) || GTK_IS_TEXT_VIEW(focus));
        }
        default:
            return !key.is_modifier && (key.state & gtk_window_get_mnemonic_modifier(window)) != 0;
    }
}

/// Whether the key event goes nowhere.
bool drop_key(Settling& state, GtkWindow* window, const GdkEventKey& key) {
    const bool known = key.hardware_keycode < kKeycodes;
    if (key.type == GDK_KEY_RELEASE) {
        const bool dropped = (known && state.dropped.test(key.hardware_keycode)) || blind(state, key.time);
        if (known) state.dropped.reset(key.hardware_keycode);
        return dropped;
    }
    const bool dropped = blind(state, key.time) || (answers(window, key) && hold(state, window, key.time));
    if (known) state.dropped.set(key.hardware_keycode, dropped);
    return dropped;
}

/// Whether the pointer event goes nowhere: a press as a key that answers, its release with it.
bool drop_button(Settling& state, GtkWindow* window, const GdkEventButton& button) {
    if (button.type == GDK_BUTTON_RELEASE) return state.pointer_dropped || blind(state, button.time);
    state.pointer_dropped = blind(state, button.time) || hold(state, window, button.time);
    return state.pointer_dropped;
}

gboolean on_input(GtkWidget* window, GdkEvent* event, gpointer) {
    Settling* state = state_of(window);
    if (state == nullptr) return FALSE;
    switch (event->type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
            return drop_key(*state, GTK_WINDOW(window), event->key) ? TRUE : FALSE;
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
            return drop_button(*state, GTK_WINDOW(window), event->button) ? TRUE : FALSE;
        case GDK_DELETE:
            return state->stage != Stage::on_screen || state->holding ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

/// The drawn picture has been handed over: the window is on the screen, and its first moments begin.
void on_after_paint(GdkFrameClock*, gpointer data) {
    auto* window = static_cast<GtkWidget*>(data);
    Settling* state = state_of(window);
    if (state == nullptr || state->stage != Stage::drawn) return;
    stop_waiting_for_picture(*state);
    state->stage = Stage::on_screen;
    state->on_screen_at = server_time(window);
    state->moments_from = state->on_screen_at;
    begin_moments(*state, GTK_WINDOW(window));
}

gboolean on_draw(GtkWidget* window, cairo_t*, gpointer) {
    Settling* state = state_of(window);
    if (state == nullptr || state->stage != Stage::mapped) return FALSE;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(window);
    if (clock == nullptr) return FALSE;
    state->stage = Stage::drawn;
    state->clock = GDK_FRAME_CLOCK(g_object_ref(clock));
    state->after_paint = g_signal_connect(clock, "after-paint", G_CALLBACK(on_after_paint), window);
    return FALSE;
}

gboolean on_map(GtkWidget* window, GdkEvent*, gpointer) {
    Settling* state = state_of(window);
    if (state == nullptr || state->stage != Stage::shown) return FALSE;
    state->stage = Stage::mapped;
    // A picture drawn before the window was mapped is not on the screen: one is drawn after.
    gtk_widget_queue_draw(window);
    return FALSE;
}

bool is_dialog(GtkWindow* window) {
    return gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
           (gtk_window_get_modal(window) || gtk_window_get_transient_for(window) != nullptr);
}

/// Every widget shown: a dialog window starts on its way to the screen, before it can hold the keyboard.
gboolean on_show(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    if (count < 1) return TRUE;
    auto* instance = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(instance) || GTK_WINDOW(instance) == static_cast<GtkWindow*>(data)) return TRUE;
    GtkWidget* window = GTK_WIDGET(instance);
    if (!is_dialog(GTK_WINDOW(window))) return TRUE;
    if (Settling* state = state_of(window)) {
        reset(*state);  // shown again: it settles again
        return TRUE;
    }
    g_object_set_data_full(G_OBJECT(window), kKey, new Settling{}, forget);
    constexpr std::array kInput{"key-press-event", "key-release-event", "button-press-event", "button-release-event",
                                "delete-event"};
    for (const char* signal : kInput) {
        g_signal_connect(window, signal, G_CALLBACK(on_input), nullptr);
    }
    g_signal_connect(window, "map-event", G_CALLBACK(on_map), nullptr);
    g_signal_connect(window, "draw", G_CALLBACK(on_draw), nullptr);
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
