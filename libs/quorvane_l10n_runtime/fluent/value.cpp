#include "quorvane_l10n_runtime/fluent/value.hpp"

#include <charconv>
#include <system_error>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::fluent::value {

std::string Number::display() const {
    if (integer_) return fmt::format("{}", *integer_);
    // The largest finite double has 309 integer digits; the shortest fraction that reads back is
    // at most 17 significant digits after leading zeros (a denormal starts 323 zeros in).
    char buffer[400];
    std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value_, std::chars_format::fixed);
    if (written.ec != std::errc()) throw quorvane_core::Defect("a number did not fit its text buffer");
    return std::string(buffer, written.ptr);
}

std::string as_text(const Value& value) {
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return std::get<Number>(value).display();
}

}  // namespace quorvane_l10n_runtime::fluent::value
