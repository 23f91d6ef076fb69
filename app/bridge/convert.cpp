/*
 * Turns the page's argument records into service values, and service values back into the records
 * and short texts the page shows. The converters that can fail stop at the first bad value and
 * return a BridgeError, so the order of their steps decides which error the page sees. Small
 * converters for numbers, colours and awards are reused by the larger ones for acknowledgements
 * and game results. Nothing here holds state or changes a tournament: a tournament is read just to
 * name a player.
 */
#include "app/bridge/convert.hpp"

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::bridge::convert {

namespace {

namespace app = quorvane_application;
using app::errors::ApplicationError;
using app::types::Award;
using app::types::Nominal;
using app::types::Points;
using arguments::rounds::ColourChoice;
using arguments::rounds::GameResultChoice;
using arguments::rounds::NominalChoice;
using quorvane_core::chess::colour::ChessColour;
using GameResult = app::commands::results::GameResult;

// Any choice other than White becomes Black, so a further colour choice would need its own case
// here.
ChessColour colour_of(ColourChoice colour) {
    return colour == ColourChoice::White ? ChessColour::White : ChessColour::Black;
}

// The points are judged before the nominal is looked at, so a fraction that Points::make refuses
// ends the conversion with the service's own error. The nominal itself cannot fail.
Result<Award, BridgeError> award_of(const arguments::rounds::AwardInput& input) {
    auto points = Points::make(input.points.numerator, input.points.denominator);
    if (!points.ok()) return quorvane_core::fail(BridgeError::of(ApplicationError(points.error())));
    Nominal nominal;
    switch (input.nominal) {
        case NominalChoice::Win: nominal.value = Nominal::Win{}; break;
        case NominalChoice::Draw: nominal.value = Nominal::Draw{}; break;
        case NominalChoice::Loss: nominal.value = Nominal::Loss{}; break;
    }
    return Award{std::move(nominal), points.value()};
}

}  // namespace

// Wraps the service's error for a zero number, so that the three identifier converters below
// report it in the same form and differ just in the field they name.
BridgeError zero_number(std::string_view what) {
    return BridgeError::of(ApplicationError(app::errors::ZeroNumber{what}));
}

// The error of Round::make is dropped and replaced by one that names the field, since the page
// needs to know which of its numbers was refused. The player and game converters work the same
// way.
Result<Round, BridgeError> round_of(std::uint32_t round) {
    auto made = Round::make(round);
    if (!made.ok()) return quorvane_core::fail(zero_number("round"));
    return made.value();
}

Result<PlayerId, BridgeError> player_of(std::uint64_t player) {
    auto made = PlayerId::make(player);
    if (!made.ok()) return quorvane_core::fail(zero_number("player"));
    return made.value();
}

Result<GameId, BridgeError> game_of(std::uint64_t game) {
    auto made = GameId::make(game);
    if (!made.ok()) return quorvane_core::fail(zero_number("game"));
    return made.value();
}

Result<std::vector<PlayerId>, BridgeError> players_of(const std::vector<std::uint64_t>& players) {
    std::vector<PlayerId> made;
    made.reserve(players.size());
    // TRY returns from the whole function at the first refused identifier, and the ones already
    // made are discarded: 4, 0, 7 fails at the 0 and the 7 is never looked at.
    for (const std::uint64_t player : players) made.push_back(TRY(player_of(player)));
    return made;
}

// Starts from an empty record and applies the fields that were given; one that was not given keeps
// its default. Each with_ call consumes the moved record and returns the changed one, so its
// result must be assigned back or the information gathered so far is lost.
app::types::TournamentInfo tournament_info(const arguments::setup::NewTournamentInfo& info) {
    app::types::TournamentInfo converted;
    if (info.name) converted = std::move(converted).with_name(info.name);
    if (info.place) converted = std::move(converted).with_place(info.place);
    if (info.federation) converted = std::move(converted).with_federation(info.federation);
    if (info.start_date) converted = std::move(converted).with_start_date(info.start_date);
    if (info.end_date) converted = std::move(converted).with_end_date(info.end_date);
    if (info.chief_arbiter) converted = std::move(converted).with_chief_arbiter(info.chief_arbiter);
    if (!info.deputy_chief_arbiters.empty()) {
        converted = std::move(converted).with_deputy_chief_arbiters(info.deputy_chief_arbiters);
    }
    if (info.time_control) converted = std::move(converted).with_time_control(info.time_control);
    if (info.national_rating_federation) {
        converted = std::move(converted).with_national_rating_federation(info.national_rating_federation);
    }
    return converted;
}

// The title is the one field here that can fail the conversion. A recognised code takes
// precedence: when both title fields are filled, the unrecognised text is ignored without an
// error. An empty title counts as not given, so an empty title beside the unrecognised text
// "Coach" keeps "Coach".
Result<app::types::PlayerDetails, BridgeError> player_details(const std::string& surname,
                                                              const std::optional<std::string>& given_name,
                                                              std::optional<std::uint32_t> international_rating,
                                                              std::optional<std::uint32_t> national_rating,
                                                              const arguments::players::PlayerDetailsInput& details,
                                                              std::optional<PlayerId> player) {
    // A missing given name is stored as an empty text, the same as one the page sent empty.
    app::types::PlayerDetails converted =
        app::types::PlayerDetails{}.with_surname(surname).with_given_name(given_name.value_or(std::string()));
    // The ratings are copied as optionals, so a missing rating stays missing and does not turn
    // into 0.
    converted.international_rating = international_rating;
    converted.national_rating = national_rating;
    if (details.title && !details.title->empty()) {
        const std::optional<app::types::Title> title = app::types::Title::from_code(*details.title);
        if (!title) {
            // The player is passed on as received, so the error can name an existing player, or
            // none when the details belong to a new one.
            return quorvane_core::fail(
                BridgeError::of(ApplicationError(app::errors::UnrecognizedTitle{player, *details.title})));
        }
        converted = std::move(converted).with_title(*title);
    } else if (details.unrecognized_title && !details.unrecognized_title->empty()) {
        converted = std::move(converted).with_title_text(details.unrecognized_title);
    }
    if (details.federation) converted = std::move(converted).with_federation(details.federation);
    if (details.fide_id) converted = std::move(converted).with_fide_id(details.fide_id);
    if (details.sex) converted = std::move(converted).with_sex(details.sex);
    if (details.birth_date) converted = std::move(converted).with_birth_date(details.birth_date);
    return converted;
}

Result<app::types::Player, BridgeError> new_player(const arguments::players::NewPlayer& player) {
    // A new player has no identifier yet, so a refused title is reported without one.
    app::types::PlayerDetails details =
        TRY(player_details(player.surname, player.given_name, player.international_rating, player.national_rating,
                           player.details, std::nullopt));
    return app::types::Player{std::move(details), player.tpn};
}

// Works in two stages: the loop resolves the names and stops at the first unknown one, then make
// judges the list as a whole. An unknown third name is therefore reported even when the first two
// keys repeat each other.
Result<app::starting_list::order::OrderSpecification, BridgeError> order_specification(
    const std::vector<arguments::both_ways::OrderKeyView>& keys) {
    namespace order = app::starting_list::order;
    std::vector<order::OrderPair> pairs;
    pairs.reserve(keys.size());
    for (const auto& key : keys) {
        // BRIDGE_TRY is needed here and below because these calls fail with a lower layer's error,
        // which must be converted; plain TRY serves where the error is already a BridgeError.
        const app::errors::OrderKey named = BRIDGE_TRY(order::from_name(key.key));
        // The flag means descending: true for Descending, false for any other direction.
        pairs.push_back({named, key.direction == arguments::both_ways::DirectionChoice::Descending});
    }
    return BRIDGE_TRY(order::OrderSpecification::make(std::move(pairs)));
}

std::optional<app::starting_list::settings::RenumberingReason> effective_reason(
    const std::optional<arguments::players::NumberingReasonChoice>& reason, const std::optional<bool>& acknowledged) {
    using app::starting_list::settings::RenumberingReason;
    // The acknowledgement is optional, so a missing one and an explicit false both discard the
    // reason; the comparison with true covers the two cases at once.
    if (!reason || acknowledged != true) return std::nullopt;
    return *reason == arguments::players::NumberingReasonChoice::Correction ? RenumberingReason::Correction
                                                                             : RenumberingReason::LateEntries;
}

// The sequence of the checks is visible to the page through the error it gets. A record with a
// valid snapshot, a game 0 and a round 0 is refused for the game, as the round is converted last
// although from_parts takes it first.
Result<app::missing_results::MissingResultsAcknowledgement, BridgeError> missing_results_acknowledgement_of(
    const arguments::both_ways::MissingResultsAcknowledgementView& view) {
    const std::optional<app::diagnostics::data::Digest> digest = app::diagnostics::data::Digest::from_hex(view.snapshot);
    if (!digest) return quorvane_core::fail(error::invalid_acknowledgement());
    std::vector<GameId> games;
    games.reserve(view.games.size());
    for (const std::uint64_t game : view.games) games.push_back(TRY(game_of(game)));
    std::vector<PlayerId> absences = TRY(players_of(view.known_absences));
    const Round round = TRY(round_of(view.round));
    return app::missing_results::MissingResultsAcknowledgement::from_parts(round, std::move(games), *digest,
                                                                           std::move(absences));
}

// The reverse of the conversion above: the digest is written as the hexadecimal text that from_hex
// reads, and the identifiers keep their order, so the page can send the record back unchanged.
arguments::both_ways::MissingResultsAcknowledgementView acknowledgement_view(
    const app::missing_results::MissingResultsAcknowledgement& acknowledgement) {
    arguments::both_ways::MissingResultsAcknowledgementView view;
    view.round = acknowledgement.round().value();
    for (const GameId game : acknowledgement.games()) view.games.push_back(game.value());
    view.snapshot = acknowledgement.snapshot().to_hex();
    for (const PlayerId player : acknowledgement.known_absences()) view.known_absences.push_back(player.value());
    return view;
}

// The choice is one flat record for all kinds, and the kind decides which of its other fields
// count. The colour is read for a forfeit win and a withdrawal forfeit, the two awards for an
// unplayed game; for other kinds they are ignored, whatever they hold.
Result<GameResult, BridgeError> game_result(const GameResultChoice& choice) {
    using Kind = GameResultChoice::Kind;
    switch (choice.kind) {
        case Kind::WhiteWins: return GameResult{GameResult::WhiteWins{}};
        case Kind::BlackWins: return GameResult{GameResult::BlackWins{}};
        case Kind::Draw: return GameResult{GameResult::Draw{}};
        case Kind::BothLose: return GameResult{GameResult::BothLose{}};
        case Kind::WhiteDrawBlackLoss: return GameResult{GameResult::WhiteDrawBlackLoss{}};
        case Kind::WhiteLossBlackDraw: return GameResult{GameResult::WhiteLossBlackDraw{}};
        case Kind::ForfeitWin: return GameResult{GameResult::ForfeitWin{colour_of(choice.colour)}};
        case Kind::WithdrawalForfeit: return GameResult{GameResult::WithdrawalForfeit{colour_of(choice.colour)}};
        case Kind::DoubleForfeit: return GameResult{GameResult::DoubleForfeit{}};
        case Kind::Unplayed: {
            // The awards are made one after the other, not inside the constructor call, so White's
            // error is returned when both sides have bad points.
            Award white = TRY(award_of(choice.white));
            Award black = TRY(award_of(choice.black));
            return GameResult{GameResult::Unplayed{std::move(white), std::move(black)}};
        }
        case Kind::Adjourned: return GameResult{GameResult::Adjourned{}};
    }
    // The switch has no default, so a compiler can warn about a kind added without a case. This
    // line is reached just for a value outside the listed kinds.
    quorvane_core::unreachable("a kind of game result");
}

// Cannot fail, so a view can be built even when an identifier has no enrolment: 17 then gives
// pairing number 0 and the name "#17".
views::PlayerRefView player_ref(const Tournament& tournament, std::uint64_t player) {
    if (const auto* enrolment = tournament.enrolment(player)) {
        const app::types::PlayerInfo info = tournament.player_info(*enrolment);
        return {player, info.tpn.value(), info.full_name()};
    }
    return {player, 0, fmt::format("#{}", player)};
}

views::OutcomeView outcome_view(const app::types::Outcome& outcome) {
    views::OutcomeView view;
    view.points = outcome.points.display();
    view.nominal = std::visit(
        [](const auto& nominal) -> std::string {
            using N = std::decay_t<decltype(nominal)>;
            // The keywords are chosen at compile time for each alternative of the variant. The
            // last branch takes whatever is left and reads its code, so a new alternative without
            // a code member does not compile until it gets a branch here.
            if constexpr (std::is_same_v<N, Nominal::Win>) return "win";
            else if constexpr (std::is_same_v<N, Nominal::Draw>) return "draw";
            else if constexpr (std::is_same_v<N, Nominal::Loss>) return "loss";
            else return nominal.code;
        },
        outcome.nominal.value);
    using Realization = app::types::Realization;
    view.realization = std::visit(
        [](const auto& realization) -> std::string {
            using R = std::decay_t<decltype(realization)>;
            // Built like the nominal above: fixed keywords for the named alternatives, and the
            // stored code for the remaining one.
            if constexpr (std::is_same_v<R, Realization::Played>) return "played";
            else if constexpr (std::is_same_v<R, Realization::ForfeitWin>) return "forfeitWin";
            else if constexpr (std::is_same_v<R, Realization::ForfeitLoss>) return "forfeitLoss";
            else if constexpr (std::is_same_v<R, Realization::Withdrew>) return "withdrew";
            else if constexpr (std::is_same_v<R, Realization::Unplayed>) return "unplayed";
            else return realization.code;
        },
        outcome.realization.value);
    return view;
}

// The fixed keywords are what the page receives, so changing one changes what it must recognise.
std::string participation_kind_code(const quorvane_core::domain::participation::ParticipationKind& kind) {
    using Kind = quorvane_core::domain::participation::ParticipationKind::Kind;
    switch (kind.kind()) {
        case Kind::PairingAllocatedBye: return "pairingAllocatedBye";
        case Kind::RequestedBye: return "requestedBye";
        case Kind::Absence: return "absence";
        case Kind::NotYetEntered: return "notYetEntered";
        case Kind::Withdrawn: return "withdrawn";
        // The code is optional, so a kind of Other without one gives an empty text instead of
        // reading through an empty value.
        case Kind::Other: return kind.other_code() ? kind.other_code()->text() : std::string();
    }
    quorvane_core::unreachable("a participation kind");
}

}  // namespace quorvane_app::bridge::convert
