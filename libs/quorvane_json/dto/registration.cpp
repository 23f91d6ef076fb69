/*
 * Converts a taken value by hand, because its JSON type, not a key, selects the variant's
 * alternative.
 */
#include "quorvane_json/dto/registration.hpp"

#include <limits>

namespace quorvane_json::dto::registration {

bool TakenValueDto::read_json(record::Reader& reader, record::Value value, TakenValueDto& out) {
    if (value.kind() == syntax::Kind::Integer) {
        const std::optional<std::uint64_t> number = value.as_unsigned();
        // The range is checked before the cast, so 4294967296 is refused below rather than wrapped
        // to 0.
        if (number && *number <= std::numeric_limits<std::uint32_t>::max()) {
            out.value = static_cast<std::uint32_t>(*number);
            return true;
        }
    } else if (value.kind() == syntax::Kind::String) {
        out.value = std::string(value.text());
        return true;
    }
    return reader.invalid_value(value, "data did not match any variant of untagged enum TakenValueDto: " +
                                           record::describe(value) +
                                           ", expected an integer from 0 to 4294967295 or a string");
}

record::Json TakenValueDto::write_json(const TakenValueDto& value) {
    // The variant has two alternatives, so a value without a number holds the string; a
    // default-constructed one writes 0.
    if (const auto* number = std::get_if<std::uint32_t>(&value.value)) return *number;
    return std::get<std::string>(value.value);
}

}  // namespace quorvane_json::dto::registration
