/*
 * Turns tournament values into the forms the report file can carry: points as text, round codes as
 * characters, scoring and tie-breaks as header records. Every function is pure and keeps no state.
 * A value without a form comes back as an empty optional, and `representable` applies
 * `format_points` to a whole scoring record, so the two cannot disagree on what fits.
 */
#include "quorvane_application/rating_report/content.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::rating_report::content {

namespace {

using standings::descriptor::RankOrderDescriptor;
using standings::descriptor::TieBreakKind;

// Indexed by the numeric value of `RoundCode`, so the order must follow the enumerators exactly;
// reordering either list alone silently changes the codes written.
constexpr std::array<char, 12> kCharacters = {'1', '=', '0', '+', '-', 'W', 'D', 'L', 'U', 'F', 'H', 'Z'};

}  // namespace

std::optional<std::string> format_points(Points points) {
    if (points.numerator() < 0) return std::nullopt;
    // In lowest terms, n/d is a whole number of tenths exactly when d divides 10.
    if (10 % points.denominator() != 0) return std::nullopt;
    // For 21/2 the factor is 10 / 2 = 5 and the product 105, printed as "10.5". The sign was ruled
    // out above, so the cast keeps the value, and the 128-bit product cannot overflow before the
    // limit is tested.
    const unsigned __int128 tenths =
        static_cast<unsigned __int128>(points.numerator()) * (10 / points.denominator());
    // "99.9" is the widest form in four characters.
    if (tenths > 999) return std::nullopt;
    const auto value = static_cast<unsigned>(tenths);
    return fmt::format("{}.{}", value / 10, value % 10);
}

char character(RoundCode code) {
    const auto index = static_cast<std::size_t>(code);
    if (index >= kCharacters.size()) quorvane_core::unreachable("a round code outside its list");
    return kCharacters[index];
}

std::optional<ScoringRecord> scoring_record(Points win, Points draw, Points loss, Points pairing_allocated_bye) {
    const Points half = Points::make(1, 2).value();
    if (win == Points::integer(1) && draw == half && loss == Points::zero() && pairing_allocated_bye == win)
        return std::nullopt;
    ScoringRecord record{win, draw, loss, std::nullopt};
    if (pairing_allocated_bye != win) record.pairing_allocated_bye = pairing_allocated_bye;
    return record;
}

bool representable(const ScoringRecord& record) {
    return format_points(record.win) && format_points(record.draw) && format_points(record.loss) &&
           (!record.pairing_allocated_bye || format_points(*record.pairing_allocated_bye));
}

TieBreakRecord tie_break_record(const TieBreakSequence& sequence) {
    const RankOrderDescriptor points = RankOrderDescriptor::of(TieBreakKind::PTS);
    const std::string pts = points.display();
    std::vector<std::string> texts;
    texts.reserve(sequence.descriptors().size() + 1);
    if (std::ranges::find(sequence.descriptors(), points) == sequence.descriptors().end()) texts.push_back(pts);
    for (const RankOrderDescriptor& descriptor : sequence.descriptors()) texts.push_back(descriptor.display());
    // Record 202 lists the tie-breaks that follow the points; it cannot say where else PTS goes.
    const bool points_first_only =
        texts.size() >= 2 && texts.front() == pts && std::find(texts.begin() + 1, texts.end(), pts) == texts.end();
    // The sequence A, B becomes PTS, A, B and is written as "202" with A, B. The sequence A, PTS
    // stays whole under "212", and an empty one gives "212" with PTS alone.
    if (points_first_only) {
        texts.erase(texts.begin());
        return {"202", std::move(texts)};
    }
    return {"212", std::move(texts)};
}

}  // namespace quorvane_application::rating_report::content
