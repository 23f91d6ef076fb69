#pragma once

// The views the commands answer with: plain values, built afresh on every call from the session
// and owned by the caller, which the reply writers turn into the page's JSON. Texts are as the
// page shows them; points are exact texts ("3", "1/2"); absent values are none.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/arguments/both_ways.hpp"
#include "app/bridge/error.hpp"

namespace quorvane_app::bridge::views {

using arguments::both_ways::OrderKeyView;
using arguments::both_ways::MissingResultsAcknowledgementView;
using error::NoticeView;
using error::ProblemView;

/// A player as a reply names him or her.
struct PlayerRefView {
    std::uint64_t id = 0;
    std::uint32_t tpn = 0;
    std::string name;
    bool operator==(const PlayerRefView&) const = default;
};

/// One side's recorded outcome of a game: points, nominal keyword, realization keyword.
struct OutcomeView {
    std::string points;
    std::string nominal;
    std::string realization;
    bool operator==(const OutcomeView&) const = default;
};

/// One change of a pairing number.
struct TpnChangeView {
    std::uint64_t player = 0;
    std::uint32_t before = 0;
    std::uint32_t after = 0;
    bool operator==(const TpnChangeView&) const = default;
};

// The tournament view.

struct PlayerDetailsView {
    std::optional<std::string> federation;
    std::optional<std::string> title;
    std::optional<std::string> unrecognized_title;
    std::optional<std::string> fide_id;
    std::optional<std::string> sex;
    std::optional<std::string> birth_date;
    bool operator==(const PlayerDetailsView&) const = default;
};

struct PlayerView {
    std::uint64_t id = 0;
    std::uint32_t tpn = 0;
    std::string surname;
    std::string given_name;
    std::string full_name;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    PlayerDetailsView details;
    std::uint32_t entry_round = 0;
    std::optional<std::uint32_t> withdrawal_round;
    bool operator==(const PlayerView&) const = default;
};

struct TournamentInfoView {
    std::optional<std::string> name;
    std::optional<std::string> place;
    std::optional<std::string> federation;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
    std::optional<std::string> chief_arbiter;
    std::vector<std::string> deputy_chief_arbiters;
    std::optional<std::string> time_control;
    std::optional<std::string> national_rating_federation;
    bool operator==(const TournamentInfoView&) const = default;
};

struct AnnouncementView {
    PlayerRefView player;
    std::uint32_t round = 0;
    std::string kind;  // "absence" or "requestedBye"
    std::string points;
    bool operator==(const AnnouncementView&) const = default;
};

struct RenumberingRecordView {
    std::uint32_t after_round = 0;
    std::string reason;  // "CORRECTION" or "LATE_ENTRIES"
    std::vector<TpnChangeView> numbers;
    bool operator==(const RenumberingRecordView&) const = default;
};

/// The whole open tournament as the page sees it, with the session's serial of it (which
/// tournament it is, session.hpp). Two views are equal when all thirteen fields are, the unsaved
/// flag and the document path included.
struct TournamentView {
    std::string ruleset;
    std::uint32_t number_of_rounds = 0;
    std::uint32_t next_round = 0;
    std::optional<std::string> initial_colour;  // "white" or "black"
    std::vector<PlayerView> players;
    TournamentInfoView info;
    std::vector<AnnouncementView> announcements;
    std::optional<std::string> document_path;
    bool unsaved_changes = false;
    std::vector<OrderKeyView> order_specification;
    bool numbered_by_order = false;
    std::vector<RenumberingRecordView> renumberings;
    std::uint64_t serial = 0;
    bool operator==(const TournamentView&) const = default;
};

/// The engine's fixed capabilities.
struct EngineInfo {
    std::string kind;
    std::vector<std::string> rulesets;
    std::vector<std::string> titles;
    std::vector<OrderKeyView> default_order;
    bool operator==(const EngineInfo&) const = default;
};

// Rounds.

struct BoardView {
    std::uint32_t number = 0;
    PlayerRefView white;
    PlayerRefView black;
    bool operator==(const BoardView&) const = default;
};

struct ByeView {
    PlayerRefView player;
    std::string points;
    bool operator==(const ByeView&) const = default;
};

/// Why no FIDE pairing exists: the deciding procedure and the rule text.
struct NoFidePairingView {
    std::string decision;
    std::string rule;
    bool operator==(const NoFidePairingView&) const = default;
};

struct OutstandingGameView {
    std::uint32_t round = 0;
    std::uint64_t game = 0;
    std::uint32_t board = 0;
    PlayerRefView white;
    PlayerRefView black;
    std::string state;  // "ADJOURNED" or "NO_RESULT_YET"
    bool affects_pairing = false;
    bool operator==(const OutstandingGameView&) const = default;
};

/// How games without result are treated: read as adjourned with the points each player counts,
/// or not permitted by the ruleset.
struct MissingResultsTreatmentView {
    struct ReadAsAdjourned {
        std::string rule;
        std::string points_for_each_player;
        bool operator==(const ReadAsAdjourned&) const = default;
    };
    struct NotPermitted {
        std::string ruleset;
        std::string reason;
        bool operator==(const NotPermitted&) const = default;
    };
    std::variant<ReadAsAdjourned, NotPermitted> form;
    bool operator==(const MissingResultsTreatmentView&) const = default;
};

struct MissingResultsView {
    std::uint32_t round = 0;
    std::vector<OutstandingGameView> games;
    MissingResultsTreatmentView treatment;
    std::vector<std::uint32_t> earlier_rounds;
    bool last_round = false;
    MissingResultsAcknowledgementView acknowledgement;
    bool operator==(const MissingResultsView&) const = default;
};

/// The reply of "generate_next_round".
struct PairingView {
    std::string status;  // "SUCCESS", "NO_FIDE_PAIRING", "CONFIGURATION_INCOMPLETE", ...
    std::optional<std::uint32_t> round;
    std::vector<BoardView> boards;
    std::optional<ByeView> bye;
    std::optional<std::string> determinacy;
    std::optional<NoFidePairingView> no_fide_pairing;
    std::vector<std::string> missing_parameters;
    std::vector<ProblemView> problems;
    std::optional<MissingResultsView> missing_results;
    std::string engine_build;
    bool operator==(const PairingView&) const = default;
};

struct RejectedCandidateView {
    std::uint64_t candidate = 0;
    std::string criterion;
    bool operator==(const RejectedCandidateView&) const = default;
};

struct CandidateDecisionView {
    std::string decision;
    std::optional<std::uint64_t> selected;
    std::vector<RejectedCandidateView> rejected;
    bool operator==(const CandidateDecisionView&) const = default;
};

struct ParticipantGroupView {
    std::vector<std::uint64_t> members;
    bool operator==(const ParticipantGroupView&) const = default;
};

/// The reply of "explain_round".
struct ExplanationView {
    std::string ruleset;
    std::vector<std::string> determining_parameters;
    std::vector<std::string> random_events;
    std::vector<ParticipantGroupView> groups;
    std::vector<CandidateDecisionView> candidates;
    bool normatively_unique = false;
    bool implementation_rule_used = false;
    bool operator==(const ExplanationView&) const = default;
};

struct GameView {
    std::uint64_t id = 0;
    PlayerRefView white;
    PlayerRefView black;
    std::string state;  // "scheduled", "adjourned" or "completed"
    std::optional<OutcomeView> white_result;
    std::optional<OutcomeView> black_result;
    bool operator==(const GameView&) const = default;
};

struct ParticipationView {
    PlayerRefView player;
    std::string kind;
    std::string points;
    bool operator==(const ParticipationView&) const = default;
};

struct OverrideRecordView {
    std::string reason_code;
    std::string explanation;
    std::vector<std::string> rules;
    bool operator==(const OverrideRecordView&) const = default;
};

struct ReadAsAdjournedView {
    std::uint32_t round = 0;
    std::uint64_t game = 0;
    std::string state;  // "ADJOURNED" or "NO_RESULT_YET"
    std::string rule;
    bool operator==(const ReadAsAdjournedView&) const = default;
};

/// The missing-results record of a round: none, not recorded, or the games its pairing read as
/// adjourned.
struct MissingResultsRecordView {
    struct None {
        bool operator==(const None&) const = default;
    };
    struct NotRecorded {
        bool operator==(const NotRecorded&) const = default;
    };
    struct ReadAsAdjourned {
        std::vector<ReadAsAdjournedView> games;
        std::vector<std::uint32_t> earlier_rounds;
        bool last_round = false;
        bool operator==(const ReadAsAdjourned&) const = default;
    };
    std::variant<None, NotRecorded, ReadAsAdjourned> form;
    bool operator==(const MissingResultsRecordView&) const = default;
};

/// The reply of "round_history".
struct RoundHistoryView {
    std::uint32_t round = 0;
    std::string provenance;
    std::vector<GameView> games;
    std::vector<ParticipationView> participations;
    std::vector<OverrideRecordView> overrides;
    MissingResultsRecordView missing_results;
    bool operator==(const RoundHistoryView&) const = default;
};

struct LaterReadingView {
    std::uint32_t round = 0;
    std::vector<std::uint64_t> games;
    bool operator==(const LaterReadingView&) const = default;
};

struct RoundStatusView {
    std::uint32_t round = 0;
    std::uint64_t games = 0;
    std::uint64_t with_result = 0;
    std::uint64_t adjourned = 0;
    std::uint64_t without_result = 0;
    bool complete = false;
    bool latest = false;
    std::vector<LaterReadingView> read_as_adjourned_in;
    bool operator==(const RoundStatusView&) const = default;
};

struct ManualPairingReportView {
    std::string verdict;  // "FIDE_DUTCH_PAIRING", "VALID_BUT_NOT_FIDE_DUTCH" or "INVALID"
    bool is_recordable = false;
    std::vector<std::string> diverging_rules;
    bool operator==(const ManualPairingReportView&) const = default;
};

struct StartingOrderView {
    std::vector<std::uint64_t> order;
    std::vector<TpnChangeView> changes;
    bool operator==(const StartingOrderView&) const = default;
};

// Files and the window.

/// The reply of the open, save, import and export commands; completed is false when the user
/// cancelled the dialog.
struct DocumentOutcome {
    TournamentView tournament;
    std::optional<std::string> path;
    bool completed = false;
    std::vector<NoticeView> notices;
    bool operator==(const DocumentOutcome&) const = default;
};

struct AddedFromFile {
    TournamentView tournament;
    std::uint64_t added = 0;
    bool operator==(const AddedFromFile&) const = default;
};

struct ReportFileOutcome {
    bool completed = false;
    std::string path;
    std::string document;
    bool operator==(const ReportFileOutcome&) const = default;
};

struct ParticipantsFileChoice {
    bool completed = false;
    std::optional<std::string> name;
    std::uint64_t size = 0;
    /// The number the file was kept under; none when nothing was chosen.
    std::optional<std::uint64_t> file;
    bool operator==(const ParticipantsFileChoice&) const = default;
};

/// A participants file sent as bytes and kept: the bytes kept and the number it was kept under.
struct ParticipantsFileKept {
    std::uint64_t size = 0;
    std::uint64_t file = 0;
    bool operator==(const ParticipantsFileKept&) const = default;
};

struct PageFileOutcome {
    std::string path;
    bool completed = false;
    bool operator==(const PageFileOutcome&) const = default;
};

struct InterfaceSettings {
    std::optional<std::string> language;
    bool operator==(const InterfaceSettings&) const = default;
};

/// A reply that already is the JSON text of an exchange record; it is answered as one JSON
/// string, which the page parses a second time.
struct JsonText {
    std::string text;
    bool operator==(const JsonText&) const = default;
};

/// The reply of an operation without a result: null.
struct Nothing {
    bool operator==(const Nothing&) const = default;
};

}  // namespace quorvane_app::bridge::views
