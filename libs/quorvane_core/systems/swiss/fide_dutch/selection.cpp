/*
 * Implements the fixed list of quality criteria and the candidate and selection types built on it.
 * A criterion is stored as a kind and an index; its position, derived from the two, is the key
 * into the identifier table, the article table and a candidate's measures. The comparator is built
 * from the same list, so comparison order and measure order agree. A broken precondition raises a
 * Defect, whereas an unknown identifier text is an ordinary empty result until quality_rule
 * requires one.
 */
#include "quorvane_core/systems/swiss/fide_dutch/selection.hpp"

namespace quorvane_core::systems::swiss::fide_dutch::selection {

namespace {

// Position by position: the identifier and the article of C.04.3 of each quality criterion.
constexpr std::array<CriterionId, kQualityCriteria> kIdentifiers = {
    CriterionId("c5"),  CriterionId("c6"),  CriterionId("c7"),  CriterionId("c8"),  CriterionId("c9"),
    CriterionId("c10"), CriterionId("c11"), CriterionId("c12"), CriterionId("c13"), CriterionId("c14"),
    CriterionId("c15"), CriterionId("c16"), CriterionId("c17"), CriterionId("c18"), CriterionId("c19"),
    CriterionId("c20"), CriterionId("c21")};
// Runs parallel to kIdentifiers, so both change together. After the first entry the last number
// equals the position: position 12 is "c17" and "2.4.12".
constexpr std::array<std::string_view, kQualityCriteria> kArticles = {
    "2.3.1", "2.4.1", "2.4.2", "2.4.3",  "2.4.4",  "2.4.5",  "2.4.6",  "2.4.7",  "2.4.8",
    "2.4.9", "2.4.10", "2.4.11", "2.4.12", "2.4.13", "2.4.14", "2.4.15", "2.4.16"};

// The first position of each kind: the downfloater, colour and float criteria.
constexpr std::array<std::size_t, 3> kKindStart = {0, 5, 9};

}  // namespace

// The rows must stay in position order, since at() and of_id() index this table by position and
// position() has to lead back to the same row. The static array outlives the call, which keeps the
// returned span valid.
std::span<const QualityCriterion> QualityCriterion::all() {
    static constexpr std::array<QualityCriterion, kQualityCriteria> criteria = {{
        {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4},                          // C5 to C9
        {1, 0}, {1, 1}, {1, 2}, {1, 3},                                  // C10 to C13
        {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},  // C14 to C21
    }};
    return criteria;
}

QualityCriterion QualityCriterion::at(std::size_t position) {
    // The span's own indexing is unchecked, so this test must come first.
    if (position >= kQualityCriteria) throw Defect("a quality criterion's position is below 17");
    return all()[position];
}

// The match is case-sensitive, so "C5" finds nothing while "c5" gives position 0.
std::optional<QualityCriterion> QualityCriterion::of_id(std::string_view text) {
    for (std::size_t position = 0; position < kQualityCriteria; ++position)
        if (kIdentifiers[position].text() == text) return all()[position];
    return std::nullopt;
}

// Kind 1 with index 2 gives 5 + 2 = 7, which is "c12" in the identifier table.
std::size_t QualityCriterion::position() const { return kKindStart[kind_] + index_; }

CriterionId QualityCriterion::id() const { return kIdentifiers[position()]; }

RuleReference QualityCriterion::rule() const { return {"C.04.3", kArticles[position()]}; }

RuleReference quality_rule(CriterionId criterion) {
    auto quality = QualityCriterion::of_id(criterion.text());
    if (!quality) throw Defect("the comparator compares C5 – C21 only");
    return quality->rule();
}

LexicographicComparator quality_comparator() {
    std::vector<evaluation::comparator::ComparatorEntry> entries;
    entries.reserve(kQualityCriteria);
    // The order of insertion is the order of comparison, so a later criterion matters only when
    // the earlier ones tie.
    for (const QualityCriterion criterion : QualityCriterion::all()) entries.push_back({criterion.id(), false});
    auto comparator = LexicographicComparator::make(std::move(entries));
    if (!comparator.ok()) throw Defect("the identifiers of C5 – C21 are distinct");
    return std::move(comparator).value();
}

SelectedCandidate::SelectedCandidate(std::optional<std::uint64_t> position, Candidate candidate,
                                     std::vector<CriterionMeasure> measures, SelectionKind kind)
    : position_(position), candidate_(std::move(candidate)), measures_(std::move(measures)), kind_(kind) {
    // Reads the member, because the parameter of the same purpose has already been moved from. The
    // fixed length is what lets measure() index without a check.
    if (measures_.size() != kQualityCriteria) throw Defect("a selected candidate holds 17 measures, C5 – C21");
}

RuleReference SelectedCandidate::rule() const {
    switch (kind_) {
        case SelectionKind::Perfect: return {"C.04.3", "3.4.1"};
        case SelectionKind::Best: return {"C.04.3", "3.8.1"};
    }
    // The switch has no default; only a value outside the enumeration gets here.
    unreachable("a selected candidate is perfect or the best compared");
}

void SelectedCandidate::encode(CanonicalWriter& writer) const {
    // The identity, not the candidate's raw lists, is encoded, so that a pair held as (7, 3) is
    // written as (3, 7).
    const auto identity = candidates::candidate::CandidateIdentity::of(candidate_.pairs, candidate_.unpaired);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    pairs.reserve(identity.pairs.size());
    for (const auto& [smaller, larger] : identity.pairs) pairs.emplace_back(smaller.value(), larger.value());
    std::vector<std::uint64_t> downfloaters;
    downfloaters.reserve(identity.downfloaters.size());
    for (const auto participant : identity.downfloaters) downfloaters.push_back(participant.value());
    // The tag and the order of the two sets are part of the encoded form; changing either changes
    // the digest of every candidate.
    writer.tag("quorvane.dutch.bracket_candidate").set(pairs).set(downfloaters);
}

Summary SelectedCandidate::summarize() const {
    using diagnostics::ambiguity::SummaryItem;
    Summary summary;
    // Unlike encode, this takes the pairs and the unpaired players directly from the candidate, in
    // the order it holds them.
    for (const auto& [first, second] : candidate_.pairs) summary.insert(SummaryItem::Encounter{{first, second}});
    for (const auto participant : candidate_.unpaired)
        summary.insert(SummaryItem::Role{participant, diagnostics::ambiguity::kDownfloater});
    return summary;
}

// Called by run when nothing was kept. Only whether a count is zero matters, not its size: with c1
// = 5, c3 = 2 and c4 = 0 the rule cited is that of C3.
RuleReference BracketSelection::rejection_rule() const {
    using criteria::absolute::AbsoluteCriterion;
    if (rejected.c4 != 0) return {"C.04.3", "2.2.1"};
    if (rejected.c3 != 0) return common::admission::rule(AbsoluteCriterion::C3);
    if (rejected.c1 != 0) return common::admission::rule(AbsoluteCriterion::C1);
    throw Defect("an empty sequence is never a failure: every bracket has a candidate");
}

}  // namespace quorvane_core::systems::swiss::fide_dutch::selection
