#pragma once

// The application's configuration, compiled into the program: its identity, the one window and
// the content security policy the page is served under. The window system reads it once, when
// the application context is built at start-up.

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane_app::shell::configuration {

inline constexpr std::string_view kProductName = "Brenmoor";
inline constexpr std::string_view kVersion = "0.1.0";
inline constexpr std::string_view kIdentifier = "app.brenmoor";

/// The scheme of the application origin and the page the window opens.
inline constexpr std::string_view kScheme = "brenmoor";
inline constexpr std::string_view kOrigin = "brenmoor://localhost";
inline constexpr std::string_view kStartPage = "brenmoor://localhost/index.html";

/// The command channel: its own scheme and its local HTTP origin, the two sources the policy
/// allows connections to.
inline constexpr std::string_view kChannelScheme = "ipc";
inline constexpr std::string_view kChannelHttpOrigin = "http://ipc.localhost";

struct WindowConfiguration {
    std::string_view label;
    std::string_view title;
    int width;
    int height;
    int minimum_width;
    int minimum_height;
};

inline constexpr WindowConfiguration kMainWindow{"main", kProductName, 1100, 760, 720, 480};

/// The window's icon: 32 × 32 pixels, RGBA, row by row.
inline constexpr int kIconSide = 32;
std::array<std::uint8_t, 4 * kIconSide * kIconSide> icon_pixels();

}  // namespace quorvane_app::shell::configuration
