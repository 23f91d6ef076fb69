#pragma once

// The state of the desktop application between two commands: the open tournament with the
// round that waits to be accepted and the manual pairing that waits to be recorded, the
// document path and the unsaved flag, the chosen participants file and the notices of the
// document opened at launch. There is one session for the life of the process; once a
// tournament is open one stays open (it may be replaced).
//
// Which tournament is open: each one put in place (created, opened or imported) gets the next
// serial number, and the page holds the serial of the tournament it shows (the view carries it).
// A command sent for one tournament may reach the session after another was put in place: the
// workers take the session's lock in the order their requests reach it, not the order the page
// sent them, and a command waits there while an open or import holds the lock for its file
// dialog. So a command that names the serial it was sent for acts only on that tournament; under
// another it is refused with BRIDGE_OTHER_TOURNAMENT and changes nothing (the page drops every
// answer meant for a tournament it no longer shows, so the refusal is never shown). The page names
// it on every command (the dispatcher checks it, see `shared_session` for the gate that makes the
// check hold for the command's whole run); its autosave also says that the save is automatic: an
// automatic save never shows a dialog, so a tournament that has no document path is never saved
// automatically.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/error.hpp"
#include "quorvane_application/services/manual.hpp"
#include "quorvane_application/services/pairing.hpp"
#include "quorvane_application/tournament.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_app::bridge::session {

using error::BridgeError;
using error::NoticeView;
using quorvane_application::services::manual::ManualPairing;
using quorvane_application::services::manual::ManualPairingReport;
using quorvane_application::services::pairing::ProposedRound;
using quorvane_application::tournament::Tournament;
using quorvane_core::Result;

/// A participants file kept between its commands: its bytes and the number the session gave it
/// when it was kept (see `participants::keep_participants_file`).
struct ParticipantsFile {
    std::uint64_t number = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const ParticipantsFile&) const = default;
};

struct Session {
    /// The serial of the open tournament: how many tournaments have been put in place so far.
    std::uint64_t serial = 0;
    /// The notices of reading the document named on the command line, until the page takes them.
    std::vector<NoticeView> launch_notices;
    std::optional<Tournament> tournament;
    /// The generated round waiting for acceptance.
    std::optional<ProposedRound> generated_round;
    /// The manual pairing last validated, waiting to be recorded, with its report.
    std::optional<ManualPairing> manual_pairing;
    std::optional<ManualPairingReport> manual_report;
    /// The document the tournament was last opened from or saved to.
    std::optional<std::filesystem::path> document_path;
    /// The chosen participants file, kept and discarded by `participants` alone.
    std::optional<ParticipantsFile> participants_file;
    /// How many participants files the session has kept: the number of the last one.
    std::uint64_t participants_files_kept = 0;
    /// The open tournament has changes not yet saved.
    bool unsaved = false;

    /// The one way to mark a change of the open tournament: the waiting round and manual
    /// pairing go, and the document becomes unsaved.
    void changed();
    /// Puts a tournament in place of the open one (created, opened or imported); the waiting
    /// round, the manual pairing and its report go with the old one. The document path, the
    /// unsaved flag, the participants file and the launch notices are the caller's. The new
    /// tournament gets the next serial.
    void install(Tournament opened);
    /// Nothing when the command names no serial or the open tournament's;
    /// BRIDGE_OTHER_TOURNAMENT when it was sent for another (also with no tournament open).
    Result<void, BridgeError> sent_for(std::optional<std::uint64_t> serial) const;
    /// The open tournament, or BRIDGE_NO_TOURNAMENT.
    Result<Tournament*, BridgeError> open_tournament();
};

/// The text of a path as the page shows it: every byte sequence that is not UTF-8 becomes
/// U+FFFD, one for each maximal invalid part.
std::string display_path(const std::filesystem::path& path);

}  // namespace quorvane_app::bridge::session
