#pragma once

// The diagnostic data the service keeps of its own: the SHA-256 digest value that carries
// fingerprints of tournament facts across the command channel and in documents.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/base/display.hpp"

namespace quorvane_application::diagnostics::data {

/// Thirty-two bytes of a SHA-256 digest, byte 0 first; compared byte by byte.
class Digest {
public:
    using Bytes = std::array<std::uint8_t, 32>;

    explicit Digest(const Bytes& bytes) : bytes_(bytes) {}

    /// Exactly 64 hexadecimal digits of either letter case, high nibble first; nothing for any
    /// other text. A reader that keeps only the canonical form compares the text with `to_hex`.
    static std::optional<Digest> from_hex(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    /// The 64 lower-case hexadecimal digits.
    std::string to_hex() const;
    std::string display() const { return to_hex(); }

    auto operator<=>(const Digest&) const = default;

private:
    Bytes bytes_;
};

}  // namespace quorvane_application::diagnostics::data
