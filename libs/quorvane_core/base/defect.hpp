#pragma once

#include <stdexcept>
#include <string>

namespace quorvane_core {

/// An internal defect: one of our own invariants is broken. Bad input is never a defect; it is
/// an error value. The desktop application catches a defect at the command boundary and keeps
/// the user's work; nothing in the engine ever aborts the process.
class Defect : public std::logic_error {
public:
    explicit Defect(const std::string& what) : std::logic_error(what) {}
    explicit Defect(const char* what) : std::logic_error(what) {}
};

/// Throws a defect for code that earlier checks make unreachable.
[[noreturn]] inline void unreachable(const std::string& what) {
    throw Defect("internal error: entered unreachable code: " + what);
}

}  // namespace quorvane_core
