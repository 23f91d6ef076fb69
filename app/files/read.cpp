#include "app/files/read.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_app::files::read {

namespace {

using error::ReadProblem;

std::string too_large(std::uint64_t limit) {
    return fmt::format("{}: more than the {} bytes allowed", error::system_text(EFBIG), limit);
}

/// Closes the descriptor when the read is over, whatever its outcome; a failed close loses
/// nothing that was read.
class Descriptor {
public:
    Descriptor(system::System& system, int descriptor) : system_(system), descriptor_(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { system_.close(descriptor_); }
    int get() const { return descriptor_; }

private:
    system::System& system_;
    int descriptor_;
};

/// Reads at most `most` bytes; with `refuse_longer`, a file holding more than `most` bytes is
/// refused instead of cut, and the reading stops after byte `most + 1`.
Result<std::string, FileError> bounded(const std::filesystem::path& path, std::uint64_t most, bool refuse_longer,
                                       system::System& system) {
    // Non-blocking, so that opening a named pipe with no writer returns at once; the type check
    // below refuses it before any read.
    const int opened = system.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (opened < 0) return quorvane_core::fail(error::read_failed(path, errno));
    const Descriptor descriptor(system, opened);

    struct stat status {};
    if (system.fstat(descriptor.get(), &status) != 0) return quorvane_core::fail(error::read_failed(path, errno));
    if (!S_ISREG(status.st_mode))
        return quorvane_core::fail(error::read_refused(path, ReadProblem::NotRegularFile, error::not_regular_text(status.st_mode)));
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (refuse_longer && size > most)
        return quorvane_core::fail(error::read_refused(path, ReadProblem::TooLarge, too_large(most)));

    // The bytes the reading may take: one past the bound when a longer file is refused.
    const std::uint64_t cap =
        refuse_longer && most < std::numeric_limits<std::uint64_t>::max() ? most + 1 : most;
    std::string bytes;
    // The size the file had is read straight into place; anything after it (a file that grew,
    // or one whose size the system does not report) through a small buffer, so that a file of
    // exactly its size costs one allocation.
    bytes.resize(static_cast<std::size_t>(std::min(size, cap)));
    std::size_t filled = 0;
    std::array<char, 64 * 1024> chunk;
    while (filled < cap) {
        const bool in_place = filled < bytes.size();
        const std::size_t room = in_place ? bytes.size() - filled
                                          : static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), cap - filled));
        const ssize_t got = system.read(descriptor.get(), in_place ? bytes.data() + filled : chunk.data(), room);
        if (got < 0) {
            if (errno == EINTR) continue;
            return quorvane_core::fail(error::read_failed(path, errno));
        }
        if (got == 0) break;
        if (!in_place) bytes.append(chunk.data(), static_cast<std::size_t>(got));
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    if (refuse_longer && filled > most)
        return quorvane_core::fail(error::read_refused(path, ReadProblem::TooLarge, too_large(most)));
    return bytes;
}

}  // namespace

std::optional<std::size_t> first_ill_formed(std::string_view bytes) {
    namespace utf8 = quorvane_l10n_runtime::utf8;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Eight ASCII bytes at a time: documents are mostly ASCII.
        if (bytes.size() - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const utf8::Decoded decoded = utf8::decode(bytes, at);
        if (!decoded.well_formed) return at;
        at = decoded.end;
    }
    return std::nullopt;
}

Result<std::string, FileError> whole_file(const std::filesystem::path& path, std::uint64_t limit,
                                          system::System& system) {
    return bounded(path, limit, true, system);
}

Result<std::string, FileError> whole_file(const std::filesystem::path& path, std::uint64_t limit) {
    system::System system;
    return whole_file(path, limit, system);
}

Result<std::string, FileError> text_file(const std::filesystem::path& path, std::uint64_t limit,
                                         system::System& system) {
    std::string bytes = TRY(bounded(path, limit, true, system));
    if (const std::optional<std::size_t> bad = first_ill_formed(bytes))
        return quorvane_core::fail(error::read_refused(
            path, ReadProblem::NotUtf8, fmt::format("Not valid UTF-8 text at byte offset {}", *bad)));
    return bytes;
}

Result<std::string, FileError> text_file(const std::filesystem::path& path, std::uint64_t limit) {
    system::System system;
    return text_file(path, limit, system);
}

Result<std::string, FileError> file_start(const std::filesystem::path& path, std::uint64_t count,
                                          system::System& system) {
    return bounded(path, count, false, system);
}

Result<std::string, FileError> file_start(const std::filesystem::path& path, std::uint64_t count) {
    system::System system;
    return file_start(path, count, system);
}

}  // namespace quorvane_app::files::read
