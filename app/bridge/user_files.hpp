#pragma once

// The per-user files beside the documents: where they live, the read and write errors every
// file command reports, and the list of recent documents (recent-documents.json, newest first,
// at most ten paths) that completed opens and saves keep up to date.
//
// The list is written with two-space indentation, one path per line and no line break at the
// end of the file:
//
//   [
//     "/home/arbiter/open.brenmoor",
//     "/home/arbiter/club.brenmoor"
//   ]
//
// It is read and written after the session's lock is released, under no lock of its own; two
// outcomes completing at the same moment may update it in either order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/error.hpp"
#include "app/bridge/views.hpp"
#include "app/files/error.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::user_files {

using error::BridgeError;
using platform::app_handle::AppHandle;
using quorvane_core::Result;

/// The file of the recent documents in the application's data directory.
inline constexpr std::string_view kRecentFileName = "recent-documents.json";
/// The most entries the list keeps.
inline constexpr std::size_t kMostRecent = 10;
/// The largest per-user file read (the settings, the list of recent documents).
inline constexpr std::uint64_t kUserFileLimit = std::uint64_t{4} << 20;

/// BRIDGE_DOCUMENT_READ of a failed read, or BRIDGE_DOCUMENT_WRITE of a failed write, as the
/// file layer reported it: its code, message and arguments ("path", "reason", "detail" for a
/// read; "path", "detail" for a write).
BridgeError file_error(const files::error::FileError& error);

/// BRIDGE_RECENT_FILES_LOCATION: "Could not find the application's data directory: " and the
/// platform's description, which is also the argument "detail".
BridgeError location_error(std::string_view detail);

/// The data directory joined with the file name, or BRIDGE_RECENT_FILES_LOCATION.
Result<std::filesystem::path, BridgeError> user_file_path(const AppHandle& app, std::string_view name);

/// recent-documents.json in the application's data directory, or BRIDGE_RECENT_FILES_LOCATION.
Result<std::filesystem::path, BridgeError> recent_files_path(const AppHandle& app);

/// The list as stored: empty when there is no file, or when its text is not a JSON array of
/// strings; BRIDGE_DOCUMENT_READ when the file is there and cannot be read as UTF-8 text. The
/// entries are not checked against the file system and the list is not cut.
Result<std::vector<std::string>, BridgeError> read_recent_files_at(const std::filesystem::path& path);

/// The text of the list as it is written.
std::string recent_files_text(const std::vector<std::string>& paths);

/// Enters a completed outcome's path at the head of the list (once: an equal entry further down
/// goes), keeps the ten newest, and writes the list, creating its directory. Every failure on
/// the way is dropped: the outcome is returned as it came, whatever happened to the list.
template <class Outcome>
Outcome record_outcome_path(const AppHandle& app, Outcome outcome);

/// The list update of `record_outcome_path`, for the path given.
void record_path(const AppHandle& app, const std::string& path);

/// "recent_documents": the list as stored. Takes no lock.
Result<std::vector<std::string>, BridgeError> recent_documents(AppHandle& app);

template <class Outcome>
Outcome record_outcome_path(const AppHandle& app, Outcome outcome) {
    if (outcome.completed) record_path(app, outcome.path.value_or(""));
    return outcome;
}

}  // namespace quorvane_app::bridge::user_files
