#pragma once

// The web view's two schemes. "brenmoor" is the application origin (brenmoor://localhost): every
// request is answered from the embedded assets in their lookup order, an HTML answer with the
// page's content security policy. "ipc" is the command channel: a POST to
// ipc://localhost/<command> carries the JSON arguments (the raw bytes for
// load_participants_file) to the dispatcher, and the answer comes back as 200 with the reply or
// 400 with the error value. Requests arrive on the main thread; an answer given on a worker is
// finished on the main context, since WebKit is touched on the main thread only.

#include <webkit2/webkit2.h>

#include "app/dispatcher/dispatcher.hpp"
#include "app/shell/assets.hpp"

namespace quorvane_app::desktop::schemes {

/// Registers both schemes on the context, as secure and CORS-enabled. The assets and the
/// dispatcher must outlive the context.
void register_schemes(WebKitWebContext* context, const shell::assets::AssetSet& assets,
                      dispatcher::dispatcher::Dispatcher& dispatcher);

}  // namespace quorvane_app::desktop::schemes
