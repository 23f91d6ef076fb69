#pragma once

// The interface settings, the one per-user setting: the language the arbiter chose for the
// interface, kept in settings.json in the application's data directory and never checked here.
// Every read takes the file anew and every change writes it whole; nothing is kept in memory and
// nothing is written at start-up or exit. The commands take no lock and do not use the session,
// so they keep working after the session was lost.
//
// The file is always three lines, each ended by a line feed:
//
//   {
//     "language": "de"
//   }
//
// with null for no language. Read back, any JSON object is accepted: a string language is the
// language, a missing or null one is none, other members are skipped; a language of another type
// or given twice, or a text that is not one JSON object, makes the settings unreadable.

#include <filesystem>
#include <string>
#include <string_view>

#include "app/arguments/files.hpp"
#include "app/bridge/error.hpp"
#include "app/bridge/views.hpp"
#include "app/platform/app_handle.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::settings {

using error::BridgeError;
using platform::app_handle::AppHandle;
using quorvane_core::Result;
using views::InterfaceSettings;

inline constexpr std::string_view kSettingsFileName = "settings.json";

/// The settings read from a JSON text, or the reader's description of why they cannot be.
Result<InterfaceSettings, std::string> settings_from_text(std::string_view text);

/// The text of the file.
std::string settings_text(const InterfaceSettings& settings);

/// settings.json in the application's data directory (not created here), or
/// BRIDGE_RECENT_FILES_LOCATION.
Result<std::filesystem::path, BridgeError> settings_path(const AppHandle& app);

/// The settings in the file; no language when it is missing, unreadable or malformed.
InterfaceSettings read_at(const std::filesystem::path& path);

/// Writes the file whole, creating its directory and missing parents; BRIDGE_DOCUMENT_WRITE for
/// the file's path when that fails, the old file then as it was.
Result<void, BridgeError> write_at(const std::filesystem::path& path, const InterfaceSettings& settings);

/// "interface_settings".
Result<InterfaceSettings, BridgeError> interface_settings(AppHandle& app);

/// "set_interface_settings": the text is read first (BRIDGE_FAILURE "The settings are not
/// readable: " with the reader's description, also as the argument "detail"), so a malformed
/// text is reported even when the data directory is unknown; only the language is written.
Result<views::Nothing, BridgeError> set_interface_settings(AppHandle& app, std::string text);

}  // namespace quorvane_app::bridge::settings

namespace quorvane_app::bridge::menu {

/// "set_menu_labels": the labels of an application menu, which this platform does not show.
/// The argument reader has checked their form; they are dropped.
quorvane_core::Result<views::Nothing, error::BridgeError> set_menu_labels(platform::app_handle::AppHandle& app,
                                                                          arguments::files::MenuLabels labels);

}  // namespace quorvane_app::bridge::menu
