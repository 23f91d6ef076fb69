#pragma once

// Reopening a document's content: the tournament rebuilt from the content of any content
// version, every part checked against the rebuilt tournament and against what its version can
// hold, and the claimed fingerprint compared last. Only a snapshot that cannot be rebuilt stops
// the checks; otherwise every problem is reported at once.

#include <vector>

#include "quorvane_application/document/content.hpp"
#include "quorvane_application/document/problems.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::document::reopen {

struct Reopened {
    tournament::Tournament tournament;
    /// What filling in an older content decided, from its players.
    std::vector<problems::DocumentNotice> notices;
};

/// The tournament of the content with the notices of its players, or every problem found in
/// the order found; a wrong fingerprint is reported alone, and only when nothing else is wrong.
quorvane_core::Result<Reopened, problems::DocumentError> reopen_with_notices(content::DocumentContent content);

}  // namespace quorvane_application::document::reopen
