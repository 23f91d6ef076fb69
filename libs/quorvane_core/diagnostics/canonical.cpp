/*
 * Writes values into a byte buffer in one fixed form and computes SHA-256 digests of bytes.
 * Integers go out big-endian at full width, and byte strings, texts and sets are preceded by a
 * 64-bit count. Equal values written by the same calls therefore give equal bytes on every
 * platform, which a digest needs to serve as an identity. The integer, text and set methods append
 * to the one buffer and return the writer, so calls can be chained and their order is part of the
 * encoding.
 */
#include "quorvane_core/diagnostics/canonical.hpp"

#include <algorithm>
#include <cstring>

#include <openssl/evp.h>

#include "quorvane_core/defect.hpp"

namespace quorvane_core::diagnostics::canonical {

namespace {

template <class Unsigned>
std::array<std::uint8_t, sizeof(Unsigned)> big_endian(Unsigned value) {
    std::array<std::uint8_t, sizeof(Unsigned)> bytes{};
    // Shifts work on the value, not on memory, so the host's byte order does not matter. For the
    // 16-bit value 0x1234 the shifts are 8 and then 0, giving 12 34.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> ((bytes.size() - 1 - i) * 8));
    return bytes;
}

template <class Unsigned>
void append_big_endian(std::vector<std::uint8_t>& buffer, Unsigned value) {
    const auto bytes = big_endian(value);
    buffer.insert(buffer.end(), bytes.begin(), bytes.end());
}

}  // namespace

CanonicalWriter& CanonicalWriter::u8(std::uint8_t value) {
    buffer_.push_back(value);
    return *this;
}

CanonicalWriter& CanonicalWriter::u16(std::uint16_t value) {
    append_big_endian(buffer_, value);
    return *this;
}

CanonicalWriter& CanonicalWriter::u32(std::uint32_t value) {
    append_big_endian(buffer_, value);
    return *this;
}

CanonicalWriter& CanonicalWriter::i32(std::int32_t value) {
    // The cast keeps the two's complement bits, so -1 is written as FF FF FF FF.
    append_big_endian(buffer_, static_cast<std::uint32_t>(value));
    return *this;
}

CanonicalWriter& CanonicalWriter::u64(std::uint64_t value) {
    append_big_endian(buffer_, value);
    return *this;
}

CanonicalWriter& CanonicalWriter::i64(std::int64_t value) {
    append_big_endian(buffer_, static_cast<std::uint64_t>(value));
    return *this;
}

CanonicalWriter& CanonicalWriter::length(std::uint64_t count) { return u64(count); }

// The length prefix keeps neighbouring fields apart: "ab" then "c" and "a" then "bc" would
// otherwise give the same bytes.
CanonicalWriter& CanonicalWriter::bytes(std::span<const std::uint8_t> bytes) {
    u64(bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return *this;
}

CanonicalWriter& CanonicalWriter::str(std::string_view text) {
    u64(text.size());
    buffer_.insert(buffer_.end(), text.begin(), text.end());
    return *this;
}

// Sorting the encoded elements makes the result independent of the order in which they were given.
// Duplicates are kept and counted, and elements follow the count without lengths of their own.
CanonicalWriter& CanonicalWriter::sorted_set(std::vector<std::vector<std::uint8_t>> encoded) {
    // Bytewise as unsigned values, a proper prefix first. Spelled out with memcmp: GCC 12 at -O2
    // reports a spurious stringop-overread inside the vector's own <=>.
    std::sort(encoded.begin(), encoded.end(), [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t shared = std::min(a.size(), b.size());
        // An empty vector may have a null data pointer, which `memcmp` must not be given even for
        // zero bytes.
        if (shared != 0) {
            if (int order = std::memcmp(a.data(), b.data(), shared); order != 0) return order < 0;
        }
        // Reached when the shared bytes are equal: 01 sorts before 01 00, and both before 02.
        return a.size() < b.size();
    });
    u64(encoded.size());
    for (const auto& element : encoded) buffer_.insert(buffer_.end(), element.begin(), element.end());
    return *this;
}

CandidateDigest CandidateDigest::of_bytes(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int size = 0;
    // `EVP_Digest` returns 1 on success and reports the bytes written; anything but a full 32 is
    // thrown, so no partial digest gets out.
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size())
        throw Defect("SHA-256 digest could not be computed");
    return CandidateDigest(digest);
}

std::string CandidateDigest::hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t byte : bytes_) {
        // High half first, with leading zeros kept: 0x0a gives "0a", so the text is always 64
        // characters.
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace quorvane_core::diagnostics::canonical
