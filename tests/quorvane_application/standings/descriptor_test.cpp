/*
 * Pins how one tie-break code, and a comma-separated list of them, is read from text and written
 * back. Table-driven cases give a text with either its canonical form or its refusal code, and
 * most accepted results are then parsed again or compared with descriptors built directly. The
 * later tests rest on the helper that parses a text expected to be good. Three written forms are
 * kept apart: the canonical display, the fingerprint that keeps two former codes, and the text
 * quoted in errors. A generated test checks that printing and parsing undo each other.
 */
#include "quorvane_application/standings/descriptor.hpp"

#include <random>
#include <string>

#include <gtest/gtest.h>

namespace quorvane_application::standings::descriptor {
namespace {

// For texts that must parse. ADD_FAILURE is used because the fatal ASSERT macros need a function
// returning void; the message carries the text, since the failing line is here and not in the
// calling test.
RankOrderDescriptor parsed(std::string_view text) {
    auto descriptor = RankOrderDescriptor::parse(text);
    if (!descriptor.ok()) ADD_FAILURE() << text << ": " << descriptor.error().message();
    return std::move(descriptor).value();
}

// ---------------------------------------------------------------------------------------------
// Parsing one descriptor: its canonical text, or the code it is refused with.

struct ParseCase {
    // Becomes the last part of the generated test name, so it must be unique within the table and
    // hold only letters and digits.
    const char* name;
    // Blanks around the text are dropped, blanks inside it are not. One text below is split into
    // two literals because a hex escape runs on through every following hex digit: the b after
    // \x80 would otherwise be taken into the escape.
    const char* text;
    const char* canonical;  // null: refused
    // Where a text has two faults, this fixes which is reported. XYZ/Q gives the unknown variant
    // although XYZ is no name either, and BH/C1/CX gives the repeated C although CX also lacks a
    // number.
    const char* code;       // for a refusal
};

// Accepted texts come first, then refused ones. Canonical order is C, M, L, F, P, R, K whatever
// the input order, so bh/k2/r/p/f/l-1/m3/c4 becomes BH/C4/M3/L-1/F/P/R/K2. Counts run from 1 to
// 4294967295. Limits need a sign and run from 1 to 2147483647 on either side, so -2147483648 is
// refused although 32 bits could hold it. Text after OTHER_ keeps its case and its slashes, except
// for the two former codes, which turn into TPN/R and RTNG/R.
const ParseCase kParses[] = {
    {"LowerCase", "pts", "PTS", nullptr},
    {"VariantsInCanonicalOrder", "  bh/m1/c2 ", "BH/C2/M1", nullptr},
    {"MedianAfterCut", "BH/M1/C1", "BH/C1/M1", nullptr},
    {"ReversedPairingNumber", "TPN/R", "TPN/R", nullptr},
    {"ReversedWithCut", "tpn/r/c1", "TPN/C1/R", nullptr},
    {"ReversedRating", "rtng/r", "RTNG/R", nullptr},
    {"TeamFromTableCode", "PTS:MP", "PTS:MP", nullptr},
    {"TeamKeepsReverseFlag", "TPN:GP/R", "TPN:GP/R", nullptr},
    {"TeamName", "edet", "EDET", nullptr},
    {"TeamNameWithQualifier", "BC:GP/C1", "BC:GP/C1", nullptr},
    {"PositiveLimit", "KS/L+3", "KS/L+3", nullptr},
    {"NegativeLimit", "ks/l-2147483647", "KS/L-2147483647", nullptr},
    {"LargestCount", "BH/C4294967295", "BH/C4294967295", nullptr},
    {"AllVariantsInOrder", "bh/k2/r/p/f/l-1/m3/c4", "BH/C4/M3/L-1/F/P/R/K2", nullptr},
    {"FormerTpnCode", "OTHER_TPN_DESC", "TPN/R", nullptr},
    {"FormerRtngCodeAnyCase", " other_rtng_asc ", "RTNG/R", nullptr},
    {"SelfDefinedKeepsCase", "other_Club", "other_Club", nullptr},
    {"SelfDefinedKeepsSlash", "Other_Club/C1", "Other_Club/C1", nullptr},
    {"UndefinedVariantStillParses", "TPR/K2", "TPR/K2", nullptr},

    {"BlanksInside", "bh / c1", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"Empty", "", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OnlyVariant", "/C1", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OnlyQualifier", ":MP", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"EmptyQualifier", "PTS:", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"BadQualifier", "BH:XP", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"DigitInName", "BH2", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"BlankInName", "B H", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OtherWithBlank", "OTHER_ X", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OtherWithComma", "OTHER_a,b", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OtherWithControlCharacter", "OTHER_A\x01Z", nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OtherWithIdeographicSpace", "OTHER_a\xe3\x80\x80"
                                  "b",
     nullptr, "APP_TIEBREAK_MALFORMED"},
    {"OtherAlone", "other_", nullptr, "APP_TIEBREAK_EMPTY_OTHER_CODE"},
    {"UnknownName", "XYZ", nullptr, "APP_TIEBREAK_UNKNOWN_NAME"},
    {"ReversedCodeIsNoName", "TPNR", nullptr, "APP_TIEBREAK_UNKNOWN_NAME"},
    {"VariantBeforeName", "XYZ/Q", nullptr, "APP_TIEBREAK_UNKNOWN_VARIANT"},
    {"UnknownLetter", "BH/X", nullptr, "APP_TIEBREAK_UNKNOWN_VARIANT"},
    {"FlagWithMore", "BH/FX", nullptr, "APP_TIEBREAK_UNKNOWN_VARIANT"},
    {"ReverseWithMore", "TPN/RX", nullptr, "APP_TIEBREAK_UNKNOWN_VARIANT"},
    {"ZeroCount", "BH/C0", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"MissingCount", "BH/C", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"LeadingZero", "BH/C01", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"SignedCount", "BH/C+1", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"CountTooLarge", "BH/C4294967296", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"LimitWithoutNumber", "KS/L+", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"ZeroLimit", "KS/L-0", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"LimitTooLarge", "KS/L+2147483648", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"NegativeLimitTooLarge", "KS/L-2147483648", nullptr, "APP_TIEBREAK_INVALID_VARIANT_NUMBER"},
    {"LimitWithoutSign", "KS/L3", nullptr, "APP_TIEBREAK_MISSING_SIGN"},
    {"LimitAlone", "KS/L", nullptr, "APP_TIEBREAK_MISSING_SIGN"},
    {"DoubleSlash", "BH//C1", nullptr, "APP_TIEBREAK_EMPTY_VARIANT"},
    {"TrailingSlash", "BH/", nullptr, "APP_TIEBREAK_EMPTY_VARIANT"},
    {"RepeatedCut", "BH/C1/C2", nullptr, "APP_TIEBREAK_REPEATED_VARIANT"},
    {"RepeatedBeforeBadNumber", "BH/C1/CX", nullptr, "APP_TIEBREAK_REPEATED_VARIANT"},
    {"RepeatedReverse", "TPN/R/R", nullptr, "APP_TIEBREAK_REPEATED_VARIANT"},
};

// Has no state of its own; it only carries the table row. The plain TEST of the same name further
// down is not run once per row.
class DescriptorParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DescriptorParse, GivesCanonicalTextOrCode) {
    const ParseCase& c = GetParam();
    auto descriptor = RankOrderDescriptor::parse(c.text);
    // A null canonical text marks a refusal, so each row must fill exactly one of its two last
    // fields.
    if (c.canonical == nullptr) {
        // The streamed text is evaluated only when the assertion fails, which is when a value
        // exists to be displayed.
        ASSERT_FALSE(descriptor.ok()) << descriptor.value().display();
        EXPECT_EQ(descriptor.error().code(), c.code);
        // Leaves before the checks below, which read a value that a refused text does not have.
        return;
    }
    ASSERT_TRUE(descriptor.ok()) << descriptor.error().message();
    EXPECT_EQ(descriptor.value().display(), c.canonical);
    // The canonical text reads back as the same descriptor.
    EXPECT_EQ(parsed(c.canonical), descriptor.value());
}

// The lambda turns the row's name into the test name, so a failure shows up as its case and not as
// an index.
INSTANTIATE_TEST_SUITE_P(Texts, DescriptorParse, ::testing::ValuesIn(kParses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DescriptorParse, ReadsShapesAndValues) {
    // The input names M before C, yet it equals the descriptor built from c = 2 and m = 1: the
    // order of variants is not part of the value.
    EXPECT_EQ(parsed("bh/m1/c2"), RankOrderDescriptor::of(TieBreakKind::BH, {.c = 2, .m = 1}));
    // The sign is stored in the number itself, -2, not in a separate flag.
    EXPECT_EQ(parsed("KS/L-2"), RankOrderDescriptor::of(TieBreakKind::KS, {.l = -2}));
    // TPN with R is the kind TPN/R, the flag cleared.
    EXPECT_EQ(parsed("TPN/R").which(), (std::variant<RankOrderDescriptor::Kind, RankOrderDescriptor::Team,
                                                     RankOrderDescriptor::SelfDefined>(
                                           RankOrderDescriptor::Kind{TieBreakKind::TPN_R, {}})));
    // Building TPN with r set must give the same value as the former code, which itself reads as
    // TPN/R. The factory therefore folds the flag into the kind, as the parser does; otherwise
    // equal criteria would compare unequal.
    EXPECT_EQ(parsed("OTHER_TPN_DESC"), RankOrderDescriptor::of(TieBreakKind::TPN, {.r = true}));

    // Kept in a named variable because get_if returns a pointer into it; a temporary would be gone
    // before the checks below.
    const RankOrderDescriptor team_code = parsed("TPN:GP/R");
    const auto* team = std::get_if<RankOrderDescriptor::Team>(&team_code.which());
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->name, "TPN");
    EXPECT_EQ(team->qualifier, PointsQualifier::GP);
    // A team code is not folded the way plain TPN/R is: its name stays TPN and the reversal stays
    // a flag.
    EXPECT_TRUE(team->variants.r);

    // The leading blank and the trailing tab are trimmed, but /C1 is not split off as a variant: a
    // self-defined code is kept as one text.
    const RankOrderDescriptor self_defined = parsed(" Other_Club/C1\t");
    const auto* self = std::get_if<RankOrderDescriptor::SelfDefined>(&self_defined.which());
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->text, "Other_Club/C1");
}

TEST(DescriptorError, QuotesTheTrimmedTextAsGiven) {
    // The error is copied out, so it outlives the temporary result. The quoted text is trimmed but
    // keeps its lower case, so users see what they typed.
    auto error = RankOrderDescriptor::parse("  bx ").error();
    EXPECT_EQ(error.code(), "APP_TIEBREAK_UNKNOWN_NAME");
    EXPECT_EQ(error.text(), "bx");
    EXPECT_EQ(error.message(), "\"bx\" names no known tie-break");
    EXPECT_EQ(fmt::format("{}", error), error.message());
    ASSERT_EQ(error.arguments().size(), 1u);
    // The argument holds the bare text. The quotes and escapes belong to the message only.
    EXPECT_EQ(error.arguments()[0], quorvane_core::arguments::Argument::text("text", "bx"));

    // Quotes, backslashes and control characters inside are escaped.
    EXPECT_EQ(RankOrderDescriptor::parse("a\"b\\c\td").error().message(),
              "\"a\\\"b\\\\c\\td\" is not a rank order descriptor");
    // One message covers a missing, a zero and a malformed number; here the zero in C0 triggers
    // it.
    EXPECT_EQ(RankOrderDescriptor::parse("BH/C0").error().message(),
              "\"BH/C0\" has a variant whose number is missing, zero or not a plain positive number");
}

// The fingerprint form is a second spelling beside the display: reversed TPN and RTNG are written
// with their former codes, and other descriptors as displayed. It does not tell every pair of
// descriptors apart, since TPN/R and TPN/C1/R both give OTHER_TPN_DESC.
TEST(DescriptorForms, FingerprintWritesTheFormerCodesOfTheReversedOrders) {
    struct Row {
        const char* text;
        const char* fingerprint;
    };
    const Row rows[] = {
        {"OTHER_TPN_DESC", "OTHER_TPN_DESC"},
        {"other_rtng_asc", "OTHER_RTNG_ASC"},
        {"TPN/R", "OTHER_TPN_DESC"},
        {"TPN/C1/R", "OTHER_TPN_DESC"},
        {"bh/c1", "BH/C1"},
        {"other_Club", "other_Club"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parsed(row.text).fingerprint_form(), row.fingerprint);
    }
    // The same descriptor displays in the new spelling, so the two forms must not be swapped for
    // each other.
    EXPECT_EQ(parsed("other_rtng_asc").display(), "RTNG/R");

    // Recognition trims blanks and ignores case, as parsing does.
    EXPECT_TRUE(is_former_code(" other_tpn_desc "));
    EXPECT_TRUE(is_former_code("OTHER_RTNG_ASC"));
    // The beginning of a former code is not enough; the whole text must match.
    EXPECT_FALSE(is_former_code("OTHER_TPN"));
    // TPN/R has a former code as its fingerprint but is not one itself: the function looks at the
    // text, not at its meaning.
    EXPECT_FALSE(is_former_code("TPN/R"));
}

TEST(DescriptorNotComputed, FollowsShapeAndDefinedVariants) {
    struct Row {
        const char* text;
        // Empty when nothing in the descriptor alone prevents computing it. Facts such as missing
        // ratings can still do so later.
        std::optional<NotComputedReason> reason;
    };
    // A variant may be allowed alone and refused in company, or allowed for one kind only:
    // BH/C1/M1 is undefined although C1 and M1 each work with BH, and C1 works with ARO but not
    // with PTS. These texts still parse; only the computation is refused. EDE counts as a team
    // code even without a qualifier.
    const Row rows[] = {
        {"PTS:MP", NotComputedReason::TeamCompetition},
        {"EDE", NotComputedReason::TeamCompetition},
        {"OTHER_Club", NotComputedReason::SelfDefined},
        {"BH/C1/M1", NotComputedReason::UndefinedCombination},
        {"DE/C1", NotComputedReason::UndefinedCombination},
        {"PTS/K1", NotComputedReason::UndefinedCombination},
        {"BH/R", NotComputedReason::UndefinedCombination},
        {"PTS/C1", NotComputedReason::UndefinedCombination},
        {"SB/M1", NotComputedReason::UndefinedCombination},
        {"DE/P", std::nullopt},
        {"TPN/R", std::nullopt},
        {"RTNG/R", std::nullopt},
        {"BH/M2/P", std::nullopt},
        {"AOB/F", std::nullopt},
        {"KS/L-1", std::nullopt},
        {"ARO/C1", std::nullopt},
        {"PS/C2", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parsed(row.text).not_computed(), row.reason);
    }
    // Checked by value because the rows above do not produce these two reasons.
    EXPECT_EQ(keyword(NotComputedReason::UnratedParticipants), "UNRATED_PARTICIPANTS");
    EXPECT_EQ(keyword(NotComputedReason::RoundRobin), "ROUND_ROBIN");
}

// parse(print(d)) = d over generated descriptors of every shape.
TEST(DescriptorForms, CanonicalTextReadsBackForGeneratedDescriptors) {
    // The seed is fixed and the standard defines this engine's output, so a failure repeats on the
    // next run. Plain remainders are used below because the results of the library's distributions
    // differ between implementations.
    std::mt19937_64 random(20260201);
    // True about one time in three, so most descriptors carry a few variants rather than none or
    // all.
    auto chance = [&] { return random() % 3 == 0; };
    auto count = [&]() -> std::uint32_t {
        // Small numbers and the edges of the range.
        switch (random() % 3) {
            case 0: return 1;
            case 1: return 4294967295u;
            // Adding 1 gives 1 to 1000. A zero would print as a count that the parser refuses.
            default: return static_cast<std::uint32_t>(1 + random() % 1000);
        }
    };
    // BH, PTS and KS are also names of individual criteria; the qualifier added below makes them
    // team codes.
    const char* team_names[] = {"BC", "EDEBB", "MPVGP", "BH", "PTS", "KS"};
    for (int i = 0; i < 2000; ++i) {
        Variants variants;
        if (chance()) variants.c = count();
        if (chance()) variants.m = count();
        if (chance()) variants.k = count();
        if (chance()) {
            // Gives 1 to 2147483647, so the limit is not zero and its negation still fits in 32
            // signed bits.
            auto magnitude = static_cast<std::int32_t>(1 + random() % 2147483647u);
            variants.l = random() % 2 ? magnitude : -magnitude;
        }
        variants.f = chance();
        variants.p = chance();
        variants.r = chance();
        // Only a starting value: each branch of the switch below replaces it.
        RankOrderDescriptor descriptor = RankOrderDescriptor::of(TieBreakKind::PTS);
        // Two of the four outcomes reach the default branch, so about half of the descriptors are
        // plain kinds.
        switch (random() % 4) {
            case 0: {
                // A team code, built through its text.
                std::string text = team_names[random() % std::size(team_names)];
                text += random() % 2 ? ":MP" : ":GP";
                // Borrows the printed variants of a PTS descriptor. PTS/C2/F loses its first three
                // characters and leaves /C2/F, giving for example KS:MP/C2/F. Without variants the
                // display is just PTS, and substr(3) at the very end of a string is allowed and
                // gives an empty text.
                descriptor = parsed(text + RankOrderDescriptor::of(TieBreakKind::PTS, variants).display().substr(3));
                break;
            }
            // The slash and colon are there on purpose: in a self-defined code such as
            // other_X7/:42 they must come back as plain text.
            case 1: descriptor = parsed(fmt::format("other_X{}/:{}", i, random() % 100)); break;
            default:
                // The cast relies on the kinds being numbered from 0 without gaps up to
                // kTieBreakKinds.
                descriptor = RankOrderDescriptor::of(static_cast<TieBreakKind>(random() % kTieBreakKinds), variants);
        }
        const std::string canonical = descriptor.display();
        SCOPED_TRACE(canonical);
        auto again = RankOrderDescriptor::parse(canonical);
        // Ends the whole test at the first text that does not read back, with that text shown by
        // the trace.
        ASSERT_TRUE(again.ok()) << again.error().message();
        EXPECT_EQ(again.value(), descriptor);
        EXPECT_EQ(again.value().display(), canonical);
    }
}

// ---------------------------------------------------------------------------------------------
// Sequences.

TEST(TieBreakSequence, ParsesItemsAndDropsTrailingEmptyOnes) {
    struct Row {
        const char* text;
        const char* canonical;
    };
    // Empty items are dropped only at the end, so a text of commas or blanks gives an empty
    // sequence, which is valid and not an error.
    const Row rows[] = {
        {"PTS, BH/C1 ,SB,", "PTS,BH/C1,SB"},
        {"", ""},
        {",,", ""},
        {"   ", ""},
        {"bh/c1, bh , sb", "BH/C1,BH,SB"},  // duplicates other than PTS are kept
        {"PTS:MP,PTS", "PTS:MP,PTS"},       // a team code named PTS is not PTS
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto sequence = TieBreakSequence::parse(row.text);
        ASSERT_TRUE(sequence.ok()) << sequence.error().message();
        EXPECT_EQ(sequence.value().display(), row.canonical);
    }
    // Three items, not four: the comma after SB adds nothing.
    EXPECT_EQ(TieBreakSequence::parse("PTS, BH/C1 ,SB,").value().descriptors().size(), 3u);
}

TEST(TieBreakSequence, RefusesEmptyItemsRepeatedPtsAndBadDescriptors) {
    struct Row {
        const char* text;
        const char* code;
        // The quoted text depends on the fault: the whole input untouched for an empty item, the
        // whole sequence in canonical form for a repeated PTS, and only the trimmed item for a bad
        // descriptor.
        const char* error_text;
    };
    // PTS counts as repeated whatever its variants, so PTS and PTS/C2 clash. In the last row the
    // faulty bh/c0 is reported and the unknown XX after it is not.
    const Row rows[] = {
        {" PTS,,BH", "APP_TIEBREAK_EMPTY_ITEM", " PTS,,BH"},
        {",BH", "APP_TIEBREAK_EMPTY_ITEM", ",BH"},
        {"PTS,BH,pts", "APP_TIEBREAK_REPEATED_PTS", "PTS,BH,PTS"},
        {"PTS,BH/C1,PTS/C2", "APP_TIEBREAK_REPEATED_PTS", "PTS,BH/C1,PTS/C2"},
        {"PTS, bh/c0 ,XX", "APP_TIEBREAK_INVALID_VARIANT_NUMBER", "bh/c0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto sequence = TieBreakSequence::parse(row.text);
        ASSERT_FALSE(sequence.ok());
        EXPECT_EQ(sequence.error().code(), row.code);
        EXPECT_EQ(sequence.error().text(), row.error_text);
    }
    // Building from descriptors instead of text must keep the same rule. The message shows PTS for
    // the third item because only descriptors are left to print.
    auto repeated = TieBreakSequence::make({parsed("PTS"), parsed("SB"), parsed("pts")});
    ASSERT_FALSE(repeated.ok());
    EXPECT_EQ(repeated.error().message(), "\"PTS,SB,PTS\" names PTS more than once");
}

TEST(TieBreakSequence, RankOrderPutsPtsFirstUnlessNamed) {
    struct Row {
        const char* sequence;
        const char* rank_order;
    };
    // Naming PTS anywhere keeps the order as written. PTS:MP does not count as naming it, so PTS
    // is still put in front.
    const Row rows[] = {
        {"BH,SB", "PTS,BH,SB"},
        {"BH,PTS,SB", "BH,PTS,SB"},
        {"", "PTS"},
        {"PTS:MP", "PTS,PTS:MP"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sequence);
        auto order = TieBreakSequence::parse(row.sequence).value().rank_order();
        // Turned back into a sequence only to compare it as text. That also shows that the order
        // with PTS added passes the check for repeated PTS.
        EXPECT_EQ(TieBreakSequence::make(std::move(order)).value().display(), row.rank_order);
    }
}

TEST(TieBreakSequence, FingerprintFormJoinsFingerprints) {
    auto sequence = TieBreakSequence::parse("TPN/R, BH/C1, rtng/r").value();
    EXPECT_EQ(sequence.display(), "TPN/R,BH/C1,RTNG/R");
    // Each item is replaced on its own and the order is kept, so BH/C1 stays between the two
    // former codes.
    EXPECT_EQ(sequence.fingerprint_form(), "OTHER_TPN_DESC,BH/C1,OTHER_RTNG_ASC");
}

}  // namespace
}  // namespace quorvane_application::standings::descriptor
