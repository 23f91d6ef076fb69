#pragma once

// The versions of a file that the kill test's writer writes one after the other: version N is
// a header line naming N, 16 KiB to 256 KiB of one letter chosen by N, and a last line naming N
// again, so that a write takes long enough to be killed at any step, and a cut version or a
// mixture of two never reads as a version.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

namespace quorvane_app::files::kill_content {

inline std::string version(std::uint64_t number) {
    const std::size_t letters = (std::size_t{1} << 14) * (1 + (number * 7) % 16);
    return fmt::format("version {}\n", number) + std::string(letters, static_cast<char>('a' + number % 26)) +
           fmt::format("\nend of version {}\n", number);
}

/// The number of the version the bytes are, exactly; none for anything else.
inline std::optional<std::uint64_t> which_version(std::string_view bytes) {
    constexpr std::string_view kHeader = "version ";
    if (!bytes.starts_with(kHeader)) return std::nullopt;
    std::uint64_t number = 0;
    const char* digits = bytes.data() + kHeader.size();
    if (std::from_chars(digits, bytes.data() + bytes.size(), number).ec != std::errc()) return std::nullopt;
    if (version(number) != bytes) return std::nullopt;
    return number;
}

}  // namespace quorvane_app::files::kill_content
