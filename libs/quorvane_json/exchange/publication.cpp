/*
 * Turns the published view of a tournament into the record that is written as JSON text.
 * publication_to_json builds the whole record with publication_to_dto and hands it to the codec,
 * the one step here that reports failure through a CodecError. Each outcome goes through
 * outcome_to, which joins exact points with the two variants translated by nominal_to and
 * realization_to. The functions keep no state between calls, and the view is only read.
 */
#include "quorvane_json/exchange/publication.hpp"

#include <utility>
#include <variant>

#include "quorvane_json/codec.hpp"
#include "quorvane_json/exchange/points.hpp"

namespace quorvane_json::exchange::publication {

namespace {

using namespace dto::publication;
using quorvane_application::types::Nominal;
using quorvane_application::types::Realization;
using quorvane_json::dto::result::NominalOutcomeDto;
using quorvane_json::dto::result::RealizationDto;

// Gathers the call operators of several lambdas into one object, so that std::visit picks the
// lambda matching the alternative a variant holds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Written out for compilers that do not deduce an aggregate's template arguments (clang 14).
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// There is no catch-all lambda: a new alternative in the variant needs its own line here before
// the code compiles. Every lambda wraps its value in NominalOutcomeDto because std::visit needs
// one common return type.
NominalOutcomeDto nominal_to(const Nominal& nominal) {
    return std::visit(Overloaded{[](const Nominal::Win&) { return NominalOutcomeDto{NominalOutcomeDto::Win{}}; },
                                [](const Nominal::Draw&) { return NominalOutcomeDto{NominalOutcomeDto::Draw{}}; },
                                [](const Nominal::Loss&) { return NominalOutcomeDto{NominalOutcomeDto::Loss{}}; },
                                [](const Nominal::Special& special) {
                                    return NominalOutcomeDto{NominalOutcomeDto::Special{special.code}};
                                }},
                      nominal.value);
}

RealizationDto realization_to(const Realization& realization) {
    return std::visit(
        Overloaded{[](const Realization::Played&) { return RealizationDto{RealizationDto::Played{}}; },
                   [](const Realization::ForfeitWin&) { return RealizationDto{RealizationDto::ForfeitWin{}}; },
                   [](const Realization::ForfeitLoss&) { return RealizationDto{RealizationDto::ForfeitLoss{}}; },
                   [](const Realization::Withdrew&) { return RealizationDto{RealizationDto::Withdrew{}}; },
                   [](const Realization::Unplayed&) { return RealizationDto{RealizationDto::Unplayed{}}; },
                   [](const Realization::Other& other) {
                       // The other alternatives carry no data into the record; this one needs both
                       // its code and its played flag to be told apart.
                       return RealizationDto{RealizationDto::Other{other.code, other.played}};
                   }},
        realization.value);
}

}  // namespace

// The braces fill the record by position: points, nominal, realization. Points are a fraction in
// lowest terms, so a half is written as numerator 1 and denominator 2.
quorvane_json::dto::result::OutcomeDto outcome_to(const quorvane_application::types::Outcome& outcome) {
    return {points_dto(outcome.points), nominal_to(outcome.nominal), realization_to(outcome.realization)};
}

PublicationDto publication_to_dto(const Publication& view) {
    PublicationDto record;
    const auto& event = view.event;
    record.event.name = event.name;
    record.event.place = event.place;
    record.event.start_date = event.start_date;
    record.event.end_date = event.end_date;
    record.event.chief_arbiter = event.chief_arbiter;
    record.event.number_of_rounds = event.number_of_rounds;
    record.event.schedule.reserve(event.schedule.size());
    // The schedule holds pairs of round and time, and the round is unwrapped to its plain number.
    for (const auto& [round, time] : event.schedule) record.event.schedule.push_back({round.value(), time});
    record.event.published_at = event.published_at;

    record.participants.reserve(view.participants.size());
    for (const auto& participant : view.participants) {
        record.participants.push_back(PublishedParticipantDto{participant.number.value(), participant.name,
                                                              participant.rating, participant.title,
                                                              participant.federation, participant.fide_id,
                                                              participant.sex});
    }

    record.rounds.reserve(view.rounds.size());
    for (const auto& round : view.rounds) {
        PublishedRoundDto written;
        written.round = round.round.value();
        written.boards.reserve(round.boards.size());
        for (const auto& board : round.boards) {
            // The result starts empty and is filled only for a board that has one, with White's
            // outcome before Black's.
            PublishedBoardDto entry{board.board, board.white.value(), board.black.value(), std::nullopt};
            if (board.result) entry.result = PublishedResultDto{outcome_to(board.result->white), outcome_to(board.result->black)};
            written.boards.push_back(std::move(entry));
        }
        written.unpaired.reserve(round.unpaired.size());
        for (const auto& unpaired : round.unpaired) {
            // The cast carries over the numeric value alone, so both enumerations must list their
            // kinds in the same order.
            written.unpaired.push_back(
                {unpaired.number.value(), static_cast<UnpairedKindDto>(unpaired.kind), points_dto(unpaired.points)});
        }
        // Emplacing first keeps two cases apart: a round whose points list is empty gets an empty
        // list, while a round without points keeps an absent one.
        if (round.points) {
            written.points.emplace();
            written.points->reserve(round.points->size());
            for (const auto& entry : *round.points) written.points->push_back({entry.number.value(), points_dto(entry.points)});
        }
        record.rounds.push_back(std::move(written));
    }
    return record;
}

Result<std::string, CodecError> publication_to_json(const Publication& view) {
    return codec::write_document(publication_to_dto(view));
}

}  // namespace quorvane_json::exchange::publication
