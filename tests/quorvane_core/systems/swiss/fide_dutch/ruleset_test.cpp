/*
 * Checks what registering the FIDE Dutch ruleset leaves in a registry and how the registry treats
 * a second registration. The first test registers into an empty registry, resolves the identifier
 * and compares the stored documents and parameters with literals. The second registers the same
 * content again, then a copy with one altered description, and checks that the stored entry
 * survives both. Each test has its own registry, so neither depends on the other.
 */
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"

#include <gtest/gtest.h>

#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::ruleset {
namespace {

using common::parameters::SwissRoundContext;
using rules::config::schema::ConfigurationSchema;
using rules::config::schema::ParameterDefinition;
using rules::registry::RulesetRegistry;
using rules::ruleset::RulesetDefinition;

// Renders the 32 bytes as text so that a digest can be compared with the literals in the table and
// a mismatch prints readably.
std::string hex(const std::array<std::uint8_t, 32>& digest) { return encoding::canonical::CandidateDigest(digest).hex(); }

TEST(FideDutchRuleset, RegistersItsManifestAndTheSwissSchema) {
    RulesetRegistry registry;
    auto added = register_ruleset(registry);
    ASSERT_TRUE(added.ok()) << added.error().message();
    // The value tells whether the ruleset was already present: false on this first call, true when
    // the same content is registered again.
    EXPECT_FALSE(added.value());

    auto id = registry.resolve("fide:dutch:2026-02-01");
    ASSERT_TRUE(id.ok());
    const auto& entry = registry.entry(id.value()).value().get();
    const auto& content = entry.content();
    EXPECT_EQ(content.location, "brenmoor-canon/references/fide/2026-02-01");
    struct Row {
        std::string_view code, title, file, digest;
    };
    // Compared position by position, so the order of the rows is part of the expectation.
    const Row documents[] = {
        {"C.04.1", "C.04.1 Basic rules for Swiss Systems (effective from 1 February 2026)",
         "C.04.1-basic-rules-for-swiss-systems.md", "7d384eadf8285e1a32dfe3c3e322bf42cf87e05239b5bc13a5b4889cec5c3991"},
        {"C.04.2", "C.04.2 General handling rules for Swiss Tournaments (effective from 1 February 2026)",
         "C.04.2-general-handling-rules-for-swiss-tournaments.md",
         "88246510cb56dc4665501e8e2b419426ea5f8f7fa9c14118887006185075f9a0"},
        {"C.04.3", "C.04.3 FIDE (Dutch) System (effective from 1 February 2026)", "C.04.3-fide-dutch-system.md",
         "11560bbd34457ca49bb76f8236308d874be1f4c2a9526933904ca0a9c45bf061"},
        {"TEC-DUTCH-TERMS", "TEC FIDE Dutch Terms and Definitions (referenced by C.04.3 Art. 0)",
         "TEC-2026-fide-dutch-terms-and-definitions.pdf",
         "e32c753a8854607bcbc2e6a4f6d21d537a42cf60d280b1dfe06c087b1e9a658c"},
    };
    // Has to stop the test on a mismatch, because the loop indexes the registered documents by the
    // size of this table.
    ASSERT_EQ(content.documents.size(), std::size(documents));
    for (std::size_t i = 0; i < std::size(documents); ++i) {
        SCOPED_TRACE(documents[i].code);
        EXPECT_EQ(content.documents[i].code, documents[i].code);
        EXPECT_EQ(content.documents[i].title, documents[i].title);
        EXPECT_EQ(content.documents[i].file, documents[i].file);
        EXPECT_EQ(hex(content.documents[i].digest), documents[i].digest);
    }
    EXPECT_EQ(content.parameters.size(), 8u);
    EXPECT_EQ(content.parameters.front().id.text(), "scoring.points.draw") << "in identifier order";

    // Asks for the entry with its round context type, which gives access to the typed schema; its
    // definitions must match the eight parameters counted in the untyped content.
    auto typed = entry.definition<SwissRoundContext>();
    ASSERT_TRUE(typed.ok());
    EXPECT_EQ(typed.value().get().schema.definitions().size(), 8u);
}

TEST(FideDutchRuleset, RegistersAgainHarmlesslyButRefusesAChangedDescription) {
    RulesetRegistry registry;
    ASSERT_FALSE(register_ruleset(registry).value());
    auto again = register_ruleset(registry);
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value());
    EXPECT_EQ(registry.entries().size(), 1u);

    // Works on a copy of the shared schema's definitions, so the edit below leaves the schema
    // itself untouched for the comparison at the end.
    std::vector<ParameterDefinition<SwissRoundContext>> definitions;
    for (const auto& [id, definition] : common::parameters::schema().definitions()) definitions.push_back(definition);
    // Only this text differs; identifier, location and documents are taken over as registered. The
    // refusal therefore shows that a parameter description alone counts as content.
    definitions.back().description = "The number of rounds.";
    const auto& registered = registry.entries().begin()->second.content();
    auto changed = registry.register_ruleset(RulesetDefinition<SwissRoundContext>{
        kFideDutch, registered.location, registered.documents,
        ConfigurationSchema<SwissRoundContext>::make(std::move(definitions)).value()});
    ASSERT_FALSE(changed.ok());
    EXPECT_EQ(changed.error().code(), "RSL_CONFLICTING_REGISTRATION");
    EXPECT_EQ(changed.error().message(), "ruleset fide:dutch:2026-02-01 is already registered with different content");
    // The refused call must neither add a second entry nor overwrite the first.
    EXPECT_EQ(registry.entries().size(), 1u);
    // The altered definition was the last one, so the last stored parameter is where an overwrite
    // would show. It must still carry the schema's own description.
    EXPECT_EQ(registry.entries().begin()->second.content().parameters.back().description,
              common::parameters::schema().definitions().rbegin()->second.description);
}

}  // namespace
}  // namespace quorvane_core::systems::swiss::fide_dutch::ruleset
