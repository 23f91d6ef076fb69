#include "quorvane_l10n_runtime/catalog.hpp"

namespace quorvane_l10n_runtime::catalog {
namespace {

// Identifiers are the dotted ids with "__" for each "."; the renderer makes that change. The
// text is diag.ftl, made a string literal by the build.
constexpr std::string_view kDiag =
#include "diag.ftl.inc"
    ;

}  // namespace

std::string_view diag() { return kDiag; }

}  // namespace quorvane_l10n_runtime::catalog
