/*
 * Records what settled a decision: the ruleset alone, configured inputs, or a selection among
 * candidates still open. The comparisons give determining values a total order, so that sets of
 * them merge without duplicates. `aggregate` folds many determinacies into the weakest one present
 * while gathering their inputs and selections. The accessors then read any kind uniformly,
 * answering with something empty where a kind holds nothing.
 */
#include "quorvane_core/diagnostics/determinacy.hpp"

#include <algorithm>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_core::diagnostics::determinacy {

// Values of different kinds order by their position in the variant. Past that check both sides
// hold the same kind, so each `std::get` on `b` matches the kind found in `a`.
std::strong_ordering compare_values(const ParameterValue& left, const ParameterValue& right) {
    const auto& a = left.which();
    const auto& b = right.which();
    if (a.index() != b.index()) return a.index() <=> b.index();
    if (const auto* x = std::get_if<ParameterValue::Boolean>(&a)) return x->value <=> std::get<ParameterValue::Boolean>(b).value;
    if (const auto* x = std::get_if<ParameterValue::Integer>(&a)) return x->value <=> std::get<ParameterValue::Integer>(b).value;
    if (const auto* x = std::get_if<ParameterValue::Points>(&a)) return x->value <=> std::get<ParameterValue::Points>(b).value;
    // Whatever is left is taken to be a `Choice`; a further kind of value needs its own branch
    // above this line.
    return std::get<ParameterValue::Choice>(a).option.compare(std::get<ParameterValue::Choice>(b).option) <=> 0;
}

// The parameter is compared first, so a set keeps all values of one parameter together; source
// comes last and only separates entries equal in everything else.
std::strong_ordering DeterminingValue::operator<=>(const DeterminingValue& other) const {
    if (auto order = parameter <=> other.parameter; order != 0) return order;
    if (auto order = at <=> other.at; order != 0) return order;
    if (auto order = compare_values(value, other.value); order != 0) return order;
    return source <=> other.source;
}

std::set<ParameterId> DeterminingInputs::parameters() const {
    std::set<ParameterId> parameters;
    for (const DeterminingValue& value : values) parameters.insert(value.parameter);
    return parameters;
}

void DeterminingInputs::extend(const DeterminingInputs& other) {
    values.insert(other.values.begin(), other.values.end());
    relaxation_profiles.insert(other.relaxation_profiles.begin(), other.relaxation_profiles.end());
}

// One shared empty object, built on first use, so that `inputs` can return a reference even when
// there is nothing to refer to.
const DeterminingInputs& no_inputs() {
    static const DeterminingInputs empty;
    return empty;
}

Result<ImplementationSelection, DecisionError> ImplementationSelection::make(DecisionId decision,
                                                                             TiebreakPolicy policy,
                                                                             std::vector<CandidateDigest> candidates,
                                                                             const CandidateDigest& selected) {
    // Both checks below depend on this order: duplicates become neighbours, and the binary search
    // needs a sorted range. It also makes the stored list independent of the order the caller
    // gave.
    std::sort(candidates.begin(), candidates.end());
    if (std::adjacent_find(candidates.begin(), candidates.end()) != candidates.end())
        return fail(procedures::error::InvalidImplementationSelection{});
    // The selected digest must be one of the candidates, so an empty candidate list is always
    // refused.
    if (!std::binary_search(candidates.begin(), candidates.end(), selected))
        return fail(procedures::error::InvalidImplementationSelection{});
    return ImplementationSelection(decision, policy, std::move(candidates), selected);
}

std::string_view Kind::name() const {
    // The numbers are positions in the variant `Case`; reordering its alternatives would change
    // the names returned here without a compile error.
    switch (case_.index()) {
        case 0: return "RULESET_DETERMINED";
        case 1: return "CONFIGURATION_DETERMINED";
        default: return "UNDERDETERMINED";
    }
}

Result<Determinacy, DecisionError> Determinacy::configuration_determined(DeterminingInputs inputs) {
    if (inputs.empty()) return fail(procedures::error::NoDeterminingInput{});
    return Determinacy(Kind::ConfigurationDetermined{std::move(inputs)});
}

Determinacy Determinacy::aggregate(std::span<const Determinacy> determinacies) {
    enum class Level { Ruleset, Configuration, Under };
    // Starts at the strongest level, so an empty span, or one holding only ruleset determinacies,
    // comes out as ruleset-determined.
    Level level = Level::Ruleset;
    DeterminingInputs inputs;
    std::vector<ImplementationSelection> selections;
    for (const Determinacy& determinacy : determinacies) {
        const Kind::Case& kind = determinacy.kind_.which();
        if (const auto* configured = std::get_if<Kind::ConfigurationDetermined>(&kind)) {
            inputs.extend(configured->inputs);
            // The level only ever weakens: a configured entry after an underdetermined one adds
            // its inputs but leaves the level alone. Ruleset, underdetermined, configuration thus
            // gives underdetermined, with the inputs of the last two.
            if (level != Level::Under) level = Level::Configuration;
        } else if (const auto* under = std::get_if<Kind::Underdetermined>(&kind)) {
            inputs.extend(under->inputs);
            // Selections are appended in the order of the span and not deduplicated, unlike the
            // inputs, which merge as sets.
            selections.insert(selections.end(), under->selections.begin(), under->selections.end());
            level = Level::Under;
        }
    }
    switch (level) {
        case Level::Ruleset: return ruleset_determined();
        case Level::Configuration: return Determinacy(Kind::ConfigurationDetermined{std::move(inputs)});
        case Level::Under: return underdetermined(std::move(selections), std::move(inputs));
    }
    unreachable("a case of the switch on level");
}

// The reference points into this object, except for the ruleset kind, which gets the shared empty
// one; it must not outlive the determinacy.
const DeterminingInputs& Determinacy::inputs() const {
    if (const auto* configured = std::get_if<Kind::ConfigurationDetermined>(&kind_.which())) return configured->inputs;
    if (const auto* under = std::get_if<Kind::Underdetermined>(&kind_.which())) return under->inputs;
    return no_inputs();
}

// A view of the stored vector, not a copy, so it is valid only while this determinacy lives
// unchanged.
std::span<const ImplementationSelection> Determinacy::selections() const {
    if (const auto* under = std::get_if<Kind::Underdetermined>(&kind_.which())) return under->selections;
    return {};
}

}  // namespace quorvane_core::diagnostics::determinacy
