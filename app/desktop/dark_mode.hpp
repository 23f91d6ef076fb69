#pragma once

// The window follows the desktop's light or dark preference: the setting "color-scheme" of
// "org.freedesktop.appearance", read from the desktop portal over the session bus (libdbus) at
// start and followed while the program runs. 1 asks for dark; 0 (no preference) and 2 (light)
// give light. Without a session bus or a portal the window stays light. The preference is
// applied on the main context as GTK's dark-theme setting, which the web view passes on to the
// page as its `prefers-color-scheme`.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

struct DBusConnection;

namespace quorvane_app::desktop::dark_mode {

/// Whether the portal's "color-scheme" value asks for dark.
constexpr bool prefers_dark(std::uint32_t color_scheme) { return color_scheme == 1; }

class DarkMode {
public:
    /// Reads the preference (applied at once, on the calling main thread) and follows it on a
    /// thread of its own, applying each change on the main context.
    DarkMode();
    ~DarkMode();
    DarkMode(const DarkMode&) = delete;
    DarkMode& operator=(const DarkMode&) = delete;

private:
    void follow();

    DBusConnection* connection_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread follower_;
};

}  // namespace quorvane_app::desktop::dark_mode
