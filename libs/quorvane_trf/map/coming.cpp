#include "quorvane_trf/map/coming.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/layout.hpp"

namespace quorvane_trf::map::coming {

namespace {

using quorvane_core::fail;
using quorvane_core::state::snapshot::Enrolment;
namespace map_case = error::map_case;

/// What a letter is worth by the scoring.
Points worth(ByeType type, const TrfScoring& scoring) {
    switch (type) {
        case ByeType::F: return scoring.win();
        case ByeType::H: return scoring.draw();
        case ByeType::Z: return scoring.absent();
    }
    quorvane_core::unreachable("a bye type outside its cases");
}

/// The letter a recorded round writes for a round without play worth these points; Z, worth
/// other points, when no letter is worth as much.
ByeType without_play(Points points, const TrfScoring& scoring) {
    const auto letter = rounds::bye_code(points, rounds::ByeOrder::WithoutPlay, scoring);
    if (!letter) return ByeType::Z;
    const std::optional<ByeType> type = rounds::bye_type_of(*letter);
    if (!type) throw quorvane_core::Defect("a bye letter is F, H or Z");
    return *type;
}

MapError round_not_writable(const Enrolment& enrolment, std::uint32_t round) {
    return map_case::PlayerNotWritable{enrolment.participant.value(), layout::kByeRound.label, layout::kByeRound.width,
                                       error::PlayerFieldProblem::RoundOutOfRange, round};
}

}  // namespace

Result<ComingRounds, MapError> of_tournament(const Tournament& tournament, const TrfScoring& scoring,
                                             std::optional<std::uint32_t> number_of_rounds) {
    namespace attendance = quorvane_application::commands::attendance;
    const std::uint32_t next = tournament.next_round().value();
    ComingRounds coming;
    auto list = [&](std::uint32_t round, ByeType type, const Enrolment& enrolment) {
        coming.byes[round][static_cast<std::size_t>(type)].push_back(enrolment.pairing_number.value());
    };

    std::set<std::pair<std::uint32_t, std::uint64_t>> announced;  // (round, participant)
    for (const auto& [key, announcement] : tournament.announcements()) {
        const std::uint32_t round = announcement.round.value();
        if (round < next) continue;
        const Enrolment* enrolment = tournament.enrolment(announcement.player.value());
        if (enrolment == nullptr) throw quorvane_core::Defect("an announcement names an enrolled participant");
        if (round > rounds::kMaxRounds) return fail(round_not_writable(*enrolment, round));
        announced.emplace(round, enrolment->participant.value());
        if (announcement.kind.bye) {
            ByeType type = ByeType::Z;
            if (*announcement.kind.bye == attendance::ByeValue::Full) type = ByeType::F;
            else if (*announcement.kind.bye == attendance::ByeValue::Half) type = ByeType::H;
            else coming.zero_byes.push_back({enrolment->participant.value(), round});
            list(round, type, *enrolment);
            continue;
        }
        // An absence as the round will record it: the letter worth its points, as the round's
        // block will be written once the round is played.
        const Points points = announcement.record.points;
        const ByeType type = without_play(points, scoring);
        list(round, type, *enrolment);
        if (type != ByeType::Z || points != scoring.absent())
            coming.absences.push_back({enrolment->participant.value(), round, points, type, worth(type, scoring)});
    }

    // The points of a round before a late entrant's entry and the letter written for it, read
    // once.
    std::optional<std::pair<Points, ByeType>> missed;
    auto missed_letter = [&]() -> Result<ByeType, MapError> {
        if (!missed) {
            using quorvane_core::systems::swiss::common::parameters::kLateEntryMissedRoundPoints;
            auto points = tournament.points_parameter(kLateEntryMissedRoundPoints);
            if (!points.ok())
                return fail(map_case::ConfigurationUnreadable{kLateEntryMissedRoundPoints.text(),
                                                              error::reason::kNotAPointsValue});
            missed.emplace(points.value(), without_play(points.value(), scoring));
        }
        return missed->second;
    };
    // The last round after the next one in which a record names a late entrant.
    const std::uint32_t last_named = std::min(number_of_rounds.value_or(rounds::kMaxRounds), rounds::kMaxRounds);
    const bool next_scheduled = !number_of_rounds || next <= *number_of_rounds;
    std::vector<const Enrolment*> by_rank;
    for (const Enrolment& enrolment : tournament.snapshot().enrolments()) by_rank.push_back(&enrolment);
    std::ranges::sort(by_rank, {}, [](const Enrolment* enrolment) { return enrolment->pairing_number.value(); });
    for (const Enrolment* enrolment : by_rank) {
        const std::uint64_t participant = enrolment->participant.value();
        const std::uint32_t entry = enrolment->entry_round.value();
        const bool withdrawn = enrolment->withdrawal_round && enrolment->withdrawal_round->value() <= next;
        // The recorded rounds before the entry show no game for the participant.
        std::uint32_t last = std::min(entry - 1, next - 1);
        // The first coming round the records name the entrant in by the missed-round points.
        std::optional<std::uint32_t> first_missed;
        if ((withdrawn || entry > next) && next_scheduled && !announced.contains({next, participant})) {
            if (next > rounds::kMaxRounds) return fail(round_not_writable(*enrolment, next));
            list(next, withdrawn ? ByeType::Z : TRY(missed_letter()), *enrolment);
            if (!withdrawn) {
                last = next;
                first_missed = next;
            }
        }
        // The later rounds before the entry, so that a program reading the file pairs the
        // entrant in none of them.
        for (std::uint64_t later = std::uint64_t{next} + 1; later < entry && later <= last_named; ++later) {
            const auto round = static_cast<std::uint32_t>(later);
            if (!announced.contains({round, participant})) {
                list(round, TRY(missed_letter()), *enrolment);
                if (!first_missed) first_missed = round;
            }
            last = round;
        }
        if (entry == 1) continue;
        EntryWritten written{entry, last, std::nullopt};
        // Z worth other points than a missed round: the rounds read back worth the Z points.
        if (first_missed && missed->second == ByeType::Z && missed->first != scoring.absent())
            written.missed = MissedWritten{*first_missed, missed->first, scoring.absent()};
        coming.entries.emplace(participant, written);
    }

    for (auto& [round, types] : coming.byes)
        for (std::vector<std::uint32_t>& ranks : types) {
            std::ranges::sort(ranks);
            ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
        }
    return coming;
}

}  // namespace quorvane_trf::map::coming
