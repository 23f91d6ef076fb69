#pragma once

// The application's aggregate of one tournament: the engine's snapshot together with the records
// the application keeps beside it. Every use case of the arbiter is an operation on this one
// value. Every change of the snapshot goes through a `Draft`, which rebuilds the whole snapshot
// through the kernel's consistency-checking builder; only a snapshot that passed is put in
// place, and only then are the other fields changed, so a refused change leaves the tournament
// exactly as it was. The aggregate does no input or output and starts no threads.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_application/commands/attendance/announcement.hpp"
#include "quorvane_application/document.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/missing_results/facts.hpp"
#include "quorvane_application/publication/settings.hpp"
#include "quorvane_application/services/manual/override_record.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/rating_report/inputs.hpp"
#include "quorvane_application/registration/record.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/chess/result.hpp"
#include "quorvane_core/procedures/policy.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_core/rules/config/configuration.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/rules/config/schema.hpp"
#include "quorvane_core/rules/registry.hpp"
#include "quorvane_core/rules/ruleset.hpp"
#include "quorvane_core/state/snapshot.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"

namespace quorvane_application::tournament {

using commands::attendance::announcement::Announcement;
using commands::attendance::announcement::AnnouncementKey;
using commands::attendance::announcement::Announcements;
using errors::ApplicationError;
using missing_results::facts::MissingResultsFacts;
using quorvane_core::Result;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::chess::result::ChessScoring;
using quorvane_core::procedures::policy::DecisionPolicy;
using quorvane_core::rules::config::configuration::TournamentConfiguration;
using quorvane_core::rules::config::parameter::ParameterId;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ValueSource;
using quorvane_core::state::snapshot::Enrolment;
using services::manual::override_record::OverrideRecord;
using starting_list::order::OrderSpecification;
using starting_list::settings::RenumberingRecord;
using starting_list::settings::StartingListSettings;
using types::GameId;
using types::Outcome;
using types::Player;
using types::PlayerDetails;
using types::PlayerId;
using types::PlayerInfo;
using types::Points;
using types::Round;
using types::TournamentInfo;
using standings::descriptor::TieBreakSequence;
using standings::settings::DrawingOfLots;
using standings::settings::RemainingTies;
using standings::settings::SequenceSource;
using standings::settings::StandingsSettings;
using standings::settings::TieBreakCorrection;

using Snapshot = quorvane_core::state::snapshot::TournamentSnapshot<ChessColour>;
using RoundRecord = quorvane_core::state::snapshot::RoundRecord<ChessColour>;
using Encounter = quorvane_core::domain::encounter::Encounter<ChessColour>;
using Schema = quorvane_core::rules::config::schema::ConfigurationSchema<
    quorvane_core::systems::swiss::common::parameters::SwissRoundContext>;

/// The decision policy a new tournament starts with: no relaxation, the canonical SHA-256
/// tie-break in version 1, a missing configuration value stops the round, no trace.
DecisionPolicy default_decision_policy();

/// The round after the snapshot's last recorded one, 1 when none is; the last one itself when
/// it is already the largest round number.
Round next_round(const Snapshot& snapshot);

/// The largest common denominator of a tournament's points (`check_points_range`): its square,
/// the denominator of a Sonneborn-Berger product, fits 64 bits.
inline constexpr std::uint64_t kPointsDenominatorRange = 4294967295;
/// The largest total of a round's largest points over the rounds, counted in that denominator,
/// that the engine adds up.
inline constexpr std::uint64_t kPointsTotalRange = std::uint64_t{1} << 40;
/// The rounds for which the standings hold every tie-break: the first 65,536.
inline constexpr std::uint64_t kStandingsRounds = std::uint64_t{1} << 16;
/// The largest total of a round's largest points over those rounds that the standings hold.
inline constexpr std::uint64_t kStandingsTotalRange = std::uint64_t{1} << 30;

/// The most a round's largest points may be, counted in the common denominator, in a tournament
/// of this many rounds (at least one is counted): the engine's total and the standings' total
/// divided by the rounds each covers.
std::uint64_t points_per_round_limit(std::uint64_t rounds);

/// Whether the engine and the standings can add up the snapshot's points exactly: the points of
/// its scoring (win, draw, loss, pairing-allocated bye, absence, a late entry's missed round) and
/// every award its rounds record. Let D be the least common denominator of all of them, A the
/// largest of their magnitudes counted in 1/D, and R the number of rounds (the scheduled one, or
/// the number recorded when that is more). A score is then at most R·A/D; what the engine
/// computes from scores (a score difference, the sum of two scores, half the win times the
/// rounds before the last) at most twice that, over a denominator that divides D. With R·A at
/// most kPointsTotalRange (2^40) every one of these holds in 64 bits with room to spare, whatever
/// the number of rounds is set to: a scoring outside it would stop the tournament rounds later.
/// The standings count their tie-breaks exactly in 128 bits, but hold each value as points: with
/// T the rounds up to kStandingsRounds and T·A at most kStandingsTotalRange (2^30), a Buchholz-type
/// sum is at most T·2^30, an average of opponents' Buchholz at most T²·2^30 over D·T, and a
/// Sonneborn-Berger sum at most 2^60 over D², so that after each of the first 65,536 rounds every
/// tie-break holds. No real scoring comes near either bound: wins and halves allow any number of
/// rounds, thousandths of a point a billion. Otherwise APP_SCORING_OUT_OF_RANGE
/// naming the points that pass a bound first: the points whose denominator makes D too large
/// (problem "denominator"), else the largest points (problem "total"), counted in D with the
/// finest points that make D; points a round records that no parameter gives are named
/// "round.points".
Result<void, ApplicationError> check_points_range(const Snapshot& snapshot);

/// Whether the scoring orders the results: win > draw > loss >= 0, the defaults counting where
/// nothing is given. The tie-breaks compare rounds against a draw and rank by points, and C.04.1
/// Art. 4 keeps the pairing-allocated bye from a player who scored at least a win's points in a
/// round it did not play: with a win worth no more than a draw, or a loss worth as much, neither
/// means anything. APP_SCORING_NOT_ORDERED naming the first order that fails and the three
/// values; the SWS_ or CFG_ error of a scoring that cannot be read.
Result<void, ApplicationError> check_scoring_order(const TournamentConfiguration& configuration);

/// The one supported ruleset, "fide:dutch:2026-02-01".
class Ruleset {
public:
    /// The ruleset of exactly this identifier, byte for byte; APP_UNSUPPORTED_RULESET otherwise.
    static Result<Ruleset, ApplicationError> of(std::string_view identifier);
    /// The FIDE Dutch configuration schema: the eight Swiss parameters.
    static const Schema& schema();
    /// A new registry in which the FIDE Dutch ruleset is registered.
    static quorvane_core::rules::registry::RulesetRegistry registry();

    quorvane_core::rules::ruleset::RulesetId id() const;

private:
    Ruleset() = default;
};

/// The value of a choice parameter named by its option text: CFG_UNDEFINED_PARAMETER for a
/// parameter the schema lacks, APP_UNKNOWN_OPTION for a text that is none of its options. For a
/// parameter of another type the value is Boolean false, which the schema's value check then
/// refuses unless the parameter takes a truth value.
Result<ParameterValue, ApplicationError> choice(const Schema& schema, std::string_view parameter,
                                                std::string_view option);

/// One configuration value as given at set-up: a truth value, an integer or points become the
/// parameter value of that kind; an option name is resolved by `choice`.
struct Setting {
    using Boolean = ParameterValue::Boolean;
    using Integer = ParameterValue::Integer;
    using Points = ParameterValue::Points;
    struct Choice {
        std::string option;
        bool operator==(const Choice&) const = default;
    };
    std::variant<Boolean, Integer, Points, Choice> value;

    bool operator==(const Setting&) const = default;
};

/// Who gave a set-up value; it fixes the value's source. A set-up value is never ruleset
/// derived, randomly determined or an implementation default: a drawn value enters only with
/// its recorded random event.
enum class Origin : std::uint8_t { TournamentDefined, OrganizerDefined, ExternallySupplied };

/// TOURNAMENT_DEFINED, ORGANIZER_DEFINED or EXTERNALLY_SUPPLIED.
ValueSource source(Origin origin);

class Tournament;

/// What a new tournament is made from. `info` is set directly; the other builder operations
/// append settings. Nothing is checked before `create`.
struct TournamentSetup {
    struct Entry {
        std::string parameter;  // as given, checked by `create`
        Setting setting;
        Origin origin;
        bool operator==(const Entry&) const = default;
    };

    TournamentInfo info;
    std::vector<Entry> settings;  // in the order given; a parameter given twice is kept twice
    std::vector<Player> players;  // in the order given
    DecisionPolicy decision_policy = default_decision_policy();
    std::optional<document::TournamentIdentity> identity;  // absent: `create` draws one

    /// Appends one setting.
    TournamentSetup& set(std::string_view parameter, Setting setting, Origin origin);
    /// "swiss.number_of_rounds", tournament defined.
    TournamentSetup& number_of_rounds(std::uint32_t rounds);
    /// "swiss.initial_colour" as "white" or "black", externally supplied.
    TournamentSetup& initial_colour(ChessColour colour);

    /// The new tournament, or the first refusal: a setting's identifier, option, value, source
    /// or repetition (its CFG_ code, or APP_UNKNOWN_OPTION), a player's requested number 0 or
    /// unrecognised title word, or the snapshot's consistency (APP_INCONSISTENT, for example two
    /// players with one number), a scoring that does not order the results
    /// (APP_SCORING_NOT_ORDERED, `check_scoring_order`), or points the engine and the standings
    /// could not add up exactly over the rounds (APP_SCORING_OUT_OF_RANGE, `check_points_range`).
    Result<Tournament, ApplicationError> create() const;
};

/// The state of a game as the application shows it.
struct GameState {
    struct NoResultYet {
        bool operator==(const NoResultYet&) const = default;
    };
    struct Adjourned {
        bool operator==(const Adjourned&) const = default;
    };
    struct Completed {
        Outcome white;
        Outcome black;
        bool operator==(const Completed&) const = default;
    };
    std::variant<NoResultYet, Adjourned, Completed> value;

    bool operator==(const GameState&) const = default;
};

/// One game of a round as the application shows it.
struct Game {
    GameId game;
    Round round;
    PlayerId white;
    PlayerId black;
    GameState state;

    /// The game of a chess encounter of the round: the first white and the first black seat,
    /// each side's outcome when it is completed.
    static Game of(Round round, const Encounter& encounter);

    bool operator==(const Game&) const = default;
};

/// The working copy a change rebuilds the snapshot from: the snapshot's enrolments, rounds and
/// configuration, changed directly by the operation and then checked whole by `build`.
class Draft {
public:
    /// A copy of the snapshot's enrolments, rounds and configuration, with a builder for the
    /// snapshot's tournament, ruleset and layout.
    static Draft of(const Snapshot& snapshot);

    std::vector<Enrolment> enrolments;
    std::vector<RoundRecord> rounds;
    TournamentConfiguration configuration;

    /// The rebuilt snapshot, in its canonical order, or APP_INCONSISTENT with every violation
    /// the builder found. Nothing of a tournament changes here.
    Result<Snapshot, ApplicationError> build() &&;

private:
    explicit Draft(quorvane_core::state::snapshot::SnapshotBuilder<ChessColour> builder)
        : builder_(std::move(builder)) {}
    quorvane_core::state::snapshot::SnapshotBuilder<ChessColour> builder_;
};

class Tournament {
public:
    /// A tournament from a snapshot made outside the service (a TRF file, a reopened document).
    /// Nothing of the snapshot's configuration is trusted: every random event and value is
    /// checked again against the ruleset's schema (a randomly determined value without its
    /// event is refused with CFG_RANDOM_VALUE_WITHOUT_EVENT), and the snapshot is rebuilt
    /// through the consistency check. `players` gives details for some or all participants, a
    /// later pair for one participant replacing an earlier one; APP_UNSUPPORTED_RULESET,
    /// APP_UNKNOWN_PLAYER, APP_INCONSISTENT or the CFG_ error otherwise, and as at set-up
    /// APP_SCORING_NOT_ORDERED for a scoring that does not order the results
    /// (`check_scoring_order`) or APP_SCORING_OUT_OF_RANGE for a scoring or recorded points that
    /// could not be added up exactly (`check_points_range`). A new identity is drawn.
    static Result<Tournament, ApplicationError> import(const Snapshot& snapshot,
                                                       const std::vector<std::pair<PlayerId, PlayerDetails>>& players,
                                                       DecisionPolicy decision_policy);
    /// `import`, then, when a sequence is given, that tie-break sequence as externally supplied:
    /// the entry of a TRF file, whose tie-breaks travel with it. A failed import drops the
    /// sequence.
    static Result<Tournament, ApplicationError> import_with_tie_breaks(
        const Snapshot& snapshot, const std::vector<std::pair<PlayerId, PlayerDetails>>& players,
        DecisionPolicy decision_policy, std::optional<TieBreakSequence> sequence);

    /// The ruleset's schema; every parameter read goes through it, so its defaults apply.
    const Schema& schema() const { return *schema_; }
    const Snapshot& snapshot() const { return snapshot_; }
    const TournamentInfo& info() const { return info_; }
    /// The details kept per participant; one entry for each enrolment made by this service.
    const std::map<PlayerId, PlayerDetails>& player_details() const { return players_; }
    const DecisionPolicy& decision_policy() const { return decision_policy_; }
    const document::TournamentIdentity& identity() const { return identity_; }
    /// The device of the last save; absent in a tournament created or imported since.
    const std::optional<document::DeviceIdentity>& saved_by() const { return saved_by_; }
    /// The announced absences and requested byes of rounds not yet paired, by round and player.
    const Announcements& announcements() const { return announcements_; }
    /// One record per round recorded by hand against the engine's pairing, in the order recorded.
    const std::vector<OverrideRecord>& overrides() const { return overrides_; }
    /// For each round paired by this service, the games of earlier rounds it read as adjourned.
    const std::map<Round, MissingResultsFacts>& pairing_records() const { return pairing_records_; }
    /// The order specification and the renumberings made after rounds were paired.
    const StartingListSettings& starting_list_settings() const { return starting_list_; }
    /// The tie-break sequence, the rule for remaining ties, the unrated rating, the corrections
    /// and the drawings of lots.
    const StandingsSettings& standings_settings() const { return standings_; }
    /// The round dates, time control code and rating list of the rating report.
    const rating_report::inputs::ReportInputs& report_inputs() const { return report_inputs_; }
    /// What the published page shows and which rounds it releases.
    const publication::settings::PublicationSettings& publication_settings() const { return publication_; }
    /// Where each participant's rating-list details came from; empty until a document's section
    /// is put in place, and never changed by the service.
    const registration::record::Registration& registration() const { return registration_; }

    /// "swiss.number_of_rounds" as the configuration gives it, schema default included; 0 when
    /// it has no value, cannot be read, is not an integer or not in 1 to 4294967295.
    std::uint32_t number_of_rounds() const;
    /// The round after the last recorded one, 1 when none is; the last one itself when it is
    /// already the largest round number.
    Round next_round() const;
    /// Every participant, in ascending identifier.
    std::vector<PlayerInfo> players() const;
    /// The participant of this identifier, if enrolled.
    std::optional<PlayerInfo> player(PlayerId player) const;
    /// The enrolment of the participant, found by binary search; null when there is none.
    const Enrolment* enrolment(std::uint64_t participant) const;
    /// The participant of an enrolment: its kept details (empty when none) and the enrolment.
    PlayerInfo player_info(const Enrolment& enrolment) const;
    /// Where a game is: the index of its round record and its index among that round's
    /// encounters.
    struct GamePlace {
        std::size_t round;
        std::size_t encounter;
    };
    /// The first encounter with the identifier, round by round; none when no round has it.
    std::optional<GamePlace> locate(GameId game) const;
    /// The games of the round in the round record's order; empty for a round not recorded.
    std::vector<Game> games(Round round) const;
    /// The points of a win, a draw and a loss, and the forfeit-loss points given to a side that
    /// did not appear: the loss points when they are not positive, else 0. A scoring that
    /// cannot be read gives its SWS_ or CFG_ error.
    Result<ChessScoring, ApplicationError> scoring() const;
    /// The points of a points parameter at tournament scope, schema default included: its CFG_
    /// error when it cannot be read, SWS_MISSING_PARAMETER without a value, SWS_PARAMETER_TYPE
    /// for a value that is not points.
    Result<Points, ApplicationError> points_parameter(ParameterId parameter) const;
    /// Whether a round may still receive an entry or an announcement: APP_ROUND_ALREADY_PAIRED
    /// before the next round, APP_ROUND_BEYOND_SCHEDULE after the number of rounds (so every
    /// round when that cannot be read).
    Result<void, ApplicationError> check_future_round(Round round) const;
    /// Each participant argument of an enrolled participant gets its pairing number and full
    /// name; unknown participants (and identifier 0) and all other values stay as they are.
    std::vector<quorvane_core::arguments::Argument> resolve_arguments(
        const std::vector<quorvane_core::arguments::Argument>& arguments) const;

    void set_info(TournamentInfo info) { info_ = std::move(info); }
    void set_saved_by(std::optional<document::DeviceIdentity> device) { saved_by_ = std::move(device); }

    // Reopening a document puts the document's own parts in place after it has checked them
    // against the rebuilt tournament; nothing else calls these.

    void set_identity(document::TournamentIdentity identity) { identity_ = identity; }
    void set_registration(registration::record::Registration registration) {
        registration_ = std::move(registration);
    }
    void replace_publication_settings(publication::settings::PublicationSettings settings) {
        publication_ = std::move(settings);
    }
    void replace_standings_settings(StandingsSettings settings) { standings_ = std::move(settings); }
    void replace_starting_list_settings(StartingListSettings settings) { starting_list_ = std::move(settings); }
    void replace_report_inputs(rating_report::inputs::ReportInputs inputs) { report_inputs_ = std::move(inputs); }
    /// The order used when no other is given; no pairing number changes.
    void set_order_specification(OrderSpecification specification) {
        starting_list_.specification = std::move(specification);
    }

    // The mutators of the operations; each changes only its field and checks nothing beyond
    // what it states. An operation calls them after its checks and after `commit`.

    /// Puts the details of a participant in place, replacing any.
    void put_details(PlayerId player, PlayerDetails details);
    /// Stores an announcement; one for the same round and player already stored is a defect of
    /// the caller, which must have refused it.
    void insert_announcement(Announcement announcement);
    /// Removes the announcement of the player for the round; false when there is none.
    bool remove_announcement(Round round, PlayerId player);
    /// Removes every announcement of the player, whatever its round.
    void remove_announcements_of(PlayerId player);
    /// Removes every announcement of the round.
    void remove_announcements_in(Round round);
    /// Appends an override record; none is ever removed.
    void add_override(OverrideRecord record) { overrides_.push_back(std::move(record)); }
    /// The pairing record of a round, replacing any.
    void set_pairing_record(Round round, MissingResultsFacts facts);
    /// Appends a renumbering record.
    void add_renumbering(RenumberingRecord record);

    // The tie-break settings are set freely until the first round is paired; from then on they
    // change only by a recorded correction (APP_TIEBREAKS_FIXED). A refusal changes nothing.

    /// Replaces the sequence in force, with the source it came from.
    Result<void, ApplicationError> set_tie_break_sequence(TieBreakSequence sequence, SequenceSource source);
    /// Leaves no sequence in force.
    Result<void, ApplicationError> clear_tie_break_sequence();
    /// Sets the rule for participants tied after every tie-break.
    Result<void, ApplicationError> set_remaining_ties(RemainingTies rule);
    /// Changes the tie-break settings after play began and records what was replaced, from the
    /// round after the last one paired on; the sequence then counts as tournament defined.
    /// APP_TIEBREAKS_NOT_FIXED before any pairing, APP_TIEBREAKS_UNCHANGED when the sequence
    /// (its descriptors; the source is not compared) and the rule equal those in force.
    Result<TieBreakCorrection, ApplicationError> correct_tie_breaks(std::optional<TieBreakSequence> sequence,
                                                                    RemainingTies rule);
    /// The rating assumed for unrated participants; it may change at any time and is not
    /// recorded by corrections.
    void set_unrated_rating(std::optional<std::uint32_t> rating) { standings_.unrated_rating = rating; }
    /// Appends a drawing of lots as it is; the operations that draw or record lots check it
    /// against the standings first.
    DrawingOfLots push_draw(DrawingOfLots drawing);
    /// Sets or, for none, clears the date of a round up to the number of rounds, paired or not;
    /// APP_ROUND_BEYOND_SCHEDULE after it (so for every round when the number of rounds cannot
    /// be read), and nothing changes.
    Result<void, ApplicationError> set_round_date(Round round, std::optional<rating_report::inputs::CalendarDate> date);
    /// Replaces the time control code; none clears it.
    void set_time_control_code(std::optional<rating_report::inputs::TimeControlCode> code);
    /// Every problem of the publication settings against this tournament, the one found last
    /// first (see `publication::settings::problems`).
    std::vector<standings::settings::PathError> publication_settings_problems(
        const publication::settings::PublicationSettings& settings) const;
    /// Puts the settings in place when they have no problem; otherwise the error of the problem
    /// found first, and nothing changes.
    Result<void, ApplicationError> set_publication_settings(publication::settings::PublicationSettings settings);
    /// Replaces the rating list the tournament is reported for; none clears it.
    void set_rating_list(std::optional<rating_report::inputs::RatingList> list) {
        report_inputs_ = report_inputs_.with_rating_list(list);
    }

    /// Puts in place a snapshot that `Draft::build` made from this tournament's snapshot: the
    /// step of every change after which its other fields change. A snapshot of another
    /// tournament or ruleset is a defect of the caller.
    void commit(Snapshot snapshot);

    bool operator==(const Tournament& other) const;

private:
    friend struct TournamentSetup;

    Tournament(Snapshot snapshot, TournamentInfo info, std::map<PlayerId, PlayerDetails> players,
               DecisionPolicy decision_policy, document::TournamentIdentity identity);

    const Schema* schema_;
    Snapshot snapshot_;
    TournamentInfo info_;
    std::map<PlayerId, PlayerDetails> players_;
    Announcements announcements_;
    DecisionPolicy decision_policy_;
    std::vector<OverrideRecord> overrides_;
    std::map<Round, MissingResultsFacts> pairing_records_;
    document::TournamentIdentity identity_;
    std::optional<document::DeviceIdentity> saved_by_;
    publication::settings::PublicationSettings publication_;
    StartingListSettings starting_list_;
    StandingsSettings standings_;
    rating_report::inputs::ReportInputs report_inputs_;
    registration::record::Registration registration_;
};

}  // namespace quorvane_application::tournament
