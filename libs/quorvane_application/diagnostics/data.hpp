#pragma once

// The diagnostic data the service keeps of its own: the SHA-256 digest value that carries
// fingerprints of tournament facts across the command channel and in documents, and the owned
// copies of what the engine's execution diagnostics of a pairing run hold (determinacy,
// ambiguity reports, the trace). The engine's values borrow program texts and change with the
// engine; these are plain values that a diagnostic record can keep, check and encode on its own.
// Identifiers are kept as their numbers, texts as owned strings, and every engine set or map as
// a list in its key order.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quorvane_core/base/display.hpp"
#include "quorvane_core/diagnostics/trace/level.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/rules/config/parameter.hpp"

namespace quorvane_application::diagnostics::data {

using quorvane_core::diagnostics::trace::level::TraceLevel;
using quorvane_core::rules::config::parameter::ValueSource;
using Rational = quorvane_core::domain::points::Points;

/// Thirty-two bytes of a SHA-256 digest, byte 0 first; compared byte by byte.
class Digest {
public:
    using Bytes = std::array<std::uint8_t, 32>;

    explicit Digest(const Bytes& bytes) : bytes_(bytes) {}

    /// Exactly 64 hexadecimal digits of either letter case, high nibble first; nothing for any
    /// other text. A reader that keeps only the canonical form compares the text with `to_hex`.
    static std::optional<Digest> from_hex(std::string_view text);

    const Bytes& bytes() const { return bytes_; }
    /// The 64 lower-case hexadecimal digits.
    std::string to_hex() const;
    std::string display() const { return to_hex(); }

    auto operator<=>(const Digest&) const = default;

private:
    Bytes bytes_;
};

/// How determined a run or a decision was, numbered as encoded.
enum class Status : std::uint8_t { RulesetDetermined = 0, ConfigurationDetermined = 1, Underdetermined = 2 };

/// "RULESET_DETERMINED", "CONFIGURATION_DETERMINED" or "UNDERDETERMINED".
std::string_view keyword(Status status);

/// A configuration value: a truth value, an integer, exact points or a choice's option name.
struct ValueData {
    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
    };
    struct Integer {
        std::int64_t value;
        bool operator==(const Integer&) const = default;
    };
    struct Points {
        Rational value;
        bool operator==(const Points&) const = default;
    };
    struct Choice {
        std::string option;
        bool operator==(const Choice&) const = default;
    };
    std::variant<Boolean, Integer, Points, Choice> value;
    bool operator==(const ValueData&) const = default;
};

/// Where a value applies: the tournament, a round, a participant or a group.
struct ScopeData {
    struct Tournament {
        bool operator==(const Tournament&) const = default;
    };
    struct Round {
        std::uint32_t round;
        bool operator==(const Round&) const = default;
    };
    struct Participant {
        std::uint64_t participant;
        bool operator==(const Participant&) const = default;
    };
    struct Group {
        std::uint32_t group;
        bool operator==(const Group&) const = default;
    };
    std::variant<Tournament, Round, Participant, Group> key;
    bool operator==(const ScopeData&) const = default;
};

/// A configuration value that determined a decision.
struct InputData {
    std::string parameter;
    ValueData value;
    ScopeData scope;
    ValueSource source;
    bool operator==(const InputData&) const = default;
};

/// A value as a read resolved it, with its source.
struct SourcedValue {
    ValueData value;
    ValueSource source;
    bool operator==(const SourcedValue&) const = default;
};

/// One configuration read of an ambiguity report; the value is absent when the parameter had
/// none.
struct ReadData {
    std::string parameter;
    std::optional<SourcedValue> resolved;
    ScopeData scope;
    /// Whether the parameter is exempt from determinacy, as the engine marks it.
    bool determinacy_exempt;
    bool operator==(const ReadData&) const = default;
};

/// A parameter a decision needed and found no value of, at one scope key.
struct MissingParameterData {
    std::string parameter;
    ScopeData scope;
    bool operator==(const MissingParameterData&) const = default;
};

using MissingData = std::vector<MissingParameterData>;

/// One choice the implementation's tie-break made among equivalent candidates.
struct SelectionData {
    /// The decision identifier, such as "dutch.bracket.candidate_selection".
    std::string decision;
    std::string policy;
    /// The digests of the equivalent candidates, in the engine's order.
    std::vector<Digest> candidates;
    Digest selected;
    std::uint32_t policy_version;
    bool operator==(const SelectionData&) const = default;
};

struct DeterminacyData {
    Status status;
    /// Empty for a ruleset-determined run.
    std::vector<InputData> inputs;
    /// Only an underdetermined run has any.
    std::vector<SelectionData> selections;
    bool operator==(const DeterminacyData&) const = default;
};

/// One fact of a candidate's summary, in the engine's four forms.
struct SummaryItemData {
    /// Form 0: these participants meet in a game (ascending).
    struct Encounter {
        std::vector<std::uint64_t> participants;
        bool operator==(const Encounter&) const = default;
    };
    /// Form 1: the participant has a role ("WHITE", "BLACK", "DOWNFLOATER").
    struct Role {
        std::uint64_t participant;
        std::string role;
        bool operator==(const Role&) const = default;
    };
    /// Form 2: the participant receives the pairing-allocated bye.
    struct Bye {
        std::uint64_t participant;
        bool operator==(const Bye&) const = default;
    };
    /// Form 3: a named count ("PLAYERS", "DEPARTURES").
    struct Value {
        std::string name;
        std::int64_t value;
        bool operator==(const Value&) const = default;
    };
    std::variant<Encounter, Role, Bye, Value> item;
    bool operator==(const SummaryItemData&) const = default;
};

/// A candidate of an ambiguity report.
struct CandidateData {
    Digest digest;
    std::vector<SummaryItemData> summary;
    bool operator==(const CandidateData&) const = default;
};

/// A summary item that some reported candidate lacks, with the positions of those that carry it.
struct DifferingItemData {
    SummaryItemData item;
    std::vector<std::uint64_t> positions;
    bool operator==(const DifferingItemData&) const = default;
};

/// A rule article: document ("C.04.3") and article ("1.3.1").
struct RuleData {
    std::string document;
    std::string article;
    bool operator==(const RuleData&) const = default;
};

/// Where in the round an event or a decision belongs.
struct ContextData {
    struct NoSubject {
        bool operator==(const NoSubject&) const = default;
    };
    /// A score group named by its score.
    struct Score {
        Rational score;
        bool operator==(const Score&) const = default;
    };
    /// A bracket named by its number.
    struct Number {
        std::uint32_t number;
        bool operator==(const Number&) const = default;
    };

    /// The participants the event is about, in the engine's order.
    std::vector<std::uint64_t> path;
    std::optional<std::string> decision;
    std::optional<RuleData> rule;
    /// Carried from the enclosing context.
    std::optional<std::string> note;
    /// Carried from the enclosing context: the round.
    std::optional<std::uint32_t> round;
    std::variant<NoSubject, Score, Number> subject;
    bool operator==(const ContextData&) const = default;
};

struct AmbiguityData {
    std::string decision;
    ContextData context;
    std::vector<CandidateData> candidates;
    std::vector<DifferingItemData> differing;
    std::vector<ReadData> reads;
    /// Absent when the candidates are merely equivalent under the rules.
    std::optional<MissingData> missing;
    /// The implementation selection that settled the decision.
    std::optional<SelectionData> fallback;
    bool operator==(const AmbiguityData&) const = default;
};

/// A candidate's measure on a criterion.
struct MeasureData {
    struct Boolean {
        bool value;
        bool operator==(const Boolean&) const = default;
    };
    struct Count {
        std::uint64_t value;
        bool operator==(const Count&) const = default;
    };
    struct Points {
        Rational value;
        bool operator==(const Points&) const = default;
    };
    struct Vector {
        std::vector<Rational> values;
        /// The order the engine keeps the values in, as its byte.
        std::uint8_t order;
        bool operator==(const Vector&) const = default;
    };
    struct Tuple {
        std::vector<MeasureData> members;
        // Defined where MeasureData is complete.
        bool operator==(const Tuple& other) const;
    };
    std::variant<Boolean, Count, Points, Vector, Tuple> measure;
    bool operator==(const MeasureData&) const = default;
};

/// The content of a trace event, kinds 0 to 14 (the engine's kind 15, a relaxation applied to
/// the round, has no recorded form).
class PayloadData {
public:
    /// Kind 0: a score group formed (C.04.3 Art. 1.3.1).
    struct ScoreGroupFormed {
        Rational score;
        std::vector<std::uint64_t> members;
        bool operator==(const ScoreGroupFormed&) const = default;
    };
    struct BracketTargets {
        std::uint64_t max_pairs;
        std::uint64_t m1;
        bool operator==(const BracketTargets&) const = default;
    };
    /// Kind 1: a bracket formed (C.04.3 Art. 1.3.2).
    struct BracketFormed {
        std::uint32_t number;
        Rational score;
        std::vector<std::uint64_t> residents;
        std::vector<std::uint64_t> moved_down;
        std::optional<BracketTargets> targets;
        bool operator==(const BracketFormed&) const = default;
    };
    /// Kind 2: a candidate of a bracket's sequence, by its position.
    struct CandidateReported {
        std::uint64_t position;
        bool operator==(const CandidateReported&) const = default;
    };
    /// Kind 3: a candidate rejected on a criterion; no candidate number when the rejection
    /// concerns the round as a whole.
    struct CandidateRejected {
        std::optional<std::uint64_t> candidate;
        std::string criterion;
        MeasureData measure;
        bool operator==(const CandidateRejected&) const = default;
    };
    /// Kind 4: a run of candidates not walked, and why: a noted text, or the run before or
    /// after the selected candidate.
    struct CandidatesSkipped {
        struct Noted {
            std::string text;
            bool operator==(const Noted&) const = default;
        };
        struct BeforeSelected {
            bool operator==(const BeforeSelected&) const = default;
        };
        struct AfterSelected {
            bool operator==(const AfterSelected&) const = default;
        };
        std::uint64_t first;
        std::uint64_t count;
        std::variant<Noted, BeforeSelected, AfterSelected> reason;
        bool operator==(const CandidatesSkipped&) const = default;
    };
    /// Kind 5: one quality measure of a candidate.
    struct CriterionMeasured {
        std::uint64_t candidate;
        std::string criterion;
        MeasureData measure;
        bool operator==(const CriterionMeasured&) const = default;
    };
    /// Which side a criterion decided for.
    struct Decided {
        std::string criterion;
        bool left_is_better;
        bool operator==(const Decided&) const = default;
    };
    /// Kind 6: an offered candidate compared with the first kept one; no deciding criterion
    /// when they are equal.
    struct CandidatesCompared {
        std::uint64_t offered;
        std::uint64_t kept;
        std::optional<Decided> decided;
        bool operator==(const CandidatesCompared&) const = default;
    };
    /// Kind 7: a candidate and the ordinal of its transposition.
    struct TranspositionReported {
        std::uint64_t candidate;
        std::uint64_t transposition;
        bool operator==(const TranspositionReported&) const = default;
    };
    /// Kind 8: a candidate and the ordinal of its exchange.
    struct ExchangeReported {
        std::uint64_t candidate;
        std::uint64_t exchange;
        bool operator==(const ExchangeReported&) const = default;
    };
    /// Kind 9: a pair's colours allocated.
    struct ColoursAllocated {
        std::uint64_t white;
        std::uint64_t black;
        bool operator==(const ColoursAllocated&) const = default;
    };
    /// Kind 10: a decision made.
    struct DecisionMade {
        std::uint64_t candidates;
        std::string decision;
        DeterminacyData determinacy;
        std::optional<std::uint64_t> selected;
        bool operator==(const DecisionMade&) const = default;
    };
    /// Kind 11: a decision left undetermined; no missing parameters when the candidates are
    /// merely equivalent.
    struct DecisionUndetermined {
        std::uint64_t candidates;
        std::string decision;
        std::optional<MissingData> missing;
        bool operator==(const DecisionUndetermined&) const = default;
    };
    /// Kind 12: the implementation's tie-break chose among equivalent candidates.
    struct ImplementationSelected {
        SelectionData selection;
        std::optional<std::uint64_t> selected;
        bool operator==(const ImplementationSelected&) const = default;
    };
    /// Kind 13: a procedural step with the rules it applies.
    struct ProceduralStep {
        std::string text;
        std::vector<RuleData> rules;
        bool operator==(const ProceduralStep&) const = default;
    };
    /// Kind 14: a code.
    struct CodeNoted {
        std::string code;
        bool operator==(const CodeNoted&) const = default;
    };

    using Case =
        std::variant<ScoreGroupFormed, BracketFormed, CandidateReported, CandidateRejected, CandidatesSkipped,
                     CriterionMeasured, CandidatesCompared, TranspositionReported, ExchangeReported, ColoursAllocated,
                     DecisionMade, DecisionUndetermined, ImplementationSelected, ProceduralStep, CodeNoted>;

    template <class C>
    requires std::constructible_from<Case, C> PayloadData(C c) : case_(std::in_place_type<C>, std::move(c)) {}

    /// The engine's kind number, 0 to 14: the position of the case.
    std::uint8_t kind() const { return static_cast<std::uint8_t>(case_.index()); }
    const Case& which() const { return case_; }
    bool operator==(const PayloadData&) const = default;

private:
    Case case_;
};

struct EventData {
    PayloadData payload;
    ContextData context;
    bool operator==(const EventData&) const = default;
};

/// What a limited trace dropped: the limit, equal to the number of events kept, and the count
/// of events dropped.
struct TruncationData {
    std::uint64_t limit;
    std::uint64_t dropped;
    bool operator==(const TruncationData&) const = default;
};

struct TraceData {
    /// Present when the trace's limit dropped events.
    std::optional<TruncationData> truncation;
    std::vector<EventData> events;
    TraceLevel level;
    bool operator==(const TraceData&) const = default;
};

}  // namespace quorvane_application::diagnostics::data
