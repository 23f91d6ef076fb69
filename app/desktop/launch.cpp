// The window path of the program's entry (declared in app/lib.hpp): the session for this launch
// (the launch document read before any window shows), then the desktop application over it.

#include "app/desktop/application.hpp"
#include "app/lib.hpp"

namespace quorvane_app {

int run(const std::vector<std::string>& arguments) {
    const auto session = session_for_launch(arguments);
    return desktop::application::run(*session);
}

}  // namespace quorvane_app
