// The configuration read against a schema element by element, every refusal at its path, and
// written back in the configuration's key order.

#include "quorvane_json/map/config.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/printing_support.hpp"

namespace json_config_test {

using namespace quorvane_json;
using namespace quorvane_core::rules::config;
using parameter::ParameterId;
using parameter::ParameterValue;
using parameter::Scope;
using parameter::ScopeKey;
using parameter::ValueSource;
using parameter::ValueType;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::points::Points;
using quorvane_core::domain::round::RoundNumber;
using Definition = map::ChessSchema::Definition;
using Applicability = schema::Applicability<quorvane_core::systems::swiss::common::parameters::SwissRoundContext>;

constexpr ParameterId kColour{"test.colour"};
constexpr ParameterId kFixedColour{"test.fixed_colour"};
constexpr ParameterId kFlag{"test.flag"};
constexpr ParameterId kCount{"test.count"};
constexpr ParameterId kPoints{"test.points"};
constexpr ParameterId kRoundValue{"test.round_value"};
constexpr ParameterId kParticipantFlag{"test.participant_flag"};
constexpr ParameterId kGroupValue{"test.group_value"};

/// One parameter of each type and scope.
const map::ChessSchema& test_schema() {
    static const map::ChessSchema schema = [] {
        const std::vector<ValueSource> defined{ValueSource::TournamentDefined};
        const auto tournament = [&](ParameterId id, ValueType type, std::vector<ValueSource> sources) {
            return Definition{id, "", std::move(type), Scope::Tournament, std::move(sources), schema::DefaultValue::none(),
                              Applicability::always(), false};
        };
        const auto scoped = [&](ParameterId id, ValueType type, Scope scope) {
            return Definition{id, "", std::move(type), scope, defined, schema::DefaultValue::none(),
                              Applicability::unspecified(), false};
        };
        return map::ChessSchema::make({
                                          tournament(kColour, ValueType::choice_of({"white", "black"}),
                                                     {ValueSource::TournamentDefined, ValueSource::RandomlyDetermined}),
                                          tournament(kFixedColour, ValueType::choice_of({"white", "black"}), defined),
                                          tournament(kFlag, ValueType::boolean(), defined),
                                          tournament(kCount, ValueType::integer(2, 9), defined),
                                          tournament(kPoints, ValueType::points(), defined),
                                          scoped(kRoundValue, ValueType::integer(0, 100), Scope::Round),
                                          scoped(kParticipantFlag, ValueType::boolean(), Scope::Participant),
                                          scoped(kGroupValue, ValueType::integer(0, 100), Scope::Group),
                                      })
            .value();
    }();
    return schema;
}

std::string value(const std::string& parameter, const std::string& at, const std::string& value,
                  const std::string& source = "TOURNAMENT_DEFINED") {
    return R"({"parameter": ")" + parameter + R"(", "at": )" + at + R"(, "value": )" + value + R"(, "source": ")" + source +
           R"("})";
}

std::string event(const std::string& parameter, const std::string& value, const std::string& method = "app:system_random",
                  std::uint32_t round = 1) {
    return R"({"parameter": ")" + parameter + R"(", "at": {"kind": "TOURNAMENT"}, "value": )" + value + R"(, "method": ")" +
           method + R"(", "recorded_at": {"kind": "BEFORE_ROUND", "round": )" + std::to_string(round) + "}}";
}

const std::string kTournament = R"({"kind": "TOURNAMENT"})";
const std::string kTrue = R"({"kind": "BOOLEAN", "value": true})";
std::string integer(int number) { return R"({"kind": "INTEGER", "value": )" + std::to_string(number) + "}"; }
std::string choice(const std::string& option) { return R"({"kind": "CHOICE", "value": ")" + option + R"("})"; }

/// The configuration read from the record's text, or every refusal as (path, code).
codec::Result<configuration::TournamentConfiguration, std::vector<std::pair<std::string, std::string>>> read(
    const std::string& values, const std::string& events = "") {
    const auto record = codec::read_plain_document<dto::config::ConfigurationDto>(
        R"({"values": [)" + values + R"(], "random_events": [)" + events + "]}");
    if (!record.ok()) throw quorvane_core::Defect(record.error().display());
    map::Errors errors;
    auto read = map::configuration_in(record.value(), test_schema(), errors);
    auto finished = std::move(errors).finish(std::optional(std::move(read)));
    if (finished.ok()) return std::move(finished).value();
    std::vector<std::pair<std::string, std::string>> refusals;
    for (const quorvane_json::error::FieldError& refusal : finished.error().errors())
        refusals.emplace_back(refusal.path(), refusal.code());
    return quorvane_core::fail(std::move(refusals));
}

using Refusals = std::vector<std::pair<std::string, std::string>>;

struct ConfigurationCase {
    const char* why;
    std::string values;
    std::string events;
    Refusals refusals;
};

TEST(ConfigurationReading, RefusesEachElementAtItsPath) {
    const std::string v0 = "configuration.values[0]";
    const std::string e0 = "configuration.random_events[0]";
    const ConfigurationCase rows[] = {
        {"a random value among the values", value("test.colour", kTournament, choice("white"), "RANDOMLY_DETERMINED"), "",
         {{v0, "CFG_RANDOM_VALUE_WITHOUT_EVENT"}}},
        {"a random value of a parameter never drawn", value("test.fixed_colour", kTournament, choice("white"), "RANDOMLY_DETERMINED"),
         "", {{v0, "CFG_SOURCE_NOT_ALLOWED"}}},
        {"a second value for the same scope", value("test.flag", kTournament, kTrue) + "," + value("test.flag", kTournament, kTrue),
         "", {{"configuration.values[1]", "CFG_ALREADY_SET"}}},
        {"a random event for a value already set", value("test.colour", kTournament, choice("white")),
         event("test.colour", choice("black")), {{e0, "CFG_ALREADY_SET"}}},
        {"identifier of one segment, participant 0: two refusals, the next element read",
         value("rounds", R"({"kind": "PARTICIPANT", "participant": 0})", kTrue) + "," +
             value("test.count", kTournament, integer(10)),
         "",
         {{v0 + ".at.participant", "DOM_INVALID_PARTICIPANT_ID"},
          {v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"},
          {"configuration.values[1]", "CFG_VALUE_OUT_OF_RANGE"}}},
        {"identifier of 129 bytes", value("a." + std::string(127, 'b'), kTournament, kTrue), "",
         {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"empty segment", value("test..flag", kTournament, kTrue), "", {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"leading dot", value(".test.flag", kTournament, kTrue), "", {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"trailing dot", value("test.flag.", kTournament, kTrue), "", {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"segment starting with a digit", value("test.1flag", kTournament, kTrue), "",
         {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"segment starting with an underscore", value("test._flag", kTournament, kTrue), "",
         {{v0 + ".parameter", "CFG_INVALID_PARAMETER_ID"}}},
        {"well-formed identifier the schema lacks", value("test.unknown", kTournament, kTrue), "",
         {{v0 + ".parameter", "CFG_UNKNOWN_PARAMETER_NAME"}}},
        {"round 0", value("test.round_value", R"({"kind": "ROUND", "round": 0})", integer(1)), "",
         {{v0 + ".at.round", "DOM_INVALID_ROUND_NUMBER"}}},
        {"choice in another letter case", value("test.colour", kTournament, choice("WHITE")), "",
         {{v0 + ".value", "CFG_UNKNOWN_CHOICE"}}},
        {"choice for a boolean", value("test.flag", kTournament, choice("white")), "", {{v0 + ".value", "CFG_VALUE_TYPE_MISMATCH"}}},
        {"boolean for a choice", value("test.colour", kTournament, kTrue), "", {{v0, "CFG_VALUE_TYPE_MISMATCH"}}},
        {"below the minimum", value("test.count", kTournament, integer(1)), "", {{v0, "CFG_VALUE_OUT_OF_RANGE"}}},
        {"above the maximum", value("test.count", kTournament, integer(10)), "", {{v0, "CFG_VALUE_OUT_OF_RANGE"}}},
        {"zero denominator", value("test.points", kTournament, R"({"kind": "POINTS", "value": [1, 0]})"), "",
         {{v0 + ".value.value", "DOM_POINTS_ZERO_DENOMINATOR"}}},
        {"the scope is checked before the type", value("test.flag", R"({"kind": "ROUND", "round": 1})", integer(1)), "",
         {{v0, "CFG_SCOPE_MISMATCH"}}},
        {"empty method", "", event("test.colour", choice("white"), ""), {{e0 + ".method", "CFG_INVALID_RANDOM_METHOD"}}},
        {"method of 65 characters", "", event("test.colour", choice("white"), std::string(65, 'a')),
         {{e0 + ".method", "CFG_INVALID_RANDOM_METHOD"}}},
        {"method with a capital", "", event("test.colour", choice("white"), "App"), {{e0 + ".method", "CFG_INVALID_RANDOM_METHOD"}}},
        {"method with a space", "", event("test.colour", choice("white"), "a b"), {{e0 + ".method", "CFG_INVALID_RANDOM_METHOD"}}},
        {"bad method before round 0: both", "", event("test.colour", choice("white"), "", 0),
         {{e0 + ".method", "CFG_INVALID_RANDOM_METHOD"}, {e0 + ".recorded_at.round", "DOM_INVALID_ROUND_NUMBER"}}},
        {"a drawn value no parameter may have", "", event("test.fixed_colour", choice("white")), {{e0, "CFG_SOURCE_NOT_ALLOWED"}}},
    };
    for (const ConfigurationCase& row : rows) {
        SCOPED_TRACE(row.why);
        auto read_configuration = read(row.values, row.events);
        ASSERT_FALSE(read_configuration.ok());
        EXPECT_EQ(read_configuration.error(), row.refusals);
    }
}

TEST(ConfigurationReading, AcceptsTheEdgesOfEachCheck) {
    const std::string values = value("test.count", kTournament, integer(2)) + "," +
                               value("test.group_value", R"({"kind": "GROUP", "group": 0})", integer(9)) + "," +
                               value("test.participant_flag", R"({"kind": "PARTICIPANT", "participant": 4})", kTrue) + "," +
                               value("test.points", kTournament, R"({"kind": "POINTS", "value": [2, 4]})");
    auto read_configuration = read(values, event("test.colour", choice("black"), std::string(64, 'm')));
    ASSERT_TRUE(read_configuration.ok());
    const auto& values_read = read_configuration.value().values();
    EXPECT_EQ(values_read.size(), 5u);
    EXPECT_EQ(values_read.at({kPoints, ScopeKey::tournament()}).value, ParameterValue::points(Points::make(1, 2).value()));
    EXPECT_EQ(values_read.at({kColour, ScopeKey::tournament()}).source, ValueSource::RandomlyDetermined);
    // The option is the schema's own text.
    const auto& option = std::get<ParameterValue::Choice>(values_read.at({kColour, ScopeKey::tournament()}).value.which());
    EXPECT_EQ(option.option, "black");
    EXPECT_EQ(read_configuration.value().random_events().size(), 1u);
    EXPECT_EQ(read(value("test.count", kTournament, integer(9))).ok(), true);
}

configuration::TournamentConfiguration configured(std::vector<std::tuple<ParameterId, ScopeKey, ParameterValue>> values) {
    configuration::TournamentConfiguration made;
    for (auto& [parameter, at, value] : values) made.insert(parameter, at, value, ValueSource::TournamentDefined).value();
    return made;
}

TEST(ConfigurationWriting, FollowsTheKeyOrder) {
    namespace swiss = quorvane_core::systems::swiss::common::parameters;
    const auto one = ParameterValue::points(Points::make(1, 1).value());
    const configuration::TournamentConfiguration chess = configured({
        {swiss::kNumberOfRounds, ScopeKey::tournament(), ParameterValue::integer(9)},
        {swiss::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("white")},
        {swiss::kWinPoints, ScopeKey::tournament(), one},
        {swiss::kDrawPoints, ScopeKey::tournament(), one},
    });
    std::vector<std::string> parameters;
    for (const auto& written : map::configuration_to_dto(chess).values) parameters.push_back(written.parameter);
    EXPECT_EQ(parameters, (std::vector<std::string>{"scoring.points.draw", "scoring.points.win", "swiss.initial_colour",
                                                    "swiss.number_of_rounds"}));

    const auto round = [](std::uint32_t number) { return ScopeKey::round(RoundNumber::make(number).value()); };
    const auto participant = [](std::uint64_t id) { return ScopeKey::participant(ParticipantId::make(id).value()); };
    const configuration::TournamentConfiguration scoped = configured({
        {kRoundValue, round(10), ParameterValue::integer(1)},
        {kRoundValue, round(2), ParameterValue::integer(1)},
        {kRoundValue, round(1), ParameterValue::integer(1)},
        {kParticipantFlag, participant(12), ParameterValue::boolean(true)},
        {kParticipantFlag, participant(3), ParameterValue::boolean(false)},
    });
    std::vector<dto::config::ScopeKeyDto> scopes;
    for (const auto& written : map::configuration_to_dto(scoped).values) scopes.push_back(written.at);
    EXPECT_EQ(scopes, (std::vector<dto::config::ScopeKeyDto>{{dto::config::ScopeKeyDto::Participant{3}},
                                                             {dto::config::ScopeKeyDto::Participant{12}},
                                                             {dto::config::ScopeKeyDto::Round{1}},
                                                             {dto::config::ScopeKeyDto::Round{2}},
                                                             {dto::config::ScopeKeyDto::Round{10}}}));
}

TEST(ConfigurationWriting, WritesADrawnValueOnlyAsItsEvent) {
    namespace swiss = quorvane_core::systems::swiss::common::parameters;
    configuration::TournamentConfiguration drawn;
    drawn
        .record_random_event(swiss::schema(),
                             {swiss::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("black"),
                              configuration::RandomMethod::make("app:system_random").value(), RoundNumber::first()})
        .value();
    const dto::config::ConfigurationDto written = map::configuration_to_dto(drawn);
    EXPECT_TRUE(written.values.empty());
    EXPECT_EQ(codec::write_compact(written).value(),
              R"({"values":[],"random_events":[{"parameter":"swiss.initial_colour","at":{"kind":"TOURNAMENT"},)"
              R"("value":{"kind":"CHOICE","value":"black"},"method":"app:system_random",)"
              R"("recorded_at":{"kind":"BEFORE_ROUND","round":1}}]})");
    map::Errors errors;
    const auto read_back = map::configuration_in(written, swiss::schema(), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(read_back, drawn);

    // A drawn value without its event is written neither way.
    configuration::TournamentConfiguration without_event;
    without_event.insert(swiss::kInitialColour, ScopeKey::tournament(), ParameterValue::choice("black"),
                         ValueSource::RandomlyDetermined).value();
    EXPECT_EQ(map::configuration_to_dto(without_event), dto::config::ConfigurationDto{});
}

}  // namespace json_config_test
