/*
 * Decodes and encodes single code points through ICU's macros; a walk over a text feeds each
 * returned `end` back into `decode`.
 */
#include "quorvane_l10n_runtime/utf8.hpp"

#include <cstdint>

#include <unicode/utf8.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_l10n_runtime::utf8 {

Decoded decode(std::string_view text, std::size_t at) {
    if (at >= text.size()) throw quorvane_core::Defect("utf8::decode read past the end of a text");
    const std::size_t length = text.size();
    std::size_t end = at;
    UChar32 code_point = 0;
    // The macro takes any integer offset and reads no byte at or past `length`.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    U8_NEXT(bytes, end, length, code_point);
    // U8_NEXT reports an ill-formed sequence as a negative value and has already moved `end` past
    // it, so a walk still advances.
    if (code_point < 0) return {kReplacement, false, end};
    return {static_cast<char32_t>(code_point), true, end};
}

void append(std::string& out, char32_t code_point) {
    // U8_APPEND_UNSAFE checks nothing, so values that have no UTF-8 form must be replaced before
    // it runs.
    if ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF) code_point = kReplacement;
    std::uint8_t bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(code_point));
    out.append(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace quorvane_l10n_runtime::utf8
