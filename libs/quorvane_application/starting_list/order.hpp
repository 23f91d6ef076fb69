#pragma once

// The order in which participants are numbered (C.04.2 Art. 2.3): a list of keys such
// as rating, title and name, each with its direction, and the comparison of two participants
// under it. Names are compared in a folded form (lower case, accents removed, a few letters
// spelt out) so that the alphabetical order is that of the names as a reader sees them; the
// exact text in NFC only breaks ties between names that fold alike.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/types.hpp"
#include "quorvane_core/base/result.hpp"

namespace quorvane_application::starting_list::order {

using errors::ApplicationError;
using errors::OrderKey;
using quorvane_core::Result;

/// The key named by its word, compared byte for byte ("international_rating", ..., "tpn");
/// APP_UNKNOWN_ORDER_KEY for any other text. `errors::word` gives a key's word.
Result<OrderKey, ApplicationError> from_name(std::string_view text);

/// One key of an order with its direction.
struct OrderPair {
    OrderKey key;
    bool descending;
    bool operator==(const OrderPair&) const = default;
};

/// The keys of an order in their precedence: at least one, none twice.
class OrderSpecification {
public:
    /// APP_ORDER_WITHOUT_KEY for no pair; APP_REPEATED_ORDER_KEY for the first pair whose key
    /// occurs earlier in the list.
    static Result<OrderSpecification, ApplicationError> make(std::vector<OrderPair> pairs);
    /// International rating, title and national rating descending, then surname and given name
    /// ascending.
    static OrderSpecification standard();

    const std::vector<OrderPair>& pairs() const { return pairs_; }

    bool operator==(const OrderSpecification&) const = default;

private:
    explicit OrderSpecification(std::vector<OrderPair> pairs) : pairs_(std::move(pairs)) {}
    std::vector<OrderPair> pairs_;
};

/// The alphabetical form of a name: decomposed (NFD) and lower-cased by the full Unicode mapping,
/// decomposed again, nonspacing marks dropped, and ß, æ, ð, ø, þ, đ, ħ, ı, ĸ, ł, ŋ, œ, ŧ and the
/// final sigma replaced ("ss", "ae", "d", "o", "th", "d", "h", "i", "k", "l", "n", "oe", "t",
/// "σ"). Nothing else is removed and nothing is trimmed. A byte sequence that is not UTF-8
/// stands for U+FFFD.
std::string fold(std::string_view text);

/// The sort key of a non-empty text: its folded form, and its NFC form for ties.
struct TextKey {
    std::string folded;
    std::string exact;

    /// None for the empty text.
    static std::optional<TextKey> of(std::string_view text);

    bool operator==(const TextKey&) const = default;
};

/// The sort keys of one participant, made once before a sort.
struct Keys {
    std::optional<std::uint64_t> fide_id;  // present for 1 to 11 ASCII digits
    std::optional<TextKey> surname;
    std::optional<TextKey> given_name;
    std::optional<TextKey> federation;
    std::optional<std::uint32_t> international_rating;
    std::optional<std::uint32_t> national_rating;
    types::PlayerId player;
    /// 0 for GM, then IM, WGM, FM, WIM, CM, WFM, WCM; 8 for no title.
    std::uint8_t title_rank;
    types::Tpn tpn;

    static Keys of(const types::PlayerInfo& player);
};

/// Two optional text keys: an absent key after a present one whatever the direction; otherwise
/// the folded forms bytewise, then the exact forms, both reversed when descending. `less` means
/// that `a` comes first.
std::strong_ordering present_first(const std::optional<TextKey>& a, const std::optional<TextKey>& b,
                                   bool descending);

/// The first (key, direction) pair of the order that tells the two apart decides; when none does, the
/// smaller current pairing number comes first. `less` means that `a` comes first.
std::strong_ordering compare(const Keys& a, const Keys& b, const OrderSpecification& specification);

}  // namespace quorvane_application::starting_list::order
