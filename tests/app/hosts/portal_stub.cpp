// A stand-in for the desktop portal's settings on a private session bus, for the window's dark
// mode test: it owns org.freedesktop.portal.Desktop and answers Read("org.freedesktop.appearance",
// "color-scheme") with the value it holds; the method app.brenmoor.test.PortalStub.SetColorScheme
// (uint32) changes the value and emits SettingChanged as the portal does. Never installed.
//
//   portal_stub --color-scheme N
//
// Prints "ready" once it owns the name; runs until killed.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dbus/dbus.h>

namespace {

constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kStub = "app.brenmoor.test.PortalStub";
// libdbus takes a string argument by the address of a char pointer, so this and the key below are
// pointers whose own address is passed when the signal is built.
constexpr const char* kNamespace = "org.freedesktop.appearance";
constexpr const char* kKey = "color-scheme";

/// Appends v(v(u)) as Read answers, or v(u) as SettingChanged carries it.
void append_value(DBusMessageIter* iterator, dbus_uint32_t value, bool twice) {
    DBusMessageIter outer;
    // The signature given here must match what is put inside: with a value of 1, `twice` gives a
    // variant holding a variant holding uint32 1, without it a variant holding uint32 1 directly.
    dbus_message_iter_open_container(iterator, DBUS_TYPE_VARIANT, twice ? "v" : "u", &outer);
    if (twice) {
        DBusMessageIter inner;
        dbus_message_iter_open_container(&outer, DBUS_TYPE_VARIANT, "u", &inner);
        dbus_message_iter_append_basic(&inner, DBUS_TYPE_UINT32, &value);
        // Containers close from the inside out: `outer` cannot be closed while `inner` is still
        // open on it.
        dbus_message_iter_close_container(&outer, &inner);
    } else {
        dbus_message_iter_append_basic(&outer, DBUS_TYPE_UINT32, &value);
    }
    dbus_message_iter_close_container(iterator, &outer);
}

}  // namespace

int main(int argc, char** argv) {
    // The one piece of state: Read answers from it and SetColorScheme overwrites it. It stays 0
    // unless exactly one option and its value are given.
    dbus_uint32_t scheme = 0;
    if (argc == 3 && std::string_view(argv[1]) == "--color-scheme") scheme = static_cast<dbus_uint32_t>(std::atoi(argv[2]));
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (connection == nullptr) {
        std::fprintf(stderr, "portal_stub: no session bus: %s\n", error.message);
        return 1;
    }
    // With DO_NOT_QUEUE a name already owned elsewhere is refused at once instead of waited for,
    // so "ready" is printed only by the primary owner.
    if (dbus_bus_request_name(connection, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
        DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "portal_stub: cannot own the portal's name\n");
        return 1;
    }
    std::printf("ready\n");
    // Standard output to a pipe is buffered in full; without the flush a test waiting for "ready"
    // would not see it while the loop below blocks.
    std::fflush(stdout);
    while (dbus_connection_read_write(connection, -1)) {
        // One read can bring several messages, so the queue is emptied before blocking again. A
        // popped message belongs to this loop, which releases it at the end of each pass.
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            if (dbus_message_is_method_call(message, kSettings, "Read")) {
                const char* name_space = "";
                const char* key = "";
                dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name_space, DBUS_TYPE_STRING, &key,
                                      DBUS_TYPE_INVALID);
                DBusMessage* reply = nullptr;
                if (std::string_view(name_space) == kNamespace && std::string_view(key) == kKey) {
                    reply = dbus_message_new_method_return(message);
                    DBusMessageIter iterator;
                    dbus_message_iter_init_append(reply, &iterator);
                    append_value(&iterator, scheme, true);
                } else {
                    reply = dbus_message_new_error(message, "org.freedesktop.portal.Error.NotFound", "no such setting");
                }
                dbus_connection_send(connection, reply, nullptr);
                dbus_message_unref(reply);
            } else if (dbus_message_is_method_call(message, kStub, "SetColorScheme")) {
                // Written straight into `scheme`, so a later Read gives the new value. The signal
                // follows even when the value is the same as before.
                dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &scheme, DBUS_TYPE_INVALID);
                DBusMessage* signal = dbus_message_new_signal(kPath, kSettings, "SettingChanged");
                DBusMessageIter iterator;
                dbus_message_iter_init_append(signal, &iterator);
                dbus_message_iter_append_basic(&iterator, DBUS_TYPE_STRING, &kNamespace);
                dbus_message_iter_append_basic(&iterator, DBUS_TYPE_STRING, &kKey);
                append_value(&iterator, scheme, false);
                // Queued ahead of the reply on the same connection, so a caller that also listens
                // for the signal receives it before its call returns.
                dbus_connection_send(connection, signal, nullptr);
                dbus_message_unref(signal);
                DBusMessage* reply = dbus_message_new_method_return(message);
                dbus_connection_send(connection, reply, nullptr);
                dbus_message_unref(reply);
            }
            // Sending only queues a message; the flush writes it out before the next one is
            // handled.
            dbus_connection_flush(connection);
            dbus_message_unref(message);
        }
    }
    return 0;
}
