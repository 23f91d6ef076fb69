/*
 * Tests the store of configured values and the two ways into it: insert, which takes a value with
 * its source, and record_random_event, which checks a draw against the toy schema and keeps the
 * event beside the value. Both refuse a place that is already taken, and a refusal must leave the
 * whole configuration equal to a copy made before the call. The text rule for random methods is
 * tested here too, since each event carries one.
 */
#include "quorvane_core/rules/config/configuration.hpp"

#include <string>

#include <gtest/gtest.h>

#include "quorvane_core/rules/config/config_support.hpp"

namespace quorvane_core::rules::config::configuration {
namespace {

using parameter::ParameterValue;
using parameter::ScopeKey;
using parameter::ValueSource;
using namespace testing;

// Unwraps the result at once, so callers must pass a number that RoundNumber::make accepts.
RoundNumber round(std::uint32_t number) { return RoundNumber::make(number).value(); }

// Neither the option nor the key is checked here, which lets a test build an event with "grey" or
// a group key and leave the refusal to record_random_event.
RandomEvent colour_event(std::string_view option, ScopeKey at = ScopeKey::tournament()) {
    return {kColour, at, ParameterValue::choice(option), RandomMethod::make("app:system_random").value(), round(1)};
}

TEST(RandomMethodText, IsOneToSixtyFourAllowedBytes) {
    const std::string longest(64, 'x');
    struct Row {
        std::string text;
        bool valid;
    };
    // The length limit is tested from both sides: 64 characters pass, 65 and the empty text fail.
    // The last row holds a two-byte UTF-8 letter. Its escape ends at the "r" because that is no
    // hex digit; a letter from a to f in that position would be read as part of the escape.
    const Row rows[] = {
        {"app:system_random", true}, {longest, true},     {"a.b-c_d:9", true},  {"", false},
        {longest + "x", false},      {"app:System", false}, {"app random", false}, {"app:z\xc3\xa9ro", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto method = RandomMethod::make(row.text);
        EXPECT_EQ(method.ok(), row.valid);
        if (method.ok()) {
            EXPECT_EQ(method.value().text(), row.text);
        } else {
            EXPECT_EQ(method.error().code(), "CFG_INVALID_RANDOM_METHOD");
        }
    }
}

TEST(ConfigurationInsert, NeverReplacesAStoredValue) {
    TournamentConfiguration configuration;
    ASSERT_TRUE(configuration.insert(kWin, ScopeKey::tournament(), ParameterValue::points(points(3)),
                                     ValueSource::TournamentDefined).ok());
    const TournamentConfiguration before = configuration;

    struct Row {
        const char* name;
        ParameterValue value;
        ValueSource source;
    };
    // The first row repeats the stored 3 points exactly, so even a harmless-looking second insert
    // is refused. The last row has another type as well, yet the taken place is what gets
    // reported: insert receives no schema to compare the type with.
    const Row rows[] = {
        {"SameValueAndSource", ParameterValue::points(points(3)), ValueSource::TournamentDefined},
        {"OtherValue", ParameterValue::points(points(2)), ValueSource::TournamentDefined},
        {"OtherSource", ParameterValue::points(points(3)), ValueSource::OrganizerDefined},
        {"OtherVariant", ParameterValue::boolean(true), ValueSource::RandomlyDetermined},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto refused = configuration.insert(kWin, ScopeKey::tournament(), row.value, row.source);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), "CFG_ALREADY_SET");
        EXPECT_EQ(refused.error().message(), "parameter toy.points.win already has a value at tournament");
        EXPECT_EQ(configuration, before);
    }

    // The same parameter at another key is another place.
    EXPECT_TRUE(configuration.insert(kWin, ScopeKey::group(0), ParameterValue::points(points(2)),
                                     ValueSource::TournamentDefined).ok());
    // toy.points.win is defined with tournament scope, but the value at group 0 is stored all the
    // same, because insert has no schema from which to learn the scope.
    EXPECT_EQ(configuration.values().size(), 2u);
}

TEST(ConfigurationValue, HasNoFallbackBetweenKeys) {
    TournamentConfiguration configuration;
    ASSERT_TRUE(configuration.insert(kWin, ScopeKey::tournament(), ParameterValue::points(points(3)),
                                     ValueSource::TournamentDefined).ok());
    EXPECT_FALSE(configuration.value(kWin, ScopeKey::round(round(2))).has_value());
    // The default of toy.bye.points leads to the win points, and those are set to 3 here, yet the
    // bye stays empty: value returns what was stored and does not follow defaults.
    EXPECT_FALSE(configuration.value(kBye, ScopeKey::tournament()).has_value());
    auto stored = configuration.value(kWin, ScopeKey::tournament());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, (parameter::ConfiguredValue{ParameterValue::points(points(3)), ValueSource::TournamentDefined}));
}

TEST(RecordRandomEvent, StoresTheValueAsRandomlyDeterminedWithItsEvent) {
    TournamentConfiguration configuration;
    ASSERT_TRUE(configuration.record_random_event(toy_schema(), colour_event("black")).ok());
    EXPECT_EQ(configuration.value(kColour, ScopeKey::tournament()),
              (parameter::ConfiguredValue{ParameterValue::choice("black"), ValueSource::RandomlyDetermined}));
    ASSERT_EQ(configuration.random_events().size(), 1u);
    // The whole event is compared, so the method and the round of the draw must survive along with
    // the option.
    EXPECT_EQ(configuration.random_events().begin()->second, colour_event("black"));
}

TEST(RecordRandomEvent, ChangesNothingWhenRefused) {
    TournamentConfiguration drawn;
    ASSERT_TRUE(drawn.record_random_event(toy_schema(), colour_event("white")).ok());
    TournamentConfiguration supplied;
    ASSERT_TRUE(supplied.insert(kColour, ScopeKey::tournament(), ParameterValue::choice("white"),
                                ValueSource::ExternallySupplied).ok());

    struct Case {
        const char* name;
        // Held by value, so every case changes its own copy and the order of the cases does not
        // matter.
        TournamentConfiguration configuration;
        RandomEvent event;
        std::string_view code;
    };
    // Each event breaks one rule. The taken places hold "white" while the new draw says "black",
    // so an overwrite would show in the final comparison. In SourceNotAllowed the type and scope
    // fit toy.points.win, which leaves the random source as the reason for refusal.
    Case cases[] = {
        {"AlreadyDrawn", drawn, colour_event("black"), "CFG_ALREADY_SET"},
        {"AlreadySupplied", supplied, colour_event("black"), "CFG_ALREADY_SET"},
        {"UnknownOption", {}, colour_event("grey"), "CFG_UNKNOWN_CHOICE"},
        {"WrongScope", {}, colour_event("white", ScopeKey::group(1)), "CFG_SCOPE_MISMATCH"},
        {"SourceNotAllowed", {},
         {kWin, ScopeKey::tournament(), ParameterValue::points(points(1)), RandomMethod::make("dice").value(), round(1)},
         "CFG_SOURCE_NOT_ALLOWED"},
        {"Undefined", {},
         {kUndefined, ScopeKey::tournament(), ParameterValue::boolean(true), RandomMethod::make("dice").value(), round(1)},
         "CFG_UNDEFINED_PARAMETER"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before the call, as record_random_event works on the case's configuration in
        // place.
        const TournamentConfiguration before = c.configuration;
        auto refused = c.configuration.record_random_event(toy_schema(), c.event);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().code(), c.code);
        EXPECT_EQ(c.configuration, before) << "neither value nor event may be stored";
    }
}

}  // namespace
}  // namespace quorvane_core::rules::config::configuration
