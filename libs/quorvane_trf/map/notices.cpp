#include "quorvane_trf/map/notices.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "quorvane_application/standings/ranking.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_trf/map/names.hpp"

namespace quorvane_trf::map::notices {

namespace {

using quorvane_application::types::PlayerInfo;
using quorvane_application::types::Round;

/// The rounds recorded: the round before the next one.
std::uint32_t played(const Tournament& tournament) { return tournament.next_round().value() - 1; }

ExportNotice title_not_exported(const PlayerInfo& player, const std::string& title) {
    return {"TRF_TITLE_NOT_EXPORTED",
            fmt::format("player {}: the title {} is none of TRF's codes and is written as no title", player.tpn.value(),
                        quorvane_application::text::quoted(title)),
            {Argument::participant("player", player.player.value()), Argument::text("title", title)}};
}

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

constexpr std::string_view kWrittenWords[] = {"bye", "absence"};

// A file has no absence worth points: one is written as the bye worth as much, which reads back
// as a requested bye, or, when no bye is, as an absence worth the Z points.
ExportNotice absence_points_not_exported(const PlayerInfo& player, const coming::AbsenceWritten& absence) {
    const bool as_bye = absence.written != coming::ByeType::Z;
    const char letter = absence.written == coming::ByeType::F ? 'F' : as_bye ? 'H' : 'Z';
    const std::string how =
        as_bye ? fmt::format("as the bye {} of the same points, since TRF-2026 has no absence worth points, and a "
                             "program reading the file takes it as a requested bye",
                             letter)
               : fmt::format("as Z, since no bye of the file is worth {}, and a program reading the file takes it as "
                             "an absence worth {}",
                             absence.points.display(), absence.read.display());
    return {"TRF_ABSENCE_POINTS_NOT_EXPORTED",
            fmt::format("player {}: the absence from round {} worth {} is written {}", player.tpn.value(),
                        absence.round, absence.points.display(), how),
            {Argument::participant("player", player.player.value()), Argument::integer("round", absence.round),
             Argument::points("points", absence.points.numerator(), absence.points.denominator()),
             Argument::text("letter", std::string(1, letter)),
             Argument::keyword("written", as_bye ? "bye" : "absence", kWrittenWords),
             Argument::points("read", absence.read.numerator(), absence.read.denominator())}};
}

ExportNotice withdrawal_not_exported(const PlayerInfo& player, Round round) {
    return {"TRF_WITHDRAWAL_NOT_EXPORTED",
            fmt::format("player {}: the withdrawal from round {} on is not written: TRF-2026 has no record for it, "
                        "and a program reading the file takes the player as playing on",
                        player.tpn.value(), round.value()),
            {Argument::participant("player", player.player.value()), Argument::integer("round", round.value())}};
}

ExportNotice setting_not_exported(std::string_view setting, const std::string& description) {
    return {"TRF_STANDINGS_SETTING_NOT_EXPORTED",
            fmt::format("{} is not written: TRF-2026 has no record for {}", setting, description),
            {Argument::parameter("setting", setting)}};
}

ExportNotice pairing_record_not_exported(std::uint32_t round, const std::vector<std::uint64_t>& games) {
    return {"TRF_PAIRING_RECORD_NOT_EXPORTED",
            fmt::format("round {}: TRF-2026 cannot state that it was paired with results missing (game{} {} read as "
                        "adjourned for its pairing); a pairings checker that reads this file re-pairs it from the "
                        "final results and may report it as different",
                        round, games.size() == 1 ? "" : "s", fmt::join(games, ", ")),
            {Argument::integer("round", round), Argument::ints("games", games)}};
}

}  // namespace

std::optional<Ranks> standings_ranks(const Tournament& tournament) {
    const std::uint32_t round = played(tournament);
    if (round == 0) return std::nullopt;
    auto standings = quorvane_application::standings::ranking::standings(tournament, Round::make(round).value());
    if (!standings.ok()) return std::nullopt;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    pairs.reserve(standings.value().rows.size());
    for (const auto& row : standings.value().rows) {
        const auto* enrolment = tournament.enrolment(row.participant.value());
        if (enrolment == nullptr) return std::nullopt;
        pairs.emplace_back(enrolment->pairing_number.value(), row.rank);
    }
    std::ranges::stable_sort(pairs, {}, &std::pair<std::uint32_t, std::uint32_t>::first);
    Ranks ranks;
    for (const auto& [number, rank] : pairs) ranks.insert_or_assign(number, rank);
    return ranks;
}

bool valid_national_rating_federation(const Tournament& tournament) {
    const std::optional<std::string>& federation = tournament.info().national_rating_federation;
    return federation && quorvane_application::text::three_capitals(*federation);
}

std::vector<ExportNotice> export_notices(const Tournament& tournament, const std::optional<Ranks>& ranks,
                                         const coming::ComingRounds& coming) {
    std::vector<ExportNotice> notices;
    std::map<std::uint64_t, std::vector<const coming::AbsenceWritten*>> absences;
    for (const coming::AbsenceWritten& absence : coming.absences) absences[absence.participant].push_back(&absence);
    const bool federation = valid_national_rating_federation(tournament);
    std::vector<PlayerInfo> players = tournament.players();
    std::ranges::stable_sort(players, {}, [](const PlayerInfo& player) { return player.tpn.value(); });
    for (const PlayerInfo& player : players) {
        if (player.details.title_text) notices.push_back(title_not_exported(player, *player.details.title_text));
        const std::string written = names::written(player.details);
        if (names::NameParts read = names::read(written);
            read != names::NameParts{player.details.surname, player.details.given_name})
            notices.push_back(name_not_kept(player, written, read));
        if (player.details.national_rating && !federation)
            notices.push_back(national_rating_not_exported(player, *player.details.national_rating,
                                                           tournament.info().national_rating_federation));
        if (auto entry = coming.entries.find(player.player.value()); entry != coming.entries.end())
            notices.push_back(late_entry_not_exported(player, entry->second));
        if (player.withdrawal) notices.push_back(withdrawal_not_exported(player, *player.withdrawal));
        if (auto written = absences.find(player.player.value()); written != absences.end())
            for (const coming::AbsenceWritten* absence : written->second)
                notices.push_back(absence_points_not_exported(player, *absence));
    }

    const auto& standings = tournament.standings_settings();
    if (standings.sequence) {
        using quorvane_application::standings::settings::RemainingTies;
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

    const std::uint32_t last = played(tournament);
    for (const auto& [round, record] : tournament.pairing_records()) {
        if (round.value() > last || record.read_as_adjourned().empty()) continue;
        std::vector<std::uint64_t> games;
        for (const auto& game : record.read_as_adjourned()) games.push_back(game.game.value());
        notices.push_back(pairing_record_not_exported(round.value(), games));
    }
    return notices;
}

}  // namespace quorvane_trf::map::notices
