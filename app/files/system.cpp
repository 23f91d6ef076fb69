/*
 * Passes each call unchanged to the global POSIX function of the same name; the leading :: is
 * needed, since inside a member the bare name would find the member again.
 */
#include "app/files/system.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quorvane_app::files::system {

int System::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int System::fstat(int descriptor, struct stat* status) { return ::fstat(descriptor, status); }

ssize_t System::read(int descriptor, void* data, std::size_t size) { return ::read(descriptor, data, size); }

// May write fewer bytes than size; the count goes back as it is, without a retry.
ssize_t System::write(int descriptor, const void* data, std::size_t size) {
    return ::write(descriptor, data, size);
}

int System::fsync(int descriptor) { return ::fsync(descriptor); }

int System::close(int descriptor) { return ::close(descriptor); }

int System::rename(const char* from, const char* to) { return ::rename(from, to); }

}  // namespace quorvane_app::files::system
