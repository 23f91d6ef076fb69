#include "quorvane_application/diagnostics/data.hpp"

#include "quorvane_application/text.hpp"

namespace quorvane_application::diagnostics::data {

std::optional<Digest> Digest::from_hex(std::string_view text) {
    Bytes bytes{};
    if (!text::from_hex(text, bytes, text::HexLetters::EitherCase)) return std::nullopt;
    return Digest(bytes);
}

std::string Digest::to_hex() const { return text::to_hex(bytes_); }

}  // namespace quorvane_application::diagnostics::data
