/*
 * Gives the tests printed records, ready-made ones and random files. random_file draws records one
 * by one through random_record, which picks a kind and leaves its fields to the helper for that
 * kind; the generator, passed by reference, is the state they share, and each draw moves it on.
 * normalised then turns such a file into the form a written and parsed copy is compared with. The
 * ranges in the helpers stay within what the writer accepts, so widening one can make a file that
 * it refuses.
 */
#include "quorvane_trf/record_support.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <fmt/ranges.h>

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/text.hpp"

namespace quorvane_trf::record {

void PrintTo(const Comment& record, std::ostream* out) { *out << fmt::format("Comment{{{:?}}}", record.text); }

void PrintTo(const TournamentRecord& record, std::ostream* out) {
    *out << fmt::format("Tournament{{{} {:?}}}", record.tag.code(), record.text);
}

// A dash marks an absent opponent or colour, while an opponent of zero prints as 0, so the two
// stay distinct in a failure message.
void PrintTo(const RoundBlock& block, std::ostream* out) {
    *out << fmt::format("{}/{}/{}", block.opponent ? fmt::format("{}", *block.opponent) : "-",
                        !block.colour ? '-' : *block.colour == ChessColour::White ? 'w' : 'b', character(block.result));
}

// The brace opened here is closed after the loop, since the rounds follow one by one. The texts
// are quoted and escaped, which makes trailing blanks and control characters visible.
void PrintTo(const PlayerRecord& record, std::ostream* out) {
    *out << fmt::format("Player{{{} {:?} {:?} {:?} {:?} {:?} {:?} {:?} points {} rank {} rounds", record.starting_rank,
                        record.sex, record.title, record.name, record.rating, record.federation, record.fide_number,
                        record.birth_date, record.points ? record.points->display() : "-",
                        record.rank ? fmt::format("{}", *record.rank) : "-");
    for (const RoundBlock& block : record.rounds) {
        *out << ' ';
        PrintTo(block, out);
    }
    *out << '}';
}

void PrintTo(const ByeRecord& record, std::ostream* out) {
    *out << fmt::format("Bye{{{} round {} ranks {}}}", character(record.type), record.round,
                        fmt::join(record.starting_ranks, ","));
}

void PrintTo(const OtherRecord& record, std::ostream* out) {
    *out << fmt::format("Other{{{:?} {:?}}}", record.code, record.text);
}

}  // namespace quorvane_trf::record

namespace quorvane_trf::testing_support {

using namespace record;

namespace {

// Both ends are included, and low must not exceed high. T has to be an integer type the standard
// distribution allows, which leaves out char: a letter is drawn as an int and converted.
template <class T>
T uniform(std::mt19937_64& random, T low, T high) {
    return std::uniform_int_distribution<T>(low, high)(random);
}

bool chance(std::mt19937_64& random, int percent) { return uniform(random, 1, 100) <= percent; }

// Returns a reference into items, so a temporary array serves only within the same full
// expression. N must be at least 1, or N - 1 wraps around.
template <class T, std::size_t N>
const T& pick(std::mt19937_64& random, const std::array<T, N>& items) {
    return items[uniform<std::size_t>(random, 0, N - 1)];
}

// Characters of texts: mostly ASCII, some letters beyond it (two, three and four bytes), and
// white space that is no control character, which the parser trims at the end of a text.
constexpr std::array<std::string_view, 24> kPieces = {
    "a", "Z", "0", "9", ".", ",", "-", "/", "'", "(", "#", "\"", "\\", " ", " ", " ",
    "\u00e4", "\u015e", "\u20ac", "\U0001F600", "\u00a0", "\u3000", "\u2028", "\uFEFF",
};

// The limit counts pieces, not bytes: 33 pieces can take 132 bytes and are still 33 characters,
// the unit of the field widths.
std::string random_text(std::mt19937_64& random, std::size_t most) {
    std::string text;
    const std::size_t length = uniform<std::size_t>(random, 0, most);
    for (std::size_t i = 0; i < length; ++i) text += pick(random, kPieces);
    return text;
}

// Draws again until format_points can show the value, and only then unwraps the result of make.
// 10000 over 1 does not fit four characters and is dropped, while 10000 over 1000 is simply 10.
Points random_points(std::mt19937_64& random) {
    constexpr std::array<std::uint64_t, 10> kDenominators = {1, 2, 4, 5, 8, 10, 20, 100, 250, 1000};
    while (true) {
        const auto numerator = uniform<std::int64_t>(random, -1000, 10000);
        const std::uint64_t denominator = pick(random, kDenominators);
        if (text::format_points(numerator, denominator)) return Points::make(numerator, denominator).value();
    }
}

std::string random_decimal(std::mt19937_64& random) {
    return fmt::format("{}{}.{}", chance(random, 20) ? "-" : "", uniform(random, 0, 9), uniform(random, 0, 99));
}

// The texts of 142, 152 and 162 hold values the parser accepts; other tags any text.
std::string tournament_text(std::mt19937_64& random, std::string_view code) {
    if (code == "142") return fmt::format("{}{}{}", chance(random, 20) ? " " : "", uniform(random, 1, 99),
                                          chance(random, 30) ? " rounds " : "");
    if (code == "152") return std::string(1, pick(random, std::array<char, 4>{'W', 'w', 'B', 'b'}));
    if (code == "162") {
        // Letters are taken from the front of the shuffled six, so none comes twice, which the
        // reader would refuse. The blank after the last pair leaves normalised something to trim.
        std::string letters = "WDLAPX";
        std::shuffle(letters.begin(), letters.end(), random);
        std::string pairs;
        for (std::size_t i = 0, n = uniform<std::size_t>(random, 1, 6); i < n; ++i)
            pairs += fmt::format("{}{}{} ", letters[i], chance(random, 50) ? " " : "", random_decimal(random));
        return pairs;
    }
    return random_text(random, 60);
}

RoundBlock random_block(std::mt19937_64& random) {
    RoundBlock block;
    // Of the ten values, 0 gives an opponent of zero, 1 to 3 leave the opponent absent and 4 to 9
    // give a real number.
    const int opponent = uniform(random, 0, 9);
    if (opponent == 0) block.opponent = 0;  // written as "0000", read back as no opponent
    else if (opponent > 3) block.opponent = uniform<std::uint32_t>(random, 1, 9999);
    const int colour = uniform(random, 0, 2);
    if (colour > 0) block.colour = colour == 1 ? ChessColour::White : ChessColour::Black;
    block.result = static_cast<EntryResult>(uniform(random, 0, 12));
    return block;
}

PlayerRecord random_player(std::mt19937_64& random) {
    PlayerRecord p;
    p.starting_rank = uniform<std::uint32_t>(random, 1, 9999);
    // The limits are the field widths in characters, such as 33 for the name and 11 for the FIDE
    // number.
    p.sex = random_text(random, 1);
    p.title = random_text(random, 3);
    p.name = random_text(random, 33);
    p.rating = random_text(random, 4);
    p.federation = random_text(random, 3);
    p.fide_number = random_text(random, 11);
    p.birth_date = random_text(random, 10);
    if (chance(random, 70)) p.points = random_points(random);
    if (chance(random, 60)) p.rank = uniform<std::uint32_t>(random, 0, 9999);
    for (std::size_t k = 0, n = uniform<std::size_t>(random, 0, 14); k < n; ++k) {
        // Now and then an empty block, inside the list or at its end.
        p.rounds.push_back(chance(random, 15) ? RoundBlock{} : random_block(random));
    }
    return p;
}

Record random_record(std::mt19937_64& random) {
    constexpr std::array<std::string_view, 10> kOtherCodes = {"013", "250", "260", "299", "300",
                                                              "310", "320", "330", "801", "802"};
    // The values 5 to 9 reach the default, so half of the records are players.
    switch (uniform(random, 0, 9)) {
        case 0: return Comment{"###" + random_text(random, 80)};
        case 1:
        case 2: {
            const auto tags = TournamentTag::all();
            const TournamentTag tag = tags[uniform<std::size_t>(random, 0, tags.size() - 1)];
            return TournamentRecord{tag, tournament_text(random, tag.code())};
        }
        case 3: {
            ByeRecord bye{static_cast<ByeType>(uniform(random, 0, 2)), uniform<std::uint32_t>(random, 1, 999), {}};
            for (std::size_t i = 0, n = uniform<std::size_t>(random, 0, 6); i < n; ++i)
                bye.starting_ranks.push_back(uniform<std::uint32_t>(random, 1, 9999));
            return bye;
        }
        case 4: {
            // A number from the list already has its three characters and skips the loop; an empty
            // code is filled up with capitals.
            std::string code = chance(random, 50) ? std::string(pick(random, kOtherCodes)) : std::string();
            while (code.size() < 3) code += static_cast<char>('A' + uniform(random, 0, 25));
            return OtherRecord{code, random_text(random, 60)};
        }
        default: return random_player(random);
    }
}

void trim(std::string& text) { text = std::string(characters::trim_end(text)); }

}  // namespace

Points points(std::int64_t numerator, std::uint64_t denominator) {
    return Points::make(numerator, denominator).value();
}

// The code must be a known tag, as the lookup is unwrapped at once. The text goes in unchecked,
// which lets tests build records with malformed values.
TournamentRecord tournament(std::string_view code, std::string text) {
    return {TournamentTag::from_code(code).value(), std::move(text)};
}

PlayerRecord player(std::uint32_t starting_rank, std::vector<RoundBlock> rounds) {
    PlayerRecord record;
    record.starting_rank = starting_rank;
    record.rounds = std::move(rounds);
    return record;
}

// The first three checks show which part differs; the last one catches errors that read alike but
// differ in their case or a field.
void expect_error(const error::TrfError& actual, const error::TrfError& expected) {
    EXPECT_EQ(actual.code(), expected.code());
    EXPECT_EQ(actual.message(), expected.message());
    EXPECT_EQ(actual.arguments(), expected.arguments());
    EXPECT_TRUE(actual == expected) << "the same message from another case or field";
}

TrfFile random_file(std::mt19937_64& random) {
    TrfFile file;
    for (std::size_t i = 0, n = uniform<std::size_t>(random, 0, 40); i < n; ++i)
        file.records.push_back(random_record(random));
    return file;
}

TrfFile normalised(TrfFile file) {
    for (Record& record : file.records) {
        std::visit(
            [](auto& r) {
                using Kind = std::decay_t<decltype(r)>;
                // The branches are chosen at compile time, which they must be: a bye record
                // reaches neither, and the other kinds lack the player's fields.
                if constexpr (std::is_same_v<Kind, PlayerRecord>) {
                    for (std::string* text : {&r.sex, &r.title, &r.name, &r.rating, &r.federation, &r.fide_number,
                                              &r.birth_date})
                        trim(*text);
                    // Zero opponents are reset before the trailing blocks are dropped, so that
                    // empty() judges each block as it will be read back. Empty blocks between
                    // others stay, because a block's place in the list tells its round.
                    for (RoundBlock& block : r.rounds)
                        if (block.opponent == 0u) block.opponent.reset();
                    while (!r.rounds.empty() && r.rounds.back().empty()) r.rounds.pop_back();
                } else if constexpr (!std::is_same_v<Kind, ByeRecord>) {
                    trim(r.text);
                }
            },
            record);
    }
    return file;
}

}  // namespace quorvane_trf::testing_support
