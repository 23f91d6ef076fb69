#pragma once

// The system calls through which the reader and the writer touch a file's contents. `System`
// makes the real calls; a test derives from it to make one call fail, or come back short, at
// the moment it chooses (a full disk, an interrupted write), so that every failure path runs
// without a broken disk. Calls that only find or name files (lstat, readlink, unlink) are made
// directly.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace quorvane_app::files::system {

class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    // Each returns what the POSIX call returns and leaves its errno.
    virtual int open(const char* path, int flags, mode_t mode);
    virtual int fstat(int descriptor, struct stat* status);
    virtual ssize_t read(int descriptor, void* data, std::size_t size);
    virtual ssize_t write(int descriptor, const void* data, std::size_t size);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int rename(const char* from, const char* to);
};

}  // namespace quorvane_app::files::system
