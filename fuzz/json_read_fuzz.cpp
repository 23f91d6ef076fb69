// Fuzz target of the JSON reader: the strict parser, the record rules and the codec frame, on the
// tests' small records and on the snapshot section's records. Any bytes must give a value or
// exactly one field error, never a crash, a hang or a run-away allocation. Whatever reads as a
// record must be written by the indented writer (every string read is UTF-8) and read back as
// the same record. Where the
// build has the mapping, a section that reads is mapped into a snapshot or refused, and a
// snapshot it gives must write and read back as the same snapshot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/dto/diagnostics.hpp"
#include "quorvane_json/dto/snapshot.hpp"
#include "quorvane_json/record_support.hpp"
#include "quorvane_json/syntax/parse.hpp"
#if QUORVANE_FUZZ_MAPPING
#include "quorvane_core/systems/swiss/fide_dutch/ruleset.hpp"
#include "quorvane_json/map/snapshot.hpp"
#endif
#include "steps.hpp"

namespace {

using namespace quorvane_json;

// Parsed as JSON; read as one of the records at least; a snapshot section mapped into a snapshot.
enum class Step { Parsed, Read, Mapped };
constexpr std::array<std::string_view, 3> kSteps = {"parsed", "read", "mapped"};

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
void check(const codec::Result<T, codec::CodecError>& read, fuzz::steps::Reached& reached) {
    if (!read.ok()) {
        if (read.error().errors().size() != 1) __builtin_trap();
        (void)read.error().display();
        return;
    }
    reached(Step::Read);
    // Every text the parser accepts is UTF-8, so the writer accepts every record read.
    const auto written = codec::write_document(read.value());
    if (!written.ok()) __builtin_trap();
    const auto again = codec::read_plain_document<T>(written.value());
    if (!again.ok() || !(again.value() == read.value())) __builtin_trap();
}

#if QUORVANE_FUZZ_MAPPING
const quorvane_core::rules::registry::RulesetRegistry& registry() {
    static const quorvane_core::rules::registry::RulesetRegistry made = [] {
        quorvane_core::rules::registry::RulesetRegistry registry;
        (void)quorvane_core::systems::swiss::fide_dutch::ruleset::register_ruleset(registry);
        return registry;
    }();
    return made;
}

/// The section mapped into a snapshot or refused; a snapshot writes and reads back unchanged.
void map_section(const codec::Result<dto::snapshot::SnapshotDto, codec::CodecError>& section,
                 fuzz::steps::Reached& reached) {
    if (!section.ok()) return;
    const auto snapshot = map::snapshot_from_dto(section.value(), registry());
    if (!snapshot.ok()) {
        if (snapshot.error().errors().empty()) __builtin_trap();
        (void)snapshot.error().display();
        return;
    }
    reached(Step::Mapped);
    const auto written = map::snapshot_to_dto(snapshot.value());
    if (!written.ok()) __builtin_trap();
    const auto text = codec::write_document(written.value());
    if (!text.ok()) __builtin_trap();
    const auto again = codec::read_plain_document<dto::snapshot::SnapshotDto>(text.value());
    if (!again.ok()) __builtin_trap();
    const auto reread = map::snapshot_from_dto(again.value(), registry());
    if (!reread.ok() || !(reread.value() == snapshot.value())) __builtin_trap();
}
#else
void map_section(const codec::Result<dto::snapshot::SnapshotDto, codec::CodecError>&, fuzz::steps::Reached&) {}
#endif

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const auto parsed = syntax::parse_value(text);
    if (parsed.ok()) {
        reached(Step::Parsed);
        walk(parsed.value().root());
    }
    check(codec::read_versioned_document<testing_support::DocumentDto>(text, codec::AcceptedVersions(1, 11)), reached);
    check(codec::read_plain_document<testing_support::SectionDto>(text), reached);
    const auto section = codec::read_plain_document<dto::snapshot::SnapshotDto>(text);
    check(section, reached);
    map_section(section, reached);
    check(codec::read_plain_document<dto::diagnostics::DecisionPolicyDto>(text), reached);
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)
