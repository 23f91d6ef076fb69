// Fuzz target of the TRF parser. Any bytes must give records or a TrfError, never a crash, a
// hang or a run-away allocation. Whatever the parser reads and the writer accepts must read back
// as the same records: the canonical text loses nothing the parser keeps.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane_trf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse::parse(text);
    if (!parsed.ok()) {
        // The message and arguments are built for every refusal the user sees.
        (void)parsed.error().message();
        (void)parsed.error().arguments();
        return 0;
    }
    for (const bool line_feed_only : {false, true}) {
        // The writer may refuse what the parser reads (a tab in a comment, points of five
        // characters such as ".125"); what it writes must read back unchanged.
        const auto written = write::write_with(parsed.value(), line_feed_only);
        if (!written.ok()) {
            (void)written.error().message();
            continue;
        }
        const auto again = parse::parse(written.value());
        if (!again.ok() || !(again.value() == parsed.value())) __builtin_trap();
    }
    return 0;
}
