#pragma once

// Expected canonical encodings written out by hand: byte strings built field by field, so a
// test states a value's layout without going through the writer it checks.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::encoding::canonical::testing {

using Bytes = std::vector<std::uint8_t>;

/// The bytes the value writes for itself.
template <class T>
Bytes encoded(const T& value) {
    CanonicalWriter writer;
    value.encode(writer);
    return std::move(writer).into_bytes();
}

/// The parts one after another.
Bytes cat(std::initializer_list<Bytes> parts);

/// An 8-byte big-endian length, then the bytes.
Bytes text(std::string_view s);

/// A small count as its 8-byte big-endian length field.
Bytes count(std::uint8_t n);

/// Any 64-bit value as 8 big-endian bytes.
Bytes u64(std::uint64_t value);

}  // namespace quorvane_core::encoding::canonical::testing
