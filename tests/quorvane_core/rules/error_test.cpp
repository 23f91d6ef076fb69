/*
 * Compares the ruleset errors with a table of codes, messages and arguments, and then checks the
 * words and names of the departure kinds. The table is tied to the variant inside RulesetError: it
 * needs as many rows as there are alternatives, each at the index of its alternative. Adding or
 * moving an alternative therefore breaks the first test until the table follows. Keyword arguments
 * are compared only in part there, and the second test covers their word and word set.
 */
#include "quorvane_core/rules/error.hpp"

#include <gtest/gtest.h>

namespace quorvane_core::rules::error {
namespace {

using arguments::KeywordArgument;

TEST(RulesetError, EveryCaseHasItsCodeMessageAndArguments) {
    struct Row {
        RulesetError error;
        std::string_view code;
        std::string message;
        std::vector<Argument> arguments;
    };
    // Shared by the three rows whose error holds a ruleset identifier; each hands it on as the
    // argument named "ruleset".
    const Argument dutch = Argument::text("ruleset", "fide:dutch:2026-02-01");
    // Rows must stay in the order of the variant's alternatives, since the loop compares the row
    // number with which().index(). An error that holds a value shows it twice, in the message and
    // as an argument: C.04.3 appears in the text and under "name". A departure kind is upper case
    // in the message but lower case as an argument.
    const Row rows[] = {
        {InvalidPairingSystemId{}, "RSL_INVALID_PAIRING_SYSTEM_ID",
         "pairing system identifier must be `authority:name`, each of a-z, 0-9 and '_' starting with a letter", {}},
        {InvalidRulesetId{}, "RSL_INVALID_RULESET_ID",
         "ruleset identifier must be `authority:name:version`, for example `fide:dutch:2026-02-01`", {}},
        {InvalidRulesetVersion{}, "RSL_INVALID_RULESET_VERSION",
         "ruleset version must be a-z or 0-9 followed by a-z, 0-9, '.', '_' or '-'", {}},
        {UnknownRulesetName{}, "RSL_UNKNOWN_RULESET_NAME", "the registry knows no ruleset of this name", {}},
        {UnregisteredRuleset{"fide:dutch:2026-02-01"}, "RSL_UNREGISTERED_RULESET",
         "ruleset fide:dutch:2026-02-01 is not registered", {dutch}},
        {ConflictingRegistration{"fide:dutch:2026-02-01"}, "RSL_CONFLICTING_REGISTRATION",
         "ruleset fide:dutch:2026-02-01 is already registered with different content", {dutch}},
        {StateTypeMismatch{"fide:dutch:2026-02-01"}, "RSL_STATE_TYPE_MISMATCH",
         "ruleset fide:dutch:2026-02-01 was registered with another state type", {dutch}},
        {InvalidDigest{}, "RSL_INVALID_DIGEST", "SHA-256 digest must be 64 lowercase hexadecimal digits", {}},
        {EmptyManifest{}, "RSL_EMPTY_MANIFEST", "a manifest must list a document", {}},
        {InvalidDocument{}, "RSL_INVALID_DOCUMENT",
         "manifest location and document code, title and file must be non-empty printable ASCII", {}},
        {DuplicateDocument{"C.04.3"}, "RSL_DUPLICATE_DOCUMENT", "manifest lists C.04.3 more than once",
         {Argument::text("name", "C.04.3")}},
        {InvalidPolicyId{}, "RSL_INVALID_POLICY_ID",
         "implementation policy identifier must be at least two dot-separated segments of a-z, 0-9, '_' and '-', "
         "each starting with a letter",
         {}},
        {InvalidPolicyVersion{}, "RSL_INVALID_POLICY_VERSION", "implementation policy versions start at 1", {}},
        {InvalidEngineVersion{}, "RSL_INVALID_ENGINE_VERSION", "engine version must be MAJOR.MINOR.PATCH", {}},
        {InvalidSourceRevision{}, "RSL_INVALID_SOURCE_REVISION",
         "source revision must be 1 to 64 characters: dot-separated identifiers of 0-9, A-Z, a-z and '-'", {}},
        {RelaxationZeroMaximum{DepartureKind::IneligibleBye}, "RSL_RELAXATION_ZERO_MAXIMUM",
         "the most INELIGIBLE_BYE departures in a round must be at least 1; leave the kind out to permit none",
         {Argument::keyword("kind", "ineligible_bye", std::span<const std::string_view>())}},
        {RelaxationEmptyProfile{}, "RSL_RELAXATION_EMPTY_PROFILE", "a relaxation profile must permit at least one kind",
         {}},
        {InvalidRelaxationProfile{}, "RSL_INVALID_RELAXATION_PROFILE",
         "a relaxation profile must be written in its canonical form, for example `brenmoor.relaxation.v1;C1=2;C3=*`",
         {}},
    };
    // Stops the test when an alternative has no row; the loop runs over the rows alone and would
    // not notice the gap.
    ASSERT_EQ(std::size(rows), std::variant_size_v<RulesetError::Case>);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.error.which().index(), i) << "variants keep their code order";
        EXPECT_EQ(row.error.code(), row.code);
        EXPECT_EQ(row.error.message(), row.message);
        EXPECT_EQ(row.error.display(), row.message);
        auto arguments = row.error.arguments();
        // The sizes must agree before the loop starts, because it indexes both lists with the same
        // number.
        ASSERT_EQ(arguments.size(), row.arguments.size());
        for (std::size_t a = 0; a < arguments.size(); ++a) {
            EXPECT_EQ(arguments[a].name, row.arguments[a].name);
            EXPECT_EQ(arguments[a].value.kind(), row.arguments[a].value.kind());
            // The expected keyword is built with an empty word set, so for keywords only the
            // argument's name and kind are compared here.
            if (!std::holds_alternative<KeywordArgument>(arguments[a].value.value)) {
                EXPECT_EQ(arguments[a].value, row.arguments[a].value);
            }
        }
    }
}

TEST(RulesetError, DepartureKindsAreKeywordsOfTheirOwnSet) {
    struct Row {
        DepartureKind kind;
        std::string_view word;
        std::string_view name;
    };
    const Row rows[] = {
        {DepartureKind::RepeatedGame, "repeated_game", "REPEATED_GAME"},
        {DepartureKind::IneligibleBye, "ineligible_bye", "INELIGIBLE_BYE"},
        {DepartureKind::ColourConflict, "colour_conflict", "COLOUR_CONFLICT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        // This error is used because it carries a DepartureKind: its first argument yields the
        // keyword, and its message the upper-case name.
        RelaxationZeroMaximum error{row.kind};
        // Kept in a local because the keyword below is a reference into it.
        auto arguments = error.arguments();
        const auto& keyword = std::get<KeywordArgument>(arguments[0].value.value);
        EXPECT_EQ(keyword.word, row.word);
        // The set is copied into a vector to compare it element by element, order included. Each
        // kind must offer all three words, not just its own.
        EXPECT_EQ(std::vector<std::string_view>(keyword.set.begin(), keyword.set.end()),
                  (std::vector<std::string_view>{"repeated_game", "ineligible_bye", "colour_conflict"}));
        // A search for the name is enough, since the table above already compares one such message
        // in full.
        EXPECT_NE(error.message().find(row.name), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvane_core::rules::error
