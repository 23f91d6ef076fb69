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

bool raw_body(std::string_view command, std::string_view content_type) {
    std::string type(content_type.substr(0, content_type.find(';')));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
    std::size_t start = 0;
    while (start < type.size() && (type[start] == ' ' || type[start] == '\t')) ++start;
    type.erase(0, start);
    for (char& c : type) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (type == "application/octet-stream") return true;
    if (type == "application/json") return false;
    return command == "load_participants_file";
}

}  // namespace quorvane_app::shell::channel_script
