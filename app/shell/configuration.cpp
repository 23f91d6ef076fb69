#include "app/shell/configuration.hpp"

namespace quorvane_app::shell::configuration {

std::array<std::uint8_t, 4 * kIconSide * kIconSide> icon_pixels() {
    // A board of four by four squares in a rounded frame: dark and light squares in the
    // program's two colours, transparent outside the frame's corners. The installed icons are the
    // same picture (packaging/icon.svg).
    std::array<std::uint8_t, 4 * kIconSide * kIconSide> pixels{};
    for (int y = 0; y < kIconSide; ++y) {
        for (int x = 0; x < kIconSide; ++x) {
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(4 * (y * kIconSide + x))];
            const int dx = x < 3 ? 3 - x : (x > kIconSide - 4 ? x - (kIconSide - 4) : 0);
            const int dy = y < 3 ? 3 - y : (y > kIconSide - 4 ? y - (kIconSide - 4) : 0);
            if (dx * dx + dy * dy > 9) continue;  // outside the rounded corner
            const bool frame = x < 2 || y < 2 || x >= kIconSide - 2 || y >= kIconSide - 2;
            const bool dark = ((x - 2) / 7 + (y - 2) / 7) % 2 == 1;
            const std::uint8_t colour[3] = {
                static_cast<std::uint8_t>(frame ? 0x23 : dark ? 0x2f : 0xe8),
                static_cast<std::uint8_t>(frame ? 0x3a : dark ? 0x5d : 0xe2),
                static_cast<std::uint8_t>(frame ? 0x5e : dark ? 0x8a : 0xd0),
            };
            pixel[0] = colour[0];
            pixel[1] = colour[1];
            pixel[2] = colour[2];
            pixel[3] = 0xff;
        }
    }
    return pixels;
}

}  // namespace quorvane_app::shell::configuration
