/*
 * Gives the data directory from fixed values, where a failure description, if set, wins over the
 * path.
 */
#include "app/platform/app_handle.hpp"

namespace quorvane_app::platform::app_handle {

quorvane_core::Result<std::filesystem::path, std::string> FixedAppHandle::data_directory() const {
    if (!missing_.empty()) return quorvane_core::fail(missing_);
    return directory_;
}

}  // namespace quorvane_app::platform::app_handle
