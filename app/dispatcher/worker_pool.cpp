/*
 * Runs jobs in the order given on threads that share one queue, an idle count and a stop flag, all
 * guarded by mutex_. spawn queues a job and may add a thread; work takes jobs until the destructor
 * has set the flag and the queue is empty.
 */
#include "app/dispatcher/worker_pool.hpp"

#include <algorithm>

namespace quorvane_app::dispatcher::worker_pool {

WorkerPool::WorkerPool(std::size_t initial, std::size_t most) : most_(std::max<std::size_t>(most, 1)) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < std::min(initial, most_); ++i) start_thread();
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, which the workers need to empty the queue.
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::start_thread() { threads_.emplace_back([this] { work(); }); }

void WorkerPool::spawn(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // The new job is already counted: with 4 idle threads and 5 queued jobs, 4 < 5 starts
        // another thread, if most_ allows.
        if (idle_ < jobs_.size() && threads_.size() < most_) start_thread();
    }
    wake_.notify_one();
}

std::size_t WorkerPool::threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        try {
            job();
        } catch (...) {
            // A job answers its own failures; nothing may end the worker.
        }
        lock.lock();
    }
}

}  // namespace quorvane_app::dispatcher::worker_pool
