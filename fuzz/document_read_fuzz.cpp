// Fuzz target of the tournament document reader, the whole of it: the versioned JSON read, the
// version gates, every section's checks, and the reopening of the tournament with its own checks
// and the fingerprint. Any bytes must give a tournament with its notices or a non-empty list of
// field errors, sorted and without repeats, never a crash, a hang or a run-away allocation. A
// document that opens must save and open again as the same tournament, and the second save must
// be the same text as the first.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quorvane_json/document.hpp"

namespace {

const quorvane_application::document::DeviceIdentity kDevice{{0x5a}, "Desktop"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto opened = quorvane_json::document::tournament_from_json_with_notices(text);
    if (!opened.ok()) {
        const auto& errors = opened.error().errors();
        if (errors.empty()) __builtin_trap();
        if (!std::is_sorted(errors.begin(), errors.end())) __builtin_trap();
        if (std::adjacent_find(errors.begin(), errors.end()) != errors.end()) __builtin_trap();
        (void)opened.error().display();
        return 0;
    }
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
    return 0;
}
