#pragma once

// One participant's result in an encounter: what the result says (win, draw, loss or a special
// code), the points awarded, and how the result came about. An outcome that exists obeys the
// rules of `ParticipantOutcome::make`, so a side that did not appear never carries a win.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_core/base/result.hpp"
#include "quorvane_core/domain/error.hpp"
#include "quorvane_core/domain/points.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_core::domain::result {

using encoding::canonical::CanonicalWriter;
using points::Points;

/// Whether the text has the form of a code: 1 to 64 bytes of a-z, 0-9, '_', '.', ':' and '-'.
bool is_code_text(std::string_view text);

/// A code naming a special outcome, realization or participation: text of the form checked by
/// `is_code_text`. Compares bytewise.
class ResultCode {
public:
    static Result<ResultCode, error::DomainError> make(std::string_view text);

    const std::string& text() const { return text_; }
    std::string display() const { return text_; }
    /// The text, as a length-prefixed string.
    void encode(CanonicalWriter& writer) const { writer.str(text_); }

    bool operator==(const ResultCode&) const = default;
    std::strong_ordering operator<=>(const ResultCode& other) const { return text_ <=> other.text_; }

private:
    explicit ResultCode(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// What a result says for one participant, in this order: Win, Draw, Loss, Special(code).
class NominalOutcome {
public:
    enum class Kind : std::uint8_t { Win, Draw, Loss, Special };

    static NominalOutcome win() { return NominalOutcome(Kind::Win, std::nullopt); }
    static NominalOutcome draw() { return NominalOutcome(Kind::Draw, std::nullopt); }
    static NominalOutcome loss() { return NominalOutcome(Kind::Loss, std::nullopt); }
    static NominalOutcome special(ResultCode code) { return NominalOutcome(Kind::Special, std::move(code)); }

    Kind kind() const { return kind_; }
    /// The code of a Special outcome; empty for the others.
    const std::optional<ResultCode>& special_code() const { return code_; }

    /// A tag byte (0 win, 1 draw, 2 loss, 3 special), a special outcome followed by its code.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const NominalOutcome&) const = default;
    std::strong_ordering operator<=>(const NominalOutcome&) const = default;

private:
    NominalOutcome(Kind kind, std::optional<ResultCode> code) : kind_(kind), code_(std::move(code)) {}
    Kind kind_;
    std::optional<ResultCode> code_;
};

/// How a result came about, in this order: Played, ForfeitWin (the opponent did not appear),
/// ForfeitLoss (did not appear), Withdrew (did not appear because of a withdrawal), Unplayed
/// (not played, points awarded by decision), Other(code, whether the game counts as played).
class ResultRealization {
public:
    enum class Kind : std::uint8_t { Played, ForfeitWin, ForfeitLoss, Withdrew, Unplayed, Other };

    struct Other {
        ResultCode code;
        bool played;
        bool operator==(const Other&) const = default;
        std::strong_ordering operator<=>(const Other&) const = default;
    };

    static ResultRealization played() { return ResultRealization(Kind::Played, std::nullopt); }
    static ResultRealization forfeit_win() { return ResultRealization(Kind::ForfeitWin, std::nullopt); }
    static ResultRealization forfeit_loss() { return ResultRealization(Kind::ForfeitLoss, std::nullopt); }
    static ResultRealization withdrew() { return ResultRealization(Kind::Withdrew, std::nullopt); }
    static ResultRealization unplayed() { return ResultRealization(Kind::Unplayed, std::nullopt); }
    static ResultRealization other(ResultCode code, bool played) {
        return ResultRealization(Kind::Other, Other{std::move(code), played});
    }

    Kind kind() const { return kind_; }
    /// The code and played flag of an Other realization; empty for the others.
    const std::optional<Other>& other_details() const { return other_; }
    /// ForfeitLoss or Withdrew: the side did not appear.
    bool did_not_appear() const { return kind_ == Kind::ForfeitLoss || kind_ == Kind::Withdrew; }

    /// A tag byte (0 to 5 in the order above); Other is followed by its code and its played
    /// flag as one byte.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const ResultRealization&) const = default;
    std::strong_ordering operator<=>(const ResultRealization&) const = default;

private:
    ResultRealization(Kind kind, std::optional<Other> other) : kind_(kind), other_(std::move(other)) {}
    Kind kind_;
    std::optional<Other> other_;
};

/// One participant's result in an encounter.
class ParticipantOutcome {
public:
    /// The outcome, or the first broken rule: a side that did not appear must have lost
    /// (AbsentSideNotLoss) without positive points (AbsentSidePositiveAward); a forfeit win must
    /// be a win (ForfeitWinNotWin). Other realizations carry no rule.
    static Result<ParticipantOutcome, error::DomainError> make(NominalOutcome nominal, Points points,
                                                               ResultRealization realization);

    const NominalOutcome& nominal() const { return nominal_; }
    Points points() const { return points_; }
    const ResultRealization& realization() const { return realization_; }

    /// The points first, then the nominal outcome and the realization.
    void encode(CanonicalWriter& writer) const;

    bool operator==(const ParticipantOutcome&) const = default;

private:
    ParticipantOutcome(NominalOutcome nominal, Points points, ResultRealization realization)
        : nominal_(std::move(nominal)), points_(points), realization_(std::move(realization)) {}
    NominalOutcome nominal_;
    Points points_;
    ResultRealization realization_;
};

}  // namespace quorvane_core::domain::result
