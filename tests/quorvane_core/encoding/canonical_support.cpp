/*
 * Builds expected encodings as plain byte vectors using shifts and appends, so the pieces can be
 * nested in one another through cat.
 */
#include "quorvane_core/encoding/canonical_support.hpp"

namespace quorvane_core::encoding::canonical::testing {

// Element by element: GCC 12 at -O3 warns falsely about range inserts of small vectors.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        for (std::uint8_t byte : part) all.push_back(byte);
    return all;
}

Bytes text(std::string_view s) {
    Bytes bytes;
    // The shift falls from 56 to 0, so a five-byte text starts with seven zero bytes and a 5. The
    // counter must be signed: it ends the loop at -8.
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(s.size() >> shift));
    for (char c : s) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

Bytes count(std::uint8_t n) { return {0, 0, 0, 0, 0, 0, 0, n}; }

Bytes u64(std::uint64_t value) {
    Bytes bytes;
    for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    return bytes;
}

}  // namespace quorvane_core::encoding::canonical::testing
