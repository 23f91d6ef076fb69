/*
 * Turns refusal arguments into records by a compile-time choice on the form each value holds.
 * argument_dtos goes through the arguments, argument_dto pairs a name and kind word with the
 * value's record, and argument_value_dto alone looks inside the value.
 */
#include "quorvane_json/arguments.hpp"

#include <string>
#include <variant>

namespace quorvane_json::arguments {

using namespace quorvane_core::arguments;
using dto::arguments::ArgumentDto;
using dto::arguments::ArgumentValueDto;
using dto::arguments::ParticipantArgumentDto;

ArgumentValueDto argument_value_dto(const ArgumentValue& value) {
    // The branches of other forms are discarded at compile time, so each may use members that only
    // its own form has. A new form without a branch lands in the last one and compiles only if its
    // `text` fits.
    return std::visit(
        [](const auto& form) -> ArgumentValueDto {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, IntArgument>) {
                return {form.value};
            } else if constexpr (std::is_same_v<Form, PointsArgument>) {
                return {dto::result::PointsDto{form.numerator, form.denominator}};
            } else if constexpr (std::is_same_v<Form, ParticipantArgument>) {
                return {ParticipantArgumentDto{form.id, form.tpn, form.name}};
            } else if constexpr (std::is_same_v<Form, KeywordArgument>) {
                return {std::string(form.word)};
            } else if constexpr (std::is_same_v<Form, ListArgument>) {
                std::vector<ArgumentValueDto> items;
                items.reserve(form.items.size());
                // Lists nest through this call: [1, [2, 3]] gives two items, the second a list of
                // two.
                for (const ArgumentValue& item : form.items) items.push_back(argument_value_dto(item));
                return {std::move(items)};
            } else {
                // Text, parameter, code and path values.
                return {form.text};
            }
        },
        value.value);
}

ArgumentDto argument_dto(const Argument& argument) {
    return {std::string(argument.name), argument.value.kind().display(), argument_value_dto(argument.value)};
}

std::vector<ArgumentDto> argument_dtos(std::span<const Argument> arguments) {
    std::vector<ArgumentDto> records;
    records.reserve(arguments.size());
    for (const Argument& argument : arguments) records.push_back(argument_dto(argument));
    return records;
}

}  // namespace quorvane_json::arguments
