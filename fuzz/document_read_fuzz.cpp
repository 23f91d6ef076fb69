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
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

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

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    auto record = quorvane_json::codec::read_versioned_document<TournamentDocumentDto>(
        text, quorvane_json::document::accepted_versions());
    // The read of the text is the reader's, whose first problem of form ends it.
    if (!record.ok()) return check(record.error());
    reached(Step::Parsed);
    auto opened = quorvane_json::document::tournament_from_dto_with_notices(record.value());
    if (opened.ok()) {
        reached(Step::OpenedAsSaved);
    } else {
        check(opened.error());
        const auto fingerprint = only_the_fingerprint(opened.error());
        if (!fingerprint) return;
        // The fingerprint is a function of the content alone: with it, the same content opens.
        record.value().content_fingerprint = *fingerprint;
        opened = quorvane_json::document::tournament_from_dto_with_notices(record.value());
        if (!opened.ok()) __builtin_trap();
    }
    reached(Step::Opened);
    for (const auto& notice : opened.value().notices) {
        (void)notice.code();
        (void)notice.message();
        (void)notice.arguments();
    }
    // Saved by another device, the tournament differs from the one opened in that device only.
    auto tournament = opened.value().tournament;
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
