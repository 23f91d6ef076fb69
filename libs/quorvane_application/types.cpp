/*
 * Converts between the application's titles, player details and results and the engine's types,
 * and tidies text entered for players and tournaments. Setters for optional text store an empty
 * text as absent, and each setter works on an expiring object and hands it on, so calls can be
 * chained. Title text is matched against one code table; what does not match is kept as text until
 * into_parts refuses it. Results go to the engine through a visit of each variant, which can fail
 * on a special code, and come back through switches that cannot.
 */
#include "quorvane_application/types.hpp"

#include <array>
#include <utility>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::types {

namespace {

using quorvane_core::domain::result::NominalOutcome;
using quorvane_core::domain::result::ParticipantOutcome;
using quorvane_core::domain::result::ResultCode;
using quorvane_core::domain::result::ResultRealization;

// The position of a code is the numeric value of its Title::Value: find_title turns the index into
// the value and Title::code turns it back. "FM" at index 3 is therefore value 3 both ways, and
// reordering this table without the enumeration would silently change titles.
constexpr std::array<std::string_view, 8> kTitleCodes = {"GM", "IM", "WGM", "FM", "WIM", "CM", "WFM", "WCM"};

// Changes a to z alone and does not consult the locale; other bytes, including those of multi-byte
// characters, pass through as they are.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length check comes first because the loop indexes both texts by the length of a.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    return true;
}

/// Absent for an absent or empty text.
std::optional<std::string> non_empty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

// Offers the codes to the matcher in table order and stops at the first accepted. The exact and
// the lenient lookup share this loop and differ in the matcher alone.
template <class F>
std::optional<Title> find_title(F&& matches) {
    for (std::size_t i = 0; i < kTitleCodes.size(); ++i)
        if (matches(kTitleCodes[i])) return Title(static_cast<Title::Value>(i));
    return std::nullopt;
}

// Win, draw and loss always convert. A special outcome fails with the error of ResultCode::make
// when its code is refused, which TRY returns from the lambda and so from this function.
Result<NominalOutcome, ApplicationError> core_nominal(const Nominal& nominal) {
    return std::visit(
        [](const auto& value) -> Result<NominalOutcome, ApplicationError> {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Nominal::Win>) return NominalOutcome::win();
            else if constexpr (std::is_same_v<Case, Nominal::Draw>) return NominalOutcome::draw();
            else if constexpr (std::is_same_v<Case, Nominal::Loss>) return NominalOutcome::loss();
            else return NominalOutcome::special(TRY(ResultCode::make(value.code)));
        },
        nominal.value);
}

// Works like core_nominal: the last branch alone can fail, on its code, and it passes the played
// flag on unchanged.
Result<ResultRealization, ApplicationError> core_realization(const Realization& realization) {
    return std::visit(
        [](const auto& value) -> Result<ResultRealization, ApplicationError> {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, Realization::Played>) return ResultRealization::played();
            else if constexpr (std::is_same_v<Case, Realization::ForfeitWin>) return ResultRealization::forfeit_win();
            else if constexpr (std::is_same_v<Case, Realization::ForfeitLoss>) return ResultRealization::forfeit_loss();
            else if constexpr (std::is_same_v<Case, Realization::Withdrew>) return ResultRealization::withdrew();
            else if constexpr (std::is_same_v<Case, Realization::Unplayed>) return ResultRealization::unplayed();
            else return ResultRealization::other(TRY(ResultCode::make(value.code)), value.played);
        },
        realization.value);
}

Nominal application_nominal(const NominalOutcome& nominal) {
    switch (nominal.kind()) {
        case NominalOutcome::Kind::Win: return {Nominal::Win{}};
        case NominalOutcome::Kind::Draw: return {Nominal::Draw{}};
        case NominalOutcome::Kind::Loss: return {Nominal::Loss{}};
        // The special code is dereferenced under this kind alone; the other kinds carry none to
        // read.
        case NominalOutcome::Kind::Special: return {Nominal::Special{nominal.special_code()->text()}};
    }
    quorvane_core::unreachable("a nominal outcome outside its cases");
}

Realization application_realization(const ResultRealization& realization) {
    switch (realization.kind()) {
        case ResultRealization::Kind::Played: return {Realization::Played{}};
        case ResultRealization::Kind::ForfeitWin: return {Realization::ForfeitWin{}};
        case ResultRealization::Kind::ForfeitLoss: return {Realization::ForfeitLoss{}};
        case ResultRealization::Kind::Withdrew: return {Realization::Withdrew{}};
        case ResultRealization::Kind::Unplayed: return {Realization::Unplayed{}};
        case ResultRealization::Kind::Other: {
            const auto& other = *realization.other_details();
            return {Realization::Other{other.code.text(), other.played}};
        }
    }
    quorvane_core::unreachable("a realization outside its cases");
}

}  // namespace

// Compares byte for byte, so "gm" or " GM" gives no title; recognize is the lenient form.
std::optional<Title> Title::from_code(std::string_view text) {
    return find_title([&](std::string_view code) { return code == text; });
}

// Ignores surrounding white space and ASCII case: " wgm " is trimmed to "wgm" and gives WGM.
std::optional<Title> Title::recognize(std::string_view text) {
    std::string_view word = text::trim_white_space(text);
    // Every code in the table has two or three characters, so other lengths cannot match.
    if (word.size() < 2 || word.size() > 3) return std::nullopt;
    return find_title([&](std::string_view code) { return equal_ignoring_ascii_case(code, word); });
}

std::string_view Title::code() const { return kTitleCodes[static_cast<std::size_t>(value_)]; }

PlayerDetails PlayerDetails::with_surname(std::string text) && {
    surname = std::move(text);
    return std::move(*this);
}

PlayerDetails PlayerDetails::with_given_name(std::string text) && {
    given_name = std::move(text);
    return std::move(*this);
}

// Title and title text exclude each other, so setting a recognised title drops any text left from
// before.
PlayerDetails PlayerDetails::with_title(Title given) && {
    title = given;
    title_text.reset();
    return std::move(*this);
}

// Clears both title fields first, so that no earlier title survives. Then "gm" sets the title GM
// and no text, "Dr" is kept as text without a title, and an absent or empty text leaves both
// absent.
PlayerDetails PlayerDetails::with_title_text(std::optional<std::string> text) && {
    title.reset();
    title_text.reset();
    if (!text) return std::move(*this);
    if (std::optional<Title> recognized = Title::recognize(*text)) title = recognized;
    else title_text = non_empty(std::move(text));
    return std::move(*this);
}

PlayerDetails PlayerDetails::with_federation(std::optional<std::string> text) && {
    federation = non_empty(std::move(text));
    return std::move(*this);
}

PlayerDetails PlayerDetails::with_fide_id(std::optional<std::string> text) && {
    fide_id = non_empty(std::move(text));
    return std::move(*this);
}

PlayerDetails PlayerDetails::with_sex(std::optional<std::string> text) && {
    sex = non_empty(std::move(text));
    return std::move(*this);
}

PlayerDetails PlayerDetails::with_birth_date(std::optional<std::string> text) && {
    birth_date = non_empty(std::move(text));
    return std::move(*this);
}

// Puts the comma in only when both parts are present; with one part it gives that part alone, with
// neither an empty text.
std::string PlayerDetails::full_name() const {
    if (!surname.empty() && !given_name.empty()) return surname + ", " + given_name;
    return surname.empty() ? given_name : surname;
}

TournamentInfo TournamentInfo::with_name(std::optional<std::string> text) && {
    name = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_place(std::optional<std::string> text) && {
    place = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_federation(std::optional<std::string> text) && {
    federation = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_start_date(std::optional<std::string> text) && {
    start_date = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_end_date(std::optional<std::string> text) && {
    end_date = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_chief_arbiter(std::optional<std::string> text) && {
    chief_arbiter = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_time_control(std::optional<std::string> text) && {
    time_control = non_empty(std::move(text));
    return std::move(*this);
}

TournamentInfo TournamentInfo::with_national_rating_federation(std::optional<std::string> text) && {
    national_rating_federation = non_empty(std::move(text));
    return std::move(*this);
}

// Replaces the whole list rather than adding to it. Empty texts are dropped and the order of the
// rest is kept.
TournamentInfo TournamentInfo::with_deputy_chief_arbiters(std::vector<std::string> texts) && {
    deputy_chief_arbiters.clear();
    for (std::string& text : texts)
        if (!text.empty()) deputy_chief_arbiters.push_back(std::move(text));
    return std::move(*this);
}

// Checks the requested number before the title, so a player with both wrong is refused for the
// number. An absent number is valid and stays absent in the parts.
Result<Player::Parts, ApplicationError> Player::into_parts() const {
    std::optional<Tpn> requested;
    if (tpn) {
        auto number = Tpn::make(*tpn);
        if (!number.ok()) return quorvane_core::fail(errors::ZeroNumber{"TPN"});
        requested = number.value();
    }
    // Text that with_title_text could not match to a code is still here, and it is refused now
    // rather than when it was entered.
    if (details.title_text) return quorvane_core::fail(errors::UnrecognizedTitle{std::nullopt, *details.title_text});
    return Parts{requested, details};
}

// A comma decides the split when there is one; otherwise the last word is taken as the surname.
// "Anna Maria Berg" gives "Berg" and "Anna Maria" with the flag true, because the split rests on
// word order; "Berg, Anna" gives the flag false.
SplitName split_earlier_name(std::string_view name) {
    // Splits at the first comma, so any later comma stays in the given name.
    if (std::size_t comma = name.find(','); comma != std::string_view::npos)
        return {std::string(text::trim_white_space(name.substr(0, comma))),
                std::string(text::trim_white_space(name.substr(comma + 1))), false};
    std::vector<std::string_view> words = text::split_white_space(name);
    // Returns before words.back(), which needs at least one word.
    if (words.empty()) return {"", "", false};
    std::string given_name;
    // Joins all words but the last with single spaces, whatever white space stood between them.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (i > 0) given_name += ' ';
        given_name += words[i];
    }
    // A single word becomes the surname with an empty given name, and the flag is false since
    // nothing was divided.
    return {std::string(words.back()), std::move(given_name), words.size() >= 2};
}

Result<quorvane_core::chess::result::UnplayedAward, ApplicationError> Award::core() const {
    return quorvane_core::chess::result::UnplayedAward{TRY(core_nominal(nominal)), points};
}

// Converts the realization before the nominal outcome, so when both codes are refused the
// realization's error is returned. ParticipantOutcome::make then has the last word on the
// combination with the points.
Result<ParticipantOutcome, ApplicationError> Outcome::core() const {
    ResultRealization core_realized = TRY(core_realization(realization));
    NominalOutcome core_nominated = TRY(core_nominal(nominal));
    return TRY(ParticipantOutcome::make(std::move(core_nominated), points, std::move(core_realized)));
}

// The reverse of core; it returns a plain value because an outcome already held by the engine
// needs no new check.
Outcome Outcome::from_core(const ParticipantOutcome& outcome) {
    return {application_nominal(outcome.nominal()), outcome.points(), application_realization(outcome.realization())};
}

}  // namespace quorvane_application::types
