/*
 * Checks that create_all builds a whole chain of missing directories and that create_parent does
 * the same for the directories above a file, without making the file. Failures are the same
 * WriteFailed errors that file writes report, carrying the path the caller passed in.
 */
#include "app/files/directories.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <variant>

#include <gtest/gtest.h>

#include "app/files/files_support.hpp"

namespace quorvane_app::files::directories {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDirectory;

TEST(CreateDirectories, MakesEveryMissingParentWithTheMaskedDefault) {
    ScratchDirectory scratch;
    ASSERT_TRUE(create_all(scratch / "a" / "b" / "c").ok());
    ASSERT_TRUE(create_parent(scratch / "x" / "y" / "settings.json").ok());
    EXPECT_TRUE(fs::is_directory(scratch / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(scratch / "x" / "y"));
    EXPECT_FALSE(fs::exists(scratch / "x" / "y" / "settings.json"));
    // The oracle: a directory made the ordinary way, with the process's mask.
    ASSERT_EQ(::mkdir((scratch / "ordinary").c_str(), 0777), 0);
    // Every level is compared, since a mode applied just to the last directory would miss the
    // parents. With a mask of 022 each is 0777 & ~022 = 0755.
    for (const char* made : {"a", "a/b", "a/b/c", "x", "x/y"})
        EXPECT_EQ(testing::permissions(scratch / made), testing::permissions(scratch / "ordinary")) << made;
    // Existing directories, and a file name without a directory, need nothing.
    EXPECT_TRUE(create_all(scratch / "a" / "b").ok());
    // The parent path here is empty, and creating an empty path would fail, so it has to count as
    // nothing to do.
    EXPECT_TRUE(create_parent("settings.json").ok());
}

TEST(CreateDirectories, AFileInTheWayIsAWriteFailureNamingWhatWasAskedFor) {
    ScratchDirectory scratch;
    testing::put_file(scratch / "data", "a file, not a directory");
    const fs::path directory = scratch / "data" / "app.brenmoor";
    const fs::path settings = directory / "settings.json";

    const auto all = create_all(directory);
    ASSERT_FALSE(all.ok());
    EXPECT_EQ(std::get<error::WriteFailed>(all.error().which()).step, error::WriteStep::CreateDirectory);
    EXPECT_EQ(all.error().message(), "Could not write " + directory.native() + ": Not a directory");

    const auto parent = create_parent(settings);
    ASSERT_FALSE(parent.ok());
    // Names the settings file, not the directory that could not be made.
    EXPECT_EQ(parent.error().message(), "Could not write " + settings.native() + ": Not a directory");
    EXPECT_EQ(testing::file_bytes(scratch / "data"), "a file, not a directory");
}

}  // namespace
}  // namespace quorvane_app::files::directories
