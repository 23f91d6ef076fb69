#pragma once

// Canonical encoding: the one byte string of a value, independent of how the value was built
// or in which order its parts were gathered, and the SHA-256 digest taken over it. Integers are
// big-endian (signed ones in two's complement); texts, byte strings and type tags are a 64-bit
// length and their bytes; a set is its element count followed by the element encodings in
// ascending bytewise order. Nothing is padded or separated, so every encoding must be
// self-delimiting.

#include <array>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_core/base/display.hpp"

namespace quorvane_core::encoding::canonical {

class CanonicalWriter;

/// An encodable value appends its canonical encoding to a writer.
template <class T>
concept CanonicalEncode = requires(const T& value, CanonicalWriter& writer) {
    { value.encode(writer) } -> std::same_as<void>;
};

/// Values that may stand as elements of an encoded set: encodable values, and the unsigned
/// 64-bit integers and ordered pairs of them that the Dutch candidates carry.
template <class T>
concept SetElement = CanonicalEncode<T> || std::same_as<T, std::uint64_t> ||
                     std::same_as<T, std::pair<std::uint64_t, std::uint64_t>>;

/// An append-only byte buffer that builds one canonical encoding.
class CanonicalWriter {
public:
    CanonicalWriter() = default;

    CanonicalWriter& u8(std::uint8_t value);
    CanonicalWriter& u16(std::uint16_t value);
    CanonicalWriter& u32(std::uint32_t value);
    CanonicalWriter& i32(std::int32_t value);
    CanonicalWriter& u64(std::uint64_t value);
    CanonicalWriter& i64(std::int64_t value);
    /// A count: 8 bytes, as u64.
    CanonicalWriter& length(std::uint64_t count);
    CanonicalWriter& bytes(std::span<const std::uint8_t> bytes);
    /// A text's byte length, then its UTF-8 bytes.
    CanonicalWriter& str(std::string_view text);
    /// A dotted type tag, written exactly as a text.
    CanonicalWriter& tag(std::string_view tag) { return str(tag); }

    /// The element count, then the elements' encodings in ascending bytewise order. Duplicates
    /// stay, so the encoding does not depend on the order in which elements are given.
    template <std::ranges::input_range Range>
        requires SetElement<std::ranges::range_value_t<Range>>
    CanonicalWriter& set(const Range& elements) {
        // The elements are encoded in place, behind a count written once they are counted, and
        // then put in order.
        const std::size_t count_at = buffer_.size();
        u64(0);
        std::vector<std::size_t> ends;
        if constexpr (std::ranges::sized_range<Range>) ends.reserve(std::ranges::size(elements));
        for (const auto& item : elements) {
            element(item);
            ends.push_back(buffer_.size());
        }
        return sort_set(count_at, ends);
    }

    /// Appends any encodable value.
    template <CanonicalEncode T>
    CanonicalWriter& value(const T& value) {
        value.encode(*this);
        return *this;
    }

    const std::vector<std::uint8_t>& view() const { return buffer_; }
    std::vector<std::uint8_t> into_bytes() && { return std::move(buffer_); }

private:
    template <class T>
    void element(const T& element) {
        if constexpr (std::same_as<T, std::uint64_t>) u64(element);
        else if constexpr (std::same_as<T, std::pair<std::uint64_t, std::uint64_t>>) u64(element.first).u64(element.second);
        else element.encode(*this);
    }
    // Writes the count at `count_at` and sorts the element encodings behind it, the i-th ending
    // at ends[i].
    CanonicalWriter& sort_set(std::size_t count_at, const std::vector<std::size_t>& ends);

    std::vector<std::uint8_t> buffer_;
};

/// A SHA-256 digest. Digests order bytewise, byte 0 first: as 256-bit big-endian numbers.
class CandidateDigest {
public:
    explicit CandidateDigest(const std::array<std::uint8_t, 32>& bytes) : bytes_(bytes) {}

    /// SHA-256 over the byte 0x01 followed by the value's canonical encoding.
    template <CanonicalEncode T>
    static CandidateDigest of(const T& value) {
        CanonicalWriter writer;
        writer.u8(0x01);
        value.encode(writer);
        return of_bytes(writer.view());
    }
    /// SHA-256 over exactly the given bytes, without prefix.
    static CandidateDigest of_bytes(std::span<const std::uint8_t> bytes);

    const std::array<std::uint8_t, 32>& bytes() const { return bytes_; }
    /// 64 lower-case hexadecimal digits, byte 0 first.
    std::string hex() const;
    std::string display() const { return hex(); }

    auto operator<=>(const CandidateDigest&) const = default;

private:
    std::array<std::uint8_t, 32> bytes_;
};

}  // namespace quorvane_core::encoding::canonical
