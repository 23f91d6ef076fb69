/*
 * Converts a whole tournament state between the engine's snapshot and its JSON record. Writing
 * copies the snapshot piece by piece and refuses only one that holds external facts. Reading runs
 * in two stages: first the fields, seats, encounters and rounds are converted on their own with
 * refusals collected under their paths, and only when none was refused does the builder assemble
 * the snapshot and judge its consistency. Violations found by the builder name rounds and ids, not
 * positions, so the last part searches the record again to turn each into a path.
 */
#include "quorvane_json/map/snapshot.hpp"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/domain/round.hpp"
#include "quorvane_json/codec.hpp"

namespace quorvane_json::map {

namespace {

using namespace quorvane_core::domain;
using namespace quorvane_core::state;
using dto::encounter::EncounterDto;
using dto::encounter::EncounterSeatDto;
using dto::encounter::EncounterStatusDto;
using dto::result::NominalOutcomeDto;
using dto::result::OutcomeDto;
using dto::result::ParticipationDto;
using dto::result::ParticipationKindDto;
using dto::result::RealizationDto;
using dto::snapshot::ParticipantDto;
using dto::snapshot::ProvenanceDto;
using dto::snapshot::RoundDto;
using dto::snapshot::SnapshotDto;
using quorvane_core::arguments::TextArgument;
using quorvane_core::rules::registry::RulesetRegistry;
using quorvane_core::rules::ruleset::RulesetId;
using quorvane_core::systems::swiss::common::parameters::SwissRoundContext;
using result::NominalOutcome;
using result::ParticipantOutcome;
using result::ResultCode;
using result::ResultRealization;

constexpr std::string_view kWhite = "WHITE";
constexpr std::string_view kBlack = "BLACK";

std::string_view role_word(ChessColour role) { return role == ChessColour::White ? kWhite : kBlack; }

/// A role's word, exactly; any other text is JSN_UNKNOWN_ROLE at the path.
std::optional<ChessColour> role_in(const std::string& word, const std::string& path, Errors& errors) {
    // The comparison is exact, case included: white in small letters is refused like any other
    // unknown word.
    if (word == kWhite) return ChessColour::White;
    if (word == kBlack) return ChessColour::Black;
    errors.add(FieldError(path, kUnknownRole, fmt::format("`{}` is not a role of this tournament", word))
                   .with_arguments({{"role", {TextArgument{word}}}}));
    return std::nullopt;
}

// --- Writing ---------------------------------------------------------------------------------

NominalOutcomeDto nominal_to_dto(const NominalOutcome& nominal) {
    // The switch has no default, so the compiler can point out an enumerator left without a case;
    // the line after it is reached only by a value outside the enumeration.
    switch (nominal.kind()) {
        case NominalOutcome::Kind::Win: return {NominalOutcomeDto::Win{}};
        case NominalOutcome::Kind::Draw: return {NominalOutcomeDto::Draw{}};
        case NominalOutcome::Kind::Loss: return {NominalOutcomeDto::Loss{}};
        case NominalOutcome::Kind::Special: return {NominalOutcomeDto::Special{nominal.special_code()->text()}};
    }
    quorvane_core::unreachable("a case of the switch on a nominal outcome");
}

RealizationDto realization_to_dto(const ResultRealization& realization) {
    switch (realization.kind()) {
        case ResultRealization::Kind::Played: return {RealizationDto::Played{}};
        case ResultRealization::Kind::ForfeitWin: return {RealizationDto::ForfeitWin{}};
        case ResultRealization::Kind::ForfeitLoss: return {RealizationDto::ForfeitLoss{}};
        case ResultRealization::Kind::Withdrew: return {RealizationDto::Withdrew{}};
        case ResultRealization::Kind::Unplayed: return {RealizationDto::Unplayed{}};
        case ResultRealization::Kind::Other: {
            const ResultRealization::Other& other = *realization.other_details();
            return {RealizationDto::Other{other.code.text(), other.played}};
        }
    }
    quorvane_core::unreachable("a case of the switch on a realization");
}

ParticipationKindDto participation_kind_to_dto(const participation::ParticipationKind& kind) {
    using Kind = participation::ParticipationKind::Kind;
    switch (kind.kind()) {
        case Kind::PairingAllocatedBye: return {ParticipationKindDto::PairingAllocatedBye{}};
        case Kind::RequestedBye: return {ParticipationKindDto::RequestedBye{}};
        case Kind::Absence: return {ParticipationKindDto::Absence{}};
        case Kind::NotYetEntered: return {ParticipationKindDto::NotYetEntered{}};
        case Kind::Withdrawn: return {ParticipationKindDto::Withdrawn{}};
        case Kind::Other: return {ParticipationKindDto::Other{kind.other_code()->text()}};
    }
    quorvane_core::unreachable("a case of the switch on a participation kind");
}

EncounterStatusDto status_to_dto(encounter::StateKind state) {
    switch (state) {
        case encounter::StateKind::Scheduled: return EncounterStatusDto::Scheduled;
        case encounter::StateKind::Adjourned: return EncounterStatusDto::Adjourned;
        case encounter::StateKind::Completed: return EncounterStatusDto::Completed;
    }
    quorvane_core::unreachable("a case of the switch on an encounter's state");
}

EncounterDto encounter_to_dto(const ChessEncounter& encounter) {
    EncounterDto written{encounter.id().value(), status_to_dto(encounter.state().kind()), {}};
    // Outcomes are asked for only when the encounter is completed; in the other two states each
    // seat is written with an empty outcome.
    const bool completed = encounter.state().kind() == encounter::StateKind::Completed;
    written.seats.reserve(encounter.seats().size());
    for (std::size_t s = 0; s < encounter.seats().size(); ++s) {
        const auto& seat = encounter.seats()[s];
        // Seats and outcomes are parallel lists: outcome s belongs to seat s, so both have to be
        // walked with the same index.
        written.seats.push_back({seat.participant.value(), std::string(role_word(seat.role)),
                                 completed ? std::optional(outcome_to_dto(encounter.state().outcomes()[s])) : std::nullopt});
    }
    return written;
}

ProvenanceDto provenance_to_dto(snapshot::Provenance provenance) {
    switch (provenance) {
        case snapshot::Provenance::Generated: return ProvenanceDto::Generated;
        case snapshot::Provenance::Manual: return ProvenanceDto::Manual;
        case snapshot::Provenance::ManualOverride: return ProvenanceDto::ManualOverride;
    }
    quorvane_core::unreachable("a case of the switch on a round's provenance");
}

// Each word is mapped by name, not by a cast, so the two enumerations may differ in order.
snapshot::Provenance provenance_in(ProvenanceDto provenance) {
    switch (provenance) {
        case ProvenanceDto::Generated: return snapshot::Provenance::Generated;
        case ProvenanceDto::Manual: return snapshot::Provenance::Manual;
        case ProvenanceDto::ManualOverride: return snapshot::Provenance::ManualOverride;
    }
    quorvane_core::unreachable("a case of the switch on a round's provenance");
}

// --- Reading ---------------------------------------------------------------------------------

/// A result code at the path.
std::optional<ResultCode> code_in(const std::string& code, const std::string& path, Errors& errors) {
    return errors.domain(path, ResultCode::make(code));
}

// Only the special form can be refused, for its code, at the path followed by .code; the other
// three carry nothing to check.
std::optional<NominalOutcome> nominal_in(const NominalOutcomeDto& nominal, const std::string& path, Errors& errors) {
    return std::visit(
        [&](const auto& form) -> std::optional<NominalOutcome> {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, NominalOutcomeDto::Win>) return NominalOutcome::win();
            else if constexpr (std::is_same_v<Form, NominalOutcomeDto::Draw>) return NominalOutcome::draw();
            else if constexpr (std::is_same_v<Form, NominalOutcomeDto::Loss>) return NominalOutcome::loss();
            else {
                auto code = code_in(form.code, field(path, "code"), errors);
                return code ? std::optional(NominalOutcome::special(std::move(*code))) : std::nullopt;
            }
        },
        nominal.value);
}

// The played flag of the other form is passed on as given, and only the code can be refused.
std::optional<ResultRealization> realization_in(const RealizationDto& realization, const std::string& path,
                                                Errors& errors) {
    return std::visit(
        [&](const auto& form) -> std::optional<ResultRealization> {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, RealizationDto::Played>) return ResultRealization::played();
            else if constexpr (std::is_same_v<Form, RealizationDto::ForfeitWin>) return ResultRealization::forfeit_win();
            else if constexpr (std::is_same_v<Form, RealizationDto::ForfeitLoss>) return ResultRealization::forfeit_loss();
            else if constexpr (std::is_same_v<Form, RealizationDto::Withdrew>) return ResultRealization::withdrew();
            else if constexpr (std::is_same_v<Form, RealizationDto::Unplayed>) return ResultRealization::unplayed();
            else {
                auto code = code_in(form.code, field(path, "code"), errors);
                return code ? std::optional(ResultRealization::other(std::move(*code), form.played)) : std::nullopt;
            }
        },
        realization.value);
}

std::optional<participation::ParticipationKind> participation_kind_in(const ParticipationKindDto& kind,
                                                                      const std::string& path, Errors& errors) {
    using participation::ParticipationKind;
    return std::visit(
        [&](const auto& form) -> std::optional<ParticipationKind> {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, ParticipationKindDto::PairingAllocatedBye>)
                return ParticipationKind::pairing_allocated_bye();
            else if constexpr (std::is_same_v<Form, ParticipationKindDto::RequestedBye>) return ParticipationKind::requested_bye();
            else if constexpr (std::is_same_v<Form, ParticipationKindDto::Absence>) return ParticipationKind::absence();
            else if constexpr (std::is_same_v<Form, ParticipationKindDto::NotYetEntered>)
                return ParticipationKind::not_yet_entered();
            else if constexpr (std::is_same_v<Form, ParticipationKindDto::Withdrawn>) return ParticipationKind::withdrawn();
            else {
                auto code = code_in(form.code, field(path, "code"), errors);
                return code ? std::optional(ParticipationKind::other(std::move(*code))) : std::nullopt;
            }
        },
        kind.value);
}

/// The layout's roles in the order read, and the layout built from them when every word named a
/// role.
std::optional<snapshot::EncounterLayout<ChessColour>> layout_in(const std::vector<std::string>& words, Errors& errors) {
    std::vector<ChessColour> roles;
    bool every_word_a_role = true;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // With an empty record path the item is named by its key alone, so the second word is at
        // layout[1].
        const auto role = role_in(words[i], item("", "layout", i), errors);
        if (role) roles.push_back(*role);
        else every_word_a_role = false;
    }
    // A shortened list must not go on to make: WHITE and GREEN would otherwise become a layout of
    // one role, which the record never stated.
    if (!every_word_a_role) return std::nullopt;
    auto layout = snapshot::EncounterLayout<ChessColour>::make(std::move(roles));
    if (layout.ok()) return std::move(layout).value();
    errors.refuse("layout", layout.error());
    return std::nullopt;
}

/// The configuration read against the ruleset's chess schema; nothing when the registry has no
/// such entry or its schema is of another state type.
std::optional<quorvane_core::rules::config::configuration::TournamentConfiguration> configuration_of(
    const SnapshotDto& section, RulesetId ruleset, const RulesetRegistry& registry, Errors& errors) {
    // The id was resolved before, yet the entry is looked up again here. Both refusals, no entry
    // and another state type, are reported at ruleset, since the configuration itself is not to
    // blame.
    auto entry = registry.entry(ruleset);
    if (!entry.ok()) {
        errors.refuse("ruleset", entry.error());
        return std::nullopt;
    }
    auto definition = entry.value().get().definition<SwissRoundContext>();
    if (!definition.ok()) {
        errors.refuse("ruleset", definition.error());
        return std::nullopt;
    }
    // A configuration comes back even when some of its elements were refused; the caller sees that
    // from the collector, not from the optional.
    return configuration_in(section.configuration, definition.value().get().schema, errors);
}

// --- Paths of consistency violations -----------------------------------------------------------

/// The index of the n-th element (0 the first) whose key matches, if there is one.
template <class T, class Matches>
std::optional<std::size_t> nth(const std::vector<T>& elements, std::size_t n, Matches matches) {
    // Only a match counts n down, because the second condition is not evaluated for other
    // elements. Searching ids 7, 4, 7 for 7 with n = 1: the first match lowers n to 0, the 4
    // leaves it, and the third element gives index 2.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (matches(elements[i]) && n-- == 0) return i;
    return std::nullopt;
}

std::optional<std::size_t> round_index(const SnapshotDto& section, std::uint32_t round) {
    // Gives the first round with the number; when a number occurs twice, a later round is not
    // found this way.
    return nth(section.rounds, 0, [&](const RoundDto& element) { return element.number == round; });
}

/// Rule A: the place (0 the first) of a participant in a round, its seats before its
/// participation records.
std::string participant_place(const SnapshotDto& section, std::uint32_t round, std::uint64_t participant, std::size_t place) {
    // With no round of that number there is no position to name, and the path stays empty.
    const auto r = round_index(section, round);
    if (!r) return {};
    const RoundDto& found = section.rounds[*r];
    const std::string round_path = fmt::format("rounds[{}]", *r);
    // One counter runs through both loops. A participant with one seat and one participation
    // record has its place 0 at the seat and its place 1 at the record.
    std::size_t seen = 0;
    for (std::size_t e = 0; e < found.encounters.size(); ++e)
        for (std::size_t s = 0; s < found.encounters[e].seats.size(); ++s)
            if (found.encounters[e].seats[s].participant == participant && seen++ == place)
                return fmt::format("{}.encounters[{}].seats[{}].participant", round_path, e, s);
    for (std::size_t k = 0; k < found.participations.size(); ++k)
        if (found.participations[k].participant == participant && seen++ == place)
            return fmt::format("{}.participations[{}].participant", round_path, k);
    // With fewer places than asked for, the path falls back to the round as a whole.
    return round_path;
}

/// Rule B: an encounter of a round, and its index there.
std::optional<std::pair<std::size_t, std::size_t>> encounter_index(const SnapshotDto& section, std::uint32_t round,
                                                                   std::uint64_t encounter) {
    // The lookup goes by round number first, so an encounter id that also occurs in another round
    // cannot be picked by mistake.
    const auto r = round_index(section, round);
    if (!r) return std::nullopt;
    const auto e = nth(section.rounds[*r].encounters, 0, [&](const EncounterDto& element) { return element.id == encounter; });
    if (!e) return std::nullopt;
    return std::pair{*r, *e};
}

std::string encounter_path(const SnapshotDto& section, std::uint32_t round, std::uint64_t encounter) {
    // The pair holds the round's index first and the encounter's index second, both positions in
    // the record and not engine numbers.
    const auto found = encounter_index(section, round, encounter);
    return found ? fmt::format("rounds[{}].encounters[{}]", found->first, found->second) : std::string();
}

}  // namespace

// --- Writing ---------------------------------------------------------------------------------

dto::result::OutcomeDto outcome_to_dto(const ParticipantOutcome& outcome) {
    return {{outcome.points().numerator(), outcome.points().denominator()},
            nominal_to_dto(outcome.nominal()),
            realization_to_dto(outcome.realization())};
}

RoundDto round_to_dto(const ChessRound& round) {
    // The two empty lists are encounters and participations, which are filled below in the order
    // the round holds them.
    RoundDto written{round.round().value(), provenance_to_dto(round.provenance()), {}, {}};
    written.encounters.reserve(round.encounters().size());
    for (const ChessEncounter& encounter : round.encounters()) written.encounters.push_back(encounter_to_dto(encounter));
    written.participations.reserve(round.participations().size());
    for (const participation::ParticipationRecord& record : round.participations())
        written.participations.push_back({record.participant.value(), participation_kind_to_dto(record.kind),
                                          {record.points.numerator(), record.points.denominator()}});
    return written;
}

quorvane_core::Result<SnapshotDto, CodecError> snapshot_to_dto(const ChessSnapshot& snapshot) {
    // The test stands before any copying, so a snapshot with external facts is refused instead of
    // being written without them.
    if (!snapshot.external_facts().empty())
        return quorvane_core::fail(
            CodecError(FieldError("external_facts", kUnsupportedExternalFact, "schema version 1 cannot express external facts")));
    SnapshotDto section;
    // check_version accepts this number only, so writer and reader have to change together.
    section.schema_version = 1;
    section.tournament_id = snapshot.tournament().value();
    section.ruleset = std::string(snapshot.ruleset().text());
    for (const ChessColour role : snapshot.layout().roles()) section.layout.emplace_back(role_word(role));
    section.configuration = configuration_to_dto(snapshot.configuration());
    section.participants.reserve(snapshot.enrolments().size());
    for (const snapshot::Enrolment& enrolment : snapshot.enrolments()) {
        // A participant without a withdrawal round leaves the field empty, and reading takes that
        // as no withdrawal.
        std::optional<std::uint32_t> withdrawal;
        if (enrolment.withdrawal_round) withdrawal = enrolment.withdrawal_round->value();
        section.participants.push_back({enrolment.participant.value(), enrolment.pairing_number.value(),
                                        enrolment.entry_round.value(), withdrawal});
    }
    section.rounds.reserve(snapshot.rounds().size());
    for (const ChessRound& round : snapshot.rounds()) section.rounds.push_back(round_to_dto(round));
    return section;
}

// --- Reading ---------------------------------------------------------------------------------

void check_version(const SnapshotDto& section, Errors& errors) {
    // A wrong version is noted but does not stop the reading, so the caller also gets the refusals
    // of the remaining fields.
    if (section.schema_version != 1)
        errors.add(codec::unsupported_version(section.schema_version, codec::AcceptedVersions::only(1)));
}

// Gives the id the registry resolves the text to; an unresolved text is refused at ruleset and
// leaves the configuration without a schema to be read against.
std::optional<RulesetId> ruleset_in(const std::string& ruleset, const RulesetRegistry& registry, Errors& errors) {
    auto resolved = registry.resolve(ruleset);
    if (resolved.ok()) return resolved.value();
    errors.refuse("ruleset", resolved.error());
    return std::nullopt;
}

std::optional<snapshot::Enrolment> enrolment_in(const ParticipantDto& participant, const std::string& path, Errors& errors) {
    // Every field is converted before the test below, so an enrolment with a participant id of 0
    // and an entry round of 0 reports both.
    const auto id = errors.domain(field(path, "id"), ids::ParticipantId::make(participant.id));
    const auto pairing_number = errors.domain(field(path, "pairing_number"), ids::PairingNumber::make(participant.pairing_number));
    const auto entry = errors.domain(field(path, "entry_round"), round::RoundNumber::make(participant.entry_round));
    std::optional<round::RoundNumber> withdrawal;
    // An empty withdrawal can mean that none was given or that the given one was refused. The flag
    // tells them apart: without it, a refused round would pass as no withdrawal.
    bool withdrawal_accepted = true;
    if (participant.withdrawal_round) {
        withdrawal = errors.domain(field(path, "withdrawal_round"), round::RoundNumber::make(*participant.withdrawal_round));
        withdrawal_accepted = withdrawal.has_value();
    }
    if (!id || !pairing_number || !entry || !withdrawal_accepted) return std::nullopt;
    return snapshot::Enrolment{*id, *pairing_number, *entry, withdrawal};
}

std::optional<ParticipantOutcome> outcome_in(const OutcomeDto& outcome, const std::string& path, Errors& errors) {
    const auto points = points_from_dto(outcome.points, field(path, "points"), errors);
    auto nominal = nominal_in(outcome.nominal, field(path, "nominal"), errors);
    auto realization = realization_in(outcome.realization, field(path, "realization"), errors);
    // All three parts are tried first so that their refusals come together; the engine can weigh
    // them against each other only when all are there.
    if (!points || !nominal || !realization) return std::nullopt;
    // A refusal of the combination belongs to no single part, so it is put at the outcome's own
    // path.
    return errors.domain(path, ParticipantOutcome::make(std::move(*nominal), *points, std::move(*realization)));
}

std::optional<participation::ParticipationRecord> participation_in(const ParticipationDto& participation,
                                                                   const std::string& path, Errors& errors) {
    // Participant, kind and points are converted independently, and the record is built only from
    // three accepted parts. Whether the participant is enrolled is left to the builder.
    const auto participant = errors.domain(field(path, "participant"), ids::ParticipantId::make(participation.participant));
    auto kind = participation_kind_in(participation.kind, field(path, "kind"), errors);
    const auto points = points_from_dto(participation.points, field(path, "points"), errors);
    if (!participant || !kind || !points) return std::nullopt;
    return participation::ParticipationRecord{*participant, std::move(*kind), *points};
}

std::optional<ChessEncounter> encounter_in(const EncounterDto& encounter, const std::string& path, Errors& errors) {
    const auto id = errors.domain(field(path, "id"), ids::EncounterId::make(encounter.id));
    // The status decides what a seat needs: completed demands an outcome on every seat, the other
    // two allow none.
    const bool completed = encounter.status == EncounterStatusDto::Completed;
    std::vector<encounter::Seat<ChessColour>> seats;
    std::vector<ParticipantOutcome> outcomes;
    bool every_seat_accepted = true;
    for (std::size_t s = 0; s < encounter.seats.size(); ++s) {
        const EncounterSeatDto& seat = encounter.seats[s];
        const std::string seat_path = item(path, "seats", s);
        const auto participant = errors.domain(field(seat_path, "participant"), ids::ParticipantId::make(seat.participant));
        const auto role = role_in(seat.role, field(seat_path, "role"), errors);
        std::optional<ParticipantOutcome> outcome;
        // The missing outcome is reported at the seat, because there is no value at the outcome
        // path to point to.
        if (completed && !seat.outcome) {
            errors.add(FieldError(seat_path, kMissingOutcome, "every seat of a completed encounter needs an outcome"));
        } else if (completed) {
            outcome = outcome_in(*seat.outcome, field(seat_path, "outcome"), errors);
        } else if (seat.outcome) {
            // The seat is kept without its outcome, so the engine still judges the encounter.
            errors.add(FieldError(field(seat_path, "outcome"), kUnexpectedOutcome, "only a completed encounter has outcomes"));
        }
        // One refused seat does not end the loop, so later seats still report their refusals; the
        // flag remembers that the list is incomplete.
        if (!participant || !role || (completed && !outcome)) {
            every_seat_accepted = false;
            continue;
        }
        seats.push_back({*role, *participant});
        // Added right after its seat, so seats and outcomes keep equal length and index for the
        // joining below.
        if (completed) outcomes.push_back(std::move(*outcome));
    }
    // Building with a seat left out would have the engine judge an encounter the record does not
    // describe.
    if (!id || !every_seat_accepted) return std::nullopt;
    switch (encounter.status) {
        case EncounterStatusDto::Scheduled:
            // Without a result the seats go in alone, and refusals by the engine are put at the
            // encounter's path.
            return errors.domain(path, ChessEncounter::without_result(*id, std::move(seats), encounter::State::scheduled()));
        case EncounterStatusDto::Adjourned:
            return errors.domain(path, ChessEncounter::without_result(*id, std::move(seats), encounter::State::adjourned()));
        case EncounterStatusDto::Completed: {
            std::vector<std::pair<encounter::Seat<ChessColour>, ParticipantOutcome>> results;
            results.reserve(seats.size());
            // Seat s is paired again with its own outcome; the outcomes are moved out of their
            // list, which must not be read afterwards.
            for (std::size_t s = 0; s < seats.size(); ++s) results.emplace_back(seats[s], std::move(outcomes[s]));
            return errors.domain(path, ChessEncounter::completed(*id, std::move(results)));
        }
    }
    quorvane_core::unreachable("a case of the switch on an encounter's status");
}

std::optional<ChessRound> round_in(const RoundDto& round, const std::string& path, Errors& errors) {
    const auto number = errors.domain(field(path, "number"), round::RoundNumber::make(round.number));
    std::vector<ChessEncounter> encounters;
    // Starts from the round number and turns false with any refused element, while the loops run
    // to the end to gather the rest.
    bool accepted = number.has_value();
    for (std::size_t e = 0; e < round.encounters.size(); ++e) {
        auto encounter = encounter_in(round.encounters[e], item(path, "encounters", e), errors);
        if (encounter) encounters.push_back(std::move(*encounter));
        else accepted = false;
    }
    std::vector<participation::ParticipationRecord> participations;
    for (std::size_t k = 0; k < round.participations.size(); ++k) {
        auto record = participation_in(round.participations[k], item(path, "participations", k), errors);
        if (record) participations.push_back(std::move(*record));
        else accepted = false;
    }
    // Must come before the number is dereferenced, which is empty when it was refused.
    if (!accepted) return std::nullopt;
    ChessRound read = ChessRound::make(*number, provenance_in(round.provenance));
    // Each step consumes the round and gives back a new one, so the result has to be assigned
    // again; the elements go in following the order of the record.
    for (ChessEncounter& encounter : encounters) read = std::move(read).encounter(std::move(encounter));
    for (participation::ParticipationRecord& record : participations) read = std::move(read).participation(std::move(record));
    return read;
}

// Gives a snapshot only when both stages accept everything. Refusals of the first stage end the
// reading before the builder runs, so a caller never gets field refusals and consistency
// violations in one reply.
quorvane_core::Result<ChessSnapshot, CodecError> snapshot_from_dto(const SnapshotDto& section, const RulesetRegistry& registry) {
    Errors errors;
    check_version(section, errors);
    const auto tournament = errors.domain("tournament_id", ids::TournamentId::make(section.tournament_id));
    const auto ruleset = ruleset_in(section.ruleset, registry, errors);
    auto layout = layout_in(section.layout, errors);
    std::optional<quorvane_core::rules::config::configuration::TournamentConfiguration> configuration;
    // The schema comes from the ruleset, so without a resolved ruleset the configuration is left
    // unread and its faults are not reported in this pass.
    if (ruleset) configuration = configuration_of(section, *ruleset, registry, errors);

    std::vector<snapshot::Enrolment> enrolments;
    bool every_participant = true;
    for (std::size_t i = 0; i < section.participants.size(); ++i) {
        auto enrolment = enrolment_in(section.participants[i], item("", "participants", i), errors);
        if (enrolment) enrolments.push_back(*enrolment);
        else every_participant = false;
    }
    std::vector<ChessRound> rounds;
    bool every_round = true;
    // Rounds are converted even when participants were refused, since no check made here on a
    // round looks at the enrolments.
    for (std::size_t i = 0; i < section.rounds.size(); ++i) {
        auto round = round_in(section.rounds[i], item("", "rounds", i), errors);
        if (round) rounds.push_back(std::move(*round));
        else every_round = false;
    }

    // The test of the collector is not covered by the others: a wrong version, a refused
    // configuration value or a wrong-version record with otherwise good fields adds a refusal and
    // yet leaves every value present.
    if (!tournament || !ruleset || !layout || !configuration || !every_participant || !every_round || !errors.empty())
        return std::move(errors).finish<ChessSnapshot>(std::nullopt);

    auto builder = snapshot::SnapshotBuilder<ChessColour>::make(*tournament, *ruleset, std::move(*layout))
                       .configuration(std::move(*configuration))
                       .participants(std::move(enrolments));
    // The builder is consumed by each step, so it is assigned back before the next round goes in.
    for (ChessRound& round : rounds) builder = std::move(builder).round(std::move(round));
    auto built = std::move(builder).build();
    if (built.ok()) return std::move(built).value();
    // The record is still unchanged and each of its elements was accepted, so the violation's
    // numbers can be looked up in it to find the path.
    for (const consistency::SnapshotError& violation : built.error().errors())
        errors.refuse(snapshot_error_path(violation, section), violation);
    return std::move(errors).finish<ChessSnapshot>(std::nullopt);
}

// The kind of violation decides which position is named. Duplicates point to the second
// occurrence, an unknown or misplaced participant to the first place in the round. Where the
// search by number finds no round, encounter or enrolment, the path is empty.
std::string snapshot_error_path(const consistency::SnapshotError& violation, const SnapshotDto& section) {
    using namespace consistency;
    const auto participant_path = [&](std::size_t n, std::uint64_t participant, std::string_view suffix) {
        // The argument n picks the occurrence: 1 for a duplicate, 0 for the first enrolment with
        // the id. The suffix is appended only when the element was found.
        const auto i = nth(section.participants, n, [&](const ParticipantDto& element) { return element.id == participant; });
        return i ? fmt::format("participants[{}]{}", *i, suffix) : std::string();
    };
    return std::visit(
        [&](const auto& which) -> std::string {
            using V = std::decay_t<decltype(which)>;
            if constexpr (std::is_same_v<V, DuplicateParticipant>) {
                // For ids 5, 8, 5 the second 5 is meant, which gives participants[2].
                return participant_path(1, which.participant.value(), "");
            } else if constexpr (std::is_same_v<V, DuplicatePairingNumber>) {
                const auto i = nth(section.participants, 1, [&](const ParticipantDto& element) {
                    return element.pairing_number == which.pairing_number.value();
                });
                return i ? fmt::format("participants[{}].pairing_number", *i) : std::string();
            } else if constexpr (std::is_same_v<V, DuplicateEncounter>) {
                // The repeat may lie in another round, so the count runs across all rounds; nth
                // searches a single list and cannot do that. One id in rounds 0 and 2 is reported
                // in the later one.
                std::size_t seen = 0;
                for (std::size_t r = 0; r < section.rounds.size(); ++r)
                    for (std::size_t e = 0; e < section.rounds[r].encounters.size(); ++e)
                        if (section.rounds[r].encounters[e].id == which.encounter.value() && seen++ == 1)
                            return fmt::format("rounds[{}].encounters[{}]", r, e);
                return {};
            } else if constexpr (std::is_same_v<V, DuplicateRound>) {
                const auto i = nth(section.rounds, 1, [&](const RoundDto& element) { return element.number == which.round.value(); });
                return i ? fmt::format("rounds[{}]", *i) : std::string();
            } else if constexpr (std::is_same_v<V, RoundsNotContiguous>) {
                // Points to the first round that carries the number the violation gives as found.
                const auto i = round_index(section, which.found.value());
                return i ? fmt::format("rounds[{}]", *i) : std::string();
            } else if constexpr (std::is_same_v<V, ConfigurationUnknownParticipant>) {
                // The whole section is named, without a search for the value that refers to the
                // participant.
                return "configuration";
            } else if constexpr (std::is_same_v<V, UnregisteredRuleset>) {
                return "ruleset";
            } else if constexpr (std::is_same_v<V, LayoutTooSmall>) {
                return "layout";
            } else if constexpr (std::is_same_v<V, ParticipantTwiceInRound>) {
                // Place 1 is the second mention. A participant seated in rounds[0].encounters[0]
                // who also has the record participations[0] is reported at
                // rounds[0].participations[0].participant.
                return participant_place(section, which.round.value(), which.participant.value(), 1);
            } else if constexpr (std::is_same_v<V, UnknownParticipant> || std::is_same_v<V, PairedBeforeEntry> ||
                                 std::is_same_v<V, PairedAfterWithdrawal> || std::is_same_v<V, NotYetEnteredAfterEntry> ||
                                 std::is_same_v<V, WithdrawnBeforeWithdrawal>) {
                // For these five the first mention is taken, with seats searched before
                // participation records.
                return participant_place(section, which.round.value(), which.participant.value(), 0);
            } else if constexpr (std::is_same_v<V, EncounterArity> || std::is_same_v<V, EncounterRoles>) {
                return encounter_path(section, which.round.value(), which.encounter.value());
            } else if constexpr (std::is_same_v<V, WithdrawalNotAfterEntry>) {
                return participant_path(0, which.participant.value(), ".withdrawal_round");
            } else {
                // Keeps the last branch to one kind: a violation added to the variant stops the
                // build here until it is given a path.
                static_assert(std::is_same_v<V, WithdrewNotWithdrawn>, "every violation has its path");
                const auto found = encounter_index(section, which.round.value(), which.encounter.value());
                if (!found) return {};
                const std::string encounter = fmt::format("rounds[{}].encounters[{}]", found->first, found->second);
                const auto& seats = section.rounds[found->first].encounters[found->second].seats;
                const auto s = nth(seats, 0, [&](const EncounterSeatDto& seat) { return seat.participant == which.participant.value(); });
                // When no seat has the participant, the path stops at the encounter.
                return s ? fmt::format("{}.seats[{}]", encounter, *s) : encounter;
            }
        },
        violation.which());
}

}  // namespace quorvane_json::map
