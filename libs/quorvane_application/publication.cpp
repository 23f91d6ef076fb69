/*
 * Builds the published view in one pass over the recorded rounds, after checking the publication
 * time and reducing each player to what the settings allow. A map filled from the enrolled players
 * translates the player ids in games and participations into pairing numbers. The running totals
 * and a flag for whether each round so far was released are carried from one round to the next, so
 * the result depends on the rounds coming in ascending order. An invalid time or a total that does
 * not fit ends the build with an error and no partial view.
 */
#include "quorvane_application/publication.hpp"

#include <algorithm>

#include "quorvane_application/publication/settings.hpp"
#include "quorvane_application/queries/result_facts.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::publication {

namespace {

using quorvane_core::fail;
using quorvane_core::domain::participation::ParticipationKind;
using settings::NameForm;
using settings::PublicationSettings;

/// Two digits at `at` forming a number up to `largest` and at least `smallest`.
bool two_digits(std::string_view text, std::size_t at, int smallest, int largest) {
    // There is no bounds check here, so the caller must make sure that at + 1 lies inside the
    // text. is_publication_time does so by testing the length first; its last call reads positions
    // 17 and 18 of 20.
    const char high = text[at];
    const char low = text[at + 1];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    const int value = (high - '0') * 10 + (low - '0');
    return value >= smallest && value <= largest;
}

// Four kinds end up as Absent, so a reader of the view cannot tell a withdrawal from an announced
// absence.
UnpairedKind kind_of(const ParticipationKind& kind) {
    switch (kind.kind()) {
        case ParticipationKind::Kind::PairingAllocatedBye: return UnpairedKind::PairingAllocatedBye;
        case ParticipationKind::Kind::RequestedBye: return UnpairedKind::Bye;
        case ParticipationKind::Kind::Absence: return UnpairedKind::Absent;
        case ParticipationKind::Kind::NotYetEntered: return UnpairedKind::Absent;
        case ParticipationKind::Kind::Withdrawn: return UnpairedKind::Absent;
        case ParticipationKind::Kind::Other: return UnpairedKind::Absent;
    }
    quorvane_core::unreachable("a participation kind outside its cases");
}

PublishedParticipant participant_of(const types::PlayerInfo& info, const PublicationSettings& shown) {
    PublishedParticipant participant{info.tpn, std::nullopt, std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt};
    // Leaving before any detail is read keeps everything but the number empty. A new detail has to
    // be filled in below this line to be withheld as well.
    if (shown.withheld.contains(info.player)) return participant;
    const types::PlayerDetails& details = info.details;
    std::string name = shown.name_form == NameForm::Full
                           ? details.full_name()
                           : initial_and_surname(details.surname, details.given_name);
    // An empty name is left out rather than published as empty text. The short form is empty when
    // there is neither a surname nor a letter in the given name.
    if (!name.empty()) participant.name = std::move(name);
    if (shown.fields.rating) participant.rating = details.international_rating;
    if (shown.fields.title && details.title) participant.title = std::string(details.title->code());
    if (shown.fields.federation) participant.federation = details.federation;
    if (shown.fields.fide_id) participant.fide_id = details.fide_id;
    if (shown.fields.sex) participant.sex = details.sex;
    return participant;
}

}  // namespace

std::string_view keyword(UnpairedKind kind) {
    switch (kind) {
        case UnpairedKind::PairingAllocatedBye: return "PAIRING_ALLOCATED_BYE";
        case UnpairedKind::Bye: return "BYE";
        case UnpairedKind::Absent: return "ABSENT";
    }
    quorvane_core::unreachable("an unpaired kind outside its cases");
}

bool is_publication_time(std::string_view text) {
    // The length test must come first, because the fixed positions read below exist only in a text
    // of 20 characters.
    if (text.size() != 20) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return false;
    // The year is checked as two pairs, so 2031 is read as 20 and 31, which only makes sure that
    // all four characters are digits. Seconds end at 59, so a leap second written as 60 is
    // refused.
    return two_digits(text, 0, 0, 99) && two_digits(text, 2, 0, 99) && two_digits(text, 5, 1, 12) &&
           two_digits(text, 8, 1, 31) && two_digits(text, 11, 0, 23) && two_digits(text, 14, 0, 59) &&
           two_digits(text, 17, 0, 59);
}

std::string initial_and_surname(std::string_view surname, std::string_view given_name) {
    const std::optional<std::string_view> initial = text::first_alphabetic(given_name);
    if (!initial) return std::string(surname);
    if (surname.empty()) return std::string(*initial) + ".";
    return std::string(surname) + ", " + std::string(*initial) + ".";
}

Result<void, ApplicationError> award(std::map<PlayerId, Points>& totals, PlayerId participant, Points points) {
    // try_emplace leaves an existing total alone and starts a new one at zero. An award of zero
    // points therefore still creates an entry, which puts the participant in the points list. When
    // the addition fails, TRY returns before the assignment and the old total stays.
    auto [total, fresh] = totals.try_emplace(participant, Points::zero());
    total->second = TRY(total->second.checked_add(points));
    return {};
}

Result<Publication, ApplicationError> publication(const tournament::Tournament& tournament,
                                                  std::string_view published_at) {
    if (!is_publication_time(published_at)) return fail(errors::InvalidPublicationTime{std::string(published_at)});
    const PublicationSettings& settings = tournament.publication_settings();
    const types::TournamentInfo& info = tournament.info();

    Publication view{{info.name, info.place, info.start_date, info.end_date, info.chief_arbiter,
                      tournament.number_of_rounds(),
                      {settings.schedule.begin(), settings.schedule.end()},
                      std::string(published_at)},
                     {},
                     {}};

    // Each player met in a game or participation below must be enrolled, because at() throws on a
    // key the map does not hold.
    std::map<PlayerId, Tpn> numbers;
    for (const types::PlayerInfo& enrolled : tournament.players()) {
        numbers.emplace(enrolled.player, enrolled.tpn);
        view.participants.push_back(participant_of(enrolled, settings));
    }
    std::ranges::stable_sort(view.participants, {}, &PublishedParticipant::number);

    std::map<PlayerId, Points> totals;
    bool all_released_so_far = true;
    for (const auto& record : tournament.snapshot().rounds()) {
        const std::optional<queries::result_facts::RoundFacts> facts =
            queries::result_facts::round_facts(tournament, record.round());
        if (!facts) continue;
        PublishedRound published{facts->round, {}, {}, std::nullopt};
        std::uint32_t board = 0;
        for (const queries::result_facts::BoardFact& game : facts->boards) {
            PublishedBoard shown{++board, numbers.at(game.white), numbers.at(game.black), std::nullopt};
            // A game without a result keeps its board number but adds nothing to the totals.
            if (game.result) {
                shown.result = PublishedResult{game.result->white, game.result->black};
                TRY(award(totals, game.white, game.result->white.points));
                TRY(award(totals, game.black, game.result->black.points));
            }
            published.boards.push_back(std::move(shown));
        }
        for (const queries::result_facts::ParticipationFact& participation : facts->participations) {
            // Points given for a round without a game count in the same totals as points from
            // games.
            TRY(award(totals, participation.player, participation.points));
            published.unpaired.push_back(
                {numbers.at(participation.player), kind_of(participation.kind), participation.points});
        }
        std::ranges::stable_sort(published.unpaired, {}, &PublishedUnpaired::number);

        // This test has to follow the awards above, since later totals include the points of
        // unreleased rounds. The flag is never set back to true: with rounds 1 and 3 released and
        // 2 not, round 1 gets points, while round 3 shows its boards and unpaired participants
        // without them.
        if (!settings.released_rounds.contains(facts->round)) {
            all_released_so_far = false;
            continue;
        }
        if (all_released_so_far) {
            std::vector<PublishedPoints> points;
            points.reserve(totals.size());
            for (const auto& [participant, total] : totals) points.push_back({numbers.at(participant), total});
            // The map is ordered by player id, so the list needs its own order: totals of 2, 2 and
            // 1 for numbers 7, 3 and 5 come out as 3, 7, 5.
            std::ranges::stable_sort(points, [](const PublishedPoints& a, const PublishedPoints& b) {
                return a.points != b.points ? a.points > b.points : a.number < b.number;
            });
            published.points = std::move(points);
        }
        view.rounds.push_back(std::move(published));
    }
    return view;
}

}  // namespace quorvane_application::publication
