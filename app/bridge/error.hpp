#pragma once

// The one error record every command answers the page with when it fails: a code, an English
// message, the individual problems behind the error (violations) and the error's named, typed
// arguments. A lower layer's code passes through unchanged; the bridge's own codes begin with
// BRIDGE_. The page chooses its displayed text by the code and falls back to the message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_json/error.hpp"

namespace quorvane_app::bridge::error {

using quorvane_application::errors::ApplicationError;
using quorvane_application::tournament::Tournament;
using quorvane_core::arguments::Argument;

/// One problem or rule violation.
struct ProblemView {
    std::string code;
    std::string message;
    std::vector<Argument> arguments;

    /// The problem of a source with code, message and arguments (a snapshot violation, a finding
    /// of the rating report, a pairing input problem); with a tournament, the participant
    /// arguments are resolved at once.
    template <class Source>
    static ProblemView of(const Source& source, const Tournament* tournament) {
        ProblemView view{std::string(source.code()), std::string(source.message()), source.arguments()};
        if (tournament) view.arguments = tournament->resolve_arguments(view.arguments);
        return view;
    }

    bool operator==(const ProblemView&) const = default;
};

/// A non-fatal notice of a document read (with the place in the document it applies to) or of a
/// TRF export (without one).
struct NoticeView {
    std::optional<std::string> path;
    std::string code;
    std::string message;
    std::vector<Argument> arguments;

    /// The notice with its participant arguments resolved against the tournament.
    template <class Notice>
    static NoticeView of(const Notice& notice, std::optional<std::string> path, const Tournament& tournament) {
        return {std::move(path), std::string(notice.code()), std::string(notice.message()),
                tournament.resolve_arguments(notice.arguments())};
    }

    bool operator==(const NoticeView&) const = default;
};

class BridgeError {
public:
    /// One of the bridge's own errors: code and message copied, the arguments given, no
    /// violations.
    static BridgeError session_with(std::string_view code, std::string message, std::vector<Argument> arguments = {});

    /// The service's error: its code, its printed form and its arguments; the violations of
    /// APP_INCONSISTENT (the snapshot's) and of APP_RATING_REPORT_REFUSED (the findings that
    /// refuse the file, then the acknowledgements that do not stand), none for the others.
    static BridgeError of(const ApplicationError& error);

    /// A document or record that could not be read or written: the first field error's code
    /// and arguments (BRIDGE_FAILURE and none without a field error), the codec error's text as
    /// the message, and one violation per field error whose message is its path, ": " and its
    /// message (the path empty at the document's root).
    static BridgeError of(const quorvane_json::error::CodecError& error);

    /// An error of a lower layer without violations (the TRF text and mapping, the participants
    /// file): its code, message and arguments.
    template <class E>
        requires quorvane_core::arguments::Refusal<E>
    static BridgeError of_refusal(const E& error) {
        return BridgeError(std::string(error.code()), std::string(error.message()), {}, error.arguments());
    }

    BridgeError(std::string code, std::string message, std::vector<ProblemView> violations,
                std::vector<Argument> arguments)
        : code_(std::move(code)),
          message_(std::move(message)),
          violations_(std::move(violations)),
          arguments_(std::move(arguments)) {}

    /// The error with the participant arguments of the error and of every violation resolved
    /// against the tournament; unchanged without one.
    BridgeError resolved(const Tournament* tournament) &&;

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    const std::vector<ProblemView>& violations() const { return violations_; }
    const std::vector<Argument>& arguments() const { return arguments_; }

    bool operator==(const BridgeError&) const = default;

private:
    std::string code_;
    std::string message_;
    std::vector<ProblemView> violations_;
    std::vector<Argument> arguments_;
};

// The bridge's own errors.

/// BRIDGE_SESSION_LOST: an earlier operation ended abnormally while it held the session.
BridgeError session_lost();
/// BRIDGE_NO_TOURNAMENT.
BridgeError no_tournament();
/// BRIDGE_OTHER_TOURNAMENT: the command was sent for another tournament than the one open.
BridgeError other_tournament();
/// BRIDGE_NO_PAIRING: no generated round waits to be accepted.
BridgeError no_pairing();
/// BRIDGE_NO_EXPLANATION.
BridgeError no_explanation();
/// BRIDGE_NO_MANUAL_PAIRING.
BridgeError no_manual_pairing();
/// BRIDGE_ROUND_NOT_PAIRED.
BridgeError round_not_paired();
/// BRIDGE_INVALID_ACKNOWLEDGEMENT.
BridgeError invalid_acknowledgement();
/// BRIDGE_NO_PARTICIPANTS_FILE.
BridgeError no_participants_file();
/// BRIDGE_DOCUMENT_TOO_LARGE: the document of the open tournament would be `size` bytes, more
/// than the `limit` a document may have to be opened again, so it is not written to `path` (its
/// display form). `kept` tells a file there that keeps what it held from a path where no file
/// is, and none was written. Arguments "path", "size", "limit", "file" (keyword "kept" or
/// "absent").
BridgeError document_too_large(std::string_view path, std::uint64_t size, std::uint64_t limit, bool kept);
/// BRIDGE_FAILURE with the message given.
BridgeError failure(std::string message, std::vector<Argument> arguments = {});
/// BRIDGE_FAILURE of an operation that ended abnormally (an exception), with the exception's
/// text as the argument "detail".
BridgeError unexpected(std::string_view detail);
/// BRIDGE_FAILURE of a command whose operation this build does not carry.
BridgeError not_available(std::string_view command);

}  // namespace quorvane_app::bridge::error
