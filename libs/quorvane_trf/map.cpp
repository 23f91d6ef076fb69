#include "quorvane_trf/map.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include <fmt/format.h>

#include "quorvane_application/commands/attendance.hpp"
#include "quorvane_application/errors.hpp"
#include "quorvane_application/text.hpp"
#include "quorvane_application/types/bounds.hpp"
#include "quorvane_core/base/defect.hpp"
#include "quorvane_core/chess/snapshot.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/layout.hpp"
#include "quorvane_trf/map/names.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::map {

namespace {

using quorvane_application::tournament::Ruleset;
using quorvane_core::fail;
using quorvane_core::domain::ids::PairingNumber;
using quorvane_core::domain::ids::ParticipantId;
using quorvane_core::domain::ids::TournamentId;
using quorvane_core::domain::points::Points;
using quorvane_core::domain::round::RoundNumber;
using quorvane_core::rules::config::parameter::ParameterId;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;
using quorvane_core::rules::config::parameter::ValueSource;
using quorvane_core::state::snapshot::Enrolment;
using record::OtherRecord;
using rounds::positive;
using record::PlayerRecord;
using record::TournamentRecord;
namespace map_case = error::map_case;
namespace parameters = quorvane_core::systems::swiss::common::parameters;

/// The text without white space at either end.
std::string_view trimmed(std::string_view text) { return characters::trim_end(characters::trim_start(text).text); }

/// An unsigned 32-bit number written with an optional "+" and ASCII digits only; none for
/// anything else, a lone sign included.
std::optional<std::uint32_t> whole_number(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<std::uint32_t>(c - '0'), &value))
            return std::nullopt;
    }
    return value;
}

/// The text of the characters of a record's text from index `first` (0-based), at most `width`
/// of them: fewer or none when the text ends early.
std::string_view characters_of(std::string_view text, std::size_t first, std::size_t width) {
    characters::Columns columns;
    columns.assign(text);
    if (!columns.reaches(first + 1)) return {};
    return columns.slice(first + 1, width);
}

/// The federation a record 172's text names: its first three characters, when they are three
/// upper-case letters A to Z.
std::optional<std::string_view> federation_named(std::string_view text) {
    if (text.size() >= 3 && std::all_of(text.begin(), text.begin() + 3, [](char c) { return c >= 'A' && c <= 'Z'; }))
        return text.substr(0, 3);
    return std::nullopt;
}

/// Whether a National Rating Support record's text holds anything besides the two columns the
/// import reads, which repeat those of a player record: the starting rank at columns 5 to 8 and
/// the rating at 49 to 52 (the text starts at column 5).
bool holds_more_than_a_rating(std::string_view text) {
    characters::Columns columns;
    columns.assign(text);
    return !trimmed(columns.slice(5, 40)).empty() || !trimmed(columns.from(49)).empty();
}

/// A record and its line, as a refusal names it.
struct Source {
    std::string_view identifier;
    std::uint64_t line;
};

/// A record of a pairing program's TRF extension that the import reads: XXR (the number of
/// rounds) or XXC (options, among them the initial colour).
struct EngineRecord {
    const OtherRecord* record;
    std::uint64_t line;
};

/// The records the classification kept for the later steps.
struct Classified {
    /// The lines of the first records 142 and 152, which XXR and XXC must agree with.
    std::optional<std::uint64_t> rounds_line;
    std::optional<std::uint64_t> colour_line;
    /// Records XXR and XXC, in file order.
    std::vector<EngineRecord> engine_records;
    /// Blank lines and records left out, in file order.
    std::vector<ImportNotice> notices;
    std::vector<HeaderRecord> header_records;
    std::vector<SupportRecord> support_records;
    rounds::Players players;
    /// The line of each player record, by starting rank.
    std::map<std::uint32_t, std::uint64_t> player_lines;
    std::vector<const record::ByeRecord*> byes;
    /// The line of each bye record, in the order of `byes`.
    std::vector<std::uint64_t> bye_lines;
    std::optional<TieBreakRecord> tie_breaks;
    /// Records 132 and 222 with their lines, in file order.
    std::vector<std::pair<const TournamentRecord*, std::uint64_t>> report_records;
};

/// The federations named by the file's records 172.
std::set<std::string> named_federations(const std::vector<record::Record>& records) {
    std::set<std::string> federations;
    for (const record::Record& any : records)
        if (const auto* tournament = std::get_if<TournamentRecord>(&any); tournament && tournament->tag.code() == "172")
            if (auto federation = federation_named(tournament->text)) federations.emplace(*federation);
    return federations;
}

/// What the first record that says the file holds a team tournament says ("013", "192 ..."),
/// in file order; none when no record says so.
std::optional<std::string> first_team_evidence(const std::vector<record::Record>& records) {
    for (const record::Record& any : records)
        if (std::optional<std::string> evidence = record::team_evidence(any)) return evidence;
    return std::nullopt;
}

Result<void, MapError> classify_tournament_record(const TournamentRecord& record, std::uint64_t line,
                                                  std::set<std::string_view>& seen, Classified& kept) {
    const std::string_view code = record.tag.code();
    const std::string_view text = trimmed(record.text);
    if (std::optional<std::string> team = record.team_evidence())
        return fail(map_case::TeamTournamentUnsupported{*std::move(team)});
    // A 082 that is no team evidence says there are no teams.
    if (code == "082") return {};
    if (code == "192") {
        const auto tokens = text::tokens(text);
        const std::string_view word = tokens.empty() ? std::string_view() : tokens.front().text;
        // Baku acceleration changes the pairing scores of the first rounds, which the system
        // does not model.
        if (word.find("BAKU") != std::string_view::npos)
            return fail(map_case::UnsupportedRecord{fmt::format("192 {} (acceleration)", word)});
        if (!seen.insert(code).second) return fail(map_case::DuplicateRecord{code});
    }
    if (code == "202" || code == "212") {
        if (kept.tie_breaks) {
            auto problem = kept.tie_breaks->identifier == code ? error::TieBreaksProblem::Repeated
                                                               : error::TieBreaksProblem::Both;
            return fail(map_case::InvalidTieBreaks{std::string(text), code, problem, std::nullopt, line});
        }
        kept.tie_breaks = TieBreakRecord{code, std::string(text), line};
    }
    if (code == "132" || code == "222") {
        if (!seen.insert(code).second) return fail(map_case::DuplicateRecord{code});
        kept.report_records.emplace_back(&record, line);
    }
    if (code == "142" && !kept.rounds_line) kept.rounds_line = line;
    if (code == "152" && !kept.colour_line) kept.colour_line = line;
    if (code == "142" || code == "152" || code == "162") return {};
    kept.header_records.push_back({record.text, record.tag, line});
    return {};
}

Result<void, MapError> classify_other_record(const OtherRecord& record, std::uint64_t line,
                                             const std::set<std::string>& federations, Classified& kept) {
    if (record.is_team_record()) return fail(map_case::TeamTournamentUnsupported{record.code});
    if (record.code == "250" || record.code == "260" || record.code == "299")
        return fail(map_case::UnsupportedRecord{record.code});
    if (federations.contains(record.code)) {
        kept.support_records.push_back({record.code, record.text, line});
        return {};
    }
    // The records pairing programs add to the format (TRF(x)): XXR and XXC say what 142 and 152
    // say. Accelerations (XXA) and a scoring of their own (XXS) change the pairings and are
    // refused like the other pairing-relevant data the system does not model; any other XX
    // record is left out.
    if (record.code == "XXR" || record.code == "XXC") {
        kept.engine_records.push_back({&record, line});
        return {};
    }
    if (record.code == "XXA") return fail(map_case::UnsupportedRecord{"XXA (acceleration)"});
    if (record.code == "XXS") return fail(map_case::UnsupportedRecord{"XXS (scoring)"});
    if (record.code.starts_with("XX")) {
        kept.notices.push_back(notice::RecordLeftOut{line, record.code});
        return {};
    }
    return fail(map_case::UnrecognizedRecord{record.code, line});
}

/// Two sources of one setting that disagree, named in file order.
MapError conflict(Source a, Source b) {
    if (b.line < a.line) std::swap(a, b);
    return map_case::ConflictingRecords{a.identifier, a.line, b.identifier, b.line};
}

/// The number of rounds of XXR and the initial colour of XXC's words white1 and black1 when the
/// file has no 142 and 152 (with them, they must say the same). XXC's other words are left out.
Result<void, MapError> read_engine_records(const Classified& kept, TrfSettings& settings,
                                           std::vector<ImportNotice>& notices) {
    std::optional<Source> rounds_source;
    if (kept.rounds_line) rounds_source = Source{"142", *kept.rounds_line};
    std::optional<Source> colour_source;
    if (kept.colour_line) colour_source = Source{"152", *kept.colour_line};
    for (const auto& [record, line] : kept.engine_records) {
        if (record->code == "XXR") {
            // The same value as record 142, which the text of XXR repeats.
            const TournamentRecord as_142{*record::TournamentTag::from_code("142"), record->text};
            auto value = as_142.number_of_rounds_value();
            if (!value.ok() || !value.value())
                return fail(map_case::ConfigurationUnreadable{"XXR", error::reason::kNotAPositiveNumber});
            if (rounds_source && settings.number_of_rounds != *value.value())
                return fail(conflict(*rounds_source, {"XXR", line}));
            settings.number_of_rounds = *value.value();
            if (!rounds_source) rounds_source = Source{"XXR", line};
            continue;
        }
        for (const text::Token& token : text::tokens(record->text)) {
            std::string word(token.text);
            std::ranges::transform(word, word.begin(),
                                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            std::optional<ChessColour> colour;
            if (word == "white1") colour = ChessColour::White;
            else if (word == "black1") colour = ChessColour::Black;
            if (!colour) {
                notices.push_back(notice::OptionLeftOut{line, std::string(token.text)});
                continue;
            }
            if (colour_source && settings.initial_colour != colour) return fail(conflict(*colour_source, {"XXC", line}));
            settings.initial_colour = colour;
            if (!colour_source) colour_source = Source{"XXC", line};
        }
    }
    return {};
}

/// The records in file order, sorted into what the later steps read; the first record the
/// system cannot represent is refused.
Result<Classified, MapError> classify(const TrfFile& file) {
    const std::set<std::string> federations = named_federations(file.records);
    Classified kept;
    std::set<std::string_view> seen;
    record::LineCounter lines(file);
    auto blank = file.blank_lines.begin();
    for (std::size_t index = 0; index < file.records.size(); ++index) {
        const std::uint64_t line = lines.next();
        for (; blank != file.blank_lines.end() && *blank < line; ++blank)
            kept.notices.push_back(notice::BlankLineSkipped{*blank});
        const record::Record& any = file.records[index];
        if (const auto* tournament = std::get_if<TournamentRecord>(&any)) {
            TRY(classify_tournament_record(*tournament, line, seen, kept));
        } else if (const auto* player = std::get_if<PlayerRecord>(&any)) {
            if (!kept.players.emplace(player->starting_rank, player).second) {
                // A team tournament's player lines may list a player once per team or match: the
                // file is refused as the team tournament it is, whatever its player lines hold.
                if (std::optional<std::string> team = first_team_evidence(file.records))
                    return fail(map_case::TeamTournamentUnsupported{*std::move(team)});
                return fail(map_case::DuplicateStartingRank{player->starting_rank});
            }
            kept.player_lines.emplace(player->starting_rank, line);
        } else if (const auto* bye = std::get_if<record::ByeRecord>(&any)) {
            kept.byes.push_back(bye);
            kept.bye_lines.push_back(line);
        } else if (const auto* other = std::get_if<OtherRecord>(&any)) {
            TRY(classify_other_record(*other, line, federations, kept));
        }
    }
    for (; blank != file.blank_lines.end(); ++blank) kept.notices.push_back(notice::BlankLineSkipped{*blank});
    return kept;
}

/// The century of the two-digit years of record 132: that of the start date of the last record
/// 042 when it is a date written YYYY/MM/DD, else 2000.
std::uint16_t century_of(const std::vector<HeaderRecord>& header_records) {
    constexpr std::uint16_t kDefault = 2000;
    const HeaderRecord* start = nullptr;
    for (const HeaderRecord& header : header_records)
        if (header.tag.code() == "042") start = &header;
    if (start == nullptr) return kDefault;
    std::optional<CalendarDate> date = CalendarDate::parse_with(trimmed(start->text), '/');
    return date ? static_cast<std::uint16_t>(date->year() / 100 * 100) : kDefault;
}

/// A date slot of record 132, "YY/MM/DD" exactly, in the given century.
std::optional<CalendarDate> slot_date(std::string_view slot, std::uint16_t century) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (slot.size() != 8 || slot[2] != '/' || slot[5] != '/') return std::nullopt;
    for (std::size_t at : {0, 1, 3, 4, 6, 7})
        if (!digit(slot[at])) return std::nullopt;
    auto two = [&](std::size_t at) { return static_cast<std::uint8_t>((slot[at] - '0') * 10 + (slot[at + 1] - '0')); };
    return CalendarDate::make(static_cast<std::uint16_t>(century + two(0)), two(3), two(6));
}

/// Record 132: the dates of the rounds, each in the columns above its round's block of the
/// player records (round k from column 92 + 10(k - 1), eight characters); nothing may stand
/// before the first.
Result<std::vector<std::optional<CalendarDate>>, MapError> round_dates_of(const TournamentRecord& record,
                                                                         std::uint64_t line, std::uint16_t century) {
    // The text starts at column 5: text index i is column i + 5.
    constexpr std::size_t kFirstDate = 92 - 5;
    constexpr std::size_t kDateStep = 10;
    constexpr std::size_t kDateWidth = 8;
    characters::Columns columns;
    columns.assign(record.text);
    const std::string_view before = trimmed(columns.slice(1, kFirstDate));
    if (!before.empty())
        return fail(map_case::InvalidReportRecord{std::string(before), std::nullopt, "132",
                                                  error::ReportRecordProblem::BeforeFirstDate, line});
    std::vector<std::optional<CalendarDate>> dates;
    for (std::uint32_t round = 1;; ++round) {
        const std::size_t first = kFirstDate + kDateStep * (round - 1) + 1;  // a column of the text
        if (!columns.reaches(first)) break;
        const std::string_view slot = columns.slice(first, kDateWidth);
        if (trimmed(slot).empty()) {
            dates.push_back(std::nullopt);
            continue;
        }
        std::optional<CalendarDate> date = slot_date(slot, century);
        if (!date)
            return fail(map_case::InvalidReportRecord{std::string(slot), round, "132",
                                                      error::ReportRecordProblem::Date, line});
        dates.push_back(date);
    }
    return dates;
}

/// Record 222: the coded time control, none when blank.
Result<std::optional<TimeControlCode>, MapError> time_control_of(const TournamentRecord& record, std::uint64_t line) {
    const std::string_view text = trimmed(record.text);
    if (text.empty()) return std::optional<TimeControlCode>();
    auto code = TimeControlCode::parse(text);
    if (!code.ok())
        return fail(map_case::InvalidReportRecord{std::string(text), std::nullopt, "222",
                                                  error::ReportRecordProblem::TimeControl, line});
    return std::optional(std::move(code).value());
}

/// The configuration of the file's settings, each value checked by the Swiss schema.
Result<TournamentConfiguration, MapError> configuration_of(const TrfSettings& settings) {
    const auto& schema = Ruleset::schema();
    TournamentConfiguration configuration;
    auto add = [&](ParameterId parameter, ParameterValue value, ValueSource source) -> Result<void, MapError> {
        auto checked = schema.check_value(parameter, ScopeKey::tournament(), value, source);
        if (!checked.ok()) return fail(MapError::refused(checked.error()));
        auto inserted = configuration.insert(parameter, ScopeKey::tournament(), value, source);
        if (!inserted.ok()) return fail(MapError::refused(inserted.error()));
        return {};
    };
    if (settings.number_of_rounds)
        TRY(add(parameters::kNumberOfRounds, ParameterValue::integer(*settings.number_of_rounds),
                ValueSource::TournamentDefined));
    if (settings.initial_colour) {
        auto colour = quorvane_application::tournament::choice(
            schema, parameters::kInitialColour.text(), *settings.initial_colour == ChessColour::White ? "white" : "black");
        if (!colour.ok()) return fail(MapError::refused(colour.error()));
        TRY(add(parameters::kInitialColour, colour.value(), ValueSource::ExternallySupplied));
    }
    const TrfScoring& scoring = settings.scoring;
    // A is what a round without a game is worth, in the rounds of the file and in every round to
    // come: an absence announced later is worth as much as those the file records, and so is a
    // round a late entrant misses, which a file can only show as an absence.
    const std::array<std::pair<const std::optional<quorvane_core::domain::points::Points>*, ParameterId>, 6> points = {{
        {&scoring.w, parameters::kWinPoints},
        {&scoring.d, parameters::kDrawPoints},
        {&scoring.l, parameters::kLossPoints},
        {&scoring.p, parameters::kPabPoints},
        {&scoring.a, parameters::kAbsencePoints},
        {&scoring.a, parameters::kLateEntryMissedRoundPoints},
    }};
    for (const auto& [value, parameter] : points)
        if (*value) TRY(add(parameter, ParameterValue::points(**value), ValueSource::TournamentDefined));
    return configuration;
}

/// The application's details of a player, with the national rating the support records give.
Result<quorvane_application::types::PlayerDetails, MapError> details_of(const PlayerDetails& player,
                                                                         std::optional<std::uint32_t> national) {
    quorvane_application::types::PlayerDetails details;
    const std::string_view rating = trimmed(player.rating);
    if (!rating.empty()) {
        details.international_rating = whole_number(rating);
        if (!details.international_rating)
            return fail(map_case::InvalidRating{player.rating, player.starting_rank});
    }
    names::NameParts name = names::read(player.name);
    details = std::move(details).with_surname(std::move(name.surname)).with_given_name(std::move(name.given_name));
    details.national_rating = national;
    auto text = [](const std::string& field) { return std::optional<std::string>(trimmed(field)); };
    return std::move(details)
        .with_sex(text(player.sex))
        .with_title_text(text(player.title))
        .with_federation(text(player.federation))
        .with_fide_id(text(player.fide_number))
        .with_birth_date(text(player.birth_date));
}

/// The byes requested and absences announced for rounds after the file's last one, in the
/// order given: F and H requested byes worth a win and a draw, Z an absence.
Result<void, MapError> announce(Tournament& tournament, const std::vector<FutureBye>& future_byes) {
    namespace attendance = quorvane_application::commands::attendance;
    using attendance::ByeValue;
    for (const FutureBye& bye : future_byes) {
        const auto player = positive<ParticipantId>(bye.player);
        const auto round = positive<RoundNumber>(bye.round);
        auto made = [&] {
            switch (bye.type) {
                case ByeType::F: return attendance::request_bye(tournament, player, round, ByeValue::Full);
                case ByeType::H: return attendance::request_bye(tournament, player, round, ByeValue::Half);
                case ByeType::Z: return attendance::announce_absence(tournament, player, round);
            }
            quorvane_core::unreachable("a bye type outside its cases");
        }();
        if (!made.ok()) return fail(MapError::refused(made.error()));
    }
    return {};
}

/// The record that announces each of the byes, in their order: the first in the file, the player
/// record whose block of a round without a game announces it or a 240 record, as its line and
/// identifier.
std::vector<std::pair<std::uint64_t, std::string_view>> announcing_records(
    const Classified& kept, const std::map<std::pair<std::uint32_t, std::uint32_t>, ByeType>& by_blocks,
    const std::vector<FutureBye>& byes) {
    // By (round, starting rank); no identifier yet until a record is found.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint64_t, std::string_view>> first;
    for (const FutureBye& bye : byes) first.emplace(std::pair{bye.round, bye.player}, std::pair{0, ""});
    auto source = [&](std::pair<std::uint32_t, std::uint32_t> key, std::uint64_t line, std::string_view identifier) {
        auto found = first.find(key);
        if (found == first.end()) return;
        if (found->second.second.empty() || line < found->second.first) found->second = {line, identifier};
    };
    for (const auto& [key, type] : by_blocks)
        if (auto player = kept.player_lines.find(key.second); player != kept.player_lines.end())
            source(key, player->second, "001");
    for (std::size_t index = 0; index < kept.byes.size(); ++index)
        for (std::uint32_t rank : kept.byes[index]->starting_ranks)
            source({kept.byes[index]->round, rank}, kept.bye_lines[index], "240");
    std::vector<std::pair<std::uint64_t, std::string_view>> records;
    records.reserve(byes.size());
    for (const FutureBye& bye : byes) {
        const auto& found = first.find({bye.round, bye.player})->second;
        if (found.second.empty()) throw quorvane_core::Defect("every announcement of the file has its record");
        records.push_back(found);
    }
    return records;
}

/// The comments, the tournament records the tournament does not keep (the earlier records of a
/// field of its information, which a later one replaces, and the records it has no place for), the
/// text of the record 172 that names `support` after the federation, the National Rating Support
/// records of federations other than `support`, the columns of those of `support` besides the
/// starting rank and the rating, and the letter X of record 162: one notice per kind, naming its
/// first line, in the order of those lines.
std::vector<ImportNotice> records_not_kept(const TrfFile& file, const std::optional<std::string>& support,
                                           const std::set<std::string>& federations, const TrfScoring& scoring) {
    // The fields of the information a later record replaces (every 112 adds a deputy instead).
    constexpr std::string_view kReplaced[] = {"012", "022", "032", "042", "052", "102", "122"};
    // The records the tournament has no place for: counts it works out itself (062, 072), the
    // type of the tournament and its encoded form (092, 182, 192), and every record 172 but the
    // one that names the federation of the national ratings, which the tournament keeps alone.
    constexpr std::string_view kNoPlace[] = {"062", "072", "092", "172", "182", "192"};
    std::vector<std::pair<std::uint64_t, ImportNotice>> found;
    std::map<std::string_view, std::vector<std::uint64_t>> tags;
    std::map<std::string, std::vector<std::uint64_t>> others;
    std::vector<std::uint64_t> fuller;  // the support records holding more than a rating
    std::vector<std::uint64_t> comments;
    std::optional<std::uint64_t> scoring_line;
    bool support_named = false;
    record::LineCounter lines(file);
    for (const record::Record& any : file.records) {
        const std::uint64_t line = lines.next();
        if (const auto* tournament = std::get_if<TournamentRecord>(&any)) {
            const std::string_view code = tournament->tag.code();
            if (code == "172" && !support_named && federation_named(tournament->text)) {
                // What follows the federation is not kept, but for the word an export writes again.
                support_named = true;
                const std::string_view rest = trimmed(std::string_view(tournament->text).substr(3));
                if (!rest.empty() && rest != layout::kSupportFederationWord)
                    found.emplace_back(line, notice::FederationTextNotKept{line, *support, std::string(rest)});
            } else if (std::ranges::find(kReplaced, code) != std::end(kReplaced) ||
                       std::ranges::find(kNoPlace, code) != std::end(kNoPlace)) {
                tags[code].push_back(line);
            }
            if (code == "162" && !scoring_line) scoring_line = line;
        } else if (const auto* other = std::get_if<OtherRecord>(&any)) {
            if (!federations.contains(other->code)) continue;
            if (other->code != support) others[other->code].push_back(line);
            else if (holds_more_than_a_rating(other->text)) fuller.push_back(line);
        } else if (std::holds_alternative<record::Comment>(any)) {
            comments.push_back(line);
        }
    }
    if (!comments.empty())
        found.emplace_back(comments.front(), notice::CommentNotKept{comments.front(), comments.size()});
    for (const auto& [code, at] : tags) {
        if (std::ranges::find(kNoPlace, code) != std::end(kNoPlace))
            found.emplace_back(at.front(), notice::RecordNotKept{at.front(), code, at.size(), std::nullopt});
        else if (at.size() > 1)
            found.emplace_back(at.front(), notice::RecordNotKept{at.front(), code, at.size() - 1, at.back()});
    }
    for (const auto& [code, at] : others)
        found.emplace_back(at.front(), notice::SupportRecordsNotRead{at.front(), code, at.size(), support.value_or("")});
    if (!fuller.empty())
        found.emplace_back(fuller.front(), notice::SupportColumnsNotKept{fuller.front(), *support, fuller.size()});
    if (scoring.x && scoring_line) found.emplace_back(*scoring_line, notice::ScoringLetterNotKept{*scoring_line, *scoring.x});
    std::ranges::stable_sort(found, {}, &std::pair<std::uint64_t, ImportNotice>::first);
    std::vector<ImportNotice> notices;
    notices.reserve(found.size());
    for (auto& [line, notice] : found) notices.push_back(std::move(notice));
    return notices;
}

/// Each player's points column that differs from the score the recorded rounds give, by
/// starting rank. A score that does not fit the points' range is no score to compare.
std::vector<ImportNotice> points_columns(const Classified& kept, const std::vector<rounds::RoundRecord>& records) {
    std::map<std::uint64_t, std::optional<Points>> scores;
    for (const auto& [rank, player] : kept.players) scores.emplace(rank, Points::zero());
    auto add = [&](std::uint64_t participant, Points points) {
        auto found = scores.find(participant);
        if (found == scores.end() || !found->second) return;
        auto sum = found->second->checked_add(points);
        found->second = sum.ok() ? std::optional(sum.value()) : std::nullopt;
    };
    for (const auto& record : records) {
        for (const auto& encounter : record.encounters()) {
            const auto& seats = encounter.seats();
            const auto& outcomes = encounter.state().outcomes();
            for (std::size_t at = 0; at < seats.size() && at < outcomes.size(); ++at)
                add(seats[at].participant.value(), outcomes[at].points());
        }
        for (const auto& participation : record.participations())
            add(participation.participant.value(), participation.points);
    }
    std::vector<ImportNotice> notices;
    for (const auto& [rank, player] : kept.players) {
        const std::optional<Points>& score = scores.at(rank);
        if (player->points && score && *player->points != *score)
            notices.push_back(notice::PointsColumnDiffers{kept.player_lines.at(rank), rank, *player->points, *score});
    }
    return notices;
}

/// Whether a round is within the number of rounds of record 142; none is without it.
bool scheduled(std::uint32_t round, std::optional<std::uint32_t> rounds) { return rounds && round <= *rounds; }

/// What a word names in a notice: the type of a bye record.
std::string_view announced(ByeType type) {
    switch (type) {
        case ByeType::F: return "full-point bye";
        case ByeType::H: return "half-point bye";
        case ByeType::Z: return "absence";
    }
    quorvane_core::unreachable("a bye type outside its cases");
}

}  // namespace

ImportContext ImportContext::for_ruleset(std::uint64_t tournament_id) {
    return {tournament_id, "fide:dutch:2026-02-01", Provenance::Manual};
}

Result<TrfSettings, MapError> TrfSettings::from_file(const TrfFile& file) {
    TrfSettings settings;
    std::set<std::string_view> seen;
    for (const record::Record& any : file.records) {
        const auto* record = std::get_if<TournamentRecord>(&any);
        if (record == nullptr) continue;
        const std::string_view code = record->tag.code();
        if (code != "142" && code != "152" && code != "162") continue;
        if (!seen.insert(code).second) return fail(map_case::DuplicateRecord{code});
        if (code == "142") {
            auto value = record->number_of_rounds_value();
            if (!value.ok() || !value.value())
                return fail(map_case::ConfigurationUnreadable{"142", error::reason::kNotAPositiveNumber});
            settings.number_of_rounds = *value.value();
        } else if (code == "152") {
            auto value = record->initial_colour_value();
            if (!value.ok() || !value.value())
                return fail(map_case::ConfigurationUnreadable{"152", error::reason::kNotWOrB});
            settings.initial_colour = *value.value();
        } else {
            auto value = record->scoring_value();
            if (!value.ok() || !value.value())
                return fail(map_case::ConfigurationUnreadable{"162", error::reason::kNotAScoringPointSystem});
            TrfScoring& scoring = settings.scoring;
            for (const record::ScoringPair& pair : *value.value()) {
                switch (pair.letter) {
                    case record::ScoringLetter::W: scoring.w = pair.points; break;
                    case record::ScoringLetter::D: scoring.d = pair.points; break;
                    case record::ScoringLetter::L: scoring.l = pair.points; break;
                    case record::ScoringLetter::A: scoring.a = pair.points; break;
                    case record::ScoringLetter::P: scoring.p = pair.points; break;
                    case record::ScoringLetter::X: scoring.x = pair.points; break;
                }
            }
        }
    }
    return settings;
}

Result<TrfSettings, MapError> TrfSettings::from_configuration(const TournamentConfiguration& configuration) {
    TrfSettings settings;
    auto value = [&](ParameterId parameter) { return configuration.value(parameter, ScopeKey::tournament()); };
    auto unreadable = [](ParameterId parameter, std::string_view reason) -> MapError {
        return map_case::ConfigurationUnreadable{parameter.text(), reason};
    };
    if (auto rounds = value(parameters::kNumberOfRounds)) {
        const auto* integer = std::get_if<ParameterValue::Integer>(&rounds->value.which());
        if (integer == nullptr || integer->value < 1 || integer->value > std::numeric_limits<std::uint32_t>::max())
            return fail(unreadable(parameters::kNumberOfRounds, error::reason::kNotAPositiveInteger));
        settings.number_of_rounds = static_cast<std::uint32_t>(integer->value);
    }
    if (auto colour = value(parameters::kInitialColour)) {
        const auto* choice = std::get_if<ParameterValue::Choice>(&colour->value.which());
        if (choice == nullptr || (choice->option != "white" && choice->option != "black"))
            return fail(unreadable(parameters::kInitialColour, error::reason::kNotTheChoiceWhiteOrBlack));
        settings.initial_colour = choice->option == "white" ? ChessColour::White : ChessColour::Black;
    }
    TrfScoring& scoring = settings.scoring;
    const std::pair<ParameterId, std::optional<Points>*> letters[] = {{parameters::kWinPoints, &scoring.w},
                                                                      {parameters::kDrawPoints, &scoring.d},
                                                                      {parameters::kLossPoints, &scoring.l},
                                                                      {parameters::kPabPoints, &scoring.p}};
    for (const auto& [parameter, points] : letters) {
        auto configured = value(parameter);
        if (!configured) continue;
        *points = configured->value.as_points();
        if (!*points) return fail(unreadable(parameter, error::reason::kNotAPointsValue));
    }
    return settings;
}

PlayerDetails PlayerDetails::of(const record::PlayerRecord& player) {
    return {player.sex,         player.title,      player.name,          player.rating,
            player.federation,  player.fide_number, player.birth_date,   player.starting_rank};
}

Result<TieBreakSequence, MapError> read_tie_breaks(const TieBreakRecord& record) {
    using quorvane_application::standings::descriptor::DescriptorError;
    using quorvane_application::standings::descriptor::RankOrderDescriptor;
    using quorvane_application::standings::descriptor::TieBreakKind;
    auto malformed = [&](const DescriptorError& cause) -> MapError {
        return map_case::InvalidTieBreaks{record.text, record.identifier, error::TieBreaksProblem::Malformed,
                                          std::string(cause.code()), record.line};
    };
    auto read = TieBreakSequence::parse(record.text);
    if (!read.ok()) return fail(malformed(read.error()));
    TieBreakSequence sequence = std::move(read).value();
    const std::vector<RankOrderDescriptor>& descriptors = sequence.descriptors();
    if (record.identifier != "212" || descriptors.empty()) return sequence;
    const RankOrderDescriptor::Kind* first = descriptors.front().kind();
    if (first == nullptr || first->kind != TieBreakKind::PTS) return sequence;
    auto rest = TieBreakSequence::make({descriptors.begin() + 1, descriptors.end()});
    if (!rest.ok()) return fail(malformed(rest.error()));
    return std::move(rest).value();
}

namespace notice {

std::string BlankLineSkipped::message() const { return fmt::format("line {} is blank and was skipped", line); }

std::vector<Argument> BlankLineSkipped::arguments() const { return {Argument::count("line", line)}; }

std::string RecordLeftOut::message() const {
    return fmt::format("line {}: record {} of a pairing program's extension is left out: the tournament does not use it",
                       line, identifier);
}

std::vector<Argument> RecordLeftOut::arguments() const {
    return {Argument::count("line", line), Argument::text("identifier", identifier)};
}

std::string OptionLeftOut::message() const {
    return fmt::format("line {}: XXC {} is left out: of record XXC only white1 and black1, the initial colour, are read",
                       line, error::quoted(word));
}

std::vector<Argument> OptionLeftOut::arguments() const {
    return {Argument::count("line", line), Argument::text("word", word)};
}

std::string RoundReadAsAnnouncements::message() const {
    return fmt::format(
        "round {} has no game: its byes and absences are read as announced for that round, which is not recorded",
        round);
}

std::vector<Argument> RoundReadAsAnnouncements::arguments() const { return {Argument::count("round", round)}; }

namespace {

/// Why a round's date or announcement is not kept.
std::string beyond(std::optional<std::uint32_t> rounds, std::string_view what) {
    if (!rounds)
        return fmt::format("the file has no record 142, and a tournament without a number of rounds {}", what);
    return fmt::format("it is after the last round {}", *rounds);
}

void add_rounds(std::vector<Argument>& arguments, std::optional<std::uint32_t> rounds) {
    if (rounds) arguments.push_back(Argument::count("rounds", *rounds));
}

}  // namespace

std::string RoundDateNotImported::message() const {
    return fmt::format("line {}: the date record 132 gives round {} is not kept: {}", line, round,
                       beyond(rounds, "has no round to date"));
}

std::vector<Argument> RoundDateNotImported::arguments() const {
    std::vector<Argument> arguments{Argument::count("line", line), Argument::count("round", round)};
    add_rounds(arguments, rounds);
    return arguments;
}

std::string CommentNotKept::message() const {
    const std::string comments =
        count == 1 ? std::string("the comment is") : fmt::format("the comment and {} more are", count - 1);
    return fmt::format("line {}: {} not kept: a tournament keeps no comments", line, comments);
}

std::vector<Argument> CommentNotKept::arguments() const {
    return {Argument::count("line", line), Argument::count("count", count)};
}

std::string RecordNotKept::message() const {
    const std::string records =
        count == 1 ? fmt::format("record {} is", identifier) : fmt::format("record {} and {} more are", identifier, count - 1);
    if (kept)
        return fmt::format("line {}: {} not kept: the record {} on line {} replaces {}", line, records, identifier,
                           *kept, count == 1 ? "it" : "them");
    return fmt::format("line {}: {} not kept: the tournament has no place for what {}", line, records,
                       count == 1 ? "it says" : "they say");
}

std::string FederationTextNotKept::message() const {
    return fmt::format("line {}: the text {} after the federation {} of record 172 is not kept: the tournament keeps "
                       "only the federation",
                       line, error::quoted(text), federation);
}

std::vector<Argument> FederationTextNotKept::arguments() const {
    return {Argument::count("line", line), Argument::text("federation", federation), Argument::text("text", text)};
}

namespace {

constexpr std::string_view kNotKeptWords[] = {"replaced", "no_place"};

}  // namespace

std::vector<Argument> RecordNotKept::arguments() const {
    std::vector<Argument> arguments{Argument::count("line", line), Argument::text("identifier", std::string(identifier)),
                                    Argument::count("count", count),
                                    Argument::keyword("why", kept ? "replaced" : "no_place", kNotKeptWords)};
    if (kept) arguments.push_back(Argument::count("kept", *kept));
    return arguments;
}

std::string SupportRecordsNotRead::message() const {
    return fmt::format("line {}: the national ratings of federation {} ({} record{}) are not read: the tournament "
                       "keeps those of {}, which the first record 172 names",
                       line, federation, count, count == 1 ? "" : "s", support);
}

std::vector<Argument> SupportRecordsNotRead::arguments() const {
    return {Argument::count("line", line), Argument::text("federation", federation), Argument::count("count", count),
            Argument::text("support", support)};
}

std::string SupportColumnsNotKept::message() const {
    return fmt::format("line {}: what the national rating records of federation {} hold besides the starting rank and "
                       "the rating ({} record{}) is not kept: the tournament keeps only the national ratings",
                       line, federation, count, count == 1 ? "" : "s");
}

std::vector<Argument> SupportColumnsNotKept::arguments() const {
    return {Argument::count("line", line), Argument::text("federation", federation), Argument::count("count", count)};
}

std::string ScoringLetterNotKept::message() const {
    return fmt::format("line {}: the letter X of record 162, worth {}, is not kept: nothing the tournament counts is "
                       "worth it",
                       line, points.display());
}

std::vector<Argument> ScoringLetterNotKept::arguments() const {
    return {Argument::count("line", line), Argument::text("letter", std::string("X")),
            Argument::points("points", points.numerator(), points.denominator())};
}

std::string PointsColumnDiffers::message() const {
    return fmt::format("line {}: player {}'s points column reads {}, but the games and byes of the file give {}, "
                       "which the tournament counts",
                       line, player, written.display(), counted.display());
}

// The player is named by the participant, whose identifier is the starting rank.
std::vector<Argument> PointsColumnDiffers::arguments() const {
    return {Argument::count("line", line), Argument::participant("player", player),
            Argument::points("written", written.numerator(), written.denominator()),
            Argument::points("counted", counted.numerator(), counted.denominator())};
}

std::string AnnouncementNotImported::message() const {
    return fmt::format("line {}: the {} of player {} in round {} that record {} announces is not kept: {}", line,
                       announced(bye.type), bye.player, bye.round, identifier, beyond(rounds, "takes no announcement"));
}

// The player is named by the participant, whose identifier is the starting rank: the bridge
// names the player of the tournament imported.
std::vector<Argument> AnnouncementNotImported::arguments() const {
    std::vector<Argument> arguments{Argument::count("line", line), Argument::text("identifier", std::string(identifier)),
                                    Argument::participant("player", bye.player), Argument::count("round", bye.round),
                                    Argument::text("type", std::string(1, record::character(bye.type)))};
    add_rounds(arguments, rounds);
    return arguments;
}

}  // namespace notice

TournamentInfo TrfImport::tournament_info() const {
    TournamentInfo info;
    std::vector<std::string> deputies;
    for (const HeaderRecord& header : header_records) {
        std::string text(trimmed(header.text));
        const std::string_view code = header.tag.code();
        if (code == "012") info = std::move(info).with_name(std::move(text));
        else if (code == "022") info = std::move(info).with_place(std::move(text));
        else if (code == "032") info = std::move(info).with_federation(std::move(text));
        else if (code == "042") info = std::move(info).with_start_date(std::move(text));
        else if (code == "052") info = std::move(info).with_end_date(std::move(text));
        else if (code == "102") info = std::move(info).with_chief_arbiter(std::move(text));
        else if (code == "112") deputies.push_back(std::move(text));
        else if (code == "122") info = std::move(info).with_time_control(std::move(text));
    }
    return std::move(info)
        .with_deputy_chief_arbiters(std::move(deputies))
        .with_national_rating_federation(support_federation);
}

namespace {

/// The bound of the text of a tournament record the tournament keeps: its information and its
/// time control code; none for the other records.
std::optional<std::size_t> text_bound(std::string_view code) {
    namespace bounds = quorvane_application::types::bounds;
    if (code == "012" || code == "022" || code == "122") return bounds::kLine;
    if (code == "032" || code == "042" || code == "052") return bounds::kCode;
    if (code == "102" || code == "112") return bounds::kName;
    if (code == "222") return bounds::kLabel;
    return std::nullopt;
}

/// Whatever the tournament keeps of the file's tournament records is within the bounds its own
/// editor takes: every text of its information and its time control code (trimmed, as it is
/// kept), the number of deputy chief arbiters, and the tie-breaks of the list with their number.
/// The first record past a bound, in file order, is refused.
Result<void, MapError> check_kept_texts(const TrfImport& import) {
    namespace bounds = quorvane_application::types::bounds;
    using quorvane_application::text::characters;
    std::size_t deputies = 0;
    for (const HeaderRecord& header : import.header_records) {
        const std::string_view code = header.tag.code();
        const std::string_view text = trimmed(header.text);
        if (const std::optional<std::size_t> bound = text_bound(code)) {
            if (const std::size_t length = characters(text); length > *bound)
                return fail(map_case::TextTooLong{code, header.line, std::nullopt, length, *bound});
            if (code == "112" && !text.empty() && ++deputies > bounds::kListItems)
                return fail(map_case::TooManyItems{code, header.line, bounds::kListItems});
        }
        if ((code == "202" || code == "212") && import.tie_breaks) {
            // The list as the tournament keeps it, each tie-break in the form its editor shows.
            const auto& descriptors = import.tie_breaks->descriptors();
            if (descriptors.size() > bounds::kListItems)
                return fail(map_case::TooManyItems{code, header.line, bounds::kListItems});
            for (std::size_t index = 0; index < descriptors.size(); ++index) {
                if (const std::size_t length = characters(descriptors[index].display()); length > bounds::kLabel)
                    return fail(map_case::TextTooLong{code, header.line, index + 1, length, bounds::kLabel});
            }
        }
    }
    return {};
}

}  // namespace

Result<Snapshot, quorvane_core::state::consistency::InconsistentSnapshot> TrfImport::build(
    TournamentConfiguration configuration) && {
    if (checked && checked->configuration() == configuration) return *std::move(checked);
    return std::move(builder).configuration(std::move(configuration)).build();
}

std::optional<std::string> first_nrs_federation(const std::vector<record::Record>& records) {
    for (const record::Record& any : records) {
        const auto* record = std::get_if<TournamentRecord>(&any);
        if (record == nullptr || record->tag.code() != "172") continue;
        if (std::optional<std::string_view> federation = federation_named(record->text))
            return std::string(*federation);
    }
    return std::nullopt;
}

Result<std::vector<std::pair<std::uint32_t, std::uint32_t>>, MapError> national_ratings(
    const std::optional<std::string>& federation, const std::vector<SupportRecord>& support_records,
    const rounds::Players& players) {
    using error::NationalRatingProblem;
    std::map<std::uint32_t, std::uint32_t> ratings;
    if (federation) {
        for (const SupportRecord& support : support_records) {
            if (support.code != *federation) continue;
            // The columns repeat those of a player record: the rating at columns 49 to 52, the
            // starting rank at 5 to 8; the text starts at column 5.
            const std::string_view rating_text = characters_of(support.text, 44, 4);
            if (trimmed(rating_text).empty()) continue;
            std::optional<std::uint32_t> rating = whole_number(trimmed(rating_text));
            if (!rating)
                return fail(map_case::InvalidNationalRating{std::string(rating_text), NationalRatingProblem::Rating,
                                                            support.line});
            const std::string_view rank_text = characters_of(support.text, 0, 4);
            std::optional<std::uint32_t> rank = whole_number(trimmed(rank_text));
            if (!rank || !players.contains(*rank))
                return fail(map_case::InvalidNationalRating{std::string(rank_text), NationalRatingProblem::Rank,
                                                            support.line});
            if (!ratings.emplace(*rank, *rating).second)
                return fail(map_case::InvalidNationalRating{std::string(rank_text), NationalRatingProblem::Repeated,
                                                            support.line});
        }
    }
    return std::vector<std::pair<std::uint32_t, std::uint32_t>>(ratings.begin(), ratings.end());
}

Result<TrfImport, MapError> import(const TrfFile& file, const ImportContext& context) {
    if (std::ranges::all_of(file.records, [](const record::Record& any) { return std::holds_alternative<record::Comment>(any); }))
        return fail(map_case::EmptyFile{});
    Classified kept = TRY(classify(file));
    std::optional<TieBreakSequence> tie_breaks;
    if (kept.tie_breaks) tie_breaks = TRY(read_tie_breaks(*kept.tie_breaks));

    const std::uint16_t century = century_of(kept.header_records);
    std::vector<std::optional<CalendarDate>> round_dates;
    std::optional<TimeControlCode> time_control;
    std::uint64_t dates_line = 0;
    for (const auto& [record, line] : kept.report_records) {
        if (record->tag.code() == "132") {
            round_dates = TRY(round_dates_of(*record, line, century));
            dates_line = line;
        } else {
            time_control = TRY(time_control_of(*record, line));
        }
    }

    TrfSettings settings = TRY(TrfSettings::from_file(file));
    std::vector<ImportNotice> notices = std::move(kept.notices);
    TRY(read_engine_records(kept, settings, notices));

    std::vector<Enrolment> enrolments;
    enrolments.reserve(kept.players.size());
    for (const auto& [rank, player] : kept.players)
        enrolments.push_back({positive<ParticipantId>(rank), positive<PairingNumber>(rank), RoundNumber::first(),
                              std::nullopt});
    rounds::Rounds read =
        TRY(rounds::read_rounds(kept.players, settings.scoring, settings.number_of_rounds, context.provenance));
    std::vector<FutureBye> future_byes = TRY(rounds::read_byes(kept.players, read, kept.byes));
    std::vector<ImportNotice> columns = points_columns(kept, read.records);

    auto ruleset = Ruleset::of(context.ruleset);
    if (!ruleset.ok()) return fail(MapError::refused(ruleset.error()));
    auto tournament = TournamentId::make(context.tournament_id);
    if (!tournament.ok()) return fail(MapError::refused(tournament.error()));
    SnapshotBuilder builder = SnapshotBuilder::make(tournament.value(), ruleset.value().id(),
                                                    quorvane_core::chess::snapshot::chess_layout())
                                  .participants(std::move(enrolments));
    for (auto& round : read.records) builder = std::move(builder).round(std::move(round));
    // The snapshot is checked here once, with the configuration of the settings when they give
    // one: it addresses the tournament alone, so that the check finds what it finds without it,
    // and the snapshot built is the one `build` gives for it later.
    std::optional<Snapshot> checked;
    {
        auto configuration = configuration_of(settings);
        SnapshotBuilder copy = builder;
        if (configuration.ok()) copy = std::move(copy).configuration(configuration.value());
        auto built = std::move(copy).build();
        if (built.ok() && configuration.ok()) {
            checked = std::move(built).value();
        } else {
            // Only the snapshot without configuration decides here.
            if (!built.ok() && configuration.ok()) {
                SnapshotBuilder alone = builder;
                built = std::move(alone).build();
            }
            if (!built.ok()) return fail(map_case::SnapshotInconsistent{std::move(built).error()});
        }
    }

    std::optional<std::string> federation = first_nrs_federation(file.records);
    auto ratings = TRY(national_ratings(federation, kept.support_records, kept.players));

    std::vector<PlayerDetails> players;
    players.reserve(kept.players.size());
    for (const auto& [rank, player] : kept.players) players.push_back(PlayerDetails::of(*player));

    for (std::uint32_t round : read.announced_rounds) notices.push_back(notice::RoundReadAsAnnouncements{round});
    const std::optional<std::uint32_t> rounds = settings.number_of_rounds;
    for (std::size_t index = 0; index < round_dates.size(); ++index) {
        const auto round = static_cast<std::uint32_t>(index + 1);
        if (round_dates[index] && !scheduled(round, rounds))
            notices.push_back(notice::RoundDateNotImported{dates_line, round, rounds});
    }
    std::vector<FutureBye> left_out;
    for (const FutureBye& bye : future_byes)
        if (!scheduled(bye.round, rounds)) left_out.push_back(bye);
    const auto sources = announcing_records(kept, read.announcements, left_out);
    for (std::size_t index = 0; index < left_out.size(); ++index)
        notices.push_back(
            notice::AnnouncementNotImported{sources[index].first, sources[index].second, left_out[index], rounds});

    for (ImportNotice& notice : records_not_kept(file, federation, named_federations(file.records), settings.scoring))
        notices.push_back(std::move(notice));
    for (ImportNotice& notice : columns) notices.push_back(std::move(notice));

    return TrfImport{std::move(settings),     std::move(players),      std::move(kept.header_records),
                     std::move(kept.support_records), std::move(ratings), std::move(round_dates),
                     std::move(future_byes),  std::move(builder),      std::move(federation),
                     std::move(tie_breaks),   std::move(time_control), std::move(notices),
                     std::move(checked)};
}

Result<Tournament, MapError> tournament_of(TrfImport import, DecisionPolicy decision_policy) {
    TournamentConfiguration configuration = TRY(configuration_of(import.settings));
    TRY(check_kept_texts(import));
    const TournamentInfo info = import.tournament_info();

    const std::map<std::uint32_t, std::uint32_t> national(import.national_ratings.begin(),
                                                          import.national_ratings.end());
    std::vector<std::pair<quorvane_application::types::PlayerId, quorvane_application::types::PlayerDetails>> details;
    details.reserve(import.players.size());
    for (const PlayerDetails& player : import.players) {
        auto found = national.find(player.starting_rank);
        auto made = TRY(details_of(player, found == national.end() ? std::nullopt : std::optional(found->second)));
        details.emplace_back(positive<ParticipantId>(player.starting_rank), std::move(made));
    }

    // A tournament dates and announces only rounds of its schedule: the file's round dates and
    // announcements of later rounds are left out, as the import's notices say.
    const std::optional<std::uint32_t> rounds = import.settings.number_of_rounds;
    std::vector<std::optional<CalendarDate>> round_dates = std::move(import.round_dates);
    if (round_dates.size() > rounds.value_or(0)) round_dates.resize(rounds.value_or(0));
    std::vector<FutureBye> future_byes = std::move(import.future_byes);
    std::erase_if(future_byes, [&](const FutureBye& bye) { return !scheduled(bye.round, rounds); });
    const std::optional<TimeControlCode> time_control = std::move(import.time_control);
    std::optional<TieBreakSequence> tie_breaks = std::move(import.tie_breaks);
    auto built = std::move(import).build(std::move(configuration));
    if (!built.ok()) return fail(map_case::SnapshotInconsistent{std::move(built).error()});

    auto made = Tournament::import_with_tie_breaks(built.value(), details, std::move(decision_policy),
                                                   std::move(tie_breaks));
    if (!made.ok()) return fail(MapError::refused(made.error()));
    Tournament tournament = std::move(made).value();

    tournament.set_info(info);
    for (std::size_t index = 0; index < round_dates.size(); ++index) {
        if (!round_dates[index]) continue;
        auto set = tournament.set_round_date(positive<RoundNumber>(static_cast<std::uint32_t>(index + 1)),
                                             round_dates[index]);
        if (!set.ok()) return fail(MapError::refused(set.error()));
    }
    tournament.set_time_control_code(time_control);
    TRY(announce(tournament, future_byes));
    return tournament;
}

Result<ImportedTournament, MapError> import_tournament(const TrfFile& file, const ImportContext& context,
                                                       DecisionPolicy decision_policy) {
    TrfImport read = TRY(import(file, context));
    std::vector<ImportNotice> notices = std::move(read.notices);
    return ImportedTournament{TRY(tournament_of(std::move(read), std::move(decision_policy))), std::move(notices)};
}

}  // namespace quorvane_trf::map
