/*
 * Exercises write_file from the outside, through its result, the bytes at the path and the names
 * left in the directory. The fault tests pass in an InjectedSystem that makes one chosen call fail
 * or cuts writes short; the other tests call write_file without one. Together they pin down one
 * contract: a write puts the complete new contents at the path or, when it fails before the
 * rename, leaves the old file as it was, with no temporary file of its own left over. Each test
 * works in its own ScratchDirectory, so comparing a whole directory listing is enough to catch a
 * leftover.
 */
#include "app/files/atomic_write.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/files/error.hpp"
#include "app/files/files_support.hpp"

namespace quorvane_app::files::atomic_write {
namespace {

namespace fs = std::filesystem;
using error::WriteFailed;
using error::WriteStep;
using testing::Call;
using testing::InjectedSystem;
using testing::ScratchDirectory;

// std::get throws when the error holds another alternative, so an unexpected kind of failure fails
// the test here. The reference points into the error, which must outlive it.
const WriteFailed& write_failure(const FileError& error) { return std::get<WriteFailed>(error.which()); }

/// A document long enough to take many writes when they are cut short.
std::string new_document() {
    std::string text = "{\n  \"schema_version\": 11,\n  \"players\": [\n";
    // A line is 35 to 41 bytes long, so the text comes to about 200 KB: some 50 writes of 4096
    // bytes, or just over 200 of 1000.
    for (int i = 0; i < 5000; ++i) text += fmt::format("    {{\"id\": {}, \"name\": \"Player {}\"}},\n", i + 1, i + 1);
    return text + "  ]\n}\n";
}

const std::string kOldDocument = "{\n  \"schema_version\": 11,\n  \"name\": \"the old one\"\n}\n";

struct FaultCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    Call call;
    // Counted from 1: with Call::Write, 3 lets two writes through and fails the third.
    int nth;
    // The errno value the call fails with; it must come back unchanged in system_error and as text
    // in the message.
    int error;
    WriteStep step;
    bool replaced;  // the failure comes after the rename: the file already holds the new bytes
};

// Rows follow the order of the write. CloseFile has replaced set because the temporary file is
// closed after the rename, so a late error there can no longer bring the old bytes back. Failing
// to open the directory and failing to flush it are both reported as FlushDirectory.
const FaultCase kFaults[] = {
    {"NoRoomForTheTemporaryFile", Call::OpenFile, 1, ENOSPC, WriteStep::CreateTemporary, false},
    {"ReadOnlyFileSystem", Call::OpenFile, 1, EROFS, WriteStep::CreateTemporary, false},
    {"DiskFullAtTheFirstWrite", Call::Write, 1, ENOSPC, WriteStep::Write, false},
    // Part of the new document is in the temporary file when the disk fills.
    {"DiskFullHalfway", Call::Write, 3, ENOSPC, WriteStep::Write, false},
    {"QuotaExceeded", Call::Write, 2, EDQUOT, WriteStep::Write, false},
    {"FlushFails", Call::FlushFile, 1, EIO, WriteStep::Flush, false},
    {"RenameRefused", Call::Rename, 1, EACCES, WriteStep::Rename, false},
    {"CloseReportsALateError", Call::CloseFile, 1, EIO, WriteStep::Close, true},
    {"DirectoryCannotBeOpened", Call::OpenDirectory, 1, EACCES, WriteStep::FlushDirectory, true},
    {"DirectoryFlushFails", Call::FlushDirectory, 1, EIO, WriteStep::FlushDirectory, true},
};

// The parameterized tests register as Steps/WriteFault, so the plain TESTs named WriteFault form a
// separate suite and do not use this fixture.
class WriteFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WriteFault, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    const FaultCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path path = scratch / "round 5.brenmoor";
    testing::put_file(path, kOldDocument);
    InjectedSystem system;
    system.fault = InjectedSystem::Fault{c.call, c.nth, c.error};
    // Without this cap one write could take the whole document, and the faults set for the second
    // and third write would never fire.
    system.most_per_write = 4096;
    const std::string document = new_document();

    const auto written = write_file(path, document, system);
    ASSERT_FALSE(written.ok());
    const WriteFailed& failure = write_failure(written.error());
    EXPECT_EQ(failure.step, c.step);
    EXPECT_EQ(failure.system_error, c.error);
    EXPECT_EQ(written.error().code(), "BRIDGE_DOCUMENT_WRITE");
    EXPECT_EQ(written.error().message(), "Could not write " + path.native() + ": " + error::system_text(c.error));
    // A failure does not imply the old contents: after the rename the caller gets an error
    // although the new document is complete at the path.
    EXPECT_EQ(testing::file_bytes(path), c.replaced ? document : kOldDocument);
    EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{"round 5.brenmoor"});
}

INSTANTIATE_TEST_SUITE_P(Steps, WriteFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteFault, ADirectoryThatCannotBeFlushedIsNoFailure) {
    // Some network and user-space file systems refuse to flush a directory at all.
    ScratchDirectory scratch;
    InjectedSystem system;
    // The same call as in DirectoryFlushFails, but with EINVAL, which means the operation is
    // unsupported; EIO there is a real failure and must be reported.
    system.fault = InjectedSystem::Fault{Call::FlushDirectory, 1, EINVAL};
    ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "new", system).ok());
    EXPECT_EQ(testing::file_bytes(scratch / "doc.brenmoor"), "new");
}

TEST(WriteFault, ShortAndInterruptedWritesStillWriteEveryByte) {
    ScratchDirectory scratch;
    testing::put_file(scratch / "doc.brenmoor", kOldDocument);
    InjectedSystem system;
    // A writer that took a short count as success would stop after 1000 bytes, and one that
    // started again from the beginning would repeat bytes. The comparison of the full document
    // catches both.
    system.most_per_write = 1000;
    system.interrupt = true;
    const std::string document = new_document();
    const auto written = write_file(scratch / "doc.brenmoor", document, system);
    ASSERT_TRUE(written.ok()) << written.error().message();
    EXPECT_EQ(testing::file_bytes(scratch / "doc.brenmoor"), document);
    EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{"doc.brenmoor"});
}

// What is at the path before the write.
enum class Before { Nothing, File, Directory, NamedPipe };

struct PathCase {
    const char* name;
    // Always set up at doc.brenmoor, while path may name something else, such as an entry below
    // it.
    Before before;
    const char* path;  // inside the scratch directory
    std::optional<WriteStep> step;  // empty: written
    // 0 when the write is refused for the type of what is there, since no system call failed.
    int system_error;
    const char* detail;
};

// MissingDirectory gets past Inspect because a missing path also looks like a new file; it fails
// only once the temporary file has no directory to go into. A regular file used as a directory
// gives ENOTDIR, which cannot mean a new file, so Inspect already stops.
const PathCase kPaths[] = {
    {"NewFile", Before::Nothing, "new.brenmoor", std::nullopt, 0, ""},
    {"ReplacedFile", Before::File, "doc.brenmoor", std::nullopt, 0, ""},
    {"MissingDirectory", Before::Nothing, "nowhere/doc.brenmoor", WriteStep::CreateTemporary, ENOENT,
     "No such file or directory"},
    {"FileWhereADirectoryShouldBe", Before::File, "doc.brenmoor/inner.brenmoor", WriteStep::Inspect, ENOTDIR,
     "Not a directory"},
    {"Directory", Before::Directory, "doc.brenmoor", WriteStep::NotRegularFile, 0, "Is a directory"},
    {"PathEndingInASlash", Before::Directory, "doc.brenmoor/", WriteStep::NotRegularFile, 0, "Is a directory"},
    // A named pipe is neither opened (which would wait for a reader) nor replaced.
    {"NamedPipe", Before::NamedPipe, "doc.brenmoor", WriteStep::NotRegularFile, 0,
     "Is a named pipe, not a regular file"},
};

class WritePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(WritePath, WritesAFileOrLeavesWhatIsThere) {
    const PathCase& c = GetParam();
    ScratchDirectory scratch;
    const fs::path existing = scratch / "doc.brenmoor";
    switch (c.before) {
        case Before::Nothing: break;
        case Before::File: testing::put_file(existing, kOldDocument); break;
        case Before::Directory: fs::create_directory(existing); break;
        case Before::NamedPipe: ASSERT_EQ(::mkfifo(existing.c_str(), 0600), 0); break;
    }
    // Taken before the write, so a refused write must leave exactly these names.
    const std::set<std::string> before = testing::entries(scratch.path());
    const fs::path path = scratch / c.path;

    const auto written = write_file(path, "new contents");
    if (!c.step) {
        ASSERT_TRUE(written.ok()) << written.error().message();
        EXPECT_EQ(testing::file_bytes(path), "new contents");
        EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{path.filename().native()});
        return;
    }
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(write_failure(written.error()).step, *c.step);
    EXPECT_EQ(write_failure(written.error()).system_error, c.system_error);
    // The message repeats the path as the caller gave it, so the trailing slash of
    // PathEndingInASlash must still be there.
    EXPECT_EQ(written.error().message(), "Could not write " + path.native() + ": " + c.detail);
    EXPECT_EQ(testing::entries(scratch.path()), before);
    if (c.before == Before::File) {
        EXPECT_EQ(testing::file_bytes(existing), kOldDocument);
    }
    // Checked by type, because opening the pipe to read it would wait for a writer.
    if (c.before == Before::NamedPipe) {
        EXPECT_TRUE(fs::is_fifo(existing));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, WritePath, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WritePermissions, AReplacedFileKeepsItsModeAndANewFileGetsTheMaskedDefault) {
    ScratchDirectory scratch;
    // With a mask of 022 a new file gets 0666 & ~022 = 0644, which matches none of these modes, so
    // a replacement that merely took the default would be noticed.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        SCOPED_TRACE(fmt::format("{:o}", mode));
        testing::put_file(scratch / "doc.brenmoor", kOldDocument);
        ASSERT_EQ(::chmod((scratch / "doc.brenmoor").c_str(), mode), 0);
        ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "new").ok());
        EXPECT_EQ(testing::permissions(scratch / "doc.brenmoor"), mode);
    }
    // The oracle: a file created the ordinary way, with the process's mask.
    const int made = ::open((scratch / "ordinary").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(made, 0);
    ::close(made);
    // Comparing with the ordinary file instead of a fixed 0644 keeps the test valid under any
    // mask.
    ASSERT_TRUE(write_file(scratch / "fresh.brenmoor", "new").ok());
    EXPECT_EQ(testing::permissions(scratch / "fresh.brenmoor"), testing::permissions(scratch / "ordinary"));
}

TEST(WriteLinks, ReplacesTheTargetAndKeepsTheLink) {
    ScratchDirectory scratch;
    fs::create_directory(scratch / "store");
    testing::put_file(scratch / "store" / "real.brenmoor", kOldDocument);
    // The link text is relative to the directory holding the link, not to the working directory.
    // The chained link below adds a second hop with an absolute target.
    fs::create_symlink("store/real.brenmoor", scratch / "relative.brenmoor");
    fs::create_symlink(scratch / "relative.brenmoor", scratch / "chained.brenmoor");

    for (const char* link : {"relative.brenmoor", "chained.brenmoor"}) {
        SCOPED_TRACE(link);
        const std::string contents = std::string("through ") + link;
        ASSERT_TRUE(write_file(scratch / link, contents).ok());
        EXPECT_EQ(testing::file_bytes(scratch / "store" / "real.brenmoor"), contents);
        // read_symlink returns the stored text without following it, so this shows that the link
        // itself was not replaced by a regular file.
        EXPECT_EQ(fs::read_symlink(scratch / "relative.brenmoor"), "store/real.brenmoor");
        EXPECT_EQ(fs::read_symlink(scratch / "chained.brenmoor"), scratch / "relative.brenmoor");
        EXPECT_EQ(testing::entries(scratch / "store"), std::set<std::string>{"real.brenmoor"});
    }

    // A dangling link gets its target created.
    fs::create_symlink("store/later.brenmoor", scratch / "dangling.brenmoor");
    ASSERT_TRUE(write_file(scratch / "dangling.brenmoor", "created").ok());
    EXPECT_EQ(testing::file_bytes(scratch / "store" / "later.brenmoor"), "created");
    EXPECT_TRUE(fs::is_symlink(scratch / "dangling.brenmoor"));
}

TEST(WriteLinks, RefusesALoop) {
    ScratchDirectory scratch;
    // Each link names the other, so resolving either one never ends and the system reports ELOOP.
    fs::create_symlink("b.brenmoor", scratch / "a.brenmoor");
    fs::create_symlink("a.brenmoor", scratch / "b.brenmoor");
    const auto written = write_file(scratch / "a.brenmoor", "new");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(write_failure(written.error()).step, WriteStep::Inspect);
    EXPECT_EQ(written.error().detail(), "Too many levels of symbolic links");
    EXPECT_EQ(fs::read_symlink(scratch / "a.brenmoor"), "b.brenmoor");
}

TEST(WriteNames, AFileNameOfTheLongestLengthStillGetsATemporaryFile) {
    ScratchDirectory scratch;
    // 255 bytes is the usual limit for one name. The temporary form adds 31 more (two dots, 16
    // digits and the 13-byte suffix), so the full name cannot simply be wrapped.
    const std::string name(255, 'n');
    ASSERT_TRUE(write_file(scratch / name, "first").ok());
    ASSERT_TRUE(write_file(scratch / name, "second").ok());
    EXPECT_EQ(testing::file_bytes(scratch / name), "second");
    EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{name});
}

TEST(WriteLeftovers, RemovesAbandonedTemporaryFilesOfTheSameFileOnly) {
    ScratchDirectory scratch;
    const std::string abandoned = temporary_name("doc.brenmoor", 0x0123456789abcdefull);
    // Pins the exact spelling, because the names below are near misses of it: the clean-up must
    // match exactly 16 lowercase hexadecimal digits between the file's name and the suffix.
    ASSERT_EQ(abandoned, ".doc.brenmoor.0123456789abcdef.brenmoor-tmp");
    const std::set<std::string> kept = {
        "doc.brenmoor.bak",
        ".doc.brenmoor.0123456789ABCDEF.brenmoor-tmp",  // not our digits
        ".doc.brenmoor.0123456789abcde.brenmoor-tmp",   // one digit short
        ".doc.brenmoor.0123456789abcdef.brenmoor-tmp~",
        temporary_name("other.brenmoor", 7),  // another file's
        ".doc.brenmoor.0123456789abcdef0.brenmoor-tmp",
    };
    testing::put_file(scratch / "doc.brenmoor", kOldDocument);
    testing::put_file(scratch / abandoned, "half a document");
    // A second leftover with a different number, so removal cannot depend on one particular value
    // or stop after the first match.
    testing::put_file(scratch / temporary_name("doc.brenmoor", 42), "another half");
    for (const std::string& name : kept) testing::put_file(scratch / name, "not ours to remove");

    ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "new").ok());
    std::set<std::string> expected = kept;
    expected.insert("doc.brenmoor");
    EXPECT_EQ(testing::entries(scratch.path()), expected);
    for (const std::string& name : kept) EXPECT_EQ(testing::file_bytes(scratch / name), "not ours to remove");
}

TEST(WriteLeftovers, LeavesATemporaryFileThatItsWriterStillHolds) {
    ScratchDirectory scratch;
    const std::string in_progress = temporary_name("doc.brenmoor", 99);
    testing::put_file(scratch / in_progress, "being written");
    const int held = ::open((scratch / in_progress).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock locks belong to the open file description, so this one conflicts with a descriptor
    // that write_file opens itself, even within the same process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "new").ok());
    EXPECT_TRUE(fs::exists(scratch / in_progress));

    ::close(held);  // the writer is gone
    // Closing the descriptor released the lock but left the file, so the next write now treats it
    // as abandoned and removes it.
    ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "newer").ok());
    EXPECT_EQ(testing::entries(scratch.path()), std::set<std::string>{"doc.brenmoor"});
}

TEST(WriteContents, AnEmptyFileIsWrittenEmpty) {
    ScratchDirectory scratch;
    testing::put_file(scratch / "doc.brenmoor", kOldDocument);
    // With no bytes to write, the old document must still be replaced rather than the write being
    // skipped.
    ASSERT_TRUE(write_file(scratch / "doc.brenmoor", "").ok());
    EXPECT_EQ(testing::file_bytes(scratch / "doc.brenmoor"), "");
}

}  // namespace
}  // namespace quorvane_app::files::atomic_write
