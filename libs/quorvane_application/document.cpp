/*
 * Draws sixteen-byte identities for tournaments and devices from a random source through one
 * shared helper, and converts them to and from hexadecimal text.
 */
#include "quorvane_application/document.hpp"

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::document {

namespace {

std::array<std::uint8_t, 16> draw_bytes(random::source::RandomSource& source) {
    std::array<std::uint8_t, 16> bytes{};
    for (std::uint8_t& byte : bytes) {
        std::uint64_t picked = source.pick(256);
        // Tested before the narrowing cast, which would otherwise turn 256 into 0 and hide the
        // broken source behind a valid-looking byte.
        if (picked > 255)
            throw quorvane_core::Defect(fmt::format("the random source picked {} of 256 outcomes", picked));
        byte = static_cast<std::uint8_t>(picked);
    }
    return bytes;
}

}  // namespace

TournamentIdentity TournamentIdentity::draw(random::source::RandomSource& source) {
    return TournamentIdentity(draw_bytes(source));
}

DeviceIdentity DeviceIdentity::draw(random::source::RandomSource& source, std::string label) {
    return DeviceIdentity{draw_bytes(source), std::move(label)};
}

DeviceIdentity DeviceIdentity::draw_system(std::string label) {
    // The source lives for this one call, so no generator state is shared between two saves.
    random::source::SystemRandom system;
    return draw(system, std::move(label));
}

std::optional<TournamentIdentity> TournamentIdentity::from_hex(std::string_view text) {
    Bytes bytes{};
    // The array's size fixes the accepted length, and LowerCase refuses capitals, so an identity
    // has a single readable spelling.
    if (!text::from_hex(text, bytes, text::HexLetters::LowerCase)) return std::nullopt;
    return TournamentIdentity(bytes);
}

std::string TournamentIdentity::to_hex() const { return text::to_hex(bytes_); }

std::string DeviceIdentity::to_hex() const { return text::to_hex(bytes); }

}  // namespace quorvane_application::document
