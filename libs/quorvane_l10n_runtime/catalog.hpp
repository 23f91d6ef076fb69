#pragma once

// The native side's own message catalog, built into the program.

#include <string_view>

namespace quorvane_l10n_runtime::catalog {

/// The catalog "diag" in English: the lines of the self-check and its reasons for failing.
std::string_view diag();

}  // namespace quorvane_l10n_runtime::catalog
