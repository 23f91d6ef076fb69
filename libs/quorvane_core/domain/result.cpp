/*
 * Admits codes and outcomes only in valid form and writes them as canonical bytes. Both make
 * methods return the first broken rule as an error, and the constructors behind them are private,
 * so encode writes its parts without checking them again.
 */
#include "quorvane_core/domain/result.hpp"

namespace quorvane_core::domain::result {

namespace {

constexpr std::size_t kMaxCodeLength = 64;

}  // namespace

bool is_code_text(std::string_view text) {
    if (text.empty() || text.size() > kMaxCodeLength) return false;
    // Every byte of a character outside ASCII has its high bit set and fails the byte test.
    for (char c : text) {
        // Upper-case letters and spaces fail as well: "bye-1" passes, "Bye 1" does not.
        bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == ':' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

Result<ResultCode, error::DomainError> ResultCode::make(std::string_view text) {
    if (!is_code_text(text)) return fail(error::InvalidResultCode{});
    return ResultCode(std::string(text));
}

void NominalOutcome::encode(CanonicalWriter& writer) const {
    writer.u8(static_cast<std::uint8_t>(kind_));
    if (code_) code_->encode(writer);
}

void ResultRealization::encode(CanonicalWriter& writer) const {
    writer.u8(static_cast<std::uint8_t>(kind_));
    // Set only by other(), so the tag already tells whether a code and flag follow.
    if (other_) {
        other_->code.encode(writer);
        writer.u8(other_->played ? 1 : 0);
    }
}

Result<ParticipantOutcome, error::DomainError> ParticipantOutcome::make(NominalOutcome nominal, Points points,
                                                                        ResultRealization realization) {
    // The order decides the error: a forfeit loss given as a win with 1 point reports
    // AbsentSideNotLoss, not the points.
    if (realization.did_not_appear()) {
        if (nominal.kind() != NominalOutcome::Kind::Loss) return fail(error::AbsentSideNotLoss{});
        // Zero and negative awards stay possible: a tournament may penalise a no-show.
        if (points.numerator() > 0) return fail(error::AbsentSidePositiveAward{});
    } else if (realization.kind() == ResultRealization::Kind::ForfeitWin) {
        // Only the nominal kind is checked; the points of a forfeit win are left free.
        if (nominal.kind() != NominalOutcome::Kind::Win) return fail(error::ForfeitWinNotWin{});
    }
    return ParticipantOutcome(std::move(nominal), points, std::move(realization));
}

void ParticipantOutcome::encode(CanonicalWriter& writer) const {
    points_.encode(writer);
    nominal_.encode(writer);
    realization_.encode(writer);
}

}  // namespace quorvane_core::domain::result
