/*
 * Reads the desktop's colour scheme from the settings portal and keeps GTK's dark-theme setting in
 * step with it. The constructor asks once and applies the answer directly, then starts a thread
 * that waits for change signals on the same connection and queues each change for the main context
 * instead of calling GTK itself. The connection is used by the constructor until the thread
 * starts, by the thread until it is joined, and then by the destructor.
 */
#include "app/desktop/dark_mode.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pthread.h>
#include <string_view>

#include <dbus/dbus.h>
#include <gtk/gtk.h>

namespace quorvane_app::desktop::dark_mode {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

/// The unsigned value at the iterator, looking through nested variants.
std::optional<std::uint32_t> unsigned_in(DBusMessageIter* iterator) {
    // Four passes reach a number under at most three variants. A variant holding a variant holding
    // 1 is entered twice and gives 1 on the third pass; another type on the way gives none.
    for (int depth = 0; depth < 4; ++depth) {
        const int type = dbus_message_iter_get_arg_type(iterator);
        if (type == DBUS_TYPE_UINT32) {
            dbus_uint32_t value = 0;
            dbus_message_iter_get_basic(iterator, &value);
            return value;
        }
        if (type != DBUS_TYPE_VARIANT) return std::nullopt;
        DBusMessageIter inner;
        dbus_message_iter_recurse(iterator, &inner);
        *iterator = inner;
    }
    return std::nullopt;
}

// Removes its source, so a queued call runs once. The flag travels in the pointer itself: there is
// nothing to free, and no DarkMode object need still exist.
gboolean apply(gpointer data) {
    const bool dark = GPOINTER_TO_INT(data) != 0;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
    return G_SOURCE_REMOVE;
}

void apply_later(bool dark) {
    g_idle_add_full(G_PRIORITY_DEFAULT, apply, GINT_TO_POINTER(dark ? 1 : 0), nullptr);
}

/// Whether a session bus is there to ask: libdbus would otherwise try to launch one.
bool session_bus_known() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::optional<std::uint32_t> read_color_scheme(DBusConnection* connection) {
    DBusMessage* call = dbus_message_new_method_call(kPortal, kPortalPath, kSettings, "Read");
    if (call == nullptr) return std::nullopt;
    const char* name_space = kNamespace;
    const char* key = kKey;
    dbus_message_append_args(call, DBUS_TYPE_STRING, &name_space, DBUS_TYPE_STRING, &key, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    // Blocks the calling thread for about a second at most; a timeout or an error reply gives
    // null, hence no value.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, 1000, &error);
    dbus_message_unref(call);
    if (reply == nullptr) {
        dbus_error_free(&error);
        return std::nullopt;
    }
    std::optional<std::uint32_t> value;
    DBusMessageIter iterator;
    if (dbus_message_iter_init(reply, &iterator)) value = unsigned_in(&iterator);
    dbus_message_unref(reply);
    return value;
}

}  // namespace

DarkMode::DarkMode() {
    if (!session_bus_known()) return;
    dbus_threads_init_default();
    DBusError error;
    dbus_error_init(&error);
    // The connection is private because libdbus lets its user close only a private one, as the
    // destructor does.
    connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (connection_ == nullptr) {
        dbus_error_free(&error);
        return;
    }
    // By default libdbus ends the whole process when a connection obtained this way is lost.
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    if (const auto value = read_color_scheme(connection_)) apply(GINT_TO_POINTER(prefers_dark(*value) ? 1 : 0));
    dbus_bus_add_match(connection_,
                       "type='signal',interface='org.freedesktop.portal.Settings',member='SettingChanged',"
                       "arg0='org.freedesktop.appearance',arg1='color-scheme'",
                       nullptr);
    follower_ = std::thread([this] { follow(); });
}

DarkMode::~DarkMode() {
    stopping_ = true;
    // The thread notices the flag after its current wait of up to 250 ms. It must have ended
    // before the connection it reads from is closed.
    if (follower_.joinable()) follower_.join();
    if (connection_ != nullptr) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

void DarkMode::follow() {
    pthread_setname_np(pthread_self(), "dark mode");
    // The timeout makes the loop look at the stop flag even on a silent bus; a lost connection
    // returns false and ends the thread.
    while (!stopping_ && dbus_connection_read_write(connection_, 250)) {
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            // The bus also sends signals of its own, such as NameAcquired, so the message is
            // checked again despite the match rule. The strings read below belong to the message
            // and are valid until it is released.
            if (dbus_message_is_signal(message, kSettings, "SettingChanged")) {
                DBusMessageIter iterator;
                const char* name_space = nullptr;
                const char* key = nullptr;
                if (dbus_message_iter_init(message, &iterator) &&
                    dbus_message_iter_get_arg_type(&iterator) == DBUS_TYPE_STRING) {
                    dbus_message_iter_get_basic(&iterator, &name_space);
                    if (dbus_message_iter_next(&iterator) &&
                        dbus_message_iter_get_arg_type(&iterator) == DBUS_TYPE_STRING) {
                        dbus_message_iter_get_basic(&iterator, &key);
                        if (std::string_view(name_space) == kNamespace && std::string_view(key) == kKey &&
                            dbus_message_iter_next(&iterator)) {
                            if (const auto value = unsigned_in(&iterator)) apply_later(prefers_dark(*value));
                        }
                    }
                }
            }
            dbus_message_unref(message);
        }
    }
}

}  // namespace quorvane_app::desktop::dark_mode
