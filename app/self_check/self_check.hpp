#pragma once

// The self-check: `brenmoor --self-check` creates a tournament of four players, pairs round 1 and
// accepts it, writes the tournament document, reads it back into a fresh session, compares the
// two and reports one line, with no window, no shared session and no worker pool. The lines are
// rendered from the built-in catalog "diag".
//
// Options, read from anywhere among the arguments once "--self-check" is there: "--data-dir D"
// works in D (created with its parents) instead of a fresh folder under the temporary directory,
// "--report F" also writes the line to F, "--keep-document" keeps the document (and a fresh
// folder). Anything else is ignored.
//
// The working folder and the document are handled so that the check can never hurt a file of
// the user's: the fresh folder "brenmoor-self-check-PID" is made with mode 0700 and refused when
// something else already stands at its name (a symbolic link, a file, another user's folder);
// the document "self-check.brenmoor" is reserved by creating it exclusively before anything is
// written, so an existing one (in a --data-dir, say) is neither replaced nor deleted and the
// check fails naming it; and only a document the check created itself is deleted afterwards.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/arguments/players.hpp"
#include "app/arguments/setup.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/views.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::self_check {

using bridge::error::BridgeError;
using bridge::session::Session;
using quorvane_core::Result;

/// The name of the document the check writes in its working folder.
inline constexpr std::string_view kDocumentName = "self-check.brenmoor";

struct Request {
    /// Work here instead of in a fresh folder under the temporary directory.
    std::optional<std::filesystem::path> data_dir;
    /// Also write the line to this file.
    std::optional<std::filesystem::path> report;
    bool keep_document = false;

    bool operator==(const Request&) const = default;
};

/// The arguments do not ask for the self-check.
struct NotRequested {
    bool operator==(const NotRequested&) const = default;
};

/// The arguments ask for the self-check but cannot be read: the message says why (an option
/// without its value).
struct Unreadable {
    std::string message;
    bool operator==(const Unreadable&) const = default;
};

using Parsed = std::variant<NotRequested, Request, Unreadable>;

/// Reads the arguments after the program name. "--self-check" anywhere asks for the check;
/// "--report" and "--data-dir" take the next argument as their value whatever it is (a later
/// occurrence replaces an earlier one), and one of them given last leaves the arguments
/// unreadable: "--report needs a value".
Parsed parse_args(const std::vector<std::string>& arguments);

/// "Brenmoor self-check FAILED: " and the reason.
std::string failure_line(const std::string& reason);

/// The steps the check takes on its sessions, one function each. `session_steps()` gives the
/// session operations the commands use; tests give others to make one step fail.
struct Steps {
    std::function<Result<void, BridgeError>(Session&, const arguments::setup::NewTournament&)> create_tournament;
    std::function<Result<void, BridgeError>(Session&, const arguments::players::NewPlayer&)> add_player;
    std::function<Result<void, BridgeError>(Session&)> generate_next_round;
    std::function<Result<void, BridgeError>(Session&)> accept_round;
    std::function<Result<void, BridgeError>(Session&, const std::filesystem::path&)> save_to;
    /// Opens the document in the session and gives the view of the tournament read.
    std::function<Result<bridge::views::TournamentView, BridgeError>(Session&, const std::filesystem::path&)>
        open_path;
    /// The view of the session's tournament, none when it has none.
    std::function<std::optional<bridge::views::TournamentView>(const Session&)> tournament;
};

/// The session operations of this build.
Steps session_steps();

/// The check in `directory` (`fresh`: the folder is the check's own, made for it and removed
/// afterwards when empty). Gives the OK line, or the reason of the failure.
Result<std::string, std::string> check_in(const std::filesystem::path& directory, bool fresh, bool keep_document);
Result<std::string, std::string> check_in(const std::filesystem::path& directory, bool fresh, bool keep_document,
                                          const Steps& steps);

/// The fresh working folder of this process: "brenmoor-self-check-" and the process identifier,
/// in the temporary directory ($TMPDIR, else /tmp).
std::filesystem::path fresh_directory();

/// Runs the check and reports its line on standard output and, with a report path, in that file
/// too (replaced whole); a report that cannot be written leaves standard output empty and gives
/// 1. Gives 0 when the check succeeded, 1 when it failed.
int run(const Request& request);
int run(const Request& request, const Steps& steps);

}  // namespace quorvane_app::self_check
