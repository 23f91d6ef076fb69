/*
 * Checks how an application finds its per-user directories and keeps two small JSON files in its
 * data directory: a list of recent documents and the interface settings. Each file test starts
 * from a fixture whose data directory does not exist yet, calls the bridge functions with a fixed
 * application handle, and compares returned values or the exact bytes on disk. The two halves
 * differ on failure: a failed update of the recent list is dropped so that the dialog's outcome
 * stands, while a failed settings write comes back as an error.
 */
#include "app/bridge/user_files.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/bridge/settings.hpp"
#include "app/files/files_support.hpp"
#include "app/platform/user_data.hpp"
#include "app/replies/records.hpp"

namespace quorvane_app::bridge::user_files {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using quorvane_core::arguments::Argument;

/// A data directory that does not exist yet, two levels below a scratch directory.
struct UserFiles {
    // Must stay the first member: members are initialised in declaration order, directory is built
    // from this one, and app and list are built from directory.
    ScratchDirectory scratch;
    fs::path directory = scratch / "share" / "app.brenmoor";
    FixedAppHandle app{directory};
    fs::path list = directory / "recent-documents.json";

    std::vector<std::string> recent() { return recent_documents(app).value(); }
};

// The outcome handed to record_outcome_path. The flag and the path are independent, so a test can
// build a cancelled outcome that still carries a path.
struct Completed {
    bool completed = true;
    std::optional<std::string> path;
};

// Runs the six cases for both directory kinds and passes the lookup a made-up environment, so the
// expected paths do not depend on the variables of the real process.
TEST(UserDirectories, AreTheNamedHomeOrTheFolderUnderHomeJoinedWithTheIdentifier) {
    using Find = quorvane_core::Result<fs::path, std::string> (*)(const platform::user_data::Environment&);
    struct Kind {
        std::string variable;
        Find find;
        std::string under_home;
    };
    const std::vector<Kind> kinds = {
        {"XDG_DATA_HOME", &platform::user_data::data_directory, "/home/a/.local/share/app.brenmoor"},
        {"XDG_CACHE_HOME", &platform::user_data::cache_directory, "/home/a/.cache/app.brenmoor"},
    };
    struct Case {
        std::optional<std::string> named;  // the kind's own variable
        std::optional<std::string> home;
        std::optional<std::string> directory;  // "home": the kind's folder under /home/a; none: no directory
    };
    // An absolute value of the kind's own variable wins over HOME. An unset, empty or relative one
    // falls back to HOME, and when HOME is unset or relative too there is no directory at all.
    const std::vector<Case> cases = {
        {"/named", "/home/a", "/named/app.brenmoor"},
        {std::nullopt, "/home/a", "home"},
        {"", "/home/a", "home"},
        {"relative/named", "/home/a", "home"},
        {std::nullopt, std::nullopt, std::nullopt},
        {"relative", "relative/home", std::nullopt},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(kind.variable + "=" + c.named.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
            // The other kind's variable names another folder, which must not be taken.
            const auto environment = [&](std::string_view name) -> std::optional<std::string> {
                // Has to come before the test on the two XDG names, or the kind's own variable
                // would also answer /other.
                if (name == kind.variable) return c.named;
                if (name == "HOME") return c.home;
                if (name == "XDG_DATA_HOME" || name == "XDG_CACHE_HOME") return "/other";
                return std::nullopt;
            };
            const auto found = kind.find(environment);
            ASSERT_EQ(found.ok(), c.directory.has_value());
            if (!c.directory) {
                EXPECT_EQ(found.error(), "neither $" + kind.variable + " nor $HOME names an absolute directory");
            } else {
                EXPECT_EQ(found.value(), fs::path(*c.directory == "home" ? kind.under_home : *c.directory));
            }
        }
    }
}

TEST(RecentDocuments, StartEmptyAndTheFirstEntryCreatesTheDirectoryAndTheFile) {
    UserFiles files;
    EXPECT_EQ(files.recent(), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(files.scratch / "share")) << "reading creates nothing";

    EXPECT_EQ(record_outcome_path(files.app, Completed{true, "/t/a.brenmoor"}).path, "/t/a.brenmoor");
    EXPECT_EQ(file_bytes(files.list), "[\n  \"/t/a.brenmoor\"\n]") << "no line break at the end";
    record_outcome_path(files.app, Completed{true, "/t/b \"quoted\".brenmoor"});
    EXPECT_EQ(file_bytes(files.list), "[\n  \"/t/b \\\"quoted\\\".brenmoor\",\n  \"/t/a.brenmoor\"\n]");
    EXPECT_EQ(files.recent(), (std::vector<std::string>{"/t/b \"quoted\".brenmoor", "/t/a.brenmoor"}));
}

TEST(RecentDocuments, KeepTheTenNewestAndMoveARepeatedEntryToTheFront) {
    UserFiles files;
    std::vector<std::string> expected;
    // One entry more than the list keeps. expected grows newest first, from /t/11 down to /t/1,
    // and pop_back then drops /t/1, which leaves /t/2 last.
    for (int i = 1; i <= 11; ++i) {
        const std::string path = fmt::format("/t/{}.brenmoor", i);
        record_outcome_path(files.app, Completed{true, path});
        expected.insert(expected.begin(), path);
    }
    expected.pop_back();
    EXPECT_EQ(files.recent(), expected) << "the eleventh entry drops the oldest";
    EXPECT_EQ(files.recent().back(), "/t/2.brenmoor");

    // /t/5 stands in the middle of the list at this point. The order becomes 5, 11, 10, 9, 8, 7,
    // 6, 4, 3, 2, so the list still holds ten entries and /t/2 is not pushed out.
    record_outcome_path(files.app, Completed{true, "/t/5.brenmoor"});
    std::erase(expected, "/t/5.brenmoor");
    expected.insert(expected.begin(), "/t/5.brenmoor");
    EXPECT_EQ(files.recent(), expected) << "moved, not repeated";

    // The outcome carries a path, so it is the completed flag that keeps it out of the list.
    record_outcome_path(files.app, Completed{false, "/t/cancelled.brenmoor"});
    EXPECT_EQ(files.recent(), expected) << "a cancelled dialog enters nothing";
}

TEST(RecentDocuments, AListThatIsNotAnArrayOfStringsReadsAsEmptyAndIsOverwritten) {
    // In turn: an object, no JSON, an array with a number in it, text after the array, a bare
    // string and an empty file. One wrong element discards the whole list, so "a" is not salvaged
    // from the third.
    for (const std::string text : {"{\"a\": 1}", "not json", "[\"a\", 2]", "[\"a\"] x", "\"a\"", ""}) {
        SCOPED_TRACE(text);
        UserFiles files;
        fs::create_directories(files.directory);
        put_file(files.list, text);
        EXPECT_EQ(files.recent(), std::vector<std::string>());
        record_outcome_path(files.app, Completed{true, "/t/new.brenmoor"});
        EXPECT_EQ(files.recent(), std::vector<std::string>{"/t/new.brenmoor"});
    }
    UserFiles files;
    fs::create_directories(files.directory);
    // Eleven entries with /x twice. The limit of ten and the removal of repeats belong to the
    // update, so a plain read returns them all.
    put_file(files.list, "[\"/x\", \"/y\", \"/x\", \"/1\", \"/2\", \"/3\", \"/4\", \"/5\", \"/6\", \"/7\", \"/8\"]");
    EXPECT_EQ(files.recent().size(), 11U) << "read as stored: not cut, not made unique";
}

TEST(RecentDocuments, AnUnreadableListOrAnUnknownDirectoryIsAnErrorOnlyWhenAsked) {
    UserFiles files;
    fs::create_directories(files.directory);
    // The byte 0xff never occurs in UTF-8. Text that cannot be decoded is a read error naming the
    // file, unlike the malformed JSON of the test above, which reads as an empty list.
    put_file(files.list, "[\"\xff\"]");
    const auto refused = recent_documents(files.app);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "BRIDGE_DOCUMENT_READ");
    EXPECT_EQ(refused.error().arguments()[0], Argument::path("path", files.list.native()));
    record_outcome_path(files.app, Completed{true, "/t/a.brenmoor"});
    EXPECT_EQ(files.recent(), std::vector<std::string>{"/t/a.brenmoor"}) << "the update starts from an empty list";

    // The second argument is the reason this handle gives for having no data directory; it
    // reappears in the error's message and in its detail argument.
    FixedAppHandle nowhere("/unused", "no home");
    const auto lost = recent_documents(nowhere);
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(lost.error(), BridgeError::session_with("BRIDGE_RECENT_FILES_LOCATION",
                                                      "Could not find the application's data directory: no home",
                                                      {Argument::text("detail", "no home")}));
    EXPECT_EQ(record_outcome_path(nowhere, Completed{true, "/t/a.brenmoor"}).path, "/t/a.brenmoor")
        << "the update's failure is dropped";

    // A file where the directory should be: the update fails quietly, the outcome stands.
    UserFiles blocked;
    put_file(blocked.scratch / "share", "a file");
    EXPECT_TRUE(record_outcome_path(blocked.app, Completed{true, "/t/a.brenmoor"}).completed);
}

}  // namespace
}  // namespace quorvane_app::bridge::user_files

namespace quorvane_app::bridge::settings {
namespace {

namespace fs = std::filesystem;
using files::testing::file_bytes;
using files::testing::put_file;
using files::testing::ScratchDirectory;
using platform::app_handle::FixedAppHandle;
using quorvane_core::arguments::Argument;

struct SettingsFiles {
    ScratchDirectory scratch;
    fs::path directory = scratch / "deep" / "share" / "app.brenmoor";
    FixedAppHandle app{directory};
    fs::path file = directory / "settings.json";

    // Empty for a missing file, for a null language and for contents that do not parse, so tests
    // that expect an error call interface_settings directly.
    std::optional<std::string> language() { return interface_settings(app).value().language; }
};

TEST(InterfaceSettings, WithoutAFileHaveNoLanguageAndCreateNothing) {
    SettingsFiles files;
    EXPECT_EQ(files.language(), std::nullopt);
    EXPECT_FALSE(fs::exists(files.scratch / "deep"));
}

TEST(InterfaceSettings, ReadAnyObjectAndAnythingElseAsNoLanguage) {
    struct Case {
        std::string text;
        std::optional<std::string> language;
    };
    // Members other than language are skipped whatever they hold. A repeated language gives none,
    // neither the first nor the last. The 0xff byte in the last case also reads as no language,
    // whereas the recent list reports an error for it.
    const std::vector<Case> cases = {
        {R"({"language": "de"})", "de"},
        {R"({"theme": [1, {"x": null}], "language": "fr-CA", "more": 5})", "fr-CA"},
        {R"({"language": null})", std::nullopt},
        {"{}", std::nullopt},
        {R"({"language": 5})", std::nullopt},
        {R"({"language": "de", "language": "fr"})", std::nullopt},
        {R"({"language": "de"} x)", std::nullopt},
        {"not json", std::nullopt},
        {R"("de")", std::nullopt},
        {"7", std::nullopt},
        {"", std::nullopt},
        {"{\"language\": \"\xff\"}", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsFiles files;
        fs::create_directories(files.directory);
        put_file(files.file, c.text);
        EXPECT_EQ(files.language(), c.language);
    }
}

TEST(InterfaceSettings, AreWrittenAsThreeLinesWithOnlyTheLanguage) {
    struct Case {
        std::string text;
        std::string file;
    };
    // The written text is built anew from the language, so second disappears and a missing
    // language becomes null. In the last case the quote, backslash, newline and control character
    // 0x1f are escaped, while é is written as it is.
    const std::vector<Case> cases = {
        {R"({"language": "de"})", "{\n  \"language\": \"de\"\n}\n"},
        {R"({"language": null, "second": true})", "{\n  \"language\": null\n}\n"},
        {"{}", "{\n  \"language\": null\n}\n"},
        {R"({"language": "a\"b\\c\nd\u001fé"})", "{\n  \"language\": \"a\\\"b\\\\c\\nd\\u001fé\"\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsFiles files;
        ASSERT_TRUE(set_interface_settings(files.app, c.text).ok());
        EXPECT_EQ(file_bytes(files.file), c.file) << "the directory and its parents were created";
        EXPECT_EQ(interface_settings(files.app).value(), settings_from_text(c.text).value()) << "read back unchanged";
    }
    SettingsFiles files;
    ASSERT_TRUE(set_interface_settings(files.app, R"({"language": "a\"b\nc"})").ok());
    EXPECT_EQ(files.language(), "a\"b\nc");
}

TEST(InterfaceSettings, AnUnreadableTextFailsAndLeavesTheFileAsItWas) {
    struct Case {
        std::string text;
        std::string detail;
    };
    // Columns count from 1. In the first text the object fills columns 1 to 18 and a space is 19,
    // so the stray x is at 20; in the second, 20 is where the repeated key begins, and in the
    // third the 5 stands at 14.
    const std::vector<Case> cases = {
        {R"({"language": "de"} x)", "trailing characters at line 1 column 20"},
        {R"({"language": "de", "language": "fr"})", "duplicate field `language` at line 1 column 20"},
        {R"({"language": 5})", "invalid type: integer `5`, expected a string or null at line 1 column 14"},
        {R"(["de"])", "invalid type: sequence, expected the settings object at line 1 column 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SettingsFiles files;
        ASSERT_TRUE(set_interface_settings(files.app, R"({"language": "de"})").ok());
        const auto refused = set_interface_settings(files.app, c.text);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error(), error::failure("The settings are not readable: " + c.detail,
                                                  {Argument::text("detail", c.detail)}));
        EXPECT_EQ(file_bytes(files.file), "{\n  \"language\": \"de\"\n}\n");

        FixedAppHandle nowhere("/unused", "no home");
        EXPECT_EQ(set_interface_settings(nowhere, c.text).error().code(), "BRIDGE_FAILURE")
            << "the text is judged before the directory is looked for";
    }
    FixedAppHandle nowhere("/unused", "no home");
    EXPECT_EQ(set_interface_settings(nowhere, "{}").error().code(), "BRIDGE_RECENT_FILES_LOCATION");
    EXPECT_EQ(interface_settings(nowhere).error().code(), "BRIDGE_RECENT_FILES_LOCATION");
}

TEST(InterfaceSettings, AFailedWriteNamesTheSettingsFile) {
    SettingsFiles files;
    fs::create_directories(files.directory);
    fs::create_directory(files.file);  // a directory where the file should be
    const auto refused = set_interface_settings(files.app, "{}");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), "BRIDGE_DOCUMENT_WRITE");
    EXPECT_EQ(refused.error().arguments()[0], Argument::path("path", files.file.native()));
    // rfind from position 0 matches at the start or nowhere, so this is a prefix test; the reason
    // that follows the colon is left open.
    EXPECT_EQ(refused.error().message().rfind("Could not write " + files.file.native() + ": ", 0), 0U);
}

}  // namespace
}  // namespace quorvane_app::bridge::settings
