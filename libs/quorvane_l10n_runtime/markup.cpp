/*
 * Splits rendered text into text pieces and opening and closing marks, and joins the text pieces
 * back without the marks. Decoding collects ordinary characters in `pending` and writes them out
 * before each mark, which keeps the pieces in order.
 */
#include "quorvane_l10n_runtime/markup.hpp"

#include "quorvane_l10n_runtime/utf8.hpp"

namespace quorvane_l10n_runtime::markup {

std::vector<Part> decode_parts(std::string_view rendered) {
    std::vector<Part> parts;
    std::string pending;
    for (std::size_t at = 0; at < rendered.size();) {
        utf8::Decoded decoded = utf8::decode(rendered, at);
        at = decoded.end;
        if (decoded.code_point != kOpen && decoded.code_point != kClose) {
            utf8::append(pending, decoded.code_point);
            continue;
        }
        std::string name;
        // `after` looks ahead for the end character while `at` stays just behind the mark
        // character. Other mark characters met on the way become part of the name.
        std::size_t after = at;
        bool ended = false;
        while (after < rendered.size()) {
            utf8::Decoded next = utf8::decode(rendered, after);
            after = next.end;
            if (next.code_point == kEnd) {
                ended = true;
                break;
            }
            utf8::append(name, next.code_point);
        }
        if (!ended) {
            // No end: the mark character and the rest of the text are plain text.
            utf8::append(pending, decoded.code_point);
            // The search ran to the end of the text, so `name` holds all that was left and nothing
            // remains to decode. The push after the loop writes it out.
            pending += name;
            break;
        }
        if (!pending.empty()) parts.push_back(Text{std::move(pending)});
        pending.clear();
        if (decoded.code_point == kOpen) {
            parts.push_back(Open{std::move(name)});
        } else {
            parts.push_back(Close{std::move(name)});
        }
        at = after;
    }
    if (!pending.empty()) parts.push_back(Text{std::move(pending)});
    return parts;
}

std::string plain_text(const std::vector<Part>& parts) {
    std::string text;
    for (const Part& part : parts)
        if (const Text* piece = std::get_if<Text>(&part)) text += piece->text;
    return text;
}

}  // namespace quorvane_l10n_runtime::markup
