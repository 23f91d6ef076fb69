/*
 * Rebuilds a tournament from saved content in one pass and refuses it with a list of what does not
 * fit. The snapshot is imported first, because the later steps work on the tournament it gives.
 * Each part of the content is then checked and put into that tournament, and the findings collect
 * in one vector in the order of the steps. Parts with findings are mostly stored all the same,
 * which does no harm: a vector that is not empty turns the result into an error and the tournament
 * is dropped. At the end the content is generated again from the tournament and its fingerprint
 * compared.
 */
#include "quorvane_application/document/reopen.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/document/fingerprint.hpp"
#include "quorvane_application/document/players.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/registration/document.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_application/text.hpp"

namespace quorvane_application::document::reopen {

namespace {

using content::ContentVersion;
using content::DocumentContent;
using problems::DocumentError;
using problems::DocumentProblem;
using quorvane_core::arguments::Argument;
using tournament::Tournament;

enum class Part : std::uint8_t {
    Info,
    Players,
    Publication,
    Standings,
    StartingList,
    RatingReport,
    Registration,
    PairingRecords
};
// Indexed by the value of Part, so the order here must be that of the enumerators:
// Part::StartingList is 4 and word 4 is "starting_list". The lookup in version_problem checks no
// bounds, so a new part needs its word at the same position.
constexpr std::array<std::string_view, 8> kPartWords = {"info",          "players",       "publication",
                                                        "standings",     "starting_list", "rating_report",
                                                        "registration",  "pairing_records"};
constexpr std::array<std::string_view, 2> kOrderWords = {"announcements", "overrides"};

// The part's word goes into the problem together with the full list of words it was chosen from.
// The path is separate from the part: the rating of unrated participants has a path of its own but
// still counts as Standings.
DocumentProblem version_problem(std::string path, Part part, std::string_view message) {
    const std::string_view word = kPartWords[static_cast<std::size_t>(part)];
    return DocumentProblem(std::move(path), "APP_DOCUMENT_CONTENT_VERSION", message,
                           {Argument::keyword("part", word, kPartWords)});
}

// An empty text that is present counts as text here, since the optional fields are tested for
// presence and not for content. The federation of national ratings is among them, so version 1
// content that has one gets two findings for "info": this one and that of versions 1 to 5.
bool has_any_text(const types::TournamentInfo& info) {
    return !info.deputy_chief_arbiters.empty() || info.name || info.place || info.federation || info.start_date ||
           info.end_date || info.chief_arbiter || info.time_control || info.national_rating_federation;
}

/// The checks V1 to V9 of what the content's version can hold.
void version_checks(const DocumentContent& content, std::vector<DocumentProblem>& problems) {
    // Nothing returns early, so one content can break several of these rules and each is listed.
    // Registration and pairing records have their version rules in reopen_with_notices, next to
    // the other checks of those parts.
    const std::uint32_t v = content.content_version.number();
    const bool earlier = content.players.is_earlier();
    if (v <= 5 && content.info.national_rating_federation)
        problems.push_back(
            version_problem("info", Part::Info, "content versions 1 to 5 hold no federation of national ratings"));
    // The shape of the players and the version must agree both ways: version 6 with the earlier
    // shape is a finding, and so is version 5 with the later one.
    if ((earlier && v >= 6) || (!earlier && v <= 5))
        problems.push_back(version_problem(
            "players", Part::Players,
            "content versions 1 to 5 hold one name, one rating and a title as text, later versions a surname and a "
            "given name, two ratings and a title of FIDE's"));
    if (v == 1 && has_any_text(content.info))
        problems.push_back(version_problem("info", Part::Info, "content version 1 holds no tournament presentation data"));
    // The shape is tested as well as the version because std::get throws when the variant holds
    // another alternative. Version 1 with players of the later shape has its finding from the
    // check above and skips this loop.
    if (v == 1 && earlier) {
        const auto& players = std::get<content::DocumentPlayers::Earlier>(content.players.players);
        for (std::size_t i = 0; i < players.size(); ++i) {
            const types::EarlierPlayerDetails& player = players[i].second;
            if (player.federation || player.title || player.fide_id || player.sex || player.birth_date)
                problems.push_back(version_problem(fmt::format("players[{}]", i), Part::Players,
                                                   "content version 1 holds a participant's name and rating only"));
        }
    }
    if (v <= 2 && !(content.publication == publication::settings::PublicationSettings{}))
        problems.push_back(
            version_problem("publication", Part::Publication, "content versions 1 and 2 hold no publication settings"));
    // Compared field by field, with the rating for unrated participants included, so that up to
    // version 3 any of these settings gives one finding for the whole part.
    if (v <= 3) {
        const standings::settings::StandingsSettings& standings = content.standings;
        const standings::settings::StandingsSettings defaults;
        if (standings.sequence || standings.remaining_ties != defaults.remaining_ties || standings.unrated_rating ||
            !standings.corrections.empty() || !standings.drawings_of_lots.empty())
            problems.push_back(
                version_problem("standings", Part::Standings, "content versions 1 to 3 hold no standings settings"));
    }
    // Tests for version 4 exactly: the block above already covers this field for versions 1 to 3,
    // and a test for "at most 4" would report it twice there.
    if (v == 4 && content.standings.unrated_rating)
        problems.push_back(version_problem("standings.unrated_rating", Part::Standings,
                                           "content version 4 holds no rating for unrated participants"));
    if (v <= 6 && (!(content.starting_list.specification == starting_list::order::OrderSpecification::standard()) ||
                   !content.starting_list.renumberings.empty()))
        problems.push_back(version_problem("starting_list", Part::StartingList,
                                           "content versions 1 to 6 hold no starting-list settings"));
    if (v <= 7 && !content.report_inputs.is_empty())
        problems.push_back(
            version_problem("rating_report", Part::RatingReport, "content versions 1 to 7 hold no rating-report inputs"));
}

// Whole points are written without a denominator: 3/1 gives "3", while 1/2 stays "1/2".
std::string points_text(const types::Points& points) {
    if (points.denominator() == 1) return fmt::format("{}", points.numerator());
    return fmt::format("{}/{}", points.numerator(), points.denominator());
}

// Matches the document's players with the snapshot's enrolments by position and hands the details
// of those that match to the tournament. The notices given by the caller are replaced, not added
// to.
void players(Tournament& tournament, const DocumentContent& content, std::vector<problems::DocumentNotice>& notices,
             std::vector<DocumentProblem>& problems) {
    // The name before "::" is looked up among namespaces and types only, so this finds the
    // namespace although the function has the same name. The same holds for problems:: beside the
    // parameter problems.
    players::ReadPlayers read = players::read_players(content.players);
    notices = std::move(read.notices);
    const auto& enrolments = tournament.snapshot().enrolments();
    const std::size_t n = read.players.size();
    const std::size_t m = enrolments.size();
    if (n != m)
        problems.push_back(DocumentProblem("players", "APP_DOCUMENT_PLAYERS",
                                           fmt::format("the document has {} players, the snapshot {} participants", n, m),
                                           problems::players_problem(problems::PlayersProblem::Count, m, n)));
    // Runs over the shorter of the two lists, so a wrong count does not hide wrong identifiers.
    // One player missing at the front shifts the rest: enrolments 1, 2, 3 against players 2, 3
    // give the count, then "1 belongs here, not 2" and "2 belongs here, not 3".
    for (std::size_t i = 0; i < n && i < m; ++i) {
        auto& [id, details] = read.players[i];
        const types::PlayerId expected = enrolments[i].participant;
        if (id != expected) {
            problems.push_back(DocumentProblem(
                fmt::format("players[{}].id", i), "APP_DOCUMENT_PLAYERS",
                fmt::format("participant {} belongs here (by identifier), not {}", expected, id),
                problems::players_problem(problems::PlayersProblem::Identifier, expected.value(), id.value())));
            // Details under an identifier that does not belong at this place are not stored.
            continue;
        }
        tournament.put_details(id, std::move(details));
    }
}

// Replays the saved announcements through the same commands that make new ones, so that the
// tournament's own rules decide whether each is allowed and what it awards.
void announcements(Tournament& tournament, const DocumentContent& content, std::vector<DocumentProblem>& problems) {
    for (std::size_t i = 0; i < content.announcements.size(); ++i) {
        const content::ContentAnnouncement& announcement = content.announcements[i];
        const std::string path = fmt::format("announcements[{}]", i);
        if (i > 0) {
            const content::ContentAnnouncement& previous = content.announcements[i - 1];
            // The comparison is strict, so an equal pair is refused too: player 7 in round 2 twice
            // in a row is a finding. The entry is still applied afterwards, and the command may
            // add a finding of its own.
            if (std::pair(previous.round, previous.player) >= std::pair(announcement.round, announcement.player))
                problems.push_back(DocumentProblem(path, "APP_DOCUMENT_ORDER",
                                                   "announcements are ordered by round, then player, each at most once",
                                                   {Argument::keyword("of", "announcements", kOrderWords)}));
        }
        auto applied = announcement.kind.bye
                           ? commands::attendance::request_bye(tournament, announcement.player, announcement.round,
                                                               *announcement.kind.bye)
                           : commands::attendance::announce_absence(tournament, announcement.player, announcement.round);
        if (!applied.ok()) {
            problems.push_back(DocumentProblem::of(path, applied.error()));
            // Without this, the points would be compared although the announcement was refused,
            // and one cause would be reported twice.
            continue;
        }
        const auto found = tournament.announcements().find({announcement.round, announcement.player});
        std::optional<types::Points> awarded;
        if (found != tournament.announcements().end()) awarded = found->second.record.points;
        // The saved points are only a claim; what counts is the record the command has just made.
        // When no record is found the problem is still reported, without the "awarded" argument.
        if (!awarded || *awarded != announcement.points) {
            std::vector<Argument> arguments = {
                Argument::points("saved", announcement.points.numerator(), announcement.points.denominator())};
            if (awarded) arguments.push_back(Argument::points("awarded", awarded->numerator(), awarded->denominator()));
            problems.push_back(DocumentProblem(
                path + ".points", "APP_DOCUMENT_POINTS",
                fmt::format("the announcement awards {}, not {}", awarded ? points_text(*awarded) : "",
                            points_text(announcement.points)),
                std::move(arguments)));
        }
    }
}

// A round that is not in the snapshot gives false, so an override for a round never recorded gets
// the same finding as one for a round paired in another way.
bool manual_override(const Tournament& tournament, types::Round round) {
    for (const auto& record : tournament.snapshot().rounds())
        if (record.round() == round)
            return record.provenance() == quorvane_core::state::snapshot::Provenance::ManualOverride;
    return false;
}

void overrides(Tournament& tournament, const DocumentContent& content, std::vector<DocumentProblem>& problems) {
    // Starts below the first round number, so the first record passes with any round from 1 up.
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < content.overrides.size(); ++i) {
        const auto& record = content.overrides[i];
        const std::string path = fmt::format("overrides[{}]", i);
        if (record.round.value() <= previous)
            problems.push_back(DocumentProblem(path + ".round", "APP_DOCUMENT_ORDER",
                                               "override records are ordered by round, at most one per round",
                                               {Argument::keyword("of", "overrides", kOrderWords)}));
        // Moves on even after a finding, so each record is compared with its neighbour: rounds 3,
        // 5, 4, 5 give one finding, for the 4.
        previous = record.round.value();
        if (!manual_override(tournament, record.round))
            problems.push_back(DocumentProblem(
                path + ".round", "APP_DOCUMENT_OVERRIDE_ROUND",
                fmt::format("round {} is not recorded with provenance MANUAL_OVERRIDE", record.round),
                {Argument::integer("round", record.round.value())}));
        if (record.rules.empty())
            problems.push_back(DocumentProblem(path + ".rules", "APP_DOCUMENT_OVERRIDE_RULES",
                                               "an override names the rules the pairing diverges from"));
        tournament.add_override(record);
    }
}

void report_inputs(const Tournament& tournament, const DocumentContent& content,
                   std::vector<DocumentProblem>& problems) {
    const std::uint32_t rounds = tournament.number_of_rounds();
    // Counts the dates passed over, including those in order, so that the path names the date's
    // place in the document.
    std::size_t k = 0;
    for (const auto& [round, date] : content.report_inputs.round_dates()) {
        // A round above an unsigned count is at least 1, so zero is not handed to Round::make
        // here.
        if (round > rounds) {
            const auto number = types::Round::make(round);
            if (number.ok())
                problems.push_back(DocumentProblem::of(fmt::format("rating_report.round_dates[{}].round", k),
                                                       errors::RoundBeyondSchedule{number.value(), rounds}));
        }
        ++k;
    }
}

}  // namespace

quorvane_core::Result<Reopened, DocumentError> reopen_with_notices(DocumentContent content) {
    std::vector<DocumentProblem> problems;

    // 1. The rebuild; the only step that stops the others.
    auto imported = Tournament::import(content.snapshot, {}, content.decision_policy);
    if (!imported.ok()) {
        const errors::ApplicationError& error = imported.error();
        const auto* inconsistent = std::get_if<errors::Inconsistent>(&error.which());
        if (inconsistent != nullptr && !inconsistent->violations.empty())
            problems::add_violations(problems, inconsistent->violations);
        else
            problems.push_back(DocumentProblem::of("snapshot", error));
        return quorvane_core::fail(DocumentError(std::move(problems)));
    }
    Tournament tournament = std::move(imported).value();
    const std::uint32_t v = content.content_version.number();

    // 2. Identities.
    tournament.set_identity(content.identity);
    tournament.set_saved_by(content.saved_by);

    // 3, 4. What the version can hold; the information.
    version_checks(content, problems);
    tournament.set_info(content.info);

    // 5 to 7. Players, announcements, overrides.
    std::vector<problems::DocumentNotice> notices;
    players(tournament, content, notices, problems);
    announcements(tournament, content, problems);
    overrides(tournament, content, problems);

    // 8. Publication settings: the check gives the finding made last first.
    problems::add_errors(problems, tournament.publication_settings_problems(content.publication));
    tournament.replace_publication_settings(content.publication);

    // 9, 10. Standings settings and the starting list's renumberings.
    problems::add_errors(problems, standings::settings::problems(content.standings, tournament.snapshot(),
                                                                 tournament.number_of_rounds()));
    tournament.replace_standings_settings(content.standings);
    problems::add_renumbering(problems, starting_list::starting_list_problems(content.starting_list, tournament));
    tournament.replace_starting_list_settings(content.starting_list);

    // 11. Rating-report inputs.
    report_inputs(tournament, content, problems);
    tournament.replace_report_inputs(content.report_inputs);

    // 12. Registration.
    if (v <= 8 && !content.registration.empty())
        problems.push_back(version_problem(
            "registration", Part::Registration,
            "content versions 1 to 8 hold no choice of rating and no record of registration from a list"));
    problems::add_registration(problems, registration::document::document_problems(content.registration, tournament));
    tournament.set_registration(content.registration);

    // 13. Pairing records.
    if (v <= 9 && !content.pairing_records.empty())
        problems.push_back(version_problem(
            "pairing_records", Part::PairingRecords,
            "content versions 1 to 9 hold no record of the games read as adjourned for a round's pairing"));
    std::vector<std::pair<types::Round, missing_results::facts::MissingResultsFacts>> records;
    records.reserve(content.pairing_records.size());
    for (const auto& record : content.pairing_records) records.emplace_back(record.round, record.facts);
    problems::add_pairing_records(problems, missing_results::document_problems(records, tournament));
    // The facts are moved out here, so this has to come after the check that reads the same
    // records.
    for (auto& [round, facts] : records) tournament.set_pairing_record(round, std::move(facts));

    // 14, 15. The fingerprint, compared only when nothing else was found.
    if (!problems.empty()) return quorvane_core::fail(DocumentError(std::move(problems)));
    content::Content rebuilt = content::document_content(tournament);
    // Contents in the earlier shape were filled in when the players were read, and the claimed
    // fingerprint was made before that. The document's own players are put back so that the
    // comparison is with what was saved, which is why no step above may move content.players away.
    if (content.players.is_earlier()) rebuilt.players = content.players;
    // Computed for the version the document declares, not for the newest one, since the claimed
    // value belongs to that version.
    const fingerprint::Fingerprint actual = fingerprint::content_fingerprint(rebuilt, content.content_version);
    if (actual != content.content_fingerprint) {
        const std::string claimed = text::to_hex(content.content_fingerprint);
        const std::string computed = text::to_hex(actual);
        problems.push_back(DocumentProblem("content_fingerprint", "APP_DOCUMENT_FINGERPRINT_MISMATCH",
                                           fmt::format("the document claims the content {}, its content is {}",
                                                       claimed, computed),
                                           {Argument::text("claimed", claimed), Argument::text("actual", computed)}));
        return quorvane_core::fail(DocumentError(std::move(problems)));
    }
    return Reopened{std::move(tournament), std::move(notices)};
}

}  // namespace quorvane_application::document::reopen
