#pragma once

// The identities a tournament document carries: the tournament's own, drawn at random once when
// the tournament is created or imported and kept for its whole life, and the identity of the
// device that last saved the document. Both are written as lower-case hexadecimal text.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_application/random/source.hpp"
#include "quorvane_core/base/display.hpp"

namespace quorvane_application::document {

/// Sixteen bytes, byte 0 first; every value is a valid identity.
class TournamentIdentity {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    explicit TournamentIdentity(const Bytes& bytes) : bytes_(bytes) {}

    /// Sixteen draws with the bound 256, byte 0 first, nothing drawn in between. A source that
    /// answers 256 or more breaks its own contract, which is a defect.
    static TournamentIdentity draw(random::source::RandomSource& source);

    /// Exactly 32 digits 0-9 and a-f, high nibble first; nothing for any other text (an
    /// upper-case letter included: an identity is read only in its written form).
    static std::optional<TournamentIdentity> from_hex(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    /// The 32 lower-case hexadecimal digits.
    std::string to_hex() const;
    std::string display() const { return to_hex(); }

    auto operator<=>(const TournamentIdentity&) const = default;

private:
    Bytes bytes_;
};

/// The device that last saved a document: sixteen random bytes and a label.
struct DeviceIdentity {
    std::array<std::uint8_t, 16> bytes;
    std::string label;

    /// Sixteen draws with the bound 256, byte 0 first, exactly as for a tournament identity, and
    /// the label.
    static DeviceIdentity draw(random::source::RandomSource& source, std::string label);
    /// `draw` from a new system random source, keyed from the operating system's random source:
    /// the identity of one save.
    static DeviceIdentity draw_system(std::string label);

    /// The 32 lower-case hexadecimal digits of the bytes.
    std::string to_hex() const;
    std::string id_hex() const { return to_hex(); }
    std::string display() const { return to_hex(); }

    bool operator==(const DeviceIdentity&) const = default;
};

}  // namespace quorvane_application::document
