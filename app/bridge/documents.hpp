#pragma once

// Tournament documents between the session and the disk: open (from a dialog, from the list of
// recent documents, or named on the command line at launch), save to the document's own path,
// save under a name chosen in a dialog. Each command holds the session for its whole operation,
// the dialog included; the list of recent documents is updated after the lock is released, with
// the path of every completed open or save.
//
// A document is written through the atomic writer: a failed save leaves the old document whole
// and the session's path and unsaved flag as they were. A document that opening would refuse
// for its size is never written. A failed open leaves the session as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/arguments/files.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/bridge/views.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::documents {

using arguments::files::DialogText;
using arguments::files::SaveOrder;
using error::BridgeError;
using platform::app_handle::AppHandle;
using quorvane_core::Result;
using session::Session;
using shared_session::SharedSession;
using views::DocumentOutcome;

/// The label of the device identity every save draws.
inline constexpr std::string_view kDeviceLabel = "Desktop";

/// Reads the document at the path into the session: BRIDGE_DOCUMENT_READ for a file that
/// cannot be read as UTF-8 text, the codec error for a text the document reader refuses; on
/// success the tournament replaces the open one with the path as its document path and no
/// unsaved changes, and the reply carries the reading's notices.
Result<DocumentOutcome, BridgeError> open_path(Session& session, const std::filesystem::path& path);

/// The argument that names the file in the notice of a document that could not be opened at launch.
inline constexpr std::string_view kLaunchDocumentArgument = "document";

/// Opens the document named on the command line and keeps its notices for "restored_notices".
/// A document that cannot be opened is not dropped silently: its error is kept there in the
/// same way, as one notice without a path whose arguments are the error's followed by the
/// file's path (kLaunchDocumentArgument), and returned.
Result<void, BridgeError> open_at_launch(Session& session, const std::filesystem::path& path);

/// Writes the open tournament to the path (BRIDGE_NO_TOURNAMENT first), with a new device
/// identity; only after the write has succeeded does the path become the document path and the
/// document saved. No directory is created. A document larger than opening accepts
/// (`files::read::kDocumentLimit`) is not written: BRIDGE_DOCUMENT_TOO_LARGE, the file and the
/// session as they were.
Result<DocumentOutcome, BridgeError> save_to(Session& session, const std::filesystem::path& path);

/// BRIDGE_NO_TOURNAMENT before any dialog; then a save dialog for "brenmoor" suggesting
/// fileStem.brenmoor; the chosen path is used as returned.
Result<DocumentOutcome, BridgeError> save_document_as(Session& session, AppHandle& app, const DialogText& dialog);

/// The commands, each in the command frame, then the recent-documents update.
///
/// "save_document" first refuses a command sent for another tournament (`order.serial`,
/// session.hpp); then it writes to the document path, or, without one, asks for a name as
/// "save_document_as" does, but an automatic save shows no dialog: it writes nothing and answers
/// the outcome of a cancelled dialog.
Result<DocumentOutcome, BridgeError> save_document_command(AppHandle& app, SharedSession& shared, DialogText dialog,
                                                           SaveOrder order = {});
Result<DocumentOutcome, BridgeError> save_document_as_command(AppHandle& app, SharedSession& shared,
                                                              DialogText dialog);
Result<DocumentOutcome, BridgeError> open_document_command(AppHandle& app, SharedSession& shared, DialogText dialog);
Result<DocumentOutcome, BridgeError> open_recent_document_command(AppHandle& app, SharedSession& shared,
                                                                  std::string path);

}  // namespace quorvane_app::bridge::documents
