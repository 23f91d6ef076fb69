// Fuzz target of the TRF parser and, where the build has it, of the import into a tournament.
// Any bytes must give records or a TrfError, never a crash, a hang or a run-away allocation.
// Whatever the parser reads and the writer accepts must read back as the same records: the
// canonical text loses nothing the parser keeps. Whatever the parser reads must import into a
// tournament or be refused with a MapError; an imported tournament must export or be refused,
// its written file must import again and export to the same file, and its next round must be
// paired or refused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "quorvane_trf/parse.hpp"
#include "quorvane_trf/write.hpp"
#if QUORVANE_FUZZ_IMPORT
#include "next_round/next_round.hpp"
#include "quorvane_trf/map.hpp"
#include "quorvane_trf/map/exporting.hpp"
#endif
#include "steps.hpp"

namespace {

// Parsed into records; imported; made into a tournament; exported, written and imported again;
// its next round paired.
enum class Step { Parsed, Imported, Rebuilt, Reopened, Paired };
constexpr std::array<std::string_view, 5> kSteps = {"parsed", "imported", "rebuilt", "reopened", "paired"};

#if QUORVANE_FUZZ_IMPORT
/// A refusal or notice as it is built for the user.
template <class Refusal>
void show(const Refusal& refusal) {
    (void)refusal.message();
    (void)refusal.arguments();
}

/// The tournament's export, or its refusal. A file the export writes imports again, and the
/// tournament it gives exports to the same file.
void export_again(const quorvane_trf::map::Tournament& tournament, fuzz::steps::Reached& reached) {
    using namespace quorvane_trf;
    auto exported = map::exporting::export_tournament(tournament);
    if (!exported.ok()) return show(exported.error());
    for (const auto& notice : exported.value().notices) show(notice);
    // The writer refuses what no file can hold (a name made longer than its column).
    auto written = write::write(exported.value().file);
    if (!written.ok()) return show(written.error());
    auto parsed = parse::parse(written.value());
    if (!parsed.ok()) __builtin_trap();
    auto again = map::import_tournament(parsed.value(), map::ImportContext::for_ruleset(1),
                                        quorvane_application::tournament::default_decision_policy());
    if (!again.ok()) __builtin_trap();
    auto reexported = map::exporting::export_tournament(again.value().tournament);
    if (!reexported.ok()) __builtin_trap();
    auto rewritten = write::write(reexported.value().file);
    if (!rewritten.ok() || rewritten.value() != written.value()) __builtin_trap();
    reached(Step::Reopened);
}

/// The records imported and made into a tournament, or refused; the tournament exported, and its
/// next round paired by the service.
void import(const quorvane_trf::record::TrfFile& file, fuzz::steps::Reached& reached) {
    using namespace quorvane_trf;
    auto read = map::import(file, map::ImportContext::for_ruleset(1));
    if (!read.ok()) return show(read.error());
    reached(Step::Imported);
    for (const map::ImportNotice& notice : read.value().notices) show(notice);
    auto made = map::tournament_of(std::move(read).value(), quorvane_application::tournament::default_decision_policy());
    if (!made.ok()) return show(made.error());
    reached(Step::Rebuilt);
    export_again(made.value(), reached);
    auto round = bench::next_round::pair_next_round(made.value());
    if (!round.ok()) return (void)bench::next_round::coded(round.error().code, round.error().message);
    reached(Step::Paired);
}
#else
void import(const quorvane_trf::record::TrfFile&, fuzz::steps::Reached&) {}
#endif

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    using namespace quorvane_trf;
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const auto parsed = parse::parse(text);
    if (!parsed.ok()) {
        // The message and arguments are built for every refusal the user sees.
        (void)parsed.error().message();
        (void)parsed.error().arguments();
        return;
    }
    reached(Step::Parsed);
    import(parsed.value(), reached);
    for (const bool line_feed_only : {false, true}) {
        // The writer may refuse what the parser reads (a tab in a comment, points of five
        // characters such as ".125"); what it writes must read back unchanged, without the
        // blank lines the parser skipped.
        const auto written = write::write_with(parsed.value(), line_feed_only);
        if (!written.ok()) {
            (void)written.error().message();
            continue;
        }
        const auto again = parse::parse(written.value());
        if (!again.ok() || !(again.value().records == parsed.value().records) || !again.value().blank_lines.empty())
            __builtin_trap();
    }
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)
