/*
 * Renders messages of the built-in catalog to plain text. text formats through the calling
 * thread's renderer, which build makes on first use, and drops the marks from the result. Failures
 * on either step are thrown as defects, not returned.
 */
#include "quorvane_l10n_runtime/native.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_l10n_runtime/catalog.hpp"
#include "quorvane_l10n_runtime/markup.hpp"
#include "quorvane_l10n_runtime/sanitize.hpp"

namespace quorvane_l10n_runtime::native {
namespace {

render::Renderer build() {
    auto made = render::Renderer::make("en", catalog::diag(), profile::FormattingProfile::english());
    if (!made.ok()) throw quorvane_core::Defect("the built-in catalog diag is refused: " + made.error());
    return std::move(made).value();
}

}  // namespace

const render::Renderer& renderer() {
    // Const once built: a thread only ever reads its own.
    thread_local const render::Renderer instance = build();
    // If build throws, the instance counts as not initialized, and the thread's next call tries
    // again.
    return instance;
}

std::string text(std::string_view dotted_id, placeholder::ArgumentList arguments) {
    auto parts = renderer().format(dotted_id, placeholder::by_name(std::move(arguments)), sanitize::kDiagSurface);
    if (!parts.ok())
        throw quorvane_core::Defect(fmt::format("the catalog's phrase {}: {}", dotted_id, parts.error().display()));
    return markup::plain_text(parts.value());
}

}  // namespace quorvane_l10n_runtime::native
