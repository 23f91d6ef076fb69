/*
 * Finds what a tournament loses when it is written as a TRF file and words each loss as a notice
 * with a code, a message and typed arguments. The small builders only word a loss; export_notices
 * decides which losses occur and fixes their order: the players by starting rank, then the
 * settings and inputs, then the rounds. It compares the tournament with the scoring and the coming
 * rounds already chosen for the file, so these and the ranks from standings_ranks have to come
 * from the same state of the tournament.
 */
#include "quorvane_trf/map/notices.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/starting_list/settings.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_core/domain/participation.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/map/names.hpp"

namespace quorvane_trf::map::notices {

namespace {

using quorvane_application::starting_list::settings::RenumberingRecord;
using quorvane_application::types::PlayerInfo;
using quorvane_application::types::Round;
using quorvane_core::domain::points::Points;
using rounds::TrfScoring;

/// The rounds recorded: the round before the next one.
std::uint32_t played(const Tournament& tournament) { return tournament.next_round().value() - 1; }

// The message names the player by pairing number, the number the file uses, while the argument
// carries the participant identifier. The other player notices below do the same, so the two
// numbers must not be swapped.
ExportNotice title_not_exported(const PlayerInfo& player, const std::string& title) {
    return {"TRF_TITLE_NOT_EXPORTED",
            fmt::format("player {}: the title {} is none of TRF's codes and is written as no title", player.tpn.value(),
                        quorvane_application::text::quoted(title)),
            {Argument::participant("player", player.player.value()), Argument::text("title", title)}};
}

// The caller passes the result of reading the written text back, so the notice shows exactly what
// is lost. A surname "Lee, Jr" with the given name "Ann" is written "Lee, Jr, Ann" and reads back
// as the surname "Lee" and the given name "Jr, Ann".
ExportNotice name_not_kept(const PlayerInfo& player, const std::string& written, const names::NameParts& read) {
    using quorvane_application::text::quoted;
    return {"TRF_NAME_NOT_KEPT",
            fmt::format("player {}: the name is written as {}, which reads back as the surname {} and the given "
                        "name {}",
                        player.tpn.value(), quoted(written), quoted(read.surname), quoted(read.given_name)),
            {Argument::participant("player", player.player.value()), Argument::text("written", written),
             Argument::text("surname", read.surname), Argument::text("given_name", read.given_name)}};
}

ExportNotice national_rating_not_exported(const PlayerInfo& player, std::uint32_t rating,
                                          const std::optional<std::string>& federation) {
    std::vector<Argument> arguments{Argument::participant("player", player.player.value()),
                                    Argument::integer("rating", rating)};
    // The caller comes here when the federation is missing or is not three capital letters. The
    // argument is added in the second case alone, so its absence tells a consumer that the
    // information names no federation.
    if (federation) arguments.push_back(Argument::text("federation", *federation));
    return {"TRF_NATIONAL_RATING_NOT_EXPORTED",
            fmt::format("player {}: the national rating {} is not written: the tournament names no federation of "
                        "national ratings of three capital letters",
                        player.tpn.value(), rating),
            std::move(arguments)};
}

// A file has no record of the round a player entered in: a player record holds a block for every
// round from the first, and the file shows the rounds before the entry without a game, recorded
// ones in the blocks and coming ones in 240 records, as far as it names rounds.
ExportNotice late_entry_not_exported(const PlayerInfo& player, const coming::EntryWritten& written) {
    // The last round shown is a value of its own and not the entry less one, because the file may
    // stop naming rounds before the entry. An entry in round 4 with last 3 gives "rounds 1 to 3";
    // with last 1 the wording turns to the singular.
    const bool one = written.last == 1;
    const std::string rounds = one ? "round 1" : fmt::format("rounds 1 to {}", written.last);
    return {"TRF_LATE_ENTRY_NOT_EXPORTED",
            fmt::format("player {}: the entry in round {} is not written: TRF-2026 has no record for it; the file "
                        "shows the player without a game in {}, and a program reading the file takes the player as "
                        "entered in round 1 and not playing in {}",
                        player.tpn.value(), written.entry, rounds, one ? "that round" : "those rounds"),
            {Argument::participant("player", player.player.value()), Argument::integer("round", written.entry),
             Argument::integer("last", written.last)}};
}

// The Z the file writes for the coming rounds before the entry is worth other points than a
// missed round, since no bye is worth as much: a program reading the file takes them as absences
// worth the Z points.
ExportNotice missed_round_points_not_exported(const PlayerInfo& player, const coming::EntryWritten& written,
                                              const coming::MissedWritten& missed) {
    const std::string points = missed.points.display();
    // The span runs from the first coming round the entrant misses to the last one the file shows.
    // With first 4, last 5 and an entry in round 6 the text speaks of the rounds 4 to 5; with
    // first and last both 5 it speaks of one round.
    const bool one = missed.first == written.last;
    const std::string what =
        one ? fmt::format("round {} missed before the entry in round {}, worth {}, is written as Z", missed.first,
                          written.entry, points)
            : fmt::format("the rounds {} to {} missed before the entry in round {}, worth {} each, are written as Z",
                          missed.first, written.last, written.entry, points);
    // The arguments carry points as numerator and denominator, so that a half stays exact; the
    // displayed form serves the message. "points" is what the tournament gives for the round,
    // "read" what a program reading the file gives.
    return {"TRF_MISSED_ROUND_POINTS_NOT_EXPORTED",
            fmt::format("player {}: {}, since no bye of the file is worth {}, and a program reading the file takes {} "
                        "worth {}",
                        player.tpn.value(), what, points, one ? "it as an absence" : "them as absences",
                        missed.read.display()),
            {Argument::participant("player", player.player.value()), Argument::integer("round", written.entry),
             Argument::integer("first", missed.first), Argument::integer("last", written.last),
             Argument::points("points", missed.points.numerator(), missed.points.denominator()),
             Argument::points("read", missed.read.numerator(), missed.read.denominator())}};
}

// The words the keyword argument of the next notice chooses from. Both outcomes of that choice are
// listed, so a further outcome needs its word here as well.
constexpr std::string_view kWrittenWords[] = {"bye", "absence"};

// A file has no absence worth points: one is written as the bye worth as much, which reads back
// as a requested bye, or, when no bye is, as an absence worth the Z points.
ExportNotice absence_points_not_exported(const PlayerInfo& player, const coming::AbsenceWritten& absence) {
    // Anything other than Z counts as a bye, and anything that is neither F nor Z gets the letter
    // H. The choice therefore relies on F, H and Z being the bye types there are; another type
    // would be reported as H.
    const bool as_bye = absence.written != coming::ByeType::Z;
    const char letter = absence.written == coming::ByeType::F ? 'F' : as_bye ? 'H' : 'Z';
    const std::string how =
        as_bye ? fmt::format("as the bye {} of the same points, since TRF-2026 has no absence worth points, and a "
                             "program reading the file takes it as a requested bye",
                             letter)
               : fmt::format("as Z, since no bye of the file is worth {}, and a program reading the file takes it as "
                             "an absence worth {}",
                             absence.points.display(), absence.read.display());
    // An absence worth 1/2 where H is worth 1/2 is reported with letter H, written "bye" and read
    // 1/2. One worth 1/4 that no bye matches is reported with letter Z, written "absence" and, as
    // read, the points of Z.
    return {"TRF_ABSENCE_POINTS_NOT_EXPORTED",
            fmt::format("player {}: the absence from round {} worth {} is written {}", player.tpn.value(),
                        absence.round, absence.points.display(), how),
            {Argument::participant("player", player.player.value()), Argument::integer("round", absence.round),
             Argument::points("points", absence.points.numerator(), absence.points.denominator()),
             Argument::text("letter", std::string(1, letter)),
             Argument::keyword("written", as_bye ? "bye" : "absence", kWrittenWords),
             Argument::points("read", absence.read.numerator(), absence.read.denominator())}};
}

// Z is the letter of a round known in advance not to be played: a zero-point bye written so reads
// back as an absence.
ExportNotice zero_point_bye_not_exported(const PlayerInfo& player, std::uint32_t round) {
    return {"TRF_ZERO_POINT_BYE_NOT_EXPORTED",
            fmt::format("player {}: the zero-point bye of round {} is written as Z, the letter of a round known in "
                        "advance not to be played, and a program reading the file takes it as an absence",
                        player.tpn.value(), round),
            {Argument::participant("player", player.player.value()), Argument::integer("round", round)}};
}

// The Z that a withdrawn participant may get in the bye records covers the next round alone, so it
// does not tell a reading program that the withdrawal lasts.
ExportNotice withdrawal_not_exported(const PlayerInfo& player, Round round) {
    return {"TRF_WITHDRAWAL_NOT_EXPORTED",
            fmt::format("player {}: the withdrawal from round {} on is not written: TRF-2026 has no record for it, "
                        "and a program reading the file takes the player as playing on",
                        player.tpn.value(), round.value()),
            {Argument::participant("player", player.player.value()), Argument::integer("round", round.value())}};
}

// The description completes the sentence "no record for ...", so callers pass a noun phrase
// without a full stop. The setting is both the subject of the message and the parameter argument.
ExportNotice setting_not_exported(std::string_view setting, const std::string& description) {
    return {"TRF_STANDINGS_SETTING_NOT_EXPORTED",
            fmt::format("{} is not written: TRF-2026 has no record for {}", setting, description),
            {Argument::parameter("setting", setting)}};
}

// A file has no record of the points of an absence or of a missed round: a program reading it
// counts such a round by the letter Z.
ExportNotice scoring_setting_not_exported(std::string_view setting, std::string_view what, std::string_view counted,
                                          Points points, Points read) {
    // The two phrases fill different places: the first follows "the points of", the second follows
    // "counts". For a late entrant they are "a round a late entrant missed" and "such a round",
    // which keeps the sentence from repeating itself.
    return {"TRF_SCORING_SETTING_NOT_EXPORTED",
            fmt::format("{} is not written: TRF-2026 has no record for the points of {}, {}, and a program reading the "
                        "file counts {} as {}",
                        setting, what, points.display(), counted, read.display()),
            {Argument::parameter("setting", setting),
             Argument::points("points", points.numerator(), points.denominator()),
             Argument::points("read", read.numerator(), read.denominator())}};
}

// The list must not be empty, since the message names the games; export_notices skips records
// without any. One game reads "game 7", two read "games 7, 9".
ExportNotice pairing_record_not_exported(std::uint32_t round, const std::vector<std::uint64_t>& games) {
    return {"TRF_PAIRING_RECORD_NOT_EXPORTED",
            fmt::format("round {}: TRF-2026 cannot state that it was paired with results missing (game{} {} read as "
                        "adjourned for its pairing); a pairings checker that reads this file re-pairs it from the "
                        "final results and may report it as different",
                        round, games.size() == 1 ? "" : "s", fmt::join(games, ", ")),
            {Argument::integer("round", round), Argument::ints("games", games)}};
}

// A file holds the pairings and not who made them: a pairings checker pairs the round again by the
// rules and finds the arbiter's override a different pairing.
ExportNotice override_not_exported(const quorvane_application::services::manual::override_record::OverrideRecord& record) {
    return {"TRF_OVERRIDE_NOT_EXPORTED",
            fmt::format("round {}: the arbiter's override paired it otherwise than the FIDE Dutch pairing (reason {}); "
                        "TRF-2026 has no record for an override, so a pairings checker that reads this file re-pairs "
                        "it and may report it as different",
                        record.round.value(), record.reason_code),
            {Argument::integer("round", record.round.value()), Argument::text("reason", record.reason_code)}};
}

// The words the reason argument below chooses from, to be kept in step with what settings::word
// gives. The message tests for Correction alone and words any other reason as late entries, so a
// new reason has to be added in both places.
constexpr std::string_view kReasonWords[] = {"correction", "late_entries"};

// The file holds the pairing numbers in force alone: a checker pairs the rounds before a
// renumbering with numbers they were not paired with.
ExportNotice renumbering_not_exported(const RenumberingRecord& renumbering) {
    using quorvane_application::starting_list::settings::RenumberingReason;
    // The renumbering concerns the rounds up to and including this one: after round 3 the text
    // names rounds 1 to 3, after round 1 just that round, with the pronouns changed to match.
    const std::uint32_t round = renumbering.after_round;
    const bool one = round == 1;
    return {"TRF_RENUMBERING_NOT_EXPORTED",
            fmt::format("after round {} the pairing numbers were changed {}; TRF-2026 holds only the numbers in force, "
                        "so a pairings checker that reads this file re-pairs {} with them and may report {} as "
                        "different",
                        round,
                        renumbering.reason == RenumberingReason::Correction ? "by a correction of the starting list"
                                                                              : "for late entries",
                        one ? "round 1" : fmt::format("rounds 1 to {}", round), one ? "it" : "them"),
            {Argument::integer("round", round),
             Argument::keyword("reason", quorvane_application::starting_list::settings::word(renumbering.reason),
                               kReasonWords)}};
}

/// A bye or absence of a round that a program reading the file takes as another kind: an absence
/// written as the bye of the same points, or a zero-point bye written as Z.
struct KindWritten {
    // Held beside the absence, which has a round too, because a zero-point bye has no such record.
    // It is also the key by which the two kinds are sorted together.
    std::uint32_t round;
    std::optional<coming::AbsenceWritten> absence;  // none: a zero-point bye
};

/// By participant, the byes and absences of the recorded rounds and of the coming ones that a
/// program reading the file takes as another kind, each participant's by round. A recorded round
/// writes each by the letter worth its points (the export refuses one no letter is worth): an
/// absence worth a bye's points as that bye, a requested bye worth the Z points as Z.
std::map<std::uint64_t, std::vector<KindWritten>> kinds_written(const Tournament& tournament,
                                                                const coming::ComingRounds& coming,
                                                                const TrfScoring& scoring) {
    using quorvane_core::domain::participation::ParticipationKind;
    // Keyed by participant identifier, so that export_notices can look up a player's entries while
    // it walks the players in another order, that of their starting ranks.
    std::map<std::uint64_t, std::vector<KindWritten>> written;
    for (const auto& record : tournament.snapshot().rounds()) {
        const std::uint32_t round = record.round().value();
        for (const auto& participation : record.participations()) {
            const std::uint64_t participant = participation.participant.value();
            const Points points = participation.points;
            if (participation.kind.kind() == ParticipationKind::Kind::Absence) {
                // The order matters where two letters are worth the same points: a round without
                // play tries Z first, a requested bye tries Z last. Asking with the other order
                // could name a letter that the round block does not hold.
                const auto letter = rounds::bye_code(points, rounds::ByeOrder::WithoutPlay, scoring);
                const auto type = letter ? rounds::bye_type_of(*letter) : std::nullopt;
                // An absence written as Z reads back as an absence and needs no notice. With Z
                // worth 0 and H worth 1/2, an absence worth 0 is passed over and one worth 1/2 is
                // kept as H. The points stand twice in the entry because the bye is worth exactly
                // as much, so what is read equals what was given.
                if (type && *type != coming::ByeType::Z)
                    written[participant].push_back(
                        {round, coming::AbsenceWritten{participant, round, points, *type, points}});
            } else if (participation.kind.kind() == ParticipationKind::Kind::RequestedBye &&
                       rounds::bye_code(points, rounds::ByeOrder::Requested, scoring) == record::EntryResult::Z) {
                // Reached when the points match Z and neither F nor H, for instance a requested
                // bye worth 0 with the letters at 1, 1/2 and 0. It is stored without an absence,
                // which marks it as a zero-point bye.
                written[participant].push_back({round, std::nullopt});
            }
        }
    }
    // The coming rounds bring their absences and zero-point byes already judged, and both lists
    // are taken over without another test. An entry that would read back as what it was must not
    // be in them, or it would raise a needless notice.
    for (const coming::AbsenceWritten& absence : coming.absences)
        written[absence.participant].push_back({absence.round, absence});
    for (const coming::ZeroByeWritten& bye : coming.zero_byes)
        written[bye.participant].push_back({bye.round, std::nullopt});
    // The absences of the coming rounds are appended before the zero-point byes, so an absence in
    // round 8 would stand before a bye in round 7 without this sort.
    for (auto& [participant, list] : written) std::ranges::stable_sort(list, {}, &KindWritten::round);
    return written;
}

}  // namespace

// Gives the ranks of all rows or none: there is no result before the first recorded round, when
// the standings cannot be computed, or when a row's participant has no enrolment. The caller must
// treat the missing result as ranking by points and not as an error.
std::optional<Ranks> standings_ranks(const Tournament& tournament) {
    const std::uint32_t round = played(tournament);
    // This test has to come first: the round number is turned into a Round below and its value
    // taken without a check, which relies on the number being at least 1.
    if (round == 0) return std::nullopt;
    auto standings = quorvane_application::standings::ranking::standings(tournament, Round::make(round).value());
    if (!standings.ok()) return std::nullopt;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    pairs.reserve(standings.value().rows.size());
    for (const auto& row : standings.value().rows) {
        // The standings name participants by identifier while the file names them by pairing
        // number, so each row is translated through its enrolment.
        const auto* enrolment = tournament.enrolment(row.participant.value());
        if (enrolment == nullptr) return std::nullopt;
        pairs.emplace_back(enrolment->pairing_number.value(), row.rank);
    }
    // The stable sort leaves rows of one pairing number in standings order, so the later row's
    // rank would replace the earlier one's in the loop below.
    std::ranges::stable_sort(pairs, {}, &std::pair<std::uint32_t, std::uint32_t>::first);
    Ranks ranks;
    for (const auto& [number, rank] : pairs) ranks.insert_or_assign(number, rank);
    return ranks;
}

// A missing federation and a malformed one give the same answer. The presence test comes first,
// because the text of an empty optional must not be read.
bool valid_national_rating_federation(const Tournament& tournament) {
    const std::optional<std::string>& federation = tournament.info().national_rating_federation;
    return federation && quorvane_application::text::three_capitals(*federation);
}

// The ranks, the coming rounds and the scoring are taken as given and not worked out again here.
// The notices therefore describe the file correctly only when the same three values were used to
// write it.
std::vector<ExportNotice> export_notices(const Tournament& tournament, const std::optional<Ranks>& ranks,
                                         const coming::ComingRounds& coming, const TrfScoring& scoring) {
    std::vector<ExportNotice> notices;
    const std::map<std::uint64_t, std::vector<KindWritten>> kinds = kinds_written(tournament, coming, scoring);
    const bool federation = valid_national_rating_federation(tournament);
    std::vector<PlayerInfo> players = tournament.players();
    // Sorts the local list by pairing number, so the player notices follow the order of the player
    // records. For one player the order is fixed too: title, name, national rating, late entry,
    // withdrawal, then byes and absences by round.
    std::ranges::stable_sort(players, {}, [](const PlayerInfo& player) { return player.tpn.value(); });
    for (const PlayerInfo& player : players) {
        if (player.details.title_text) notices.push_back(title_not_exported(player, *player.details.title_text));
        // The loss is found by writing the name and reading it back, not by listing the awkward
        // cases. A change to either function in names is thus followed here without a change to
        // this test.
        const std::string written = names::written(player.details);
        if (names::NameParts read = names::read(written);
            read != names::NameParts{player.details.surname, player.details.given_name})
            notices.push_back(name_not_kept(player, written, read));
        if (player.details.national_rating && !federation)
            notices.push_back(national_rating_not_exported(player, *player.details.national_rating,
                                                           tournament.info().national_rating_federation));
        // The entries are keyed by participant identifier, not by pairing number. The notice on
        // points is nested because it needs the entry's rounds: a late entrant gets one notice,
        // and a second when the Z of the coming rounds is worth other points than a missed round.
        if (auto entry = coming.entries.find(player.player.value()); entry != coming.entries.end()) {
            notices.push_back(late_entry_not_exported(player, entry->second));
            if (entry->second.missed)
                notices.push_back(missed_round_points_not_exported(player, entry->second, *entry->second.missed));
        }
        if (player.withdrawal) notices.push_back(withdrawal_not_exported(player, *player.withdrawal));
        if (auto written = kinds.find(player.player.value()); written != kinds.end())
            for (const KindWritten& kind : written->second)
                notices.push_back(kind.absence ? absence_points_not_exported(player, *kind.absence)
                                               : zero_point_bye_not_exported(player, kind.round));
    }

    // A program reading the file counts an absence, and a round before a late entrant's entry
    // (which it takes as an absence), by the letter Z.
    namespace parameters = quorvane_core::systems::swiss::common::parameters;
    // One row per setting whose points the file can state through Z alone: the parameter and the
    // two phrases for its message.
    const struct {
        quorvane_core::rules::config::parameter::ParameterId parameter;
        std::string_view what;
        std::string_view counted;
    } settings[] = {{parameters::kAbsencePoints, "an absence", "an absence"},
                    {parameters::kLateEntryMissedRoundPoints, "a round a late entrant missed", "such a round"}};
    // With both settings at 1/2 and Z also worth 1/2 nothing is lost and no notice is given; with
    // Z worth 0 both are reported. A parameter that cannot be read is passed over without a
    // notice.
    for (const auto& [parameter, what, counted] : settings)
        if (auto points = tournament.points_parameter(parameter); points.ok() && points.value() != scoring.absent())
            notices.push_back(
                scoring_setting_not_exported(parameter.text(), what, counted, points.value(), scoring.absent()));

    // The settings in this block are reported when a tie-break sequence is set; without one the
    // points rank the players.
    const auto& standings = tournament.standings_settings();
    if (standings.sequence) {
        using quorvane_application::standings::settings::RemainingTies;
        // Before the first recorded round there are no standings, so missing ranks are no loss
        // then. From round 1 on they mean that the standings could not be computed.
        const std::uint32_t round = played(tournament);
        if (round >= 1 && !ranks)
            notices.push_back({"TRF_RANKS_BY_POINTS_ONLY",
                               fmt::format("the standings after round {} cannot be computed yet: the ranks follow "
                                           "the points alone",
                                           round),
                               {Argument::integer("round", round)}});
        if (standings.unrated_rating)
            notices.push_back(setting_not_exported(
                "tiebreak.unrated.rating", fmt::format("the rating {} for unrated participants", *standings.unrated_rating)));
        if (standings.remaining_ties == RemainingTies::Shared)
            notices.push_back(
                setting_not_exported("tiebreak.remaining_ties", "the rule that ties the sequence leaves are shared"));
        if (!standings.drawings_of_lots.empty())
            notices.push_back(
                setting_not_exported("tiebreak.lots.order", "a drawing of lots; the ranks written follow it"));
    }

    if (tournament.report_inputs().rating_list())
        notices.push_back({"TRF_REPORT_INPUT_NOT_EXPORTED",
                           "report.rating_list is not written: TRF-2026 has no record for the rating list the "
                           "tournament is reported for",
                           {Argument::parameter("input", "report.rating_list")}});

    // The tournament can hold a pairing record or an override for a round that is not recorded
    // yet. With five rounds recorded the limit is 5, and one for round 6 is passed over, since the
    // file has no pairings of that round.
    const std::uint32_t last = played(tournament);
    for (const auto& [round, record] : tournament.pairing_records()) {
        if (round.value() > last || record.read_as_adjourned().empty()) continue;
        std::vector<std::uint64_t> games;
        for (const auto& game : record.read_as_adjourned()) games.push_back(game.game.value());
        notices.push_back(pairing_record_not_exported(round.value(), games));
    }
    for (const auto& record : tournament.overrides())
        if (record.round.value() <= last) notices.push_back(override_not_exported(record));
    // No round limit is applied here, unlike for the pairing records and overrides above; the
    // notices follow the order in which the renumberings are stored.
    for (const RenumberingRecord& renumbering : tournament.starting_list_settings().renumberings)
        notices.push_back(renumbering_not_exported(renumbering));
    return notices;
}

}  // namespace quorvane_trf::map::notices
