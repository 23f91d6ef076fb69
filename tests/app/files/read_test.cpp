/*
 * Checks the reading of whole files, text files and file starts against real files, directories,
 * pipes, sockets and a device. The refusal cases compare the parts of the error, from its problem
 * to its message. Other cases pass in a substitute system, whose byte count proves how much was
 * really read and whose faults force interruptions and failures. It keeps its counts and state
 * between calls, so each read that uses one gets a fresh one.
 */
#include "app/files/read.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/files/display.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::files::read {
namespace {

namespace fs = std::filesystem;
using error::ReadFailed;
using error::ReadProblem;
using testing::ScratchDirectory;

// std::get throws when the error holds another alternative, so a wrong kind of error fails the
// test here.
const ReadFailed& read_failure(const FileError& error) { return std::get<ReadFailed>(error.which()); }

// What is at the path a case reads, made in its scratch directory.
enum class Fixture { Nothing, FileInTheWay, Directory, NamedPipe, Socket };

// One unreadable path and the error expected for it. system_error is 0 where the file's type is
// the reason and no system call failed; missing is true for ENOENT but not for ENOTDIR.
struct RefusalCase {
    const char* name;
    Fixture fixture;
    const char* path;  // inside the scratch directory
    ReadProblem problem;
    int system_error;
    const char* detail;
    bool missing;
};

const RefusalCase kRefusals[] = {
    {"NoFile", Fixture::Nothing, "gone.brenmoor", ReadProblem::System, ENOENT, "No such file or directory", true},
    // A directory missing on the way is as missing as the file: the recent list reads as empty.
    {"NoDirectory", Fixture::Nothing, "nowhere/doc.brenmoor", ReadProblem::System, ENOENT,
     "No such file or directory", true},
    {"FileWhereADirectoryShouldBe", Fixture::FileInTheWay, "plain/doc.brenmoor", ReadProblem::System, ENOTDIR,
     "Not a directory", false},
    {"Directory", Fixture::Directory, "folder", ReadProblem::NotRegularFile, 0, "Is a directory", false},
    // Opened without blocking and refused on its type: a pipe with no writer never hangs the read.
    {"NamedPipeWithoutWriter", Fixture::NamedPipe, "pipe", ReadProblem::NotRegularFile, 0,
     "Is a named pipe, not a regular file", false},
    {"Socket", Fixture::Socket, "socket", ReadProblem::System, ENXIO, "No such device or address", false},
};

class ReadRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReadRefusal, NamesThePathAndTheReason) {
    const RefusalCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path path = scratch / c.path;
    switch (c.fixture) {
        case Fixture::Nothing: break;
        case Fixture::FileInTheWay: testing::put_file(scratch / "plain", "x"); break;
        case Fixture::Directory: fs::create_directory(path); break;
        case Fixture::NamedPipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Fixture::Socket: {
            const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Strictly smaller leaves room for the terminating zero, which the zeroed address
            // supplies, since copy adds none.
            ASSERT_LT(path.native().size(), sizeof address.sun_path);
            path.native().copy(address.sun_path, path.native().size());
            // bind creates the socket's entry in the file system and closing the descriptor leaves
            // it there, so the path still names a socket when it is read.
            ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(listening);
            break;
        }
    }
    // The three entry points must give the same error for one path, whatever limit or count they
    // were given.
    for (const auto& read : {whole_file(path, kDocumentLimit), text_file(path, kDocumentLimit), file_start(path, 10)}) {
        ASSERT_FALSE(read.ok());
        const ReadFailed& failure = read_failure(read.error());
        EXPECT_EQ(failure.problem, c.problem);
        EXPECT_EQ(failure.system_error, c.system_error);
        EXPECT_EQ(read.error().detail(), c.detail);
        EXPECT_EQ(read.error().missing(), c.missing);
        EXPECT_EQ(read.error().code(), "BRIDGE_DOCUMENT_READ");
        EXPECT_EQ(read.error().message(), "Could not read " + path.native() + ": " + c.detail);
    }
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ReadRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRefusal, CarriesThePathTheFailedReasonAndTheDetail) {
    ScratchDirectory scratch;
    const auto read = whole_file(scratch / "gone.brenmoor", kDocumentLimit);
    ASSERT_FALSE(read.ok());
    const auto arguments = read.error().arguments();
    ASSERT_EQ(arguments.size(), 3u);
    EXPECT_EQ(arguments[0].name, "path");
    EXPECT_EQ(arguments[0].value.kind().display(), "path");
    EXPECT_EQ(std::get<quorvane_core::arguments::PathArgument>(arguments[0].value.value).text,
              (scratch / "gone.brenmoor").native());
    EXPECT_EQ(arguments[1].name, "reason");
    const auto& reason = std::get<quorvane_core::arguments::KeywordArgument>(arguments[1].value.value);
    // The word is failed even for a file that does not exist, although gone is also in the set.
    EXPECT_EQ(reason.word, "failed");
    EXPECT_EQ(std::vector<std::string_view>(reason.set.begin(), reason.set.end()),
              (std::vector<std::string_view>{"gone", "failed"}));
    EXPECT_EQ(arguments[2].name, "detail");
    EXPECT_EQ(std::get<quorvane_core::arguments::TextArgument>(arguments[2].value.value).text,
              "No such file or directory");
}

TEST(ReadRefusal, ShowsAPathThatIsNotUtf8WithReplacementCharacters) {
    ScratchDirectory scratch;
    // A lone E9 byte followed by a dot is not UTF-8, and shows as one U+FFFD. The file is never
    // made: the error for a missing file is enough to show the path.
    const fs::path path = scratch / "caf\xE9.brenmoor";
    const auto read = whole_file(path, kDocumentLimit);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message(),
              "Could not read " + scratch.path().native() + "/caf\uFFFD.brenmoor: No such file or directory");
    EXPECT_EQ(display::path_text(path), scratch.path().native() + "/caf\uFFFD.brenmoor");
}

TEST(ReadRefusal, DevicesAreNotRead) {
    // /dev/zero would fill memory up to the bound; a device is refused before any read.
    testing::InjectedSystem system;
    const auto read = file_start("/dev/zero", 1 << 20, system);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read_failure(read.error()).problem, ReadProblem::NotRegularFile);
    EXPECT_EQ(read.error().detail(), "Is a device, not a regular file");
    EXPECT_EQ(system.bytes_read, 0u);
}

TEST(ReadBound, RefusesAFileOverTheLimitBeforeReadingIt) {
    struct Row {
        std::size_t size;
        std::uint64_t limit;
        bool refused;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not, and an empty file passes
    // a limit of 0.
    const Row rows[] = {{0, 0, false}, {10, 10, false}, {11, 10, true}, {1, 0, true}, {70000, 65536, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(fmt::format("{} bytes, limit {}", row.size, row.limit));
        ScratchDirectory scratch;
        const std::string bytes(row.size, 'a');
        testing::put_file(scratch / "doc", bytes);
        testing::InjectedSystem system;
        const auto read = whole_file(scratch / "doc", row.limit, system);
        if (!row.refused) {
            ASSERT_TRUE(read.ok()) << read.error().message();
            EXPECT_EQ(read.value(), bytes);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read_failure(read.error()).problem, ReadProblem::TooLarge);
        EXPECT_EQ(read.error().detail(), fmt::format("File too large: more than the {} bytes allowed", row.limit));
        // No byte was read, so the refusal rests on the reported size and not on the content.
        EXPECT_EQ(system.bytes_read, 0u);
    }
}

// Reports a size smaller than the file's, as a file that grows after its size was taken.
class ShrunkSizeSystem : public testing::InjectedSystem {
public:
    int fstat(int descriptor, struct stat* status) override {
        const int result = InjectedSystem::fstat(descriptor, status);
        // Only the size is falsified; the file type stays true, so the file still counts as a
        // regular one.
        status->st_size = 4;
        return result;
    }
};

TEST(ReadBound, StopsOneBytePastTheLimitWhenTheFileGrows) {
    ScratchDirectory scratch;
    testing::put_file(scratch / "doc", std::string(300000, 'g'));
    ShrunkSizeSystem system;
    // The reported 4 bytes are within 100000, so the limit has to be kept while reading. Byte
    // 100001 proves the file too long; stopping at 100000 could not tell it from a file that just
    // fits.
    const auto read = whole_file(scratch / "doc", 100000, system);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read_failure(read.error()).problem, ReadProblem::TooLarge);
    EXPECT_EQ(system.bytes_read, 100001u);

    // A file that grew but stays within the bound is read whole.
    ShrunkSizeSystem again;
    // The limit equals the real size, and the 4 bytes reported must not cut the result.
    const auto within = whole_file(scratch / "doc", 300000, again);
    ASSERT_TRUE(within.ok());
    EXPECT_EQ(within.value().size(), 300000u);
}

TEST(ReadStart, CutsALongerFileAndReadsAShorterOneWhole) {
    ScratchDirectory scratch;
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += static_cast<char>('a' + i % 26);
    testing::put_file(scratch / "people.csv", bytes);
    struct Row {
        std::uint64_t count;
        std::size_t kept;
    };
    // Counts below, at and one above the file's 100000 bytes: 100001 keeps 100000 and is no error,
    // and 0 gives an empty result.
    for (const Row row : {Row{0, 0}, Row{16, 16}, Row{70000, 70000}, Row{100000, 100000}, Row{100001, 100000}}) {
        SCOPED_TRACE(row.count);
        testing::InjectedSystem system;
        const auto read = file_start(scratch / "people.csv", row.count, system);
        ASSERT_TRUE(read.ok()) << read.error().message();
        EXPECT_EQ(read.value(), bytes.substr(0, row.kept));
        // Reading more than asked and cutting afterwards would give the same value, so the bytes
        // taken are checked as well.
        EXPECT_LE(system.bytes_read, row.count);
    }
}

TEST(ReadSystem, RetriesAnInterruptedReadAndReportsAFailedOne) {
    ScratchDirectory scratch;
    const std::string bytes(200000, 'r');
    testing::put_file(scratch / "doc", bytes);

    testing::InjectedSystem interrupted;
    // The first read attempt fails with EINTR, the second runs, and so on, so the whole content
    // comes back only if interrupted reads are tried again.
    interrupted.interrupt = true;
    const auto read = whole_file(scratch / "doc", kDocumentLimit, interrupted);
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(read.value(), bytes);

    testing::InjectedSystem failing;
    // The fault strikes the first read alone, after the open. A reader that tried again after EIO
    // would succeed, and the check below would catch it.
    failing.fault = testing::InjectedSystem::Fault{testing::Call::Read, 1, EIO};
    const auto failed = whole_file(scratch / "doc", kDocumentLimit, failing);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message(), "Could not read " + (scratch / "doc").native() + ": Input/output error");
    EXPECT_EQ(read_failure(failed.error()).system_error, EIO);
}

TEST(ReadText, RefusesBytesThatAreNotUtf8AndNamesTheFirst) {
    struct Row {
        const char* name;
        std::string bytes;
        std::optional<std::size_t> bad;
    };
    // bad is the offset where the ill-formed sequence starts, not where it is noticed: the one cut
    // after ten digits gives 10, though the bytes end at 12. ED A0 80 would decode to U+D800, and
    // F4 90 80 80 to U+110000, one past the last code point. A leading byte order mark is accepted
    // and kept in the result.
    const Row rows[] = {
        {"Empty", "", std::nullopt},
        {"LettersAndByteOrderMark", "\xEF\xBB\xBF{\"name\": \"Ljubojevi\xC4\x87\", \"\xF0\x9F\x8F\x86\"}", std::nullopt},
        {"Latin1AfterAnAsciiRun", "Tournoi de P\xE2ques", 12},
        {"ContinuationByteAfterEightAsciiBytes", "abcdefgh\x80", 8},
        {"OverlongSlash", "a\xC0\xAF", 1},
        {"Surrogate", "ab\xED\xA0\x80", 2},
        {"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", 0},
        {"CutAtTheEnd", "0123456789\xE2\x82", 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The offset is checked directly first, then again in the detail of the error that
        // text_file returns.
        EXPECT_EQ(first_ill_formed(row.bytes), row.bad);
        ScratchDirectory scratch;
        testing::put_file(scratch / "doc", row.bytes);
        const auto read = text_file(scratch / "doc", kDocumentLimit);
        if (!row.bad) {
            ASSERT_TRUE(read.ok()) << read.error().message();
            EXPECT_EQ(read.value(), row.bytes);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read_failure(read.error()).problem, ReadProblem::NotUtf8);
        EXPECT_EQ(read.error().detail(), fmt::format("Not valid UTF-8 text at byte offset {}", *row.bad));
    }
}

}  // namespace
}  // namespace quorvane_app::files::read
