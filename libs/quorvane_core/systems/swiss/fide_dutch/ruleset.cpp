/*
 * Builds the definition of the FIDE Dutch ruleset and hands it to the registry the caller
 * supplies. The documents it rests on are compile-time constants, each with its SHA-256 digest
 * written as text, which the consteval helpers turn into bytes during the build. A malformed
 * digest therefore stops compilation and cannot surface as a failed registration.
 */
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::ruleset {

namespace {

using rules::ruleset::DocumentReference;
using rules::ruleset::RulesetDefinition;
using common::parameters::SwissRoundContext;

// Being consteval, a call that reaches the throw is not a constant expression, so the build fails
// there. Upper-case digits take that path too.
consteval std::uint8_t nibble(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    throw "a digest is written in lower-case hexadecimal digits";
}

/// The 32 bytes of a SHA-256 digest written as 64 hexadecimal digits, checked at compile time.
consteval std::array<std::uint8_t, 32> digest(std::string_view hex) {
    // Must precede the loop: it keeps the highest index read, 2 * 31 + 1 = 63, inside the text.
    if (hex.size() != 64) throw "a SHA-256 digest has 64 hexadecimal digits";
    std::array<std::uint8_t, 32> bytes{};
    // Two digits make one byte, the high half first: "7d" gives 7 << 4 | 13 = 125.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
    return bytes;
}

constexpr std::string_view kLocation = "brenmoor-canon/references/fide/2026-02-01";

// These entries are part of the content registered under kFideDutch, so editing a title, file name
// or digest changes what that identifier stands for.
constexpr std::array<DocumentReference, 4> kDocuments = {{
    {"C.04.1", "C.04.1 Basic rules for Swiss Systems (effective from 1 February 2026)",
     "C.04.1-basic-rules-for-swiss-systems.md",
     digest("7d384eadf8285e1a32dfe3c3e322bf42cf87e05239b5bc13a5b4889cec5c3991")},
    {"C.04.2", "C.04.2 General handling rules for Swiss Tournaments (effective from 1 February 2026)",
     "C.04.2-general-handling-rules-for-swiss-tournaments.md",
     digest("88246510cb56dc4665501e8e2b419426ea5f8f7fa9c14118887006185075f9a0")},
    {"C.04.3", "C.04.3 FIDE (Dutch) System (effective from 1 February 2026)", "C.04.3-fide-dutch-system.md",
     digest("11560bbd34457ca49bb76f8236308d874be1f4c2a9526933904ca0a9c45bf061")},
    {"TEC-DUTCH-TERMS", "TEC FIDE Dutch Terms and Definitions (referenced by C.04.3 Art. 0)",
     "TEC-2026-fide-dutch-terms-and-definitions.pdf",
     digest("e32c753a8854607bcbc2e6a4f6d21d537a42cf60d280b1dfe06c087b1e9a658c")},
}};

}  // namespace

Result<bool, rules::error::RulesetError> register_ruleset(rules::registry::RulesetRegistry& registry) {
    return registry.register_ruleset(RulesetDefinition<SwissRoundContext>{
        kFideDutch, kLocation, {kDocuments.begin(), kDocuments.end()}, common::parameters::schema()});
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::ruleset
