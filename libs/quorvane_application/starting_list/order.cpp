/*
 * Turns a participant into sort keys and compares two sets of keys under a list of key and
 * direction pairs. Keys::of does the costly part ahead of the comparisons: names and federation go
 * through TextKey::of, which folds them with ICU and keeps an NFC form beside the result. compare
 * then reads only the finished keys and stops at the first pair that tells the two apart. The
 * pairs come from OrderSpecification::make, which refuses an empty or repeating list, or from
 * standard. Unusable input is returned as an error, while a failure inside ICU is thrown as a
 * Defect.
 */
#include "quorvane_application/starting_list/order.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::starting_list::order {

namespace {

using quorvane_core::fail;

// from_name finds a key only if it is listed here, so a new key needs an entry here as well as a
// case in compare.
constexpr std::array<OrderKey, 8> kKeys = {OrderKey::InternationalRating, OrderKey::NationalRating,
                                           OrderKey::Title,               OrderKey::Surname,
                                           OrderKey::GivenName,           OrderKey::Federation,
                                           OrderKey::FideId,              OrderKey::Tpn};

/// The rank of no title, after the eight FIDE titles.
constexpr std::uint8_t kNoTitle = 8;

/// The longest FIDE identifier read as a number; eleven digits always fit 64 bits.
constexpr std::size_t kLongestFideId = 11;

// ICU owns the shared instance, so it is handed out by reference and must not be deleted.
const icu::Normalizer2& normalizer(bool compose) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance =
        compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status) || instance == nullptr)
        throw quorvane_core::Defect(std::string("the Unicode normalization data cannot be loaded: ") +
                                    u_errorName(status));
    return *instance;
}

icu::UnicodeString normalized(const icu::UnicodeString& text, bool compose) {
    // ICU functions do nothing when the status they receive already holds a failure, so it has to
    // start at U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString result = normalizer(compose).normalize(text, status);
    if (U_FAILURE(status))
        throw quorvane_core::Defect(std::string("Unicode normalization failed: ") + u_errorName(status));
    return result;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

/// The spelling of a letter that has no decomposition into a base letter and marks; none for
/// any other character.
std::optional<std::u16string_view> spelt_out(UChar32 c) {
    // Only small letters are listed because fold lower-cases first; a capital passed in directly
    // would get no spelling.
    switch (c) {
        case 0x00DF: return u"ss";      // ß
        case 0x00E6: return u"ae";      // æ
        case 0x00F0: return u"d";       // ð
        case 0x00F8: return u"o";       // ø
        case 0x00FE: return u"th";      // þ
        case 0x0111: return u"d";       // đ
        case 0x0127: return u"h";       // ħ
        case 0x0131: return u"i";       // ı
        case 0x0138: return u"k";       // ĸ
        case 0x0142: return u"l";       // ł
        case 0x014B: return u"n";       // ŋ
        case 0x0153: return u"oe";      // œ
        case 0x0167: return u"t";       // ŧ
        case 0x03C2: return u"\u03C3";  // ς becomes σ
        default: return std::nullopt;
    }
}

/// The one present value first whatever the direction; two values by the direction; none when
/// neither is present.
template <class T>
std::strong_ordering present_value_first(const std::optional<T>& a, const std::optional<T>& b, bool descending) {
    // Descending swaps the operands: for 2400 and 2100, 2100 <=> 2400 is less, so the 2400 comes
    // first.
    if (a && b) return descending ? *b <=> *a : *a <=> *b;
    if (a) return std::strong_ordering::less;
    if (b) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

}  // namespace

Result<OrderKey, ApplicationError> from_name(std::string_view text) {
    for (OrderKey key : kKeys)
        if (errors::word(key) == text) return key;
    return fail(errors::UnknownOrderKey{std::string(text)});
}

Result<OrderSpecification, ApplicationError> OrderSpecification::make(std::vector<OrderPair> pairs) {
    if (pairs.empty()) return fail(errors::OrderWithoutKey{});
    // Each pair is checked against those before it, so for title, surname, title the third pair is
    // the one refused.
    for (auto pair = pairs.begin(); pair != pairs.end(); ++pair)
        if (std::any_of(pairs.begin(), pair, [&](const OrderPair& earlier) { return earlier.key == pair->key; }))
            return fail(errors::RepeatedOrderKey{pair->key});
    return OrderSpecification(std::move(pairs));
}

OrderSpecification OrderSpecification::standard() {
    // Uses the private constructor directly; the five keys are distinct, so the checks in make
    // have nothing to refuse.
    return OrderSpecification({{OrderKey::InternationalRating, true},
                               {OrderKey::Title, true},
                               {OrderKey::NationalRating, true},
                               {OrderKey::Surname, false},
                               {OrderKey::GivenName, false}});
}

std::string fold(std::string_view text) {
    icu::UnicodeString lowered = normalized(icu::UnicodeString::fromUTF8(text), false);
    // The root locale applies the full mapping of every character; its one contextual rule, the
    // final sigma, is undone below.
    lowered.toLower(icu::Locale::getRoot());
    // The loop below can drop a mark only where it is a code point of its own, so the lowered text
    // is decomposed once more. For "Łódź" the acute accents separate from o and z and are dropped,
    // ł is spelt out as l, and the result is "lodz".
    const icu::UnicodeString decomposed = normalized(lowered, false);
    icu::UnicodeString folded;
    // moveIndex32 steps by whole code points, so a character stored as two UTF-16 units is not
    // split.
    for (std::int32_t at = 0; at < decomposed.length(); at = decomposed.moveIndex32(at, 1)) {
        UChar32 c = decomposed.char32At(at);
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        if (auto spelling = spelt_out(c))
            folded.append(icu::UnicodeString(spelling->data(), static_cast<std::int32_t>(spelling->size())));
        else folded.append(c);
    }
    return utf8(folded);
}

std::optional<TextKey> TextKey::of(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The NFC form makes a name typed with a precomposed accent equal to the same name typed with
    // a combining one, while case and accents still count.
    return TextKey{fold(text), utf8(normalized(icu::UnicodeString::fromUTF8(text), true))};
}

Keys Keys::of(const types::PlayerInfo& player) {
    const types::PlayerDetails& details = player.details;
    std::optional<std::uint64_t> fide_id;
    // An identifier that is empty, too long or not all digits counts as absent and sorts after the
    // present ones. The empty text needs its own test because all_of holds for an empty range and
    // would yield the number 0.
    if (details.fide_id && !details.fide_id->empty() && details.fide_id->size() <= kLongestFideId &&
        std::all_of(details.fide_id->begin(), details.fide_id->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::uint64_t number = 0;
        // Builds the value digit by digit: "1503" gives 1, 15, 150, 1503. Leading zeros vanish, so
        // "0042" and "42" are the same key.
        for (char digit : *details.fide_id) number = number * 10 + static_cast<std::uint64_t>(digit - '0');
        fide_id = number;
    }
    auto text_key = [](const std::optional<std::string>& text) {
        return text ? TextKey::of(*text) : std::nullopt;
    };
    // The values are matched to the fields of Keys by position. The two ratings have the same
    // type, so swapping them would still compile and sort wrongly.
    return Keys{fide_id,
                TextKey::of(details.surname),
                TextKey::of(details.given_name),
                text_key(details.federation),
                details.international_rating,
                details.national_rating,
                player.player,
                details.title ? static_cast<std::uint8_t>(details.title->value()) : kNoTitle,
                player.tpn};
}

std::strong_ordering present_first(const std::optional<TextKey>& a, const std::optional<TextKey>& b,
                                   bool descending) {
    // Absence is settled before the direction is looked at, which keeps participants without the
    // text last in both directions.
    if (!a) return b ? std::strong_ordering::greater : std::strong_ordering::equal;
    if (!b) return std::strong_ordering::less;
    std::strong_ordering order = a->folded <=> b->folded;
    // "Muller" and "Müller" both fold to "muller"; the exact forms then differ at u (0x75) against
    // the first byte of ü (0xC3), so "Muller" comes first when ascending.
    if (order == 0) order = a->exact <=> b->exact;
    // Comparing 0 with the ordering reverses it: less becomes greater, and equal stays equal.
    return descending ? 0 <=> order : order;
}

std::strong_ordering compare(const Keys& a, const Keys& b, const OrderSpecification& specification) {
    auto by = [&](OrderKey key, bool descending) -> std::strong_ordering {
        switch (key) {
            case OrderKey::InternationalRating:
                return present_value_first(a.international_rating, b.international_rating, descending);
            case OrderKey::NationalRating:
                return present_value_first(a.national_rating, b.national_rating, descending);
            // The higher title has the smaller rank: descending puts GM first and no title last.
            case OrderKey::Title: return descending ? a.title_rank <=> b.title_rank : b.title_rank <=> a.title_rank;
            case OrderKey::Surname: return present_first(a.surname, b.surname, descending);
            case OrderKey::GivenName: return present_first(a.given_name, b.given_name, descending);
            case OrderKey::Federation: return present_first(a.federation, b.federation, descending);
            case OrderKey::FideId: return present_value_first(a.fide_id, b.fide_id, descending);
            case OrderKey::Tpn: return descending ? b.tpn <=> a.tpn : a.tpn <=> b.tpn;
        }
        quorvane_core::unreachable("an order key outside its cases");
    };
    for (const auto& [key, descending] : specification.pairs())
        if (std::strong_ordering order = by(key, descending); order != 0) return order;
    // The fallback is ascending whatever the directions of the pairs, so the result is equal only
    // for equal pairing numbers.
    return a.tpn <=> b.tpn;
}

}  // namespace quorvane_application::starting_list::order
