/*
 * Carries the record of a pairing's missing results between the application's facts and the JSON
 * records, both ways. Writing copies field by field and refuses nothing. Reading checks numbers
 * and order, adds each refusal to the caller's shared error list at the path of the value, and
 * carries on, so one pass can gather several. The values returned don't show whether the input was
 * accepted in full: the caller has to look at the error list as well.
 */
#include "quorvane_json/missing_results.hpp"

#include <tuple>

#include <fmt/format.h>

namespace quorvane_json::missing_results {

using dto::missing_results::PairingRecordDto;
using dto::missing_results::ReadAsAdjournedDto;
using dto::missing_results::ReadStateDto;
using error::FieldError;
using quorvane_application::missing_results::facts::ReadAsAdjourned;
using quorvane_application::missing_results::facts::ReadState;
using quorvane_application::types::GameId;

PairingRecordDto record_to(Round round, const MissingResultsFacts& facts) {
    PairingRecordDto record;
    record.round = round.value();
    for (const ReadAsAdjourned& game : facts.read_as_adjourned())
        record.read_as_adjourned.push_back(
            {game.round.value(), game.game.value(),
             game.state == ReadState::Adjourned ? ReadStateDto::Adjourned : ReadStateDto::NoResultYet, game.rule});
    for (const Round& earlier : facts.earlier_rounds()) record.earlier_rounds.push_back(earlier.value());
    record.last_round = facts.last_round();
    return record;
}

// Gives the number back unchanged, so a result of 0 doubles as the sign of refusal; callers test
// for it before they unwrap Round::make.
std::uint32_t round(std::uint32_t number, std::string path, Errors& errors) {
    if (number == 0) errors.add(FieldError(std::move(path), error::kInvalidValue, "a round number is a positive integer"));
    return number;
}

// Refused entries are left out of the facts returned. The prefix is joined directly to the field
// names, so it must bring its own dot: "a." gives "a.read_as_adjourned[0]".
MissingResultsFacts facts_from(const std::vector<ReadAsAdjournedDto>& games, const std::vector<std::uint32_t>& earlier_rounds,
                               bool last_round, std::string_view prefix, Errors& errors) {
    std::vector<ReadAsAdjourned> kept;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const ReadAsAdjournedDto& game = games[i];
        const std::string path = fmt::format("{}read_as_adjourned[{}]", prefix, i);
        // Kept as a flag rather than skipping at once, so an entry with both numbers zero gets two
        // refusals.
        const bool round_ok = round(game.round, path + ".round", errors) != 0;
        bool game_ok = true;
        if (game.game == 0) {
            errors.add(FieldError(path + ".game", error::kInvalidValue, "a game identifier is a positive integer"));
            game_ok = false;
        }
        if (!round_ok || !game_ok) continue;
        kept.push_back({Round::make(game.round).value(), GameId::make(game.game).value(),
                        game.state == ReadStateDto::Adjourned ? ReadState::Adjourned : ReadState::NoResultYet, game.rule});
    }
    // Compares only the kept entries, round first: (1, 9), (2, 3) passes, while a repeated (2, 5)
    // is refused. One refusal covers the whole list.
    for (std::size_t i = 1; i < kept.size(); ++i) {
        if (std::tie(kept[i - 1].round, kept[i - 1].game) >= std::tie(kept[i].round, kept[i].game)) {
            errors.add(FieldError(fmt::format("{}read_as_adjourned", prefix), error::kInvalidValue,
                                  "the games read as adjourned are ordered by round and then game, each once"));
            break;
        }
    }

    std::vector<Round> rounds;
    for (std::size_t i = 0; i < earlier_rounds.size(); ++i) {
        if (round(earlier_rounds[i], fmt::format("{}earlier_rounds[{}]", prefix, i), errors) == 0) continue;
        rounds.push_back(Round::make(earlier_rounds[i]).value());
    }
    // Strictly ascending as well: 1, 0, 2 is refused for the zero alone, since 1, 2 remain.
    for (std::size_t i = 1; i < rounds.size(); ++i) {
        if (rounds[i - 1] >= rounds[i]) {
            errors.add(FieldError(fmt::format("{}earlier_rounds", prefix), error::kInvalidValue,
                                  "the rounds that were not the latest are in ascending order, each once"));
            break;
        }
    }
    return MissingResultsFacts(std::move(kept), std::move(rounds), last_round);
}

std::optional<std::pair<Round, MissingResultsFacts>> record_from(const PairingRecordDto& record, std::string_view path,
                                                                 Errors& errors) {
    // Read before the round is checked, so a zero round doesn't hide refusals in the lists.
    MissingResultsFacts facts =
        facts_from(record.read_as_adjourned, record.earlier_rounds, record.last_round, fmt::format("{}.", path), errors);
    if (round(record.round, fmt::format("{}.round", path), errors) == 0) return std::nullopt;
    return std::pair{Round::make(record.round).value(), std::move(facts)};
}

}  // namespace quorvane_json::missing_results
