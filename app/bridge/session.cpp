/*
 * Keeps the open tournament consistent with what waits on it, and renders paths as valid UTF-8.
 * changed and install both drop the generated round and the manual pairing, which belong to the
 * earlier state; changed also sets unsaved, while install advances the serial that sent_for
 * compares with a command's own.
 */
#include "app/bridge/session.hpp"

namespace quorvane_app::bridge::session {

void Session::changed() {
    generated_round.reset();
    manual_pairing.reset();
    manual_report.reset();
    unsaved = true;
}

void Session::install(Tournament opened) {
    tournament = std::move(opened);
    ++serial;
    generated_round.reset();
    manual_pairing.reset();
    manual_report.reset();
}

Result<void, BridgeError> Session::sent_for(std::optional<std::uint64_t> sent) const {
    if (sent && (!tournament || *sent != serial)) return quorvane_core::fail(error::other_tournament());
    return {};
}

Result<Tournament*, BridgeError> Session::open_tournament() {
    if (!tournament) return quorvane_core::fail(error::no_tournament());
    // Points into the session's own optional; the session keeps ownership.
    return &*tournament;
}

std::string display_path(const std::filesystem::path& path) {
    const std::string& bytes = path.native();
    std::string text;
    text.reserve(bytes.size());
    // Where char is signed, byte 0xC3 would be negative and pass the ASCII test below, hence the
    // cast.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte (Unicode Table 3-7).
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        std::size_t valid = length == 0 ? 0 : 1;
        while (valid > 0 && valid < length && i + valid < bytes.size()) {
            const unsigned char next = byte(i + valid);
            const bool fits = valid == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
            if (!fits) break;
            ++valid;
        }
        if (length > 0 && valid == length) {
            text.append(bytes, i, length);
            i += length;
        } else {
            text += "\xEF\xBF\xBD";
            // Skips only the bytes that fitted. E2 82 41 stops at 2 of 3 bytes: one U+FFFD
            // replaces E2 82, and 41 is read next as the letter A. A stray 80 has length 0 and
            // skips one byte.
            i += valid == 0 ? 1 : valid;
        }
    }
    return text;
}

}  // namespace quorvane_app::bridge::session
