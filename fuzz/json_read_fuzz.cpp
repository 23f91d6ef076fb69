// Fuzz target of the JSON reader: the strict parser, the record rules and the codec frame. Any
// bytes must give a value or exactly one field error, never a crash, a hang or a run-away
// allocation. Whatever reads as a record must be written by the indented writer and read back
// as the same record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/record_support.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace {

using namespace quorvane_json;

/// Every accessor of every value of the document.
void walk(syntax::Value value) {
    (void)value.position();
    switch (value.kind()) {
        case syntax::Kind::Null: break;
        case syntax::Kind::Boolean: (void)value.boolean(); break;
        case syntax::Kind::Integer:
            (void)value.as_unsigned();
            (void)value.as_signed();
            (void)value.integer_text();
            break;
        case syntax::Kind::Float: (void)value.number(); break;
        case syntax::Kind::String: (void)value.text(); break;
        case syntax::Kind::Array:
            (void)value.document().position(value.close_offset());
            for (const syntax::Value element : value.elements()) walk(element);
            break;
        case syntax::Kind::Object:
            for (const syntax::Value::Member member : value.members()) {
                (void)member.key.text();
                walk(member.value);
            }
            break;
    }
}

/// A read gives the record, which writes and reads back the same, or one field error.
template <class T>
void check(const codec::Result<T, codec::CodecError>& read) {
    if (!read.ok()) {
        if (read.error().errors().size() != 1) __builtin_trap();
        (void)read.error().display();
        return;
    }
    const auto written = codec::write_document(read.value());
    if (!written.ok()) {
        (void)written.error().display();  // a string the writer refuses
        return;
    }
    const auto again = codec::read_plain_document<T>(written.value());
    if (!again.ok() || !(again.value() == read.value())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = syntax::parse_value(text);
    if (parsed.ok()) walk(parsed.value().root());
    check(codec::read_versioned_document<testing_support::DocumentDto>(text, codec::AcceptedVersions(1, 11)));
    check(codec::read_plain_document<testing_support::SectionDto>(text));
    return 0;
}
