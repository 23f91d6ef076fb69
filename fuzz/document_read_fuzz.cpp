// Fuzz target of the tournament document reader, the whole of it: the versioned JSON read, the
// version gates, every section's checks, and the reopening of the tournament with its own checks
// and the fingerprint. Any bytes must give a tournament with its notices or a non-empty list of
// field errors, sorted and without repeats, never a crash, a hang or a run-away allocation. A
// document that opens must save and open again as the same tournament, and the second save must
// be the same text as the first.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quorvane_json/document.hpp"
#include "steps.hpp"

namespace {

using quorvane_json::document::CodecError;
using quorvane_json::dto::document::TournamentDocumentDto;

// Read as a document record of a version the reader knows; opened as a tournament; saved and
// opened again as the same tournament.
enum class Step { Parsed, Opened, Reopened };
constexpr std::array<std::string_view, 3> kSteps = {"parsed", "opened", "reopened"};

const quorvane_application::document::DeviceIdentity kDevice{{0x5a}, "Desktop"};

/// Every list of field errors the reader gives is non-empty, sorted and without repeats.
void check(const CodecError& error) {
    const auto& errors = error.errors();
    if (errors.empty()) __builtin_trap();
    if (!std::is_sorted(errors.begin(), errors.end())) __builtin_trap();
    if (std::adjacent_find(errors.begin(), errors.end()) != errors.end()) __builtin_trap();
    (void)error.display();
}

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const auto record = quorvane_json::codec::read_versioned_document<TournamentDocumentDto>(
        text, quorvane_json::document::accepted_versions());
    // The read of the text is the reader's, whose first problem of form ends it.
    if (!record.ok()) return check(record.error());
    reached(Step::Parsed);
    const auto opened = quorvane_json::document::tournament_from_dto_with_notices(record.value());
    if (!opened.ok()) return check(opened.error());
    reached(Step::Opened);
    for (const auto& notice : opened.value().notices) {
        (void)notice.code();
        (void)notice.message();
        (void)notice.arguments();
    }
    // Saved by another device, the tournament differs from the one opened in that device only.
    auto tournament = opened.value().tournament;
    tournament.set_saved_by(kDevice);
    const auto saved = quorvane_json::document::tournament_to_json(tournament, kDevice);
    if (!saved.ok()) __builtin_trap();
    const auto again = quorvane_json::document::tournament_from_json_with_notices(saved.value());
    if (!again.ok() || !(again.value().tournament == tournament)) __builtin_trap();
    const auto resaved = quorvane_json::document::tournament_to_json(again.value().tournament, kDevice);
    if (!resaved.ok() || resaved.value() != saved.value()) __builtin_trap();
    reached(Step::Reopened);
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)
