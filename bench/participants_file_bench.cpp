// Time to preview a participants file of 10,000 rows (the most a file may hold) against a
// tournament of 300 participants: the bytes decoded, every line cut into ten cells, every row
// read with its findings, repeated rows marked and each row looked up among the participants.
// A preview runs again whenever the arbiter changes a read option, so it should take well under
// a second; it takes tens of milliseconds. The same file is timed in three shapes: UTF-8 with
// semicolons, windows-1250 with semicolons (named by the caller), and UTF-16 little-endian with
// a byte-order mark and tabs, as spreadsheet programs save "Unicode text"; and with a column of
// notes, on one line, some over three lines, or with a stray quote in every row; and with names
// whose quotes are left open on their line and closed on the next.
// Where a row ends costs the same whatever the notes hold: each file with notes previews within
// 1.5 times the time of the one with every note on its line; and whatever the names' quotes: each
// file whose name quotes are closed on the next line previews within 1.5 times the time of the
// clean file of the same size (PreviewPaddedNames).

#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include "quorvane_core/base/defect.hpp"
#include "quorvane_json/participants_file.hpp"

namespace {

using namespace quorvane_json::participants_file;

constexpr int kRows = 10'000;

const char* const kSurnames[] = {"Dvořák", "Novák", "Kowalski", "Horváth", "Nowak", "Šťastný", "Wójcik", "Kovács",
                                 "Müller", "Łukaszewicz", "Popescu", "Tóth"};
const char* const kGiven[] = {"Antonín", "Jiří", "Zofia", "Ádám", "Paweł", "Věra", "Małgorzata", "Gábor"};
const char* const kTitles[] = {"GM", "IM", "FM", "", "", "", "wgm", "CM", "", ""};

/// What the file's last column, notes that are not read, holds: none at all; a quoted note on one
/// line in every row; the same with every tenth note over three lines, as a spreadsheet writes a
/// line break in a cell; the notes on one line and a stray quote ending every surname, as the tail
/// of a cell broken over lines (every row read with a finding); or a stray quote in every surname
/// and every note left open, so that each note is closed badly by the next line's quote and no
/// line evens the quotes (every row a line not read, where a row ends is looked for furthest). The
/// files with notes are of the same size.
enum class Notes { None, OneLine, EveryTenthOverThreeLines, StrayQuotes, NotesLeftOpen };

/// How the names are written: as they are; with a space after the surname and one before the given
/// name, which the cells drop (a clean file of the same size as the two that follow); with a quote
/// in their place, so that every row's given name opens a quote its line leaves open and the next
/// line's surname closes it (every row not read, each after the first named as maybe part of the
/// row before); or with a quote in one of them on every other row, a name broken over two lines as
/// a spreadsheet writes a line break in it (every other row not read, the rows between read and
/// named).
enum class Names { AsWritten, Padded, EveryOneLeftOpen, EveryOtherBroken };

/// The file's text in UTF-8: a header and 10,000 rows, every 50th repeating an earlier FIDE ID.
std::string file_text(char separator, Notes notes = Notes::None, Names names = Names::AsWritten) {
    std::string text = fmt::format("Surname{0}First name{0}Title{0}Elo{0}Nat rating{0}Fed{0}FIDE ID{0}Born{0}Sex{0}TPN{1}\r\n",
                                   separator, notes == Notes::None ? "" : fmt::format("{}Notes", separator));
    for (int i = 0; i < kRows; ++i) {
        const int fide_id = i % 50 == 49 ? 4'000'000 + i - 7 : 4'000'000 + i;
        std::string surname = fmt::format("{} {}", kSurnames[i % 12], i / 12);
        std::string given = kGiven[i % 8];
        switch (names) {
            case Names::AsWritten: break;
            case Names::Padded:
                surname += ' ';
                given.insert(0, " ");
                break;
            case Names::EveryOneLeftOpen:
                surname += '"';
                given.insert(0, "\"");
                break;
            case Names::EveryOtherBroken:
                surname += i % 2 ? '"' : ' ';
                given.insert(0, i % 2 ? " " : "\"");
                break;
        }
        std::string note;
        switch (notes) {
            case Notes::None: break;
            // Each row's note and surname take as many bytes in every shape.
            case Notes::OneLine: note = "\"Room 12,  arrives  Friday\""; break;
            case Notes::EveryTenthOverThreeLines:
                note = i % 10 == 0 ? "\"Room 12,\r\narrives\r\nFriday\"" : "\"Room 12,  arrives  Friday\"";
                break;
            case Notes::StrayQuotes:
                surname += '"';
                note = "\"Room 12  arrives  Friday\"";
                break;
            case Notes::NotesLeftOpen:
                surname.insert(surname.find(' '), "\"");
                note = "\"Room 12, arrives  Friday";
                break;
        }
        text += fmt::format("{1}{0}{2}{0}{3}{0}{4}{0}{5}{0}{6}{0}{7}{0}{8:04}-{9:02}-{10:02}{0}{11}{0}{12}{13}\r\n",
                            separator, surname, given, kTitles[i % 10], 1000 + i % 1800,
                            i % 3 ? 0 : 1500 + i % 900, i % 2 ? "CZE" : "pol", fide_id, 1940 + i % 70, 1 + i % 12,
                            1 + i % 28, i % 4 ? "M" : "w", i + 1, note.empty() ? "" : separator + note);
    }
    return text;
}

std::string encoded(const std::string& utf8, const char* converter_name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(converter_name, &status);
    std::string out(utf8.size() * 4 + 2, '\0');
    const auto length = ucnv_fromAlgorithmic(converter, UCNV_UTF8, out.data(), static_cast<std::int32_t>(out.size()),
                                             utf8.data(), static_cast<std::int32_t>(utf8.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status)) throw quorvane_core::Defect("the benchmark's file cannot be encoded");
    out.resize(static_cast<std::size_t>(length));
    return out;
}

/// 300 participants; the file's rows 0 to 99 have the FIDE IDs of the first 100 of them.
const Tournament& tournament() {
    static const Tournament field = [] {
        quorvane_application::tournament::TournamentSetup setup;
        setup.number_of_rounds(9);
        for (int i = 0; i < 300; ++i) {
            auto details = quorvane_application::types::PlayerDetails{}
                               .with_surname(fmt::format("Player {}", i))
                               .with_fide_id(fmt::format("{}", i < 100 ? 4'000'000 + i : 5'000'000 + i))
                               .with_birth_date(fmt::format("{:04}/01/01", 1950 + i % 50));
            setup.players.push_back({std::move(details), std::nullopt});
        }
        auto created = setup.create();
        if (!created.ok()) throw quorvane_core::Defect(created.error().message());
        return std::move(created).value();
    }();
    return field;
}

void run(benchmark::State& state, const std::string& bytes, ReadOptions options) {
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::size_t rows = 0;
    for (auto _ : state) {
        auto read = preview(file, options, tournament());
        if (!read.ok()) {
            state.SkipWithError(read.error().message().c_str());
            break;
        }
        rows = read.value().rows.size();
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["rows"] = static_cast<double>(rows);
}

void PreviewUtf8Semicolons(benchmark::State& state) { run(state, file_text(';'), {}); }
BENCHMARK(PreviewUtf8Semicolons)->Unit(benchmark::kMillisecond);

void PreviewWindows1250Semicolons(benchmark::State& state) {
    ReadOptions options;
    options.encoding = Encoding::Windows1250;
    run(state, encoded(file_text(';'), "windows-1250"), options);
}
BENCHMARK(PreviewWindows1250Semicolons)->Unit(benchmark::kMillisecond);

void PreviewUtf16Tabs(benchmark::State& state) {
    run(state, "\xff\xfe" + encoded(file_text('\t'), "UTF-16LE"), {});
}
BENCHMARK(PreviewUtf16Tabs)->Unit(benchmark::kMillisecond);

void PreviewNotesOnOneLine(benchmark::State& state) { run(state, file_text(';', Notes::OneLine), {}); }
BENCHMARK(PreviewNotesOnOneLine)->Unit(benchmark::kMillisecond);

void PreviewEveryTenthNoteOverThreeLines(benchmark::State& state) {
    run(state, file_text(';', Notes::EveryTenthOverThreeLines), {});
}
BENCHMARK(PreviewEveryTenthNoteOverThreeLines)->Unit(benchmark::kMillisecond);

void PreviewAStrayQuoteEndingEveryName(benchmark::State& state) { run(state, file_text(';', Notes::StrayQuotes), {}); }
BENCHMARK(PreviewAStrayQuoteEndingEveryName)->Unit(benchmark::kMillisecond);

void PreviewEveryNoteLeftOpen(benchmark::State& state) { run(state, file_text(';', Notes::NotesLeftOpen), {}); }
BENCHMARK(PreviewEveryNoteLeftOpen)->Unit(benchmark::kMillisecond);

void PreviewPaddedNames(benchmark::State& state) { run(state, file_text(';', Notes::None, Names::Padded), {}); }
BENCHMARK(PreviewPaddedNames)->Unit(benchmark::kMillisecond);

void PreviewEveryNameLeftOpenClosedByTheNextLine(benchmark::State& state) {
    run(state, file_text(';', Notes::None, Names::EveryOneLeftOpen), {});
}
BENCHMARK(PreviewEveryNameLeftOpenClosedByTheNextLine)->Unit(benchmark::kMillisecond);

void PreviewEveryOtherNameBrokenOverTwoLines(benchmark::State& state) {
    run(state, file_text(';', Notes::None, Names::EveryOtherBroken), {});
}
BENCHMARK(PreviewEveryOtherNameBrokenOverTwoLines)->Unit(benchmark::kMillisecond);

}  // namespace
