#pragma once

// The worker pool the command tasks run on. It starts with a few threads and adds one whenever
// a job arrives while every thread is busy, up to a limit: a task holds its thread while it
// waits for the session's lock or for a file dialog, and the commands that do not use the
// session must still find a thread. Destroying the pool runs the jobs already given and joins
// every thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane_app::dispatcher::worker_pool {

class WorkerPool {
public:
    explicit WorkerPool(std::size_t initial = 4, std::size_t most = 64);
    ~WorkerPool();

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Runs the job on a worker; it must not throw (an exception that escapes is dropped).
    void spawn(std::function<void()> job);

    /// The number of threads started so far.
    std::size_t threads() const;

private:
    void work();
    void start_thread();  // with mutex_ held

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    std::size_t most_;
    bool stopping_ = false;
};

}  // namespace quorvane_app::dispatcher::worker_pool
