#include "quorvane_application/random/siphash.hpp"

#include <array>
#include <memory>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::random::siphash {

namespace {

struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct ContextDeleter {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

void put_little_endian(std::uint64_t value, std::uint8_t* out) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

[[noreturn]] void failed(const char* step) {
    throw quorvane_core::Defect(std::string("SipHash-1-3 could not be computed: ") + step);
}

}  // namespace

std::uint64_t siphash_1_3(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> message) {
    // OpenSSL's SipHash takes its round counts and the output size as parameters; 8 bytes give
    // the 64-bit variant (the 128-bit one changes the initial state).
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "SIPHASH", nullptr));
    if (!mac) failed("no SipHash implementation");
    std::unique_ptr<EVP_MAC_CTX, ContextDeleter> context(EVP_MAC_CTX_new(mac.get()));
    if (!context) failed("no context");

    std::array<std::uint8_t, 16> key{};
    put_little_endian(k0, key.data());
    put_little_endian(k1, key.data() + 8);
    std::size_t size = 8;
    unsigned int compression_rounds = 1;
    unsigned int finalization_rounds = 3;
    const OSSL_PARAM parameters[] = {
        OSSL_PARAM_construct_size_t(OSSL_MAC_PARAM_SIZE, &size),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_C_ROUNDS, &compression_rounds),
        OSSL_PARAM_construct_uint(OSSL_MAC_PARAM_D_ROUNDS, &finalization_rounds),
        OSSL_PARAM_construct_end(),
    };
    if (EVP_MAC_init(context.get(), key.data(), key.size(), parameters) != 1) failed("init");
    if (EVP_MAC_update(context.get(), message.data(), message.size()) != 1) failed("update");

    std::array<std::uint8_t, 8> digest{};
    std::size_t written = 0;
    if (EVP_MAC_final(context.get(), digest.data(), &written, digest.size()) != 1 || written != digest.size())
        failed("final");
    // The hash is written little-endian.
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | digest[static_cast<std::size_t>(i)];
    return value;
}

}  // namespace quorvane_application::random::siphash
