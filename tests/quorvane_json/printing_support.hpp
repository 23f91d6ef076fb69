#pragma once

// Readable failure output: an argument as its record on one line, a field error as its text form
// and its arguments.

#include <ostream>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_json/arguments.hpp"
#include "quorvane_json/codec.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_core::arguments {

inline void PrintTo(const Argument& argument, std::ostream* out) {
    *out << quorvane_json::codec::write_compact(quorvane_json::arguments::argument_dto(argument)).value();
}

}  // namespace quorvane_core::arguments

namespace quorvane_json::error {

inline void PrintTo(const FieldError& error, std::ostream* out) {
    *out << error.display();
    for (const auto& argument : error.arguments()) {
        *out << ' ';
        quorvane_core::arguments::PrintTo(argument, out);
    }
}

}  // namespace quorvane_json::error
