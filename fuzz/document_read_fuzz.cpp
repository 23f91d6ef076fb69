// Fuzz target of the tournament document reader, the whole of it: the versioned JSON read, the
// version gates, every section's checks, and the reopening of the tournament with its own checks
// and the fingerprint. Any bytes must give a tournament with its notices or a non-empty list of
// field errors, sorted and without repeats, never a crash, a hang or a run-away allocation. A
// document that opens must save and open again as the same tournament, and the second save must
// be the same text as the first.
//
// A document whose content was changed by the fuzzer no longer matches the fingerprint it claims,
// and the reopening refuses it for that alone, last, once everything else has passed. So that
// changed content goes on to the rebuild, the save, the reopening and the round trip, the target
// then reads the same document again with the fingerprint the reopening computed for it (the
// refusal names it): that document must open. This is the target's own second reading; the
// product keeps refusing a document whose fingerprint is not its content's.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_json/document.hpp"
#include "steps.hpp"

namespace {

using quorvane_json::document::CodecError;
using quorvane_json::dto::document::TournamentDocumentDto;

// Read as a document record of a version the reader knows; opened as a tournament with the
// fingerprint it claims; opened as a tournament (with its content's fingerprint where the claimed
// one was the only refusal); saved and opened again as the same tournament.
enum class Step { Parsed, OpenedAsSaved, Opened, Reopened };
constexpr std::array<std::string_view, 4> kSteps = {"parsed", "opened_as_saved", "opened", "reopened"};

const quorvane_application::document::DeviceIdentity kDevice{{0x5a}, "Desktop"};

/// Every list of field errors the reader gives is non-empty, sorted and without repeats.
void check(const CodecError& error) {
    const auto& errors = error.errors();
    if (errors.empty()) __builtin_trap();
    if (!std::is_sorted(errors.begin(), errors.end())) __builtin_trap();
    if (std::adjacent_find(errors.begin(), errors.end()) != errors.end()) __builtin_trap();
    (void)error.display();
}

/// The fingerprint the reopening computed for the content, when the claimed one is the only
/// thing it refused.
std::optional<std::string> only_the_fingerprint(const CodecError& error) {
    const auto& errors = error.errors();
    if (errors.size() != 1 || errors[0].code() != "APP_DOCUMENT_FINGERPRINT_MISMATCH") return std::nullopt;
    for (const auto& argument : errors[0].arguments()) {
        const auto* text = std::get_if<quorvane_core::arguments::TextArgument>(&argument.value.value);
        if (argument.name == "actual" && text != nullptr) return text->text;
    }
    __builtin_trap();  // the refusal always names the content's fingerprint
}

/// The tournament the text opens as, with its content's fingerprint where the claimed one was
/// all the opening refused; none for a text refused.
std::optional<quorvane_json::document::Reopened> opened(std::string_view text, fuzz::steps::Reached& reached) {
    auto record = quorvane_json::codec::read_versioned_document<TournamentDocumentDto>(
        text, quorvane_json::document::accepted_versions());
    // The read of the text is the reader's, whose first problem of form ends it.
    if (!record.ok()) {
        check(record.error());
        return std::nullopt;
    }
    reached(Step::Parsed);
    auto opened = quorvane_json::document::tournament_from_dto_with_notices(record.value());
    if (opened.ok()) {
        reached(Step::OpenedAsSaved);
    } else {
        check(opened.error());
        const auto fingerprint = only_the_fingerprint(opened.error());
        if (!fingerprint) return std::nullopt;
        // The fingerprint is a function of the content alone: with it, the same content opens.
        record.value().content_fingerprint = *fingerprint;
        opened = quorvane_json::document::tournament_from_dto_with_notices(record.value());
        if (!opened.ok()) __builtin_trap();
    }
    reached(Step::Opened);
    return std::move(opened).value();
}

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const auto reopened = opened(text, reached);
    if (!reopened) return;
    for (const auto& notice : reopened->notices) {
        (void)notice.code();
        (void)notice.message();
        (void)notice.arguments();
    }
    // Saved by another device, the tournament differs from the one opened in that device only.
    auto tournament = reopened->tournament;
    tournament.set_saved_by(kDevice);
    const auto saved = quorvane_json::document::tournament_to_json(tournament, kDevice);
    if (!saved.ok()) __builtin_trap();
    const auto again = quorvane_json::document::tournament_from_json_with_notices(saved.value());
    if (!again.ok() || !(again.value().tournament == tournament)) __builtin_trap();
    const auto resaved = quorvane_json::document::tournament_to_json(again.value().tournament, kDevice);
    if (!resaved.ok() || resaved.value() != saved.value()) __builtin_trap();
    reached(Step::Reopened);
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)

#if defined(QUORVANE_DOCUMENT_MUTATOR)
// The fuzzer's own byte changes break a document's JSON almost every time, and a refusal of form
// is cheap and new to the fuzzer in many small ways, so that the corpus fills with broken text and
// few documents reach the rebuild. Most changes are therefore made to the document as JSON: a
// value replaced by one of its kind (a number by a near or a striking number or another number of
// the document, a text by another text of the document or with one letter changed, a literal by
// another), an element of a list of objects repeated or left out. The keys are kept, so that the
// changed document is read by the same checks; one change in sixteen is still the fuzzer's own.

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

/// A value of the JSON text: a string with its quotes, a number or a literal.
struct Token {
    std::size_t begin;
    std::size_t end;
    char kind;  // 's', 'n' or 'l'
};

bool number_character(char c) { return std::string_view("0123456789.eE+-").find(c) != std::string_view::npos; }

/// The end of the string that begins at `at` (one past its closing quote), or npos.
std::size_t string_end(std::string_view text, std::size_t at) {
    for (std::size_t end = at + 1; end < text.size(); end += text[end] == '\\' ? 2 : 1)
        if (text[end] == '"') return end + 1;
    return std::string_view::npos;
}

/// The values of the text, keys left out, and the places of its objects that are list elements.
struct Shape {
    std::vector<Token> values;
    std::vector<std::size_t> elements;  // the '{' of an object after '[' or ','
};

Shape shape_of(std::string_view text) {
    Shape shape;
    char previous = '\0';  // the last character outside strings that is not a blank
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            const std::size_t end = string_end(text, at);
            if (end == std::string_view::npos) break;
            std::size_t next = end;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next]))) ++next;
            if (next >= text.size() || text[next] != ':') shape.values.push_back({at, end, 's'});
            at = end;
            previous = '"';
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = at + 1;
            while (end < text.size() && number_character(text[end])) ++end;
            shape.values.push_back({at, end, 'n'});
            at = end;
            previous = '0';
        } else if (c == 't' || c == 'f' || c == 'n') {
            std::size_t end = at;
            while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
            shape.values.push_back({at, end, 'l'});
            at = end;
            previous = 'l';
        } else {
            if (c == '{' && (previous == '[' || previous == ',')) shape.elements.push_back(at);
            if (!std::isspace(static_cast<unsigned char>(c))) previous = c;
            ++at;
        }
    }
    return shape;
}

/// One past the '}' that closes the object opening at `at`, or npos.
std::size_t object_end(std::string_view text, std::size_t at) {
    std::size_t depth = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            at = string_end(text, at);
            if (at == std::string_view::npos) return at;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return at + 1;
        ++at;
    }
    return std::string_view::npos;
}

std::string replacement(std::string_view text, const Shape& shape, const Token& token, std::minstd_rand& random) {
    const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    const auto same_kind = [&]() -> std::string {
        std::vector<const Token*> others;
        for (const Token& other : shape.values)
            if (other.kind == token.kind) others.push_back(&other);
        const Token& other = *others[pick(others.size())];
        return std::string(text.substr(other.begin, other.end - other.begin));
    };
    const std::string original(text.substr(token.begin, token.end - token.begin));
    switch (token.kind) {
    case 'n': {
        static constexpr std::array<std::string_view, 8> kStriking = {
            "0", "-1", "1", "2", "255", "65536", "4294967295", "4294967296"};
        // Read within a margin of one from the ends, so that the near number is one too.
        const long long value = std::clamp(std::strtoll(original.c_str(), nullptr, 10), -(1LL << 62), 1LL << 62);
        switch (pick(4)) {
        case 0: return std::to_string(value + (pick(2) == 0 ? 1 : -1));
        case 1: return std::string(kStriking[pick(kStriking.size())]);
        case 2: return std::to_string(pick(41));
        default: return same_kind();
        }
    }
    case 's': {
        if (pick(2) == 0) return same_kind();
        std::string changed = original;
        if (changed.size() <= 2 || pick(8) == 0) return "\"\"";
        static constexpr std::string_view kLetters = "abcdefxyzABCDEFXYZ0123456789-_ .:/";
        const std::size_t at = 1 + pick(changed.size() - 2);
        if (changed[at] != '\\' && changed[at - 1] != '\\') changed[at] = kLetters[pick(kLetters.size())];
        return changed;
    }
    default: {
        static constexpr std::array<std::string_view, 3> kLiterals = {"true", "false", "null"};
        return std::string(kLiterals[pick(kLiterals.size())]);
    }
    }
}

/// Makes one change to the document as JSON; false where the text has nothing to change.
bool change(std::string& text, std::minstd_rand& random) {
    const Shape shape = shape_of(text);
    const bool element = !shape.elements.empty() && random() % 4 == 0;
    if (element) {
        const std::size_t begin = shape.elements[random() % shape.elements.size()];
        const std::size_t end = object_end(text, begin);
        if (end == std::string_view::npos) return false;
        if (random() % 2 == 0) {
            text.insert(end, "," + text.substr(begin, end - begin));
        } else {
            // Left out with the comma before it (the element is never the list's first here
            // unless the '[' is before it, and then the comma after it goes).
            std::size_t from = begin;
            while (from > 0 && std::isspace(static_cast<unsigned char>(text[from - 1]))) --from;
            if (from > 0 && text[from - 1] == ',') {
                text.erase(from - 1, end - (from - 1));
            } else {
                std::size_t to = end;
                while (to < text.size() && std::isspace(static_cast<unsigned char>(text[to]))) ++to;
                if (to < text.size() && text[to] == ',') ++to;
                text.erase(begin, to - begin);
            }
        }
        return true;
    }
    if (shape.values.empty()) return false;
    const Token& token = shape.values[random() % shape.values.size()];
    text.replace(token.begin, token.end - token.begin, replacement(text, shape, token, random));
    return true;
}

/// Whether the text opens as a tournament, as the target opens it.
bool opens(std::string_view text) {
    fuzz::steps::Reached ignored;
    return opened(text, ignored).has_value();
}

// Most changed values make a document that the checks refuse (a player who is not enrolled, a
// round out of order), and the refusals alone would fill the corpus again. A change is therefore
// tried a few times over until it gives a document that opens; when none does, the last try is
// kept now and then, so that the refusals of content are still reached.
constexpr unsigned kTries = 6;

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 16 == 0) return LLVMFuzzerMutate(data, size, max_size);
    const std::string original(reinterpret_cast<const char*>(data), size);
    const bool opened = opens(original);
    // A document that does not open is changed one time in eight, so that its refusals, which the
    // fuzzer finds new in many small ways, do not crowd out the documents that open.
    if (!opened && random() % 8 != 0) return size;
    std::string text;
    bool opening = false;
    for (unsigned tried = 0; tried < (opened ? kTries : 1) && !opening; ++tried) {
        text = original;
        const unsigned changes = 1 + random() % 3;
        for (unsigned made = 0; made < changes; ++made)
            if (!change(text, random)) return LLVMFuzzerMutate(data, size, max_size);
        opening = text.size() <= max_size && (!opened || opens(text));
    }
    // A refused change of a document that opens is kept one time in sixteen.
    if (!opening && random() % 16 != 0) return size;
    if (text.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}
#endif
