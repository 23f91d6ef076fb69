#pragma once

// Which player of a pair gets White (C.04.3 Art. 5.2.1 to 5.2.5, applied strictly in that order).
// `allocate_colours` is pure and allocates nothing, since the colour criteria call it for every
// pair of every bracket candidate they judge. A pair that no rule before Art. 5.2.5 decides
// waits for the round's initial colour; as a normative procedure its decision then reads the
// configured initial colour, or offers both colours when none is configured.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/chess/colour.hpp"
#include "quorvane_core/diagnostics/ambiguity.hpp"
#include "quorvane_core/diagnostics/trace/context.hpp"
#include "quorvane_core/diagnostics/trace/sink.hpp"
#include "quorvane_core/domain/ids.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/encoding/canonical.hpp"
#include "quorvane_core/procedures/candidates.hpp"
#include "quorvane_core/procedures/decision.hpp"
#include "quorvane_core/procedures/procedure.hpp"
#include "quorvane_core/rules/config/access.hpp"
#include "quorvane_core/rules/config/error.hpp"
#include "quorvane_core/rules/config/parameter.hpp"
#include "quorvane_core/systems/swiss/common/parameters.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/error.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts.hpp"
#include "quorvane_core/systems/swiss/fide_dutch/facts/colour.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation {

using chess::colour::ChessColour;
using diagnostics::ambiguity::Summary;
using encoding::canonical::CanonicalWriter;
using diagnostics::trace::context::TraceContext;
using diagnostics::trace::sink::TraceSink;
using domain::ids::ParticipantId;
using domain::points::Points;
using error::DutchError;
using facts::PlayerFacts;
using facts::colour::ColourFacts;
using procedures::decision::DecisionId;
using procedures::decision::RuleReference;
using procedures::procedure::ProcedureResult;
using rules::config::access::ConfigurationAccess;
using rules::config::error::ConfigurationError;

/// The colour rules in the order they are tried; the value is the rule's one-byte code.
enum class ColourRule : std::uint8_t {
    BothPreferences = 0,         // 5.2.1: grant both colour preferences
    StrongerPreference = 1,      // 5.2.2: the stronger preference; both absolute, the wider difference
    Alternation = 2,             // 5.2.3: alternate to the latest games with different colours
    HigherRankedPreference = 3,  // 5.2.4: the higher-ranked player's preference
    InitialColour = 4,           // 5.2.5: the initial colour by the higher-ranked player's TPN
};

/// The rule's article: "C.04.3" with "5.2.1" to "5.2.5".
RuleReference reference(ColourRule rule);

/// What the allocation reads of one player; borrows his colour facts.
class PlayerColours {
public:
    PlayerColours(ParticipantId participant, Points score, std::uint32_t tpn, const ColourFacts& colour)
        : participant_(participant), score_(score), tpn_(tpn), colour_(&colour) {}
    /// A player of the round facts is an input as he stands there.
    PlayerColours(const PlayerFacts& player)
        : PlayerColours(player.participant, player.score, player.tpn, player.colour) {}

    ParticipantId participant() const { return participant_; }
    Points score() const { return score_; }
    std::uint32_t tpn() const { return tpn_; }
    const ColourFacts& colour() const { return *colour_; }

private:
    ParticipantId participant_;
    Points score_;
    std::uint32_t tpn_;
    const ColourFacts* colour_;
};

/// The colours of one pair and the rule that decided them; the candidate of the pair's decision.
struct ColourAllocation {
    ParticipantId white;
    ParticipantId black;
    ColourRule rule;

    /// Emits the board's colour-allocation event (kind 9) whatever the sink's level: the context
    /// with White and Black appended to its participants, the decision "dutch.colour.allocation"
    /// and the rule's article.
    void trace(TraceSink& sink, TraceContext context) const;

    /// Tag "quorvane.dutch.colour_allocation", White, Black, the rule's code: 57 bytes.
    void encode(CanonicalWriter& writer) const;
    /// The encounter of the two, White's role and Black's role.
    Summary summarize() const;

    bool operator==(const ColourAllocation&) const = default;
};

/// The colours of one pair as the rules give them: decided, or waiting for the initial colour.
/// As a normative procedure it is the pair's decision.
class PairColours {
public:
    struct Decided {
        ColourAllocation allocation;
        bool operator==(const Decided&) const = default;
    };
    /// No rule before Art. 5.2.5 decides: the higher-ranked player gets the initial colour when
    /// his TPN is odd, the other colour when it is even.
    struct Waiting {
        ParticipantId higher;
        ParticipantId lower;
        std::uint32_t higher_tpn;

        /// The pair's colours under the initial colour, by rule 5.2.5.
        ColourAllocation with_initial_colour(ChessColour initial) const;
        bool operator==(const Waiting&) const = default;
    };
    using Case = std::variant<Decided, Waiting>;

    using Candidate = ColourAllocation;
    static constexpr DecisionId kDecision = procedures::decision::kColourAllocation;

    template <class C>
        requires std::constructible_from<Case, C>
    PairColours(C c) : case_(std::move(c)) {}

    const Case& which() const { return case_; }

    /// The decided allocation as the one candidate, without reading the configuration. A waiting
    /// pair reads "swiss.initial_colour" at tournament scope: no value gives two candidates,
    /// White's allocation first; "white" or "black" gives the one allocation; a refused read
    /// passes through and any other value is CFG_VALUE_TYPE_MISMATCH.
    template <class S, class T>
    ProcedureResult<ColourAllocation> run(const S& state, const ConfigurationAccess<T>& access) const;

    bool operator==(const PairColours&) const = default;

private:
    Case case_;
};

/// The colours of the pair (first, second): DUT_DUPLICATE_PLAYER for one participant twice,
/// SWS_DUPLICATE_TPN for one TPN twice; otherwise the first of the rules 5.2.1 to 5.2.4 that
/// decides, or the pair waits for the initial colour (5.2.5).
Result<PairColours, DutchError> allocate_colours(const PlayerColours& first, const PlayerColours& second);

/// The configured initial colour read at tournament scope through the access: nothing without a
/// value; the refused read's error; CFG_VALUE_TYPE_MISMATCH naming "swiss.initial_colour" for a
/// value other than the choice "white" or "black", compared exactly.
template <class T>
Result<std::optional<ChessColour>, ConfigurationError> configured_initial_colour(const ConfigurationAccess<T>& access) {
    using rules::config::parameter::ParameterValue;
    using rules::config::parameter::ScopeKey;
    constexpr auto parameter = common::parameters::kInitialColour;
    auto resolved = TRY(access.get_at(parameter, ScopeKey::tournament()));
    if (!resolved) return std::optional<ChessColour>();
    if (const auto* choice = std::get_if<ParameterValue::Choice>(&resolved->value.which()))
        if (auto colour = common::parameters::initial_colour_option(choice->option)) return colour;
    return fail(ConfigurationError(rules::config::error::ValueTypeMismatch{parameter}));
}

template <class S, class T>
ProcedureResult<ColourAllocation> PairColours::run(const S&, const ConfigurationAccess<T>& access) const {
    using R = ProcedureResult<ColourAllocation>;
    if (const auto* decided = std::get_if<Decided>(&case_)) return R::candidates({decided->allocation});
    const Waiting& waiting = std::get<Waiting>(case_);
    auto configured = configured_initial_colour(access);
    if (!configured.ok()) return R::configuration_failed(std::move(configured).error());
    if (const auto& colour = configured.value()) return R::candidates({waiting.with_initial_colour(*colour)});
    // Both colours, White's allocation first; an allocation equal to a listed one is dropped.
    using procedures::candidates::NormativeCandidates;
    auto list = NormativeCandidates<ColourAllocation>::make(waiting.with_initial_colour(ChessColour::White));
    list.offer(waiting.with_initial_colour(ChessColour::Black), procedures::candidates::EveryCandidateEquivalent{});
    return R::candidates(std::move(list).into_candidates());
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::colour::allocation
