/*
 * Builds canonical byte strings in one growing buffer and hashes finished bytes with SHA-256.
 * Wider integers go through big_endian, while texts and byte strings put their size in front. A
 * set is written in two steps: the set template in the header appends a zero count and the encoded
 * elements, then sort_set fills in the count and orders the elements in the same buffer.
 */
#include "quorvane_core/encoding/canonical.hpp"

#include <algorithm>
#include <cstring>

// The low-level SHA-256 functions, deprecated in OpenSSL 3 but plain code: the EVP interface loads
// the library's configuration and provider tables on first use, several megabytes that a
// pairing of a small field otherwise never needs.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace quorvane_core::encoding::canonical {

namespace {

// Shifting fixes the byte order whatever the machine's own: the 16-bit value 0x0102 gives 01 02.
template <class Unsigned>
std::array<std::uint8_t, sizeof(Unsigned)> big_endian(Unsigned value) {
    std::array<std::uint8_t, sizeof(Unsigned)> bytes{};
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
    // The cast keeps the two's complement bits, so -1 is written as ff ff ff ff.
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

CanonicalWriter& CanonicalWriter::bytes(std::span<const std::uint8_t> bytes) {
    u64(bytes.size());
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return *this;
}

CanonicalWriter& CanonicalWriter::str(std::string_view text) {
    // The size in front keeps neighbours apart: "ab" then "c" differs from "a" then "bc".
    u64(text.size());
    buffer_.insert(buffer_.end(), text.begin(), text.end());
    return *this;
}

// The last element must end the buffer, since everything from the first element on is rewritten
// when the order changes. set() ensures this by calling right after its loop.
CanonicalWriter& CanonicalWriter::sort_set(std::size_t count_at, const std::vector<std::size_t>& ends) {
    const auto count = big_endian(static_cast<std::uint64_t>(ends.size()));
    std::copy(count.begin(), count.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(count_at));

    // Each element as its offsets from the first element's start.
    const std::size_t base = count_at + count.size();
    struct Element {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Element> elements;
    elements.reserve(ends.size());
    // Each element starts where the one before it ended: with count_at 0 and ends 10 and 13, base
    // is 8 and the elements are 0 to 2 and 2 to 5.
    for (std::size_t end : ends) elements.push_back({elements.empty() ? 0 : elements.back().end, end - base});

    // Bytewise as unsigned values, a proper prefix first. Spelled out with memcmp: GCC 12 at -O2
    // reports a spurious stringop-overread inside the vector's own <=>.
    const std::uint8_t* data = buffer_.data() + base;
    // Reads through a pointer into the buffer, so it may be used only until the resize below.
    auto before = [data](const Element& a, const Element& b) {
        const std::size_t a_size = a.end - a.begin;
        const std::size_t b_size = b.end - b.begin;
        if (std::size_t shared = std::min(a_size, b_size); shared != 0) {
            if (int order = std::memcmp(data + a.begin, data + b.begin, shared); order != 0) return order < 0;
        }
        return a_size < b_size;
    };
    // Lists kept in order (a snapshot's, by identifier) usually encode in order already.
    if (std::is_sorted(elements.begin(), elements.end(), before)) return *this;
    // Equal elements have equal bytes, so it does not matter that std::sort may swap them.
    std::sort(elements.begin(), elements.end(), before);
    // Elements may move over each other's bytes, so they are copied back from an unsorted
    // snapshot.
    const std::vector<std::uint8_t> unsorted(buffer_.begin() + static_cast<std::ptrdiff_t>(base), buffer_.end());
    buffer_.resize(base);
    for (const Element& element : elements)
        buffer_.insert(buffer_.end(), unsorted.begin() + static_cast<std::ptrdiff_t>(element.begin),
                       unsorted.begin() + static_cast<std::ptrdiff_t>(element.end));
    return *this;
}

CandidateDigest CandidateDigest::of_bytes(std::span<const std::uint8_t> bytes) {
    static_assert(SHA256_DIGEST_LENGTH == 32);
    std::array<std::uint8_t, 32> digest{};
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, bytes.data(), bytes.size());
    SHA256_Final(digest.data(), &context);
    return CandidateDigest(digest);
}

std::string CandidateDigest::hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (std::uint8_t byte : bytes_) {
        // High four bits first: 0x3f gives "3f".
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace quorvane_core::encoding::canonical
