// The entry of `brenmoor`: the self-check when the arguments ask for it, before anything of the
// window system exists; otherwise the desktop application until its window is closed.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/lib.hpp"

namespace brenmoor {

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = quorvane_app::run_self_check_if_requested(arguments)) return *status;
    try {
        return quorvane_app::run(arguments);
    } catch (const std::exception& exception) {
        fmt::print(stderr, "the application failed to start: {}\n", exception.what());
        return quorvane_app::kStartFailedStatus;
    } catch (...) {
        fmt::print(stderr, "the application failed to start: an exception of an unknown type\n");
        return quorvane_app::kStartFailedStatus;
    }
}

}  // namespace brenmoor

int main(int argc, char** argv) { return brenmoor::main(argc, argv); }
