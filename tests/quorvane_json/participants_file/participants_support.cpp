/*
 * Builds participants files in memory and reads them back, so that tests can run one text through
 * many encodings, separators and line ends. every_form fills in a pattern and hands it to encoded,
 * which turns the text into the bytes of a file; read_form sends the result through read_file and
 * checks what the reader found. Reading goes through bytes_of into participants_file::read.
 * Whatever a test should not have asked for is thrown as a Defect, so callers receive plain
 * values. The last two functions flatten findings and arguments into strings that are easy to
 * compare.
 */
#include "quorvane_json/participants_file/participants_support.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_json::participants_support {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    // The span is a view of the caller's text, which must outlive it. A temporary string is fine
    // within the call that uses it, but a span kept longer would dangle.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

namespace {

/// The code points of a test's own UTF-8 text, which must be of the Basic Multilingual Plane.
std::vector<char32_t> code_points(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length: below 0x80 one byte, below 0xE0 two, below 0xF0 three.
        // Higher leads get 0 and are refused, as is a sequence running past the end of the text.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 0;
        if (length == 0 || at + length > text.size()) throw quorvane_core::Defect("a test text beyond the BMP");
        char32_t code_point = length == 1 ? lead : lead & (length == 2 ? 0x1f : 0x0f);
        // Each following byte adds six bits. For ü, the bytes C3 BC, the lead leaves 3, and 3 << 6
        // | 0x3C is 0xFC.
        for (std::size_t i = 1; i < length; ++i) code_point = code_point << 6 | (text[at + i] & 0x3f);
        out.push_back(code_point);
        at += length;
    }
    return out;
}

}  // namespace

std::string encoded(std::string_view text, participants_file::Encoding encoding, bool mark) {
    using participants_file::Encoding;
    std::string out;
    switch (encoding) {
        // UTF-8 is passed through without going by code_points, so this case alone takes
        // characters beyond the BMP.
        case Encoding::Utf8: return (mark ? "\xef\xbb\xbf" : "") + std::string(text);
        case Encoding::Utf16Le:
        case Encoding::Utf16Be: {
            const bool little = encoding == Encoding::Utf16Le;
            if (mark) out = little ? "\xff\xfe" : "\xfe\xff";
            // Within the BMP a code point is a single 16-bit unit, so no surrogate pairs are
            // needed. The letter A is written 41 00 little-endian and 00 41 big-endian; building
            // the string from a list of chars keeps the zero byte.
            for (const char32_t unit : code_points(text)) {
                const char low = static_cast<char>(unit & 0xff), high = static_cast<char>(unit >> 8);
                out += little ? std::string{low, high} : std::string{high, low};
            }
            return out;
        }
        case Encoding::Windows1250:
        case Encoding::Windows1252:
        case Encoding::Iso8859_1:
        case Encoding::Iso8859_2:
            if (mark) throw quorvane_core::Defect("a code page has no byte-order mark");
            for (const char32_t c : code_points(text)) {
                // The cast below is right only where the code point equals the byte in all four
                // code pages, which is why other characters beyond ASCII are stopped here.
                if (c >= 0x80 && c != U'\u00fc' && c != U'\u00e9')
                    throw quorvane_core::Defect("a letter the test's code pages do not write alike");
                out.push_back(static_cast<char>(c));
            }
            return out;
    }
    // Reached only by a value cast from outside the enumeration, since every case above returns or
    // throws.
    throw quorvane_core::Defect("an encoding outside its list");
}

std::vector<Form> every_form(std::string_view text, std::initializer_list<std::string_view> line_ends) {
    using participants_file::Encoding;
    struct EncodingCase {
        const char* what;
        Encoding encoding;
        bool mark;
        bool named;
    };
    // A row sets `mark` or `named` or neither, never both. With eleven rows, two line ends give 22
    // forms for each separator.
    const EncodingCase encodings[] = {
        {"UTF-8", Encoding::Utf8, false, false},
        {"UTF-8 named", Encoding::Utf8, false, true},
        {"UTF-8 with its mark", Encoding::Utf8, true, false},
        {"UTF-16 little-endian with its mark", Encoding::Utf16Le, true, false},
        {"UTF-16 big-endian with its mark", Encoding::Utf16Be, true, false},
        {"UTF-16 little-endian named", Encoding::Utf16Le, false, true},
        {"UTF-16 big-endian named", Encoding::Utf16Be, false, true},
        {"windows-1250", Encoding::Windows1250, false, true},
        {"windows-1252", Encoding::Windows1252, false, true},
        {"ISO-8859-1", Encoding::Iso8859_1, false, true},
        {"ISO-8859-2", Encoding::Iso8859_2, false, true},
    };
    // Makes line ends readable in a trace: "\r\n" becomes "CR LF".
    const auto spelled = [](std::string_view end) {
        std::vector<std::string_view> names;
        for (const char c : end) names.push_back(c == '\r' ? "CR" : c == '\n' ? "LF" : "?");
        return fmt::format("{}", fmt::join(names, " "));
    };
    std::vector<Form> forms;
    for (const EncodingCase& e : encodings) {
        for (const participants_file::Separator separator : participants_file::options::kSeparators) {
            for (const std::string_view end : line_ends) {
                // The pattern is known only at run time, hence fmt::runtime, and a literal brace
                // in it has to be doubled. Separator and line end are filled in before encoding,
                // so in UTF-16 they take two bytes like the rest.
                Form form{fmt::format("{}, {}, {}", e.what, participants_file::options::keyword(separator), spelled(end)),
                          encoded(fmt::format(fmt::runtime(text), participants_file::options::character(separator), end),
                                  e.encoding, e.mark),
                          {}, e.encoding, separator};
                // The separator is never put into the options, so the reader has to detect it in
                // every form.
                if (e.named) form.options.encoding = e.encoding;
                forms.push_back(std::move(form));
            }
        }
    }
    return forms;
}

participants_file::Preview read_file(std::string_view text, const participants_file::ReadOptions& options) {
    auto read = participants_file::read(bytes_of(text), options);
    if (!read.ok()) throw quorvane_core::Defect("the test's file was refused: " + read.error().message());
    return std::move(read).value();
}

participants_file::Preview read_form(const Form& form) {
    participants_file::Preview preview = read_file(form.file, form.options);
    // A wrong guess by the reader could still yield plausible rows, so it is stopped here, with
    // the form and what was found instead, before a test compares them.
    if (preview.encoding != form.encoding || preview.separator != form.separator)
        throw quorvane_core::Defect(fmt::format("the test's file in {} was read in {}, {}", form.what,
                                                participants_file::options::keyword(preview.encoding),
                                                participants_file::options::keyword(preview.separator)));
    return preview;
}

participants_file::FileError read_failure(std::string_view text, const participants_file::ReadOptions& options) {
    auto read = participants_file::read(bytes_of(text), options);
    if (read.ok()) throw quorvane_core::Defect("the test's file was read");
    return std::move(read).error();
}

std::vector<std::string> findings(const std::vector<participants_file::Finding>& list) {
    std::vector<std::string> out;
    for (const auto& finding : list) out.push_back(finding.code + ": " + finding.message);
    return out;
}

std::vector<std::string> arguments(const std::vector<quorvane_core::arguments::Argument>& list) {
    using namespace quorvane_core::arguments;
    std::vector<std::string> out;
    for (const Argument& argument : list) {
        std::string value = std::visit(
            [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                // The branches are chosen at compile time by the argument's type. A kind not
                // listed gives "?" and still compiles, so a test meeting one needs a branch here.
                // Column 2 labelled Club gives "column=2" and "label=Club"; a participant gives
                // "player 1" as its value.
                if constexpr (std::is_same_v<V, IntArgument>) return fmt::format("{}", v.value);
                else if constexpr (std::is_same_v<V, TextArgument>) return v.text;
                else if constexpr (std::is_same_v<V, KeywordArgument>) return std::string(v.word);
                else if constexpr (std::is_same_v<V, ParticipantArgument>) return fmt::format("player {}", v.id);
                else return "?";
            },
            argument.value.value);
        out.push_back(fmt::format("{}={}", argument.name, value));
    }
    return out;
}

}  // namespace quorvane_json::participants_support
