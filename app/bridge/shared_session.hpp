#pragma once

// The session behind its one lock, shared by every command task, and the frame every command
// that uses the session runs in: lock; answer BRIDGE_SESSION_LOST when an earlier operation
// ended abnormally while it held the lock; run the operation; resolve the participant arguments
// of its error against the open tournament as the operation left it; unlock.
//
// An operation ends abnormally when an exception leaves it. The frame catches every exception,
// marks the session lost (its state may be half changed, so no later operation may trust it) and
// answers the failing command itself with BRIDGE_FAILURE; nothing passes the command boundary.
// The lost mark lasts until the process ends.
//
// Which tournament a command acts on (see `session` for the serials): the frame alone cannot
// tell, since a command that locks twice (around a file dialog) or reaches the lock late may find
// another tournament in place. So a second lock, the gate, stands before the session's: a command
// that acts on the open tournament passes it shared for its whole run, after its serial, if it
// names one, was checked against the open tournament's; a command that puts another tournament in
// place passes it alone. Thus a command sent for a tournament either runs whole while that
// tournament is open or is refused with BRIDGE_OTHER_TOURNAMENT before it changes anything. The
// gate is always taken before the session's lock, and only by command tasks: the window's main
// thread never waits for it.

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <type_traits>
#include <utility>

#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::shared_session {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;

class SharedSession {
public:
    explicit SharedSession(Session session = {}) : unsaved_(session.unsaved), session_(std::move(session)) {}

    SharedSession(const SharedSession&) = delete;
    SharedSession& operator=(const SharedSession&) = delete;

    /// The command frame around `operation(Session&)`, which returns a Result with a
    /// BridgeError.
    template <class Operation>
    auto frame(Operation&& operation) -> std::invoke_result_t<Operation, Session&> {
        return locked(std::forward<Operation>(operation), true);
    }

    /// The frame without the resolution of the error's arguments: for the commands that need no
    /// tournament and have no error but the lost session.
    template <class Operation>
    auto frame_unresolved(Operation&& operation) -> std::invoke_result_t<Operation, Session&> {
        return locked(std::forward<Operation>(operation), false);
    }

    /// The gate of a command that acts on the open tournament, held while the command runs; none
    /// other may put another tournament in place meanwhile. BRIDGE_OTHER_TOURNAMENT when `serial`
    /// names another tournament than the open one. A lost session passes: its frame answers.
    Result<std::shared_lock<std::shared_mutex>, BridgeError> enter_for(std::optional<std::uint64_t> serial) {
        std::shared_lock gate(gate_);
        {
            std::lock_guard lock(mutex_);
            if (!lost_) TRY(session_.sent_for(serial));
        }
        return gate;
    }

    /// The gate of a command that puts another tournament in place, held while the command runs:
    /// it waits until no command acting on the open tournament is under way.
    std::unique_lock<std::shared_mutex> enter_alone() { return std::unique_lock(gate_); }

    /// Whether an operation has ended abnormally while it held the lock.
    bool lost() const {
        std::lock_guard lock(mutex_);
        return lost_;
    }

    /// The session's unsaved flag as the last operation left it, read without the lock: the
    /// window's main thread asks it on closing and must never wait for a command, which may hold
    /// the lock while it waits for a file dialog shown on that very thread.
    bool unsaved() const { return unsaved_.load(); }

private:
    template <class Operation>
    auto locked(Operation&& operation, bool resolve) -> std::invoke_result_t<Operation, Session&> {
        using Answer = std::invoke_result_t<Operation, Session&>;
        std::lock_guard lock(mutex_);
        if (lost_) return quorvane_core::fail(error::session_lost());
        // However the operation ends, the flag it left (a half-changed session's too) is shown.
        struct Mirror {
            SharedSession& shared;
            ~Mirror() { shared.unsaved_.store(shared.session_.unsaved); }
        } mirror{*this};
        try {
            Answer answer = operation(session_);
            if (!answer.ok() && resolve) {
                const auto* tournament = session_.tournament ? &*session_.tournament : nullptr;
                return quorvane_core::fail(std::move(answer).error().resolved(tournament));
            }
            return answer;
        } catch (const std::exception& exception) {
            lost_ = true;
            return quorvane_core::fail(error::unexpected(exception.what()));
        } catch (...) {
            lost_ = true;
            return quorvane_core::fail(error::unexpected("an exception of an unknown type"));
        }
    }

    std::atomic<bool> unsaved_;
    std::shared_mutex gate_;  // taken before mutex_, never by the main thread
    mutable std::mutex mutex_;
    Session session_;   // guarded by mutex_
    bool lost_ = false;  // guarded by mutex_
};

}  // namespace quorvane_app::bridge::shared_session
