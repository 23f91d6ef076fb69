#pragma once

// The commands that move tournament data between the session and files the arbiter picks in a
// dialog: a TRF file imported as the open tournament or exported from it, the rating-report file
// and the publication page. Each holds the session for its whole operation, the dialog
// included. Only the import changes the session, and only once the file has been read, parsed
// and imported; every failure leaves the session as it was, and a file is written only once its
// whole text has been made, through the atomic writer, so a failed write leaves the old file.
//
// TRF files do not enter the list of recent documents: that list reopens its entries as
// tournament documents, which a TRF file is not.

#include <string>
#include <utility>

#include "app/arguments/files.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/session.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/bridge/views.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::exchange_files {

using arguments::files::DialogText;
using error::BridgeError;
using platform::app_handle::AppHandle;
using quorvane_core::Result;
using session::Session;
using shared_session::SharedSession;

/// The program named in the rating report.
inline constexpr std::string_view kProgram = "Brenmoor 0.1.0";

/// An open dialog for "trf"; cancelled: the cancelled outcome (BRIDGE_NO_TOURNAMENT without a
/// tournament); chosen: read as UTF-8 text (BRIDGE_DOCUMENT_READ), parsed (TRF_ codes) and
/// imported with tournament identifier 1 and the default decision policy; the new tournament
/// replaces the open one with no document path and unsaved changes, and the import's notices
/// (what of the file it skipped or left out) come without a path, their players named in it.
Result<views::DocumentOutcome, BridgeError> import_trf(Session& session, AppHandle& app, const DialogText& dialog);

/// BRIDGE_NO_TOURNAMENT before any dialog; a save dialog for "trf" suggesting fileStem.trf;
/// cancelled: the cancelled outcome; chosen: the export (MapError), its text (TrfError), the
/// write (BRIDGE_DOCUMENT_WRITE), and the export's notices without a path. Changes nothing.
Result<views::DocumentOutcome, BridgeError> export_trf(Session& session, AppHandle& app, const DialogText& dialog);

/// The rating report's file for the request: BRIDGE_NO_TOURNAMENT; the request written as the
/// exchange record and read back by its reader, which refuses all of its problems at once (an
/// edition other than "trf26" or "trf16", an unknown finding code, participant 0, a finding
/// acknowledged twice); the report cleared for a file with those acknowledgements; the file's
/// TRF text. Gives the report file record's JSON text and the file's text.
Result<std::pair<std::string, std::string>, BridgeError> rating_report_file(
    Session& session, const arguments::files::ReportFileRequest& request);

/// Every check of `rating_report_file` before the save dialog for "trf" suggesting
/// fileStem.trf; cancelled: not completed, no path, the record all the same; chosen: the file
/// written. Changes nothing in the session.
Result<views::ReportFileOutcome, BridgeError> export_rating_report(Session& session, AppHandle& app,
                                                                   const arguments::files::ReportFileRequest& request,
                                                                   const DialogText& dialog);

/// Writes the page text to the path as its exact bytes.
Result<views::PageFileOutcome, BridgeError> write_page_file(const std::filesystem::path& path,
                                                            const std::string& contents);

/// A save dialog for "html" suggesting fileStem.html; needs no tournament.
Result<views::PageFileOutcome, BridgeError> export_page_file(AppHandle& app, const std::string& contents,
                                                             const DialogText& dialog);

/// The commands in the command frame.
Result<views::DocumentOutcome, BridgeError> import_trf_command(AppHandle& app, SharedSession& shared, DialogText dialog);
Result<views::DocumentOutcome, BridgeError> export_trf_command(AppHandle& app, SharedSession& shared, DialogText dialog);
Result<views::ReportFileOutcome, BridgeError> export_rating_report_command(AppHandle& app, SharedSession& shared,
                                                                           arguments::files::ReportFileRequest request,
                                                                           DialogText dialog);
Result<views::PageFileOutcome, BridgeError> export_page_file_command(AppHandle& app, SharedSession& shared,
                                                                     std::string contents, DialogText dialog);

}  // namespace quorvane_app::bridge::exchange_files
