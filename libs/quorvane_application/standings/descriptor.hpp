#pragma once

// Tie-break descriptors in the FIDE tie-break notation, and the sequence of them that orders
// participants with equal points. A descriptor is a code such as BH, optionally a points
// qualifier (":MP" or ":GP") and variants such as /C1 (cut the lowest), /M1 (median), /L+2
// (a limit), /F, /P and /R (flags). Three shapes exist:
//
//   - one of the 23 individual tie-breaks this system knows (BH/C1, SB, DE/P, TPN/R, ...);
//   - a team-competition code (BC, EDE, ..., or a known code with a qualifier such as BH:MP),
//     kept so that a sequence read from elsewhere is not lost, but never computed here;
//   - a self-defined code beginning "OTHER_", kept exactly as given, never computed.
//
// Every descriptor has one canonical text: parsing it gives an equal descriptor. Everything
// here is a pure value operation.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/arguments.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::standings::descriptor {

using quorvane_core::Result;

/// The individual tie-breaks, in the order of their table (which is also the order names are
/// looked up in; every code is unique, so it decides nothing else). TPN_R and RTNG_R are the
/// reversed pairing-number and rating orders; they are never written as a name, only as TPN or
/// RTNG with the variant R.
enum class TieBreakKind : std::uint8_t {
    PTS,
    DE,
    WIN,
    WON,
    BPG,
    BWG,
    PS,
    REP,
    STD,
    TPN,
    TPN_R,
    BH,
    AOB,
    FB,
    SB,
    KS,
    ARO,
    TPR,
    PTP,
    APRO,
    APPO,
    RTNG,
    RTNG_R,
};
inline constexpr std::size_t kTieBreakKinds = 23;

/// The kind's code: "PTS", ..., "TPN/R", ..., "RTNG/R".
std::string_view code(TieBreakKind kind);
/// The variant letters the kind defines, in the order C, M, L, F, P: "CMP" for BH, "" for WIN.
std::string_view variant_letters(TieBreakKind kind);

/// The points qualifier of a team-competition code: match points or game points.
enum class PointsQualifier : std::uint8_t { MP, GP };

/// The variant values of a descriptor. Counts are positive, a limit is never 0.
struct Variants {
    std::optional<std::uint32_t> c{};  // cut the c lowest
    std::optional<std::uint32_t> m{};  // median: cut the m lowest and the m highest
    std::optional<std::int32_t> l{};   // a limit with its sign
    std::optional<std::uint32_t> k{};
    bool f = false;
    bool p = false;
    bool r = false;

    bool operator==(const Variants&) const = default;
};

/// Why a column of the standings holds no values. The descriptor decides the first three; the
/// standings computation decides UNRATED_PARTICIPANTS; no computation of this system gives
/// ROUND_ROBIN, which exists for the records that carry the type.
enum class NotComputedReason : std::uint8_t {
    TeamCompetition,
    SelfDefined,
    UndefinedCombination,
    UnratedParticipants,
    RoundRobin,
};
/// "TEAM_COMPETITION", "SELF_DEFINED", "UNDEFINED_COMBINATION", "UNRATED_PARTICIPANTS",
/// "ROUND_ROBIN".
std::string_view keyword(NotComputedReason reason);

/// Why a descriptor or sequence text is refused, in the order of the codes.
enum class DescriptorProblem : std::uint8_t {
    Malformed,
    UnknownName,
    UnknownVariant,
    InvalidVariantNumber,
    MissingSign,
    EmptyVariant,
    RepeatedVariant,
    EmptyOtherCode,
    EmptyItem,
    RepeatedPts,
};

/// A refused descriptor or sequence, with the text it is about.
class DescriptorError {
public:
    DescriptorError(DescriptorProblem problem, std::string text) : problem_(problem), text_(std::move(text)) {}

    DescriptorProblem problem() const { return problem_; }
    /// The descriptor trimmed of white space, as given; the whole sequence text for an empty
    /// item; the canonical sequence for a repeated PTS.
    const std::string& text() const { return text_; }

    /// APP_TIEBREAK_MALFORMED, ..., APP_TIEBREAK_REPEATED_PTS.
    std::string_view code() const;
    /// The text in double quotes, a blank and the sentence: "BX" names no known tie-break.
    std::string message() const;
    std::string display() const { return message(); }
    /// One text argument "text" holding the text without quotes.
    std::vector<quorvane_core::arguments::Argument> arguments() const;

    bool operator==(const DescriptorError&) const = default;

private:
    DescriptorProblem problem_;
    std::string text_;
};

class RankOrderDescriptor {
public:
    /// One of the individual tie-breaks. The R flag is never set for TPN, TPN/R, RTNG and
    /// RTNG/R: the reversed order is its own kind.
    struct Kind {
        TieBreakKind kind;
        Variants variants;
        bool operator==(const Kind&) const = default;
    };
    /// A team-competition code: its name (letters A-Z), its qualifier and variants.
    struct Team {
        std::string name;
        std::optional<PointsQualifier> qualifier;
        Variants variants;
        bool operator==(const Team&) const = default;
    };
    /// A code beginning "OTHER_" (in any letter case), kept trimmed but otherwise as given.
    struct SelfDefined {
        std::string text;
        bool operator==(const SelfDefined&) const = default;
    };

    /// The individual tie-break with these variants: TPN or RTNG with R become TPN/R or RTNG/R,
    /// and the R flag is cleared for those four kinds.
    static RankOrderDescriptor of(TieBreakKind kind, Variants variants = {});

    /// Reads one descriptor; the letter case of names and variants does not matter and white
    /// space around the text is ignored. The first failing step gives the error:
    ///   - a text beginning "OTHER_": nothing after it (APP_TIEBREAK_EMPTY_OTHER_CODE), white
    ///     space or a comma after it (APP_TIEBREAK_MALFORMED); the former codes OTHER_TPN_DESC
    ///     and OTHER_RTNG_ASC are TPN/R and RTNG/R; anything else is self-defined;
    ///   - otherwise NAME[:MP|:GP] followed by "/"-separated variants: a name of letters only
    ///     and a qualifier MP or GP (APP_TIEBREAK_MALFORMED); then each variant in turn: empty,
    ///     a repeated letter, a letter other than C, M, L, F, P, R, K, a bad number after C, M
    ///     or K, L without a sign, a bad number after the sign, or F, P, R followed by more;
    ///   - last the name: a code of the table, or a team-competition name
    ///     (APP_TIEBREAK_UNKNOWN_NAME), so a bad variant is reported even under an unknown name.
    /// Whether the kind defines the variants is not checked here (`not_computed` tells).
    static Result<RankOrderDescriptor, DescriptorError> parse(std::string_view text);

    /// The canonical text: the code or name with its qualifier, then the variants in the order
    /// C, M, L, F, P, R, K ("BH/C2/M1", "KS/L+3", "TPN/C1/R"); a self-defined code as kept.
    std::string display() const;
    /// The text the document content's fingerprint reads: the canonical text, except that
    /// TPN/R and RTNG/R are written as their former codes OTHER_TPN_DESC and OTHER_RTNG_ASC.
    std::string fingerprint_form() const;
    /// TEAM_COMPETITION, SELF_DEFINED, or UNDEFINED_COMBINATION for a kind given C and M
    /// together or a variant it does not define; nothing when the column is computed.
    std::optional<NotComputedReason> not_computed() const;

    /// The individual tie-break, or null for the other shapes.
    const Kind* kind() const { return std::get_if<Kind>(&value_); }
    const std::variant<Kind, Team, SelfDefined>& which() const { return value_; }

    bool operator==(const RankOrderDescriptor&) const = default;

private:
    explicit RankOrderDescriptor(std::variant<Kind, Team, SelfDefined> value) : value_(std::move(value)) {}
    std::variant<Kind, Team, SelfDefined> value_;
};

/// Whether the text, trimmed of white space, is OTHER_TPN_DESC or OTHER_RTNG_ASC up to ASCII
/// letter case: the two codes older documents stored instead of TPN/R and RTNG/R.
bool is_former_code(std::string_view text);

/// An ordered list of descriptors, in which the individual tie-break PTS appears at most once.
class TieBreakSequence {
public:
    /// The list as given; APP_TIEBREAK_REPEATED_PTS (with the canonical text of the whole list)
    /// when it holds the kind PTS more than once. A team code named PTS does not count.
    static Result<TieBreakSequence, DescriptorError> make(std::vector<RankOrderDescriptor> descriptors);
    /// Reads comma-separated descriptors. Empty items at the end are dropped ("PTS,BH," and a
    /// text of blanks are fine); an empty item before the last one is APP_TIEBREAK_EMPTY_ITEM
    /// with the whole text as given; then the first refused descriptor's error, then the PTS
    /// check of `make`.
    static Result<TieBreakSequence, DescriptorError> parse(std::string_view text);

    const std::vector<RankOrderDescriptor>& descriptors() const { return descriptors_; }

    /// The canonical texts joined by "," without blanks; empty for the empty sequence.
    std::string display() const;
    /// The fingerprint forms joined by ",".
    std::string fingerprint_form() const;
    /// The criteria the standings rank by: PTS first when the sequence holds no kind PTS, then
    /// the sequence's descriptors in order; a PTS in the sequence keeps its place.
    std::vector<RankOrderDescriptor> rank_order() const;

    bool operator==(const TieBreakSequence&) const = default;

private:
    explicit TieBreakSequence(std::vector<RankOrderDescriptor> descriptors) : descriptors_(std::move(descriptors)) {}
    std::vector<RankOrderDescriptor> descriptors_;
};

}  // namespace quorvane_application::standings::descriptor
