#pragma once

// The participants-file commands: a file chosen in a dialog (or dropped on the page, see the
// dispatcher's `load_participants_file`) is kept in the session as its bytes alone, previewed
// against the open tournament as often as the read options change, and the chosen rows added as
// players. The kept bytes outlive every other command, opening and importing included; only a
// new choice or load replaces them, and only `discard_participants_file` clears them.
//
// Each file kept is given a number, one more than the one kept before it in the session, and the
// choice or load answers it (`file`). A discard that names a number clears the kept file only
// while that file is the one kept: the page names the file its dialog shows, and the commands it
// sends without waiting reach the session's lock in any order, so a discard of the file before
// can run after a newer file was chosen or loaded, and must leave that one. A discard that names
// another file does nothing and succeeds; one that names none clears whatever file is kept.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/arguments/files.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/bridge/views.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_json/participants_file/options.hpp"

namespace quorvane_app::bridge::participants {

using error::BridgeError;
using platform::app_handle::AppHandle;
using quorvane_core::Result;
using session::Session;
using shared_session::SharedSession;

/// The most bytes kept of one file: one more than the largest file the reader accepts, so that
/// a larger file is kept cut and then refused by the reader with its own error.
inline constexpr std::uint64_t kMostKept = 16'777'217;

/// Keeps the bytes as the participants file in place of any, under the session's next number;
/// answers the number.
std::uint64_t keep_participants_file(Session& session, std::vector<std::uint8_t> bytes);

/// Clears the kept participants file when it is the one numbered `file`, or whatever file is
/// kept when `file` is none; a file numbered otherwise stays.
void discard_participants_file(Session& session, std::optional<std::uint64_t> file);

/// Reads at most `kMostKept` bytes of the file into the kept participants file; on a failed
/// read (BRIDGE_DOCUMENT_READ) the file kept before stays.
Result<views::ParticipantsFileChoice, BridgeError> load_participants_path(Session& session,
                                                                          const std::filesystem::path& path);

/// The open dialog (the participants filter for csv, txt, tsv and tab, then the all-files
/// filter), then `load_participants_path`; a cancelled dialog replies completed false, name "",
/// size 0 and no file number, and keeps the file kept before. Needs no tournament.
Result<views::ParticipantsFileChoice, BridgeError> choose_participants_file(
    Session& session, AppHandle& app, const arguments::files::ParticipantsDialogText& dialog);

/// The page's read options as the reader's. The argument reader has checked their form, so the
/// exchange reader's refusal (its codec error) is not expected here.
Result<quorvane_json::participants_file::options::ReadOptions, BridgeError> read_options(
    const arguments::files::ReadOptionsDto& options);

/// The kept file read against the open tournament: BRIDGE_NO_TOURNAMENT first, then
/// BRIDGE_NO_PARTICIPANTS_FILE; the reply is the preview record's compact JSON text.
Result<views::JsonText, BridgeError> preview_participants_file(Session& session,
                                                               const arguments::files::ReadOptionsDto& options);

/// Adds the chosen rows: the options and then the order are converted first, then
/// BRIDGE_NO_PARTICIPANTS_FILE, then BRIDGE_NO_TOURNAMENT; the session is marked changed only
/// when a player was added.
Result<views::AddedFromFile, BridgeError> add_participants_from_file(Session& session,
                                                                     const arguments::files::AddFromFileRequest& request);

/// The five commands, each in the command frame (`load_participants_file` is the dispatcher's).
Result<views::ParticipantsFileChoice, BridgeError> choose_command(AppHandle& app, SharedSession& shared,
                                                                  arguments::files::ParticipantsDialogText dialog);
Result<views::JsonText, BridgeError> preview_command(SharedSession& shared, arguments::files::ReadOptionsDto options);
Result<views::AddedFromFile, BridgeError> add_command(SharedSession& shared, arguments::files::AddFromFileRequest request);
Result<views::Nothing, BridgeError> discard_command(SharedSession& shared, std::optional<std::uint64_t> file);

}  // namespace quorvane_app::bridge::participants
