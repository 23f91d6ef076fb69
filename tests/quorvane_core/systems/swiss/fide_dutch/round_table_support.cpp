/*
 * Turns short literal tables into the structures the pairing tests take as input. Colour letters
 * become a colour history and then colour facts, and the rows become round facts that are sorted
 * first and indexed by participant afterwards. The remaining helpers wrap plain integers as
 * participants and round numbers, or supply ready relaxation profiles and bye records.
 */
#include "quorvane_core/systems/swiss/fide_dutch/round_table_support.hpp"

#include <algorithm>
#include <optional>

#include "quorvane_core/state/snapshot_support.hpp"

namespace quorvane_core::testing_support {

namespace {

using systems::swiss::common::colour_history::ColourHistory;
using systems::swiss::fide_dutch::facts::PlayerFacts;
using systems::swiss::fide_dutch::facts::colour::ColourFacts;

// Reads up to the terminating zero, so the pointer must not be null. Any letter other than 'W' or
// 'B' becomes an empty round: "W-B" gives White, nothing, Black, and "" gives an empty history.
ColourHistory history_of(const char* colours) {
    ColourHistory history;
    for (const char* c = colours; *c != '\0'; ++c) {
        if (*c == 'W')
            history.colours.push_back(Colour::White);
        else if (*c == 'B')
            history.colours.push_back(Colour::Black);
        else
            history.colours.push_back(std::nullopt);
    }
    return history;
}

}  // namespace

systems::swiss::fide_dutch::facts::RoundFacts table(std::uint32_t round, std::vector<PlayerRow> rows) {
    systems::swiss::fide_dutch::facts::RoundFacts facts{std::nullopt, {}, {}, rnd(round)};
    for (PlayerRow& row : rows) {
        // Stays empty for a player without bye records, since front() on an empty vector is
        // undefined. Otherwise it is the first record as listed, so the order in the row matters.
        std::optional<procedures::relaxation::PabIneligibility> first;
        if (!row.byes.empty()) first = row.byes.front();
        facts.players.push_back(PlayerFacts{pid(row.id), row.tpn, row.score, row.topscorer,
                                            ColourFacts::from_history(history_of(row.colours)),
                                            {{}, rnd(round)}, row.byes, first});
    }
    // Rows may arrive in any order: scores 1, 2, 2 with TPNs 1, 5, 3 come out as TPNs 3, 5, 1.
    std::stable_sort(facts.players.begin(), facts.players.end(), [](const PlayerFacts& a, const PlayerFacts& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.tpn < b.tpn;
    });
    // The index stores positions in the sorted vector, so filling it before the sort would point
    // at the wrong players. Identifiers must be unique, or a later position replaces an earlier
    // one.
    for (std::size_t i = 0; i < facts.players.size(); ++i) facts.index[facts.players[i].participant] = i;
    return facts;
}

// Walks the index rather than the player list, whose order follows the score.
std::vector<domain::ids::ParticipantId> players_of(const systems::swiss::fide_dutch::facts::RoundFacts& facts) {
    std::vector<domain::ids::ParticipantId> players;
    for (const auto& entry : facts.index) players.push_back(entry.first);
    return players;
}

PlayerRow row(std::uint64_t id, domain::points::Points score, const char* colours,
              std::vector<procedures::relaxation::PabIneligibility> byes) {
    return {id, static_cast<std::uint32_t>(id), score, colours, false, std::move(byes)};
}

std::vector<PlayerRow> plain_rows(std::uint64_t first, std::uint64_t count) {
    std::vector<PlayerRow> rows;
    for (std::uint64_t id = first; id < first + count; ++id)
        rows.push_back({id, static_cast<std::uint32_t>(id), pts(0)});
    return rows;
}

systems::swiss::common::rematch::PlayedPairs met(const Meetings& meetings) {
    std::map<systems::swiss::common::rematch::PlayerPair, std::vector<domain::round::RoundNumber>> pairs;
    for (const auto& [pair, rounds] : meetings) {
        // A pair listed twice adds its rounds to the same entry instead of replacing them.
        auto& kept = pairs[{pid(pair.first), pid(pair.second)}];
        for (std::uint32_t r : rounds) kept.push_back(rnd(r));
    }
    return systems::swiss::common::rematch::PlayedPairs(pairs);
}

std::vector<std::pair<domain::ids::ParticipantId, domain::ids::ParticipantId>> pairs_of(const RawPairs& raw) {
    std::vector<std::pair<domain::ids::ParticipantId, domain::ids::ParticipantId>> pairs;
    for (const auto& [a, b] : raw) pairs.emplace_back(pid(a), pid(b));
    return pairs;
}

procedures::relaxation_profile::RelaxationProfile repeats_permitted() {
    using procedures::relaxation_profile::RelaxationEntry;
    // Entries go by position: the first governs repeated games, the second byes to ineligible
    // players.
    return {RelaxationEntry::unlimited(), RelaxationEntry::forbidden(), RelaxationEntry::forbidden()};
}

procedures::relaxation_profile::RelaxationProfile byes_permitted() {
    using procedures::relaxation_profile::RelaxationEntry;
    return {RelaxationEntry::forbidden(), RelaxationEntry::unlimited(), RelaxationEntry::forbidden()};
}

procedures::relaxation::PabIneligibility earlier_bye(std::uint32_t round) { return {false, rnd(round)}; }
procedures::relaxation::PabIneligibility scored_unplayed(std::uint32_t round) { return {true, rnd(round)}; }

}  // namespace quorvane_core::testing_support
