#pragma once

// The native side's lines, rendered from the built-in catalog "diag" in English. Each thread
// renders with a renderer of its own, built on the thread's first use and kept until the thread
// ends; it is never shared, and nothing here is state that one thread can change for another.

#include <string>
#include <string_view>

#include "quorvane_l10n_runtime/placeholder.hpp"
#include "quorvane_l10n_runtime/render.hpp"

namespace quorvane_l10n_runtime::native {

/// The calling thread's renderer of the built-in catalog, with the language "en" and the English
/// profile. A catalog the renderer refuses is a defect of the build.
const render::Renderer& renderer();

/// The message of the built-in catalog with the arguments (of a name given twice, the last
/// value), on the surface "diag" (no isolation marks), its text pieces joined. The catalog and
/// its callers are built together, so a message it cannot render is a defect: "the catalog's
/// phrase ", the id, ": " and the renderer's error.
std::string text(std::string_view dotted_id, placeholder::ArgumentList arguments = {});

}  // namespace quorvane_l10n_runtime::native
