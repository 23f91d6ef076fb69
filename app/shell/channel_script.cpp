#include "app/shell/channel_script.hpp"

#include <fmt/format.h>

#include "app/wire/writer.hpp"

namespace quorvane_app::shell::channel_script {

namespace {

// {0}: the endpoint as a JSON string; {1}: the object's name as a JSON string.
constexpr std::string_view kTemplate = R"js((() => {{
  'use strict';
  const endpoint = {0};
  const decode = (text) => {{
    try {{
      return JSON.parse(text);
    }} catch {{
      return text;
    }}
  }};
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  async function invoke(name, args, options) {{
    void options;
    const raw = isBytes(args);
    const body = raw ? args : JSON.stringify(args === undefined ? {{}} : args);
    let response;
    let text;
    try {{
      response = await fetch(endpoint + encodeURIComponent(String(name)), {{
        method: 'POST',
        body,
        headers: {{ 'Content-Type': raw ? 'application/octet-stream' : 'application/json' }},
        cache: 'no-store',
      }});
      text = await response.text();
    }} catch (error) {{
      throw `the command channel failed: ${{error && error.message ? error.message : String(error)}}`;
    }}
    const value = decode(text);
    if (response.ok) return value;
    throw value;
  }}
  Object.defineProperty(window, {1}, {{
    value: Object.freeze({{ invoke }}),
    enumerable: false,
    configurable: false,
    writable: false,
  }});
}})();
)js";

}  // namespace

std::string script(std::string_view endpoint) {
    return fmt::format(fmt::runtime(kTemplate), wire::writer::json_string(endpoint),
                       wire::writer::json_string(kObjectName));
}

}  // namespace quorvane_app::shell::channel_script
