// Fuzz target of the TRF parser and, where the build has it, of the import into a tournament.
// Any bytes must give records or a TrfError, never a crash, a hang or a run-away allocation.
// Whatever the parser reads and the writer accepts must read back as the same records: the
// canonical text loses nothing the parser keeps. Whatever the parser reads must import into a
// tournament or be refused with a MapError.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"
#if QUORVANE_FUZZ_IMPORT
#include "quorvane_trf/map.hpp"
#endif

namespace {

#if QUORVANE_FUZZ_IMPORT
/// A refusal's message and arguments, as they are built for the user.
void show(const quorvane_trf::error::MapError& error) {
    (void)error.message();
    (void)error.arguments();
}

/// The records imported and made into a tournament, or refused.
void import(const quorvane_trf::record::TrfFile& file) {
    using namespace quorvane_trf;
    auto read = map::import(file, map::ImportContext::for_ruleset(1));
    if (!read.ok()) return show(read.error());
    for (const map::ImportNotice& notice : read.value().notices) (void)notice.message();
    auto made = map::tournament_of(std::move(read).value(), quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) show(made.error());
}
#else
void import(const quorvane_trf::record::TrfFile&) {}
#endif

}  // namespace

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
    import(parsed.value());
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
