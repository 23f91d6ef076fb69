/*
 * Turns tie-break texts into descriptor values and back. A sequence text is split at commas and
 * each item goes to the descriptor parser, which folds letter case, reads the variants and then
 * looks the name up in the tables to choose one of three shapes. Printing writes variants in one
 * fixed order, so the order in which they were given is not kept. Enum values serve as indexes
 * into the tables, so enums and tables must change together. A variant that a kind does not define
 * still parses, and not_computed reports it later.
 */
#include "quorvane_application/standings/descriptor.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "quorvane_application/text.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::standings::descriptor {

namespace {

using quorvane_core::fail;
using quorvane_core::arguments::Argument;

// One individual tie-break: its code and the variant letters it defines.
struct KindRow {
    std::string_view code;
    std::string_view letters;
};

// The row index is the enum value: BH is row 11 and enumerator 11. Both code() and kind_named rely
// on this, so a kind must be added at the same place in both lists. A row too few would still
// compile and leave an empty last row.
constexpr std::array<KindRow, kTieBreakKinds> kKinds = {{
    {"PTS", ""},    {"DE", "P"},    {"WIN", ""},   {"WON", ""},     {"BPG", ""},     {"BWG", ""},
    {"PS", "C"},    {"REP", ""},    {"STD", ""},   {"TPN", ""},     {"TPN/R", ""},   {"BH", "CMP"},
    {"AOB", "F"},   {"FB", "CMP"},  {"SB", "CP"},  {"KS", "L"},     {"ARO", "CM"},   {"TPR", ""},
    {"PTP", ""},    {"APRO", ""},   {"APPO", ""},  {"RTNG", ""},    {"RTNG/R", ""},
}};

/// The codes of team competitions that are not also codes of the table.
constexpr std::array<std::string_view, 15> kTeamNames = {
    "BC",    "TBR",   "BBE",   "ESB",   "EDE",   "EDET",  "EDEB",  "SSSC",
    "MPVGP", "EMMSB", "EMGSB", "EGMSB", "EGGSB", "EDEBT", "EDEBB"};

// These three are compared with upper-cased text, so they must stay in capitals.
constexpr std::string_view kOther = "OTHER_";
constexpr std::string_view kFormerTpn = "OTHER_TPN_DESC";
constexpr std::string_view kFormerRtng = "OTHER_RTNG_ASC";

struct ProblemRow {
    std::string_view code;
    std::string_view sentence;
};

// Indexed by DescriptorProblem, in the same order. Each sentence is written to follow the quoted
// text in a message.
constexpr std::array<ProblemRow, 10> kProblems = {{
    {"APP_TIEBREAK_MALFORMED", "is not a rank order descriptor"},
    {"APP_TIEBREAK_UNKNOWN_NAME", "names no known tie-break"},
    {"APP_TIEBREAK_UNKNOWN_VARIANT", "has an unknown variant"},
    {"APP_TIEBREAK_INVALID_VARIANT_NUMBER",
     "has a variant whose number is missing, zero or not a plain positive number"},
    {"APP_TIEBREAK_MISSING_SIGN", "has a limit without + or -"},
    {"APP_TIEBREAK_EMPTY_VARIANT", "has an empty variant"},
    {"APP_TIEBREAK_REPEATED_VARIANT", "repeats a variant"},
    {"APP_TIEBREAK_EMPTY_OTHER_CODE", "has no code after OTHER_"},
    {"APP_TIEBREAK_EMPTY_ITEM", "has an empty item"},
    {"APP_TIEBREAK_REPEATED_PTS", "names PTS more than once"},
}};

// Indexed by NotComputedReason, in the same order.
constexpr std::array<std::string_view, 5> kReasons = {
    "TEAM_COMPETITION", "SELF_DEFINED", "UNDEFINED_COMBINATION", "UNRATED_PARTICIPANTS", "ROUND_ROBIN"};

const ProblemRow& row(DescriptorProblem problem) { return kProblems.at(static_cast<std::size_t>(problem)); }

// Changes only a to z, independent of the locale; other bytes and the length stay the same.
std::string upper_ascii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

/// A plain positive decimal number up to `largest`: digits only, no sign, no leading zero.
std::optional<std::uint32_t> plain_number(std::string_view digits, std::uint32_t largest) {
    // The empty test must come first, because front() on an empty view is undefined.
    if (digits.empty() || digits.front() == '0') return std::nullopt;
    if (!std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint64_t value = 0;
    // Reading into 64 bits lets a value just over the bound, such as 4294967296, be read and then
    // refused by the comparison; one too long even for 64 bits comes back as an error.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value > largest) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

/// The variants of the pieces after the head, in the order given.
Result<Variants, DescriptorProblem> read_variants(const std::vector<std::string_view>& pieces) {
    // K and R are accepted for the notation's sake even where the kind does not define them; only
    // a letter outside this list is an error here.
    constexpr std::string_view kLetters = "CMLFPRK";
    constexpr std::uint32_t kLargestCount = std::numeric_limits<std::uint32_t>::max();
    // Keeping the magnitude within the signed 32-bit maximum means that negating it cannot
    // overflow.
    constexpr std::uint32_t kLargestLimit = std::numeric_limits<std::int32_t>::max();
    Variants variants;
    std::string given;
    for (std::string_view piece : pieces) {
        // Both "BH/" and "BH//C1" lead here; front() below needs at least one character.
        if (piece.empty()) return fail(DescriptorProblem::EmptyVariant);
        const char letter = piece.front();
        const std::string_view rest = piece.substr(1);
        // A repetition is reported before the rest of the piece is looked at.
        if (given.find(letter) != std::string::npos) return fail(DescriptorProblem::RepeatedVariant);
        if (kLetters.find(letter) == std::string_view::npos) return fail(DescriptorProblem::UnknownVariant);
        // Remembers the letter before its number is read, so each letter can set its value only
        // once.
        given.push_back(letter);
        switch (letter) {
            case 'C':
            case 'M':
            case 'K': {
                // "C" alone leaves an empty rest and is refused just like "C0" or "C01".
                std::optional<std::uint32_t> count = plain_number(rest, kLargestCount);
                if (!count) return fail(DescriptorProblem::InvalidVariantNumber);
                (letter == 'C' ? variants.c : letter == 'M' ? variants.m : variants.k) = *count;
                break;
            }
            case 'L': {
                // "L+2" gives 2 and "L-2" gives -2, while "L2" stops here. As plain_number refuses
                // 0, a stored limit is never 0.
                if (rest.empty() || (rest.front() != '+' && rest.front() != '-'))
                    return fail(DescriptorProblem::MissingSign);
                std::optional<std::uint32_t> limit = plain_number(rest.substr(1), kLargestLimit);
                if (!limit) return fail(DescriptorProblem::InvalidVariantNumber);
                auto magnitude = static_cast<std::int32_t>(*limit);
                variants.l = rest.front() == '-' ? -magnitude : magnitude;
                break;
            }
            default:
                // F, P and R are flags: the letter alone.
                if (!rest.empty()) return fail(DescriptorProblem::UnknownVariant);
                (letter == 'F' ? variants.f : letter == 'P' ? variants.p : variants.r) = true;
        }
    }
    return variants;
}

// Gives one piece more than there are separators, empty ones included: "BH//C1" becomes "BH", ""
// and "C1". The result is therefore never empty, which parse needs for front(). The pieces are
// views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The parser passes names of letters only, so the rows "TPN/R" and "RTNG/R" are not reached from
// it; RankOrderDescriptor::of gives those kinds from the R flag instead.
std::optional<TieBreakKind> kind_named(std::string_view name) {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i].code == name) return static_cast<TieBreakKind>(i);
    return std::nullopt;
}

// The order here fixes the canonical text. `reversed` writes the R that RankOrderDescriptor::of
// cleared from the flags of the two reversed kinds.
std::string variants_text(const Variants& variants, bool reversed) {
    std::string text;
    if (variants.c) text += fmt::format("/C{}", *variants.c);
    if (variants.m) text += fmt::format("/M{}", *variants.m);
    // The plus sign is written out too, because read_variants refuses a limit without a sign.
    if (variants.l) text += fmt::format("/L{:+}", *variants.l);
    if (variants.f) text += "/F";
    if (variants.p) text += "/P";
    if (variants.r || reversed) text += "/R";
    if (variants.k) text += fmt::format("/K{}", *variants.k);
    return text;
}

/// The texts of the descriptors, joined by commas.
template <class Form>
std::string joined(const std::vector<RankOrderDescriptor>& descriptors, Form form) {
    std::string text;
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (i > 0) text += ',';
        text += form(descriptors[i]);
    }
    return text;
}

// Only the individual kind counts: "PTS:MP" is a team code, has no kind and gives false.
bool is_pts(const RankOrderDescriptor& descriptor) {
    const auto* kind = descriptor.kind();
    return kind != nullptr && kind->kind == TieBreakKind::PTS;
}

}  // namespace

std::string_view code(TieBreakKind kind) { return kKinds.at(static_cast<std::size_t>(kind)).code; }
std::string_view variant_letters(TieBreakKind kind) { return kKinds.at(static_cast<std::size_t>(kind)).letters; }
std::string_view keyword(NotComputedReason reason) { return kReasons.at(static_cast<std::size_t>(reason)); }

std::string_view DescriptorError::code() const { return row(problem_).code; }

std::string DescriptorError::message() const {
    return fmt::format("{} {}", text::quoted(text_), row(problem_).sentence);
}

std::vector<Argument> DescriptorError::arguments() const { return {Argument::text("text", text_)}; }

// Gives the reversed orders a single representation, so that descriptors compare equal however
// they were made: TPN with R and TPN_R without it are the same value. The kind must be switched
// before the flag is cleared. Other kinds keep R, which not_computed then reports.
RankOrderDescriptor RankOrderDescriptor::of(TieBreakKind kind, Variants variants) {
    if (variants.r && kind == TieBreakKind::TPN) kind = TieBreakKind::TPN_R;
    if (variants.r && kind == TieBreakKind::RTNG) kind = TieBreakKind::RTNG_R;
    switch (kind) {
        case TieBreakKind::TPN:
        case TieBreakKind::TPN_R:
        case TieBreakKind::RTNG:
        case TieBreakKind::RTNG_R: variants.r = false; break;
        default: break;
    }
    return RankOrderDescriptor(Kind{kind, variants});
}

Result<RankOrderDescriptor, DescriptorError> RankOrderDescriptor::parse(std::string_view text) {
    const std::string_view trimmed = text::trim_white_space(text);
    // The pieces, head and name below are views into this string, so what is kept from them is
    // copied into a new string.
    const std::string upper = upper_ascii(trimmed);
    // Errors carry the trimmed text in its given letter case, not the upper-cased one.
    auto refuse = [&](DescriptorProblem problem) { return fail(DescriptorError(problem, std::string(trimmed))); };

    if (upper.starts_with(kOther)) {
        const std::string_view code = std::string_view(upper).substr(kOther.size());
        if (code.empty()) return refuse(DescriptorProblem::EmptyOtherCode);
        // A control character would also make the code unwritable in a TRF or report file.
        if (text::contains_white_space(code) || text::contains_control(code) ||
            code.find(',') != std::string_view::npos)
            return refuse(DescriptorProblem::Malformed);
        // The former codes must be tested before the self-defined case, which would otherwise keep
        // them as text that is never computed.
        if (upper == kFormerTpn) return of(TieBreakKind::TPN_R);
        if (upper == kFormerRtng) return of(TieBreakKind::RTNG_R);
        // Stores the text as given, so codes that differ only in letter case are different
        // descriptors.
        return RankOrderDescriptor(SelfDefined{std::string(trimmed)});
    }

    std::vector<std::string_view> pieces = split(upper, '/');
    const std::string_view head = pieces.front();
    pieces.erase(pieces.begin());

    std::string_view name = head;
    std::optional<PointsQualifier> qualifier;
    // For "BH:MP/C1" the head is "BH:MP", giving the name BH and the qualifier MP. The split is at
    // the first colon, so "BH:" and "BH:MP:GP" both fail the comparison below.
    if (std::size_t colon = head.find(':'); colon != std::string_view::npos) {
        name = head.substr(0, colon);
        const std::string_view given = head.substr(colon + 1);
        if (given == "MP") qualifier = PointsQualifier::MP;
        else if (given == "GP") qualifier = PointsQualifier::GP;
        else return refuse(DescriptorProblem::Malformed);
    }
    // all_of is true for an empty name, hence the separate test.
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return c >= 'A' && c <= 'Z'; }))
        return refuse(DescriptorProblem::Malformed);

    auto variants = read_variants(pieces);
    if (!variants.ok()) return refuse(variants.error());

    // The name last, so that a bad variant is reported even under an unknown name.
    if (std::optional<TieBreakKind> kind = kind_named(name)) {
        // The qualifier decides the shape of a known code: BH is an individual tie-break, BH:MP a
        // team code. A team code does not go through `of`, so its R stays a plain flag.
        if (!qualifier) return of(*kind, variants.value());
        return RankOrderDescriptor(Team{std::string(name), qualifier, variants.value()});
    }
    if (std::ranges::find(kTeamNames, name) != kTeamNames.end())
        return RankOrderDescriptor(Team{std::string(name), qualifier, variants.value()});
    return refuse(DescriptorProblem::UnknownName);
}

// Prints by shape, with one overload for each alternative of the variant.
std::string RankOrderDescriptor::display() const {
    struct Printer {
        std::string operator()(const Kind& kind) const {
            switch (kind.kind) {
                // The table code "TPN/R" is not used here, as it would put R ahead of the other
                // variants: "TPN/R/C1" instead of the canonical "TPN/C1/R".
                case TieBreakKind::TPN_R: return "TPN" + variants_text(kind.variants, true);
                case TieBreakKind::RTNG_R: return "RTNG" + variants_text(kind.variants, true);
                default: return std::string(code(kind.kind)) + variants_text(kind.variants, false);
            }
        }
        std::string operator()(const Team& team) const {
            std::string text = team.name;
            if (team.qualifier) text += *team.qualifier == PointsQualifier::MP ? ":MP" : ":GP";
            return text + variants_text(team.variants, false);
        }
        std::string operator()(const SelfDefined& self) const { return self.text; }
    };
    return std::visit(Printer{}, value_);
}

// Only the two reversed kinds differ from display(). Parsing a former code gives such a kind, and
// this writes the former code again.
std::string RankOrderDescriptor::fingerprint_form() const {
    if (const Kind* individual = kind()) {
        if (individual->kind == TieBreakKind::TPN_R) return std::string(kFormerTpn);
        if (individual->kind == TieBreakKind::RTNG_R) return std::string(kFormerRtng);
    }
    return display();
}

std::optional<NotComputedReason> RankOrderDescriptor::not_computed() const {
    if (std::holds_alternative<Team>(value_)) return NotComputedReason::TeamCompetition;
    if (std::holds_alternative<SelfDefined>(value_)) return NotComputedReason::SelfDefined;
    // The other two shapes have returned by now, so this get cannot throw.
    const Kind& individual = std::get<Kind>(value_);
    const Variants& v = individual.variants;
    // Refused even for kinds that define both letters, such as BH in "BH/C1/M1".
    if (v.c && v.m) return NotComputedReason::UndefinedCombination;
    // K and R are defined for no kind.
    const std::string_view defined = variant_letters(individual.kind);
    const std::array<std::pair<char, bool>, 7> given = {{{'C', v.c.has_value()},
                                                         {'M', v.m.has_value()},
                                                         {'L', v.l.has_value()},
                                                         {'F', v.f},
                                                         {'P', v.p},
                                                         {'R', v.r},
                                                         {'K', v.k.has_value()}}};
    // "KS/L+3" passes because KS lists L; "WIN/P" does not, as WIN lists no letters.
    for (const auto& [letter, present] : given)
        if (present && defined.find(letter) == std::string_view::npos) return NotComputedReason::UndefinedCombination;
    return std::nullopt;
}

// Must be asked of the stored text: once parsed, a former code can no longer be told from TPN/R or
// RTNG/R.
bool is_former_code(std::string_view text) {
    const std::string upper = upper_ascii(text::trim_white_space(text));
    return upper == kFormerTpn || upper == kFormerRtng;
}

Result<TieBreakSequence, DescriptorError> TieBreakSequence::make(std::vector<RankOrderDescriptor> descriptors) {
    // Counted before the list is moved from. On refusal a sequence that breaks the rule is built
    // only to print its canonical text for the error.
    if (std::ranges::count_if(descriptors, is_pts) > 1)
        return fail(DescriptorError(DescriptorProblem::RepeatedPts, TieBreakSequence(std::move(descriptors)).display()));
    return TieBreakSequence(std::move(descriptors));
}

Result<TieBreakSequence, DescriptorError> TieBreakSequence::parse(std::string_view text) {
    // A blank text gives one empty item, which is dropped below and leaves a valid empty sequence.
    std::vector<std::string_view> items = split(text, ',');
    // Trimming comes before the tests for emptiness, so an item of blanks counts as empty.
    for (std::string_view& item : items) item = text::trim_white_space(item);
    while (!items.empty() && items.back().empty()) items.pop_back();
    // Looks at the whole list before any item is parsed, so "BX,,BH" is reported for its empty
    // item and not for the unknown BX.
    if (std::ranges::any_of(items, [](std::string_view item) { return item.empty(); }))
        return fail(DescriptorError(DescriptorProblem::EmptyItem, std::string(text)));
    std::vector<RankOrderDescriptor> descriptors;
    descriptors.reserve(items.size());
    for (std::string_view item : items) {
        auto descriptor = RankOrderDescriptor::parse(item);
        // Stops at the first refused item; the error holds that item's text, not the whole
        // sequence.
        if (!descriptor.ok()) return fail(std::move(descriptor).error());
        descriptors.push_back(std::move(descriptor).value());
    }
    return make(std::move(descriptors));
}

std::string TieBreakSequence::display() const {
    return joined(descriptors_, [](const RankOrderDescriptor& descriptor) { return descriptor.display(); });
}

// Differs from display() only where an item is one of the two reversed kinds.
std::string TieBreakSequence::fingerprint_form() const {
    return joined(descriptors_, [](const RankOrderDescriptor& descriptor) { return descriptor.fingerprint_form(); });
}

std::vector<RankOrderDescriptor> TieBreakSequence::rank_order() const {
    std::vector<RankOrderDescriptor> order;
    order.reserve(descriptors_.size() + 1);
    // "BH,SB" ranks by PTS, BH, SB, while "BH,PTS" stays as it is. A team code such as "PTS:MP"
    // does not count, so PTS is still put in front.
    if (std::ranges::none_of(descriptors_, is_pts)) order.push_back(RankOrderDescriptor::of(TieBreakKind::PTS));
    order.insert(order.end(), descriptors_.begin(), descriptors_.end());
    return order;
}

}  // namespace quorvane_application::standings::descriptor
