#pragma once

// The reply of the commands that open, save, import or export a tournament file, and the reply
// to a cancelled dialog of those commands.

#include <filesystem>
#include <vector>

#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::outcomes {

using error::BridgeError;
using quorvane_core::Result;
using session::Session;
using views::DocumentOutcome;

/// A completed outcome: the open tournament's view (the session must hold one), the display
/// form of the file read or written, and the notices.
DocumentOutcome completed(const Session& session, const std::filesystem::path& path,
                          std::vector<error::NoticeView> notices = {});

/// A cancelled dialog: the open tournament's view with the display form of its document path
/// (the empty text without one), not completed, no notices; BRIDGE_NO_TOURNAMENT when no
/// tournament is open. Changes nothing.
Result<DocumentOutcome, BridgeError> cancelled_outcome(const Session& session);

}  // namespace quorvane_app::bridge::outcomes
