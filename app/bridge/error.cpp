/*
 * Turns failures of the service, the codecs and the bridge itself into one BridgeError value. The
 * two `of` overloads flatten an error and the problems behind it into a list of violations, while
 * the named functions further down go through session_with, which leaves that list empty.
 * Arguments are taken as the source gives them; `resolved` is a separate last step that rewrites
 * them against a tournament and leaves codes and messages as they were built.
 */
#include "app/bridge/error.hpp"

#include <fmt/format.h>

namespace quorvane_app::bridge::error {

namespace {

using quorvane_application::errors::Inconsistent;
using quorvane_application::errors::RatingReportRefused;
using quorvane_application::errors::Violation;

// Keeps the arguments unresolved, unlike ProblemView::of, because no tournament is at hand here;
// BridgeError::resolved can rewrite them later.
ProblemView problem(const Violation& violation) {
    return {std::string(violation.code()), violation.message(), violation.arguments()};
}

}  // namespace

BridgeError BridgeError::session_with(std::string_view code, std::string message, std::vector<Argument> arguments) {
    return BridgeError(std::string(code), std::move(message), {}, std::move(arguments));
}

BridgeError BridgeError::of(const ApplicationError& error) {
    std::vector<ProblemView> violations;
    // get_if gives null for any other kind of error, so such an error passes both branches and
    // ends with an empty list.
    if (const auto* inconsistent = std::get_if<Inconsistent>(&error.which())) {
        for (const Violation& violation : inconsistent->violations) violations.push_back(problem(violation));
    } else if (const auto* refused = std::get_if<RatingReportRefused>(&error.which())) {
        for (const Violation& violation : refused->refused_findings) violations.push_back(problem(violation));
        // The order is part of the result, as equality compares the lists in order: two refused
        // findings and one stray acknowledgement give three violations, the acknowledgement last.
        for (const Violation& violation : refused->stray_acknowledgements) violations.push_back(problem(violation));
    }
    return BridgeError(std::string(error.code()), error.message(), std::move(violations), error.arguments());
}

BridgeError BridgeError::of(const quorvane_json::error::CodecError& error) {
    const auto& fields = error.errors();
    std::vector<ProblemView> violations;
    // A field at path "a" with message "b" gives "a: b"; with an empty path it gives ": b".
    for (const auto& field : fields) violations.push_back({field.code(), field.path() + ": " + field.message(), field.arguments()});
    // Has to come before the calls to front(), which is undefined on an empty list.
    if (fields.empty()) return BridgeError("BRIDGE_FAILURE", error.display(), {}, {});
    return BridgeError(fields.front().code(), error.display(), std::move(violations), fields.front().arguments());
}

// Callable only on an expiring error, because it moves the object out into its result. Each
// violation carries arguments of its own, so resolving only the error's list would leave theirs as
// they came.
BridgeError BridgeError::resolved(const Tournament* tournament) && {
    if (tournament) {
        arguments_ = tournament->resolve_arguments(arguments_);
        for (ProblemView& violation : violations_) violation.arguments = tournament->resolve_arguments(violation.arguments);
    }
    return std::move(*this);
}

BridgeError session_lost() {
    return BridgeError::session_with("BRIDGE_SESSION_LOST",
                                     "An earlier operation failed unexpectedly; restart the application.");
}

BridgeError no_tournament() { return BridgeError::session_with("BRIDGE_NO_TOURNAMENT", "No tournament is open."); }

BridgeError other_tournament() {
    return BridgeError::session_with("BRIDGE_OTHER_TOURNAMENT",
                                     "The command was sent for another tournament than the one open.");
}

BridgeError no_pairing() {
    return BridgeError::session_with("BRIDGE_NO_PAIRING", "No generated round waits to be accepted.");
}

BridgeError no_explanation() {
    return BridgeError::session_with("BRIDGE_NO_EXPLANATION", "The pairing carries no diagnostics to explain.");
}

BridgeError no_manual_pairing() {
    return BridgeError::session_with("BRIDGE_NO_MANUAL_PAIRING", "No validated manual pairing waits to be recorded.");
}

BridgeError round_not_paired() {
    return BridgeError::session_with("BRIDGE_ROUND_NOT_PAIRED", "This round has not been paired.");
}

BridgeError invalid_acknowledgement() {
    return BridgeError::session_with("BRIDGE_INVALID_ACKNOWLEDGEMENT",
                                     "This acknowledgement's snapshot is not a fingerprint of 64 hexadecimal digits.");
}

BridgeError no_participants_file() {
    return BridgeError::session_with("BRIDGE_NO_PARTICIPANTS_FILE", "No participants file has been chosen.");
}

// With size 120, limit 100 and kept false, the message says the document would be 120 bytes, more
// than the 100 bytes allowed, and ends "no file was written"; the keyword is then "absent". The
// values also go in as arguments, so a text chosen by the code need not take them out of the
// message.
BridgeError document_too_large(std::string_view path, std::uint64_t size, std::uint64_t limit, bool kept) {
    static constexpr std::string_view kFileWords[] = {"kept", "absent"};
    return BridgeError::session_with(
        "BRIDGE_DOCUMENT_TOO_LARGE",
        fmt::format("Could not save {}: the document would be {} bytes, more than the {} bytes a document may have "
                    "to be opened again; {}.",
                    path, size, limit, kept ? "the file keeps what it held" : "no file was written"),
        {Argument::path("path", path), Argument::count("size", size), Argument::count("limit", limit),
         Argument::keyword("file", kept ? kFileWords[0] : kFileWords[1], kFileWords)});
}

BridgeError failure(std::string message, std::vector<Argument> arguments) {
    return BridgeError::session_with("BRIDGE_FAILURE", std::move(message), std::move(arguments));
}

// The detail travels only as an argument. The message stays fixed, so a page that falls back to it
// does not show the exception's text.
BridgeError unexpected(std::string_view detail) {
    return failure("The operation failed unexpectedly; restart the application.",
                   {Argument::text("detail", detail)});
}

BridgeError not_available(std::string_view command) {
    return failure(fmt::format("The command {} is not available in this build.", command),
                   {Argument::text("command", command)});
}

}  // namespace quorvane_app::bridge::error
