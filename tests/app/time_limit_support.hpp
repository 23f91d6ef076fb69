#pragma once

// How long the waits of a test program may last. A wait lasts until what it waits for happens;
// what bounds it is the time the whole program is given, not a guess of how fast the machine is:
// a loaded machine makes every step slower, and only a step that never comes should fail.
//
// ctest gives each entry its time limit (TIMEOUT) and passes the same number of seconds as
// QUORVANE_TEST_TIMEOUT. The waits end a tenth of the limit (at most half a minute) before it,
// counted from the start of the process, so that a wait that runs out fails its test with what it
// waited for rather than the whole program being cut off by ctest. Run by hand without the
// variable, a program has no deadline and a wait lasts until its event comes: stop it with
// Ctrl-C (or look at where it waits with a debugger), or give it a limit, as in
// `QUORVANE_TEST_TIMEOUT=600 build/test/tests/quorvane_app_tests`.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace quorvane_app::testing_support {

using Clock = std::chrono::steady_clock;
/// When waits give up; none: never.
using Deadline = std::optional<Clock::time_point>;

/// The deadline of this program's waits, from QUORVANE_TEST_TIMEOUT; a value that is not a whole
/// number of seconds above zero is a defect of the caller's set-up.
Deadline deadline();

/// The time left until the deadline (none: no deadline), never less than zero.
std::optional<Clock::duration> time_left(Deadline until = deadline());

/// Waits on `changed`, with `lock` held, until `done()` holds or the deadline passes; whether it
/// holds.
template <class Done>
bool wait_until(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Done done,
                Deadline until = deadline()) {
    if (!until) {
        changed.wait(lock, done);
        return true;
    }
    return changed.wait_until(lock, *until, done);
}

}  // namespace quorvane_app::testing_support
