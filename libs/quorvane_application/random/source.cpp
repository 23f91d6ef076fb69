#include "quorvane_application/random/source.hpp"

#include <array>
#include <cerrno>
#include <string>
#include <system_error>

#include <sys/random.h>

#include "quorvane_application/random/siphash.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::random::source {

namespace {

/// Two key words from the operating system's random source. Without one there is no sound way
/// to draw lots, which is a fault of the platform, not of the tournament.
SipHashStream keyed_from_system() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw quorvane_core::Defect(std::string("the operating system's random source failed: ") +
                                        std::system_category().message(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
    for (int i = 7; i >= 0; --i) {
        k0 = k0 << 8 | bytes[static_cast<std::size_t>(i)];
        k1 = k1 << 8 | bytes[static_cast<std::size_t>(i) + 8];
    }
    return SipHashStream(k0, k1);
}

/// The calling thread's stream, keyed at the thread's first draw and kept until the thread ends.
SipHashStream& thread_stream() {
    thread_local SipHashStream stream = keyed_from_system();
    return stream;
}

}  // namespace

std::uint64_t SipHashStream::next() {
    std::uint64_t value = siphash::siphash_1_3(k0_, k1_, {});
    ++k0_;  // unsigned: wraps to 0 after the largest value
    return value;
}

std::uint64_t SystemRandom::pick(std::uint64_t bound) {
    SipHashStream& stream = thread_stream();
    return uniform_below(bound, [&stream] { return stream.next(); });
}

}  // namespace quorvane_application::random::source
