#pragma once

// The bridge commands that read the session as it is: the open tournament's view and the
// notices of the document opened at launch. Each runs in the command frame.

#include <optional>
#include <vector>

#include "app/bridge/error.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::commands {

using error::BridgeError;
using quorvane_core::Result;
using shared_session::SharedSession;

/// "tournament": the view of the open tournament, or none when no tournament is open. Fails
/// only with the lost session.
Result<std::optional<views::TournamentView>, BridgeError> tournament(SharedSession& shared);

/// "restored_notices": takes the notices of the launch document out of the session, so a
/// second call gives none. Needs no tournament; fails only with the lost session.
Result<std::vector<error::NoticeView>, BridgeError> restored_notices(SharedSession& shared);

}  // namespace quorvane_app::bridge::commands
