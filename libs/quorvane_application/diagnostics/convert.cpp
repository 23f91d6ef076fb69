/*
 * Translates the engine's diagnostic objects (trace events, ambiguity reports, determinacy,
 * measures) into the plain data structures of the diagnostics layer, turning identifiers into
 * numbers and names into strings of their own. `event` and `ambiguity` are the broadest
 * conversions; they call the smaller ones for contexts, selections, reads, rules and measures,
 * which are shared between them. Nothing is kept between calls and the inputs are only read.
 * Variants are taken apart case by case, and `event` alone can fail, for a payload that has no
 * recorded form.
 */
#include "quorvane_application/diagnostics/convert.hpp"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane_application::diagnostics::convert {

namespace {

namespace payload = quorvane_core::diagnostics::trace::payload;
using quorvane_core::rules::config::parameter::ParameterValue;
using quorvane_core::rules::config::parameter::ScopeKey;

// Joins several lambdas into one visitor, so a variant's cases can be written side by side. The
// visitors built from it here have no catch-all, so an alternative that none of the lambdas
// accepts stops the compilation.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Works for any identifier type with a `value()`. Order and repeats are kept, so position n of the
// output belongs to position n of the input.
template <class Id>
std::vector<std::uint64_t> numbers(const std::vector<Id>& ids) {
    std::vector<std::uint64_t> out;
    out.reserve(ids.size());
    for (const Id& id : ids) out.push_back(id.value());
    return out;
}

// The case is carried over along with the content, so an integer and a points value with the same
// number stay distinguishable.
data::ValueData value(const ParameterValue& value) {
    return std::visit(
        Overloaded{
            [](const ParameterValue::Boolean& v) { return data::ValueData{data::ValueData::Boolean{v.value}}; },
            [](const ParameterValue::Integer& v) { return data::ValueData{data::ValueData::Integer{v.value}}; },
            [](const ParameterValue::Points& v) { return data::ValueData{data::ValueData::Points{v.value}}; },
            [](const ParameterValue::Choice& v) {
                // The option's text is copied into a string that the record owns.
                return data::ValueData{data::ValueData::Choice{std::string(v.option)}};
            },
        },
        value.which());
}

// The tournament scope has nothing to identify and becomes an empty case; the others carry the
// number of their round, participant or group.
data::ScopeData scope(const ScopeKey& key) {
    return std::visit(
        Overloaded{
            [](const ScopeKey::Tournament&) { return data::ScopeData{data::ScopeData::Tournament{}}; },
            [](const ScopeKey::Round& k) { return data::ScopeData{data::ScopeData::Round{k.round.value()}}; },
            [](const ScopeKey::Participant& k) {
                return data::ScopeData{data::ScopeData::Participant{k.participant.value()}};
            },
            [](const ScopeKey::Group& k) { return data::ScopeData{data::ScopeData::Group{k.group}}; },
        },
        key.which());
}

// Lists each missing parameter with the scope it was missing at, in the set's own order. An empty
// set gives an empty list, which callers keep apart from having no set at all.
data::MissingData missing(const quorvane_core::procedures::missing::MissingSet& set) {
    data::MissingData out;
    out.reserve(set.size());
    for (const auto& value : set) out.push_back({std::string(value.parameter.text()), scope(value.at)});
    return out;
}

data::PayloadData::BracketFormed bracket(const payload::BracketFormed& formed) {
    // Stays empty for a bracket formed without targets, so that no targets is not mistaken for
    // targets of 0.
    std::optional<data::PayloadData::BracketTargets> targets;
    if (formed.targets())
        targets = data::PayloadData::BracketTargets{formed.targets()->max_pairs, formed.targets()->m1};
    // The members are filled by position, and residents and moved-down players are both lists of
    // numbers: swapping them would compile and record the wrong groups.
    return {formed.number(), formed.score(), numbers(formed.residents()), numbers(formed.moved_down()), targets};
}

data::PayloadData::CandidatesSkipped skipped(const payload::CandidatesSkipped& skipped) {
    using Skipped = data::PayloadData::CandidatesSkipped;
    // `std::visit` needs one return type from all its cases, so each lambda names the type of the
    // `reason` member instead of returning its own alternative.
    auto reason = std::visit(
        Overloaded{
            [](const payload::SkipNoted& n) -> decltype(Skipped::reason) {
                return Skipped::Noted{std::string(n.text)};
            },
            [](const payload::SkippedBeforeSelected&) -> decltype(Skipped::reason) {
                return Skipped::BeforeSelected{};
            },
            [](const payload::SkippedAfterSelected&) -> decltype(Skipped::reason) { return Skipped::AfterSelected{}; },
        },
        skipped.reason);
    return {skipped.first, skipped.count, std::move(reason)};
}

data::PayloadData::CandidatesCompared compared(const payload::CandidatesCompared& compared) {
    // Filled only when a criterion separated the two candidates; it then names that criterion and
    // tells which side was better. Otherwise the comparison is recorded as undecided.
    std::optional<data::PayloadData::Decided> decided;
    if (auto d = compared.outcome.decided())
        decided = data::PayloadData::Decided{std::string(d->criterion.text()), d->left_is_better};
    return {compared.offered, compared.kept, std::move(decided)};
}

}  // namespace

// The digest's bytes are taken over as they are, with no hashing here, so equal digests stay equal
// after the conversion.
data::Digest digest(const quorvane_core::encoding::canonical::CandidateDigest& digest) {
    return data::Digest(digest.bytes());
}

// All three kinds share one flat structure: a status, the inputs and the selections. The status
// tells which lists have meaning, and the lists a kind does not use are left empty.
data::DeterminacyData determinacy(const quorvane_core::diagnostics::determinacy::Kind& kind) {
    using Kind = quorvane_core::diagnostics::determinacy::Kind;
    // Shared by the two kinds that depend on configuration. Each input keeps its scope and source
    // beside its value, because the same parameter can be set at more than one scope.
    auto inputs = [](const quorvane_core::diagnostics::determinacy::DeterminingInputs& given) {
        std::vector<data::InputData> out;
        out.reserve(given.values.size());
        for (const auto& v : given.values)
            out.push_back({std::string(v.parameter.text()), value(v.value), scope(v.at), v.source});
        return out;
    };
    return std::visit(
        Overloaded{
            [](const Kind::RulesetDetermined&) {
                return data::DeterminacyData{data::Status::RulesetDetermined, {}, {}};
            },
            [&](const Kind::ConfigurationDetermined& c) {
                return data::DeterminacyData{data::Status::ConfigurationDetermined, inputs(c.inputs), {}};
            },
            [&](const Kind::Underdetermined& u) {
                // Only this kind carries selections. With two inputs and one selection, for
                // example, the result holds lists of length 2 and 1 under the status
                // `Underdetermined`.
                std::vector<data::SelectionData> selections;
                selections.reserve(u.selections.size());
                for (const auto& s : u.selections) selections.push_back(selection(s));
                return data::DeterminacyData{data::Status::Underdetermined, inputs(u.inputs), std::move(selections)};
            },
        },
        kind.which());
}

// Records a choice made by a policy: all candidates in their given order, then the digest of the
// one selected. The policy is identified by both its id and its version.
data::SelectionData selection(const quorvane_core::diagnostics::determinacy::ImplementationSelection& selection) {
    std::vector<data::Digest> candidates;
    candidates.reserve(selection.candidates().size());
    for (const auto& c : selection.candidates()) candidates.push_back(digest(c));
    return {std::string(selection.decision().text()), std::string(selection.policy().id.text()), std::move(candidates),
            digest(selection.selected()), selection.policy().version.value()};
}

data::AmbiguityData ambiguity(const quorvane_core::diagnostics::ambiguity::AmbiguityReport& report) {
    // The five empty members are filled in below. The lists stay empty when the report has nothing
    // for them, and the missing parameters and the fallback stay unset.
    data::AmbiguityData out{std::string(report.decision().text()), context(report.context()), {}, {}, {}, {}, {}};
    for (const auto& candidate : report.candidates()) {
        // Each candidate is its digest plus a summary, converted item by item in order, so the two
        // stay together.
        data::CandidateData converted{digest(candidate.digest), {}};
        for (const auto& item : candidate.summary) converted.summary.push_back(summary_item(item));
        out.candidates.push_back(std::move(converted));
    }
    for (const auto& differing : report.differences())
        out.differing.push_back({summary_item(differing.item), differing.positions});
    // The map's key is dropped, since each logged read names its own parameter and scope. The
    // reads come out in the map's order.
    for (const auto& [key, logged] : report.reads()) out.reads.push_back(read(logged));
    // The pointer is null when the report has no set of parameters; `out.missing` is then left as
    // it was.
    if (const auto* set = report.missing().parameters()) out.missing = missing(*set);
    // Set only when the report names a fallback, in the same form as the selections of a
    // determinacy.
    if (report.fallback()) out.fallback = selection(*report.fallback());
    return out;
}

// Converts the payload first and the context only when that succeeded, so an event is either
// recorded whole or refused.
quorvane_core::Result<data::EventData, error::DiagnosticsError> event(
    const quorvane_core::diagnostics::trace::event::TraceEvent& event) {
    using P = data::PayloadData;
    // The empty optional is the signal for a payload without a recorded form. Every lambda
    // therefore returns the optional type, even those that always have a value, as the visit needs
    // one common type.
    std::optional<P> converted = std::visit(
        Overloaded{
            [](const payload::ScoreGroupFormed& p) -> std::optional<P> {
                return P::ScoreGroupFormed{p.score, numbers(p.members)};
            },
            [](const payload::BracketFormed& p) -> std::optional<P> { return bracket(p); },
            [](const payload::CandidateReported& p) -> std::optional<P> { return P::CandidateReported{p.position}; },
            [](const payload::CandidateRejected& p) -> std::optional<P> {
                // Rejection and measurement have the same fields but remain separate cases, so a
                // reader can tell a candidate that was ruled out from one that was merely
                // measured.
                return P::CandidateRejected{p.candidate, std::string(p.criterion.text()), measure(p.measure)};
            },
            [](const payload::CandidatesSkipped& p) -> std::optional<P> { return skipped(p); },
            [](const payload::CriterionMeasured& p) -> std::optional<P> {
                return P::CriterionMeasured{p.candidate, std::string(p.criterion.text()), measure(p.measure)};
            },
            [](const payload::CandidatesCompared& p) -> std::optional<P> { return compared(p); },
            [](const payload::TranspositionReported& p) -> std::optional<P> {
                return P::TranspositionReported{p.candidate, p.transposition};
            },
            [](const payload::ExchangeReported& p) -> std::optional<P> {
                return P::ExchangeReported{p.candidate, p.exchange};
            },
            [](const payload::ColoursAllocated& p) -> std::optional<P> {
                return P::ColoursAllocated{p.white.value(), p.black.value()};
            },
            [](const payload::DecisionMade& p) -> std::optional<P> {
                return P::DecisionMade{p.candidates, std::string(p.decision.text()), determinacy(p.determinacy),
                                       p.selected};
            },
            [](const payload::DecisionUndetermined& p) -> std::optional<P> {
                // Left unset when the event names no set of missing parameters, which differs from
                // a set that is present and empty.
                std::optional<data::MissingData> absent;
                if (p.missing) absent = missing(*p.missing);
                return P::DecisionUndetermined{p.candidates, std::string(p.decision.text()), std::move(absent)};
            },
            [](const payload::ImplementationSelected& p) -> std::optional<P> {
                return P::ImplementationSelected{selection(p.selection), p.selected};
            },
            [](const payload::ProceduralStep& p) -> std::optional<P> {
                // A step may cite several rules; they are kept in their order, and a step without
                // any gets an empty list.
                std::vector<data::RuleData> rules;
                for (const auto& r : p.rules()) rules.push_back(rule(r));
                return P::ProceduralStep{std::string(p.text()), std::move(rules)};
            },
            [](const payload::CodeNoted& p) -> std::optional<P> { return P::CodeNoted{std::string(p.code())}; },
            // A relaxed round's departures have no recorded form in this version.
            [](const payload::RelaxationApplied&) -> std::optional<P> { return std::nullopt; },
        },
        event.payload.which());
    // The one place where the refusal is made; a further payload without a recorded form needs
    // only to return an empty optional above.
    if (!converted) return quorvane_core::fail(error::UnsupportedFact{"a trace event"});
    return data::EventData{std::move(*converted), context(event.context)};
}

// Only the participants are always written. Decision, rule, note and round are each copied when
// present and otherwise stay unset, so a reader can tell that the context did not give them.
data::ContextData context(const quorvane_core::diagnostics::trace::context::TraceContext& context) {
    namespace tc = quorvane_core::diagnostics::trace::context;
    // The subject starts as an explicit `NoSubject`, which remains when the context names no
    // bracket.
    data::ContextData out{numbers(context.participants), {}, {}, {}, {}, data::ContextData::NoSubject{}};
    if (context.decision) out.decision = std::string(context.decision->text());
    if (context.rule) out.rule = rule(*context.rule);
    if (context.note) out.note = std::string(*context.note);
    if (context.round) out.round = context.round->value();
    // The test must come first, as the optional is dereferenced for the visit. A group is named
    // either by its score or by its number, and the two become different cases, so score 3 is not
    // confused with group 3.
    if (context.bracket) {
        std::visit(Overloaded{
                       [&](const tc::GroupScore& g) { out.subject = data::ContextData::Score{g.score}; },
                       [&](const tc::GroupNumber& g) { out.subject = data::ContextData::Number{g.number}; },
                   },
                   *context.bracket);
    }
    return out;
}

// Keeps document and article as two separate strings, both owned by the result.
data::RuleData rule(const quorvane_core::procedures::decision::RuleReference& rule) {
    return {std::string(rule.document), std::string(rule.article)};
}

data::ReadData read(const quorvane_core::rules::config::access::ParameterRead& read) {
    // Unset when the read found no value, so a failed lookup is still recorded with its parameter
    // and scope. When there is a value, its source travels with it.
    std::optional<data::SourcedValue> resolved;
    if (read.resolved) resolved = data::SourcedValue{value(read.resolved->value), read.resolved->source};
    return {std::string(read.parameter.text()), std::move(resolved), scope(read.at), read.determinacy_exempt};
}

// Used for both the candidates' summaries and the differences between them, so the same item looks
// alike in the two places of an ambiguity report.
data::SummaryItemData summary_item(const quorvane_core::diagnostics::ambiguity::SummaryItem& item) {
    using S = quorvane_core::diagnostics::ambiguity::SummaryItem;
    using D = data::SummaryItemData;
    return std::visit(Overloaded{
                          [](const S::Encounter& e) {
                              // The participants stay in the encounter's own order; they are not
                              // sorted here.
                              std::vector<std::uint64_t> participants;
                              for (const auto& p : e.participants) participants.push_back(p.value());
                              return D{D::Encounter{std::move(participants)}};
                          },
                          [](const S::Role& r) {
                              return D{D::Role{r.participant.value(), std::string(r.role)}};
                          },
                          [](const S::Bye& b) { return D{D::Bye{b.participant.value()}}; },
                          [](const S::Value& v) {
                              return D{D::Value{std::string(v.name), v.value}};
                          },
                      },
                      item.which());
}

// Calls itself for tuples, so the result has the same nesting as the measure given.
data::MeasureData measure(const quorvane_core::evaluation::measure::CriterionMeasure& measure) {
    using M = quorvane_core::evaluation::measure::CriterionMeasure;
    using D = data::MeasureData;
    return std::visit(Overloaded{
                          [](const M::Boolean& m) { return D{D::Boolean{m.value}}; },
                          [](const M::Count& m) { return D{D::Count{m.value}}; },
                          [](const M::Points& m) { return D{D::Points{m.value}}; },
                          [](const M::Vector& m) {
                              // The values are copied together with their order, which is stored
                              // as its one-byte number.
                              return D{D::Vector{m.value.values(), static_cast<std::uint8_t>(m.value.order())}};
                          },
                          [](const M::Tuple& m) {
                              std::vector<D> members;
                              members.reserve(m.members.size());
                              // The qualified name is needed because the parameter `measure` hides
                              // the function. A tuple of a count and an inner tuple becomes a
                              // tuple of two members, the second built by a further call; an empty
                              // tuple gives no members and ends the recursion.
                              for (const M& member : m.members) members.push_back(convert::measure(member));
                              return D{D::Tuple{std::move(members)}};
                          },
                      },
                      measure.which());
}

}  // namespace quorvane_application::diagnostics::convert
