#include "quorvane_trf/map/exporting.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <variant>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/map/coming.hpp"
#include "quorvane_trf/map/names.hpp"
#include "quorvane_trf/report.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::map::exporting {

namespace {

using quorvane_application::tournament::Snapshot;
using quorvane_application::types::PlayerInfo;
using quorvane_core::fail;
using quorvane_core::chess::colour::ChessColour;
using quorvane_core::domain::encounter::StateKind;
using quorvane_core::domain::participation::ParticipationKind;
using quorvane_core::domain::result::NominalOutcome;
using quorvane_core::domain::result::ParticipantOutcome;
using quorvane_core::domain::result::ResultRealization;
using quorvane_core::state::snapshot::Enrolment;
using record::ByeRecord;
using record::ByeType;
using record::PlayerRecord;
using record::RoundBlock;
using record::TournamentTag;
namespace map_case = error::map_case;
namespace reason = error::reason;

constexpr std::uint32_t kLargestStartingRank = 9999;

TournamentRecord header(std::string_view code, std::string text) {
    return {*TournamentTag::from_code(code), std::move(text)};
}

/// Refuses, naming the participant, a player record the writer cannot write: a text with a
/// control character or longer than its column (checked in the order of the columns, as the
/// writer places them), or points that four characters cannot write. The writer's own refusal
/// would name a line of a file that is never written.
Result<void, MapError> check_writable(const PlayerRecord& player, std::uint64_t participant) {
    using error::PlayerFieldProblem;
    const std::pair<const layout::Field&, const std::string&> texts[] = {
        {layout::kSex, player.sex},
        {layout::kTitle, player.title},
        {layout::kName, player.name},
        {layout::kRating, player.rating},
        {layout::kFederation, player.federation},
        {layout::kFideNumber, player.fide_number},
        {layout::kBirthDate, player.birth_date},
    };
    for (const auto& [field, value] : texts) {
        if (characters::has_control(value))
            return fail(map_case::PlayerNotWritable{participant, field.label, field.width,
                                                    PlayerFieldProblem::ControlCharacter});
        if (characters::count(value) > field.width)
            return fail(map_case::PlayerNotWritable{participant, field.label, field.width, PlayerFieldProblem::TooLong});
    }
    if (player.points && !text::format_points(player.points->numerator(), player.points->denominator()))
        return fail(map_case::PlayerNotWritable{participant, layout::kPoints.label, layout::kPoints.width,
                                                PlayerFieldProblem::PointsNotRepresentable});
    return {};
}

/// Whether the participant plays in the round: entered by then and not withdrawn.
bool active(const Enrolment& enrolment, std::uint32_t round) {
    return round >= enrolment.entry_round.value() &&
           (!enrolment.withdrawal_round || round < enrolment.withdrawal_round->value());
}

/// The result code of one side of a completed game and the points it must carry.
struct SideResult {
    EntryResult code;
    Points points;
};

/// The side's code by its realization and nominal outcome; a refusal's reason otherwise.
std::variant<SideResult, std::string_view> side_result(const ParticipantOutcome& outcome, const TrfScoring& scoring) {
    using Nominal = NominalOutcome::Kind;
    using Realization = ResultRealization::Kind;
    const Nominal nominal = outcome.nominal().kind();
    auto by_nominal = [&](EntryResult win, EntryResult draw, EntryResult loss) -> std::variant<SideResult, std::string_view> {
        switch (nominal) {
            case Nominal::Win: return SideResult{win, scoring.win()};
            case Nominal::Draw: return SideResult{draw, scoring.draw()};
            case Nominal::Loss: return SideResult{loss, scoring.loss()};
            case Nominal::Special: return reason::kSpecialNominalOutcome;
        }
        quorvane_core::unreachable("a nominal outcome outside its cases");
    };
    switch (outcome.realization().kind()) {
        case Realization::Played: return by_nominal(EntryResult::One, EntryResult::Equal, EntryResult::Zero);
        case Realization::ForfeitWin: return SideResult{EntryResult::Plus, scoring.win()};
        case Realization::ForfeitLoss:
        case Realization::Withdrew: return SideResult{EntryResult::Minus, scoring.absent()};
        case Realization::Unplayed: return reason::kUnplayedGameWithAward;
        case Realization::Other:
            if (outcome.realization().other_details()->code.text() == "trf:short_game")
                return by_nominal(EntryResult::W, EntryResult::D, EntryResult::L);
            return reason::kRulesetDefinedRealization;
    }
    quorvane_core::unreachable("a realization outside its cases");
}

/// Everything the rounds give the player records, by enrolment (the snapshot's order).
class Rounds {
public:
    Rounds(const Snapshot& snapshot, const TrfScoring& scoring)
        : snapshot_(snapshot), scoring_(scoring), blocks_(snapshot.enrolments().size()),
          totals_(snapshot.enrolments().size(), Points::zero()), round_(snapshot.enrolments().size()) {}

    Result<void, MapError> add(const quorvane_application::tournament::RoundRecord& record) {
        const std::uint32_t round = record.round().value();
        std::ranges::fill(round_, std::nullopt);
        for (const auto& encounter : record.encounters()) {
            const auto& seats = encounter.seats();
            if (seats.size() != 2 || seats[0].role != ChessColour::White || seats[1].role != ChessColour::Black)
                return fail(map_case::NotChessLayout{});
            const std::size_t white = index(seats[0].participant.value());
            const std::size_t black = index(seats[1].participant.value());
            EntryResult white_code = EntryResult::None;
            EntryResult black_code = EntryResult::None;
            switch (encounter.state().kind()) {
                case StateKind::Scheduled: break;
                case StateKind::Adjourned:
                    return fail(map_case::AdjournedNotExpressible{seats[0].participant.value(), round});
                case StateKind::Completed: {
                    const auto& outcomes = encounter.state().outcomes();
                    white_code = TRY(scored(outcomes[0], white, round));
                    black_code = TRY(scored(outcomes[1], black, round));
                    break;
                }
            }
            round_[white] = RoundBlock{rank(black), ChessColour::White, white_code};
            round_[black] = RoundBlock{rank(white), ChessColour::Black, black_code};
        }
        for (const auto& participation : record.participations()) {
            const std::size_t at = index(participation.participant.value());
            const EntryResult code = TRY(participation_code(participation, round));
            TRY(add_points(at, participation.points, round));
            round_[at] = RoundBlock{std::nullopt, std::nullopt, code};
        }
        const auto& enrolments = snapshot_.enrolments();
        for (std::size_t at = 0; at < enrolments.size(); ++at) {
            if (!round_[at] && active(enrolments[at], round))
                return fail(map_case::ParticipantMissingFromRound{enrolments[at].participant.value(), round});
            blocks_[at].push_back(round_[at].value_or(RoundBlock{}));
        }
        return {};
    }

    const std::vector<RoundBlock>& blocks(std::size_t at) const { return blocks_[at]; }
    const std::vector<Points>& totals() const { return totals_; }

private:
    std::size_t index(std::uint64_t participant) const {
        const auto& enrolments = snapshot_.enrolments();
        auto found = std::ranges::lower_bound(enrolments, participant, {},
                                              [](const Enrolment& e) { return e.participant.value(); });
        if (found == enrolments.end() || found->participant.value() != participant)
            throw quorvane_core::Defect("a consistent snapshot names only enrolled participants");
        return static_cast<std::size_t>(found - enrolments.begin());
    }
    std::uint32_t rank(std::size_t at) const { return snapshot_.enrolments()[at].pairing_number.value(); }

    Result<void, MapError> add_points(std::size_t at, Points points, std::uint32_t round) {
        auto sum = totals_[at].checked_add(points);
        if (!sum.ok()) return fail(map_case::DomainRejected{rank(at), round, sum.error()});
        totals_[at] = sum.value();
        return {};
    }

    /// The code of one side of a completed game, its award checked and counted.
    Result<EntryResult, MapError> scored(const ParticipantOutcome& outcome, std::size_t at, std::uint32_t round) {
        const std::uint64_t participant = snapshot_.enrolments()[at].participant.value();
        auto result = side_result(outcome, scoring_);
        if (const auto* refused = std::get_if<std::string_view>(&result))
            return fail(map_case::NotExpressible{participant, round, *refused});
        const SideResult& side = std::get<SideResult>(result);
        if (outcome.points() != side.points)
            return fail(map_case::NotExpressible{participant, round, reason::kAwardDiffersFromResultPoints});
        TRY(add_points(at, outcome.points(), round));
        return side.code;
    }

    Result<EntryResult, MapError> participation_code(const quorvane_core::domain::participation::ParticipationRecord& record,
                                                     std::uint32_t round) const {
        const std::uint64_t participant = record.participant.value();
        std::optional<EntryResult> code;
        switch (record.kind.kind()) {
            case ParticipationKind::Kind::PairingAllocatedBye:
                if (record.points != scoring_.pairing_allocated_bye())
                    return fail(map_case::NotExpressible{participant, round, reason::kAwardDiffersFromByePoints});
                return EntryResult::U;
            case ParticipationKind::Kind::RequestedBye: code = bye_code(record.points, ByeOrder::Requested, scoring_); break;
            case ParticipationKind::Kind::Absence:
            case ParticipationKind::Kind::NotYetEntered:
            case ParticipationKind::Kind::Withdrawn:
                code = bye_code(record.points, ByeOrder::WithoutPlay, scoring_);
                break;
            case ParticipationKind::Kind::Other:
                return fail(map_case::NotExpressible{participant, round, reason::kRulesetDefinedParticipation});
        }
        if (!code) return fail(map_case::NotExpressible{participant, round, reason::kByePointsMatchNoCode});
        return *code;
    }

    const Snapshot& snapshot_;
    const TrfScoring& scoring_;
    std::vector<std::vector<RoundBlock>> blocks_;
    std::vector<Points> totals_;
    std::vector<std::optional<RoundBlock>> round_;  // the round being added
};

/// Each total's rank by the points alone: 1 plus the number of totals strictly greater.
std::vector<std::uint32_t> ranks_by_points(const std::vector<Points>& totals) {
    std::vector<Points> descending = totals;
    std::ranges::sort(descending, std::greater<>());
    std::vector<std::uint32_t> ranks;
    ranks.reserve(totals.size());
    for (const Points& total : totals) {
        auto greater = std::ranges::lower_bound(descending, total, std::greater<>());
        ranks.push_back(static_cast<std::uint32_t>(greater - descending.begin()) + 1);
    }
    return ranks;
}

/// The supplied records checked against those the export writes itself.
Result<void, MapError> check_supplied(const ExportOptions& options) {
    for (const TournamentRecord& supplied : options.supplied_records) {
        const std::string_view code = supplied.tag.code();
        const bool conflict = code == "142" || code == "152" || code == "162" ||
                              ((code == "202" || code == "212") && options.tie_break_sequence) ||
                              (code == "132" && std::ranges::any_of(options.round_dates, [](const auto& d) {
                                   return d.has_value();
                               })) ||
                              (code == "222" && options.time_control);
        if (conflict) return fail(map_case::HeaderConflict{supplied.tag.code()});
        if (code == "082" || code == "352" || code == "362")
            return fail(map_case::TeamTournamentUnsupported{std::string(code)});
    }
    return {};
}

/// The tournament records in the order of their tags (stably).
Result<std::vector<TournamentRecord>, MapError> tournament_records(const ExportOptions& options) {
    std::vector<TournamentRecord> records = options.supplied_records;
    if (options.settings.number_of_rounds) records.push_back(header("142", fmt::format("{}", *options.settings.number_of_rounds)));
    if (options.settings.initial_colour)
        records.push_back(header("152", *options.settings.initial_colour == ChessColour::White ? "W" : "B"));
    if (auto scoring = TRY(options.settings.scoring.to_record())) records.push_back(std::move(*scoring));
    if (options.tie_break_sequence) records.push_back(tie_break_record(*options.tie_break_sequence));
    if (std::ranges::any_of(options.round_dates, [](const auto& date) { return date.has_value(); }))
        records.push_back(header("132", report::round_dates_text(options.round_dates)));
    if (options.time_control) records.push_back(header("222", *options.time_control));
    // The federation is written also when no player has a national rating yet, so that a file
    // read back names it as the tournament does.
    if (options.national_rating_federation)
        records.push_back(header("172", fmt::format("{} {}", *options.national_rating_federation,
                                                   layout::kSupportFederationWord)));
    std::ranges::stable_sort(records, {}, [](const TournamentRecord& record) { return record.tag.code(); });
    return records;
}

/// The enrolments not taking part in the round, by starting rank.
std::vector<const Enrolment*> not_playing(const Snapshot& snapshot, std::uint32_t round) {
    std::vector<const Enrolment*> absent;
    for (const Enrolment& enrolment : snapshot.enrolments())
        if (!active(enrolment, round)) absent.push_back(&enrolment);
    std::ranges::sort(absent, {}, [](const Enrolment* enrolment) { return enrolment->pairing_number.value(); });
    return absent;
}

/// Whether a bye record of the round is written: within the number of rounds, or without one.
bool within_schedule(const TrfSettings& settings, std::uint32_t round) {
    return !settings.number_of_rounds || round <= *settings.number_of_rounds;
}

/// Refuses the first recorded round after the last one a player record can hold: the import
/// reads no more round blocks than a bye record can name rounds.
Result<void, MapError> check_recorded_rounds(const Snapshot& snapshot) {
    for (const auto& record : snapshot.rounds())
        if (record.round().value() > rounds::kMaxRounds)
            return fail(map_case::RoundNotWritable{record.round().value(), error::RoundProblem::Games, rounds::kMaxRounds});
    return {};
}

}  // namespace

std::vector<TournamentRecord> info_records(const TournamentInfo& info) {
    std::vector<TournamentRecord> records;
    auto add = [&](std::string_view code, const std::optional<std::string>& text) {
        if (text) records.push_back(header(code, *text));
    };
    add("012", info.name);
    add("022", info.place);
    add("032", info.federation);
    add("042", info.start_date);
    add("052", info.end_date);
    add("102", info.chief_arbiter);
    for (const std::string& deputy : info.deputy_chief_arbiters) records.push_back(header("112", deputy));
    add("122", info.time_control);
    return records;
}

TournamentRecord tie_break_record(const TieBreakSequence& sequence) {
    using quorvane_application::standings::descriptor::RankOrderDescriptor;
    using quorvane_application::standings::descriptor::TieBreakKind;
    const std::vector<RankOrderDescriptor> order = sequence.rank_order();
    auto is_points = [](const RankOrderDescriptor& descriptor) {
        return descriptor.kind() != nullptr && descriptor.kind()->kind == TieBreakKind::PTS;
    };
    const bool points_first = is_points(order.front()) && std::none_of(order.begin() + 1, order.end(), is_points);
    std::span<const RankOrderDescriptor> written(order);
    if (points_first) written = written.subspan(1);
    // Ranking by the points alone, with or without PTS in the sequence, is written as the empty
    // record 212, which reads back as the empty sequence; an empty 202 would read back as well
    // but export as 212, so a file would not keep its own text.
    if (written.empty()) return header("212", "");
    std::vector<std::string> texts;
    texts.reserve(written.size());
    for (const RankOrderDescriptor& descriptor : written) texts.push_back(descriptor.display());
    return header(points_first ? "202" : "212", fmt::format("{}", fmt::join(texts, ",")));
}

Result<ExportOptions, MapError> ExportOptions::of_tournament(const Tournament& tournament) {
    ExportOptions options;
    options.settings = TRY(TrfSettings::from_configuration(tournament.snapshot().configuration()));
    const bool federation = notices::valid_national_rating_federation(tournament);
    if (const auto& in_force = tournament.standings_settings().sequence) {
        options.tie_break_sequence = in_force->sequence;
        options.ranks = notices::standings_ranks(tournament);
    }
    const auto& inputs = tournament.report_inputs();
    if (!inputs.round_dates().empty()) {
        // The list holds an element for every round up to the last dated one: a date that
        // record 132 has no columns for is refused before it is built.
        if (auto beyond = inputs.round_dates().upper_bound(layout::kLastDatedRound); beyond != inputs.round_dates().end())
            return fail(map_case::RoundNotWritable{beyond->first, error::RoundProblem::Date, layout::kLastDatedRound});
        const std::uint32_t last = inputs.round_dates().rbegin()->first;
        for (std::uint32_t round = 1; round <= last; ++round) options.round_dates.push_back(inputs.round_date(round));
    }
    if (inputs.time_control_code()) options.time_control = inputs.time_control_code()->text();
    options.supplied_records = info_records(tournament.info());
    if (federation) options.national_rating_federation = tournament.info().national_rating_federation;

    const std::vector<PlayerInfo> players = tournament.players();
    options.players.reserve(players.size());
    for (const PlayerInfo& player : players) {
        const auto& details = player.details;
        if (federation && details.national_rating)
            options.national_ratings.emplace_back(player.tpn.value(), *details.national_rating);
        options.players.push_back(PlayerDetails{
            details.sex.value_or(""),
            details.title ? std::string(details.title->code()) : std::string(),
            names::written(details),
            details.international_rating ? fmt::format("{}", *details.international_rating) : std::string(),
            details.federation.value_or(""),
            details.fide_id.value_or(""),
            details.birth_date.value_or(""),
            player.tpn.value(),
        });
    }
    return options;
}

Result<TrfFile, MapError> export_file(const Tournament& tournament, const ExportOptions& options) {
    const Snapshot& snapshot = tournament.snapshot();
    if (!(snapshot.layout() == quorvane_core::chess::snapshot::chess_layout())) return fail(map_case::NotChessLayout{});
    TRY(check_recorded_rounds(snapshot));
    TRY(check_supplied(options));
    for (const Enrolment& enrolment : snapshot.enrolments())
        if (enrolment.pairing_number.value() > kLargestStartingRank)
            return fail(map_case::IdentifierOutOfRange{enrolment.participant.value()});

    Rounds rounds(snapshot, options.settings.scoring);
    for (const auto& record : snapshot.rounds()) TRY(rounds.add(record));

    TrfFile file;
    for (TournamentRecord& record : TRY(tournament_records(options))) file.records.emplace_back(std::move(record));

    std::map<std::uint32_t, const PlayerDetails*> details;
    for (const PlayerDetails& player : options.players) details.emplace(player.starting_rank, &player);
    const std::vector<std::uint32_t> by_points = ranks_by_points(rounds.totals());
    std::vector<std::size_t> order(snapshot.enrolments().size());
    for (std::size_t at = 0; at < order.size(); ++at) order[at] = at;
    std::ranges::sort(order, {}, [&](std::size_t at) { return snapshot.enrolments()[at].pairing_number.value(); });
    for (std::size_t at : order) {
        PlayerRecord player;
        player.starting_rank = snapshot.enrolments()[at].pairing_number.value();
        if (auto found = details.find(player.starting_rank); found != details.end()) {
            const PlayerDetails& texts = *found->second;
            player.sex = texts.sex;
            player.title = texts.title;
            player.name = texts.name;
            player.rating = texts.rating;
            player.federation = texts.federation;
            player.fide_number = texts.fide_number;
            player.birth_date = texts.birth_date;
        }
        player.points = rounds.totals()[at];
        player.rank = by_points[at];
        if (options.ranks)
            if (auto ranked = options.ranks->find(player.starting_rank); ranked != options.ranks->end())
                player.rank = ranked->second;
        player.rounds = rounds.blocks(at);
        while (!player.rounds.empty() && player.rounds.back().empty()) player.rounds.pop_back();
        TRY(check_writable(player, snapshot.enrolments()[at].participant.value()));
        file.records.emplace_back(std::move(player));
    }

    if (options.national_rating_federation && !options.national_ratings.empty())
        for (const auto& [rank, rating] : options.national_ratings)
            file.records.emplace_back(record::OtherRecord{*options.national_rating_federation,
                                                          fmt::format("{:>4}{:40}{:>4}", rank, "", rating)});

    if (auto next = snapshot.next_round(); next.ok()) {
        const std::uint32_t round = next.value().value();
        std::vector<std::uint32_t> ranks;
        for (const Enrolment* enrolment : not_playing(snapshot, round)) ranks.push_back(enrolment->pairing_number.value());
        if (!ranks.empty() && within_schedule(options.settings, round))
            file.records.emplace_back(ByeRecord{ByeType::Z, round, std::move(ranks)});
    }
    return file;
}

namespace {

/// Whether a file of the tournament keeps every round without a game with its kind and points
/// when its record 162 gives the letter A: it writes no zero-point bye as Z, no late entrant's
/// missed round as Z worth other points, and no withdrawn participant, each of which a reader
/// would count as an absence worth the A points.
bool keeps_absences(const Tournament& tournament, const coming::ComingRounds& coming) {
    return coming.zero_byes.empty() &&
           std::ranges::none_of(coming.entries, [](const auto& entry) { return entry.second.missed.has_value(); }) &&
           std::ranges::none_of(tournament.snapshot().enrolments(),
                                [](const Enrolment& enrolment) { return enrolment.withdrawal_round.has_value(); });
}

/// The file and notices of the tournament with these options and its rounds to come under them.
Result<TrfExport, MapError> written_with(const Tournament& tournament, const ExportOptions& options,
                                         const coming::ComingRounds& coming) {
    TrfFile file = TRY(export_file(tournament, options));
    const std::uint32_t next = tournament.next_round().value();
    std::erase_if(file.records, [&](const record::Record& any) {
        const auto* bye = std::get_if<ByeRecord>(&any);
        return bye != nullptr && bye->round == next;
    });
    for (const auto& [round, types] : coming.byes)
        for (ByeType type : {ByeType::F, ByeType::H, ByeType::Z}) {
            const auto& ranks = types[static_cast<std::size_t>(type)];
            if (!ranks.empty()) file.records.emplace_back(ByeRecord{type, round, {ranks.begin(), ranks.end()}});
        }
    // A tournament without anything a record states (no player, no setting, no information)
    // is written as its name record alone, empty: the import refuses an empty file, and this
    // one reads back as the same tournament.
    if (file.records.empty()) file.records.emplace_back(header("012", ""));
    return TrfExport{std::move(file),
                     notices::export_notices(tournament, options.ranks, coming, options.settings.scoring)};
}

}  // namespace

Result<TrfExport, MapError> export_tournament(const Tournament& tournament) {
    // What no file can hold is refused before the file is built: a date without columns (by the
    // options), games after the last round a player record holds, a bye or absence in a round no
    // bye record names.
    const ExportOptions options = TRY(ExportOptions::of_tournament(tournament));
    TRY(check_recorded_rounds(tournament.snapshot()));
    // The letter A of record 162 is what a reader counts for every round the file shows without a
    // game and without a bye (an absence, recorded or announced, a round before a late entry) and
    // for a forfeit loss. It is written when an absence and a missed round are worth the same
    // points other than 0, and the file then keeps every bye and absence with its kind and
    // points; otherwise the file goes without it, and the notices name what a reader counts
    // otherwise.
    namespace parameters = quorvane_core::systems::swiss::common::parameters;
    auto absence = tournament.points_parameter(parameters::kAbsencePoints);
    auto missed = tournament.points_parameter(parameters::kLateEntryMissedRoundPoints);
    if (absence.ok() && missed.ok() && absence.value() == missed.value() && !options.settings.scoring.a &&
        absence.value() != options.settings.scoring.absent()) {
        ExportOptions with_absence = options;
        with_absence.settings.scoring.a = absence.value();
        const auto coming = coming::of_tournament(tournament, with_absence.settings.scoring,
                                                  with_absence.settings.number_of_rounds);
        if (coming.ok() && keeps_absences(tournament, coming.value()))
            if (auto written = written_with(tournament, with_absence, coming.value()); written.ok())
                return std::move(written).value();
    }
    const coming::ComingRounds coming =
        TRY(coming::of_tournament(tournament, options.settings.scoring, options.settings.number_of_rounds));
    return written_with(tournament, options, coming);
}

}  // namespace quorvane_trf::map::exporting
