/*
 * Reads JSON text into a parsed document with its version checked, and writes JSON values out as
 * text. On reading, open runs first, the record is read from the document's root next and
 * nothing_after comes last, so a fault inside the record is reported before one behind it.
 * Failures of the parser and of the record reader pass through field_error, which settles code,
 * message and arguments in one place. Writing goes through dump, which gathers the output in
 * blocks and turns the writer's exceptions into an error result.
 */
#include "quorvane_json/codec.hpp"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace quorvane_json::codec {

using quorvane_core::fail;
using quorvane_core::arguments::Argument;
using Situation = error::ReadFailure::Situation;

// The test runs here so that accepts and versions can take the order of the bounds as given; equal
// bounds are allowed and stand for one version. Bounds the wrong way round are an error of the
// program, not of a document, hence an exception instead of a CodecError.
AcceptedVersions::AcceptedVersions(std::uint32_t oldest, std::uint32_t newest) : oldest_(oldest), newest_(newest) {
    if (oldest > newest) throw quorvane_core::Defect("accepted versions whose oldest is above their newest");
}

std::string versions(AcceptedVersions accepted) {
    if (accepted.oldest() == accepted.newest()) return fmt::format("{}", accepted.oldest());
    return fmt::format("{} to {}", accepted.oldest(), accepted.newest());
}

FieldError unsupported_version(std::uint32_t found, AcceptedVersions accepted) {
    return FieldError("schema_version", error::kUnsupportedSchemaVersion,
                      fmt::format("schema version {} is not supported; this reader reads {}", found, versions(accepted)))
        .with_arguments({Argument::integer("found", found), Argument::integer("oldest", accepted.oldest()),
                         Argument::integer("newest", accepted.newest())});
}

namespace {

std::string with_position(std::string_view description, const std::optional<syntax::Position>& position) {
    if (!position) return std::string(description);
    return fmt::format("{} at line {} column {}", description, position->line, position->column);
}

std::string_view code_of(Situation situation) {
    switch (situation) {
        case Situation::Syntax: return error::kSyntax;
        case Situation::MissingField: return error::kMissingField;
        case Situation::UnknownField: return error::kUnknownField;
        case Situation::UnknownVariant: return error::kUnknownVariant;
        case Situation::InvalidType: return error::kInvalidType;
        case Situation::RepeatedField:
        case Situation::OutOfRange:
        case Situation::InvalidValue: return error::kInvalidValue;
    }
    quorvane_core::unreachable("a case of the switch on a read failure's situation");
}

FieldError syntax_error(const syntax::SyntaxError& failure) {
    // Dressed as a ReadFailure so that a syntax error gets its position text and arguments the
    // same way as the record reader's failures.
    return field_error({Situation::Syntax, {}, failure.description, failure.position, std::nullopt, {}});
}

}  // namespace

FieldError field_error(const error::ReadFailure& failure) {
    const bool syntax = failure.situation == Situation::Syntax;
    FieldError made(syntax ? std::string() : failure.path, code_of(failure.situation),
                    with_position(failure.description, failure.position));
    if (failure.situation == Situation::InvalidType || failure.situation == Situation::UnknownField) return made;
    return std::move(made).with_arguments(error::parse_arguments(failure));
}

namespace detail {

namespace {

/// Step 1: after leading Unicode white space (a byte-order mark is none), a "[" starts an array.
bool starts_with_array(std::string_view text) {
    // The trimmed view serves this test alone; the parser is still given the whole text.
    const std::string_view trimmed = quorvane_application::text::trim_white_space(text);
    return !trimmed.empty() && trimmed.front() == '[';
}

/// Step 3: the version, when the probe reads.
Result<void, CodecError> check_version(const syntax::Document& document, AcceptedVersions accepted) {
    // Success here can also mean that the version could not be judged. The parsed document then
    // goes on, and the full read or nothing_after names the fault.
    if (document.trailing() || document.root().kind() != syntax::Kind::Object) return {};
    auto probe = record::read<VersionProbe>(document.root());
    if (!probe.ok()) return {};
    const std::optional<std::uint32_t> version = probe.value().schema_version;
    if (!version) return fail(FieldError("schema_version", error::kMissingSchemaVersion, "the document has no `schema_version`"));
    if (accepted.accepts(*version)) return {};
    return fail(unsupported_version(*version, accepted));
}

}  // namespace

Result<syntax::Document, CodecError> open(std::string_view text, std::optional<AcceptedVersions> accepted) {
    if (starts_with_array(text)) return fail(FieldError("", error::kInvalidType, "a document is a JSON object, not an array"));
    auto parsed = syntax::parse_value(text);
    if (!parsed.ok()) return fail(syntax_error(parsed.error()));
    if (accepted) TRY(check_version(parsed.value(), *accepted));
    return std::move(parsed).value();
}

Result<void, CodecError> nothing_after(const syntax::Document& document) {
    if (!document.trailing()) return {};
    const std::size_t at = *document.trailing();
    return fail(syntax_error({"trailing characters", at, document.position(at)}));
}

namespace {

/// The writer's output gathered in blocks that are never grown (64 KiB, then 1 MiB) and joined once
/// at the end: a document of many megabytes is then copied once, not again at every doubling of
/// one text, and takes no fresh memory block by block as a growing text does.
class BlockOutput final : public nlohmann::detail::output_adapter_protocol<char> {
public:
    // Both write methods compare with the capacity, so the room has to be there before the first
    // write.
    BlockOutput() { current_.reserve(kFirstBlock); }

    void write_character(char c) override {
        if (current_.size() == current_.capacity()) next();
        current_.push_back(c);
    }
    void write_characters(const char* s, std::size_t length) override {
        // A block is never grown: a piece that does not fit starts the next one.
        if (current_.size() + length > current_.capacity()) next();
        current_.append(s, length);
    }

    std::string joined() && {
        // A short text leaves its block behind rather than keep its room.
        if (blocks_.empty()) return std::string(current_);
        // The sizes are added up first so that one reserve covers the appends: blocks of 60,000
        // and 1,000,000 characters with 500 in the current one ask for 1,060,500.
        std::size_t size = current_.size();
        for (const std::string& block : blocks_) size += block.size();
        std::string text;
        text.reserve(size);
        for (const std::string& block : blocks_) text += block;
        text += current_;
        return text;
    }

private:
    /// Most texts (replies, settings) fit the first block; a document goes on in larger ones.
    static constexpr std::size_t kFirstBlock = std::size_t{64} << 10;
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    // Stores the current block and opens a larger one. With 65,000 characters in the first block,
    // a piece of 1,000 does not fit, so the block is stored as it is and the piece starts the
    // next.
    void next() {
        if (current_.empty()) return;
        blocks_.push_back(std::move(current_));
        current_ = std::string();
        current_.reserve(kBlock);
    }

    std::vector<std::string> blocks_;
    std::string current_;
};

}  // namespace

Result<std::string, CodecError> dump(const record::Json& json, int indent) {
    try {
        // The writer shares ownership of the output; this pointer is kept to fetch the text once
        // the dump is done.
        auto output = std::make_shared<BlockOutput>();
        nlohmann::detail::serializer<record::Json> writer(output, ' ');
        // The arguments after the value are pretty printing, escaping of non-ASCII characters and
        // the indent step. Escaping is off, so such characters stand in the text as UTF-8.
        if (indent >= 0) writer.dump(json, true, false, static_cast<unsigned int>(indent));
        else writer.dump(json, false, false, 0);
        return std::move(*output).joined();
    } catch (const nlohmann::json::exception& failure) {
        return fail(FieldError("", error::kInvalidValue, failure.what()));
    }
}

}  // namespace detail

}  // namespace quorvane_json::codec
