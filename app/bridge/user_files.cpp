/*
 * Locates the per-user files and keeps the list of recent documents. Recording a path is a read,
 * change and write of the whole file, with no copy kept in memory between calls. A missing or
 * malformed list counts as empty, so it does not block a command, while a file that exists but
 * cannot be read is reported to callers of the read.
 */
#include "app/bridge/user_files.hpp"

#include <algorithm>

#include "app/files/atomic_write.hpp"
#include "app/files/directories.hpp"
#include "app/files/read.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace quorvane_app::bridge::user_files {

using quorvane_core::arguments::Argument;
namespace syntax = quorvane_json::syntax;

BridgeError file_error(const files::error::FileError& error) { return BridgeError::of_refusal(error); }

// The description goes into the message for people and into the argument for code that words the
// message itself.
BridgeError location_error(std::string_view detail) {
    return BridgeError::session_with("BRIDGE_RECENT_FILES_LOCATION",
                                     "Could not find the application's data directory: " + std::string(detail),
                                     {Argument::text("detail", detail)});
}

Result<std::filesystem::path, BridgeError> user_file_path(const AppHandle& app, std::string_view name) {
    auto directory = app.data_directory();
    if (!directory.ok()) return quorvane_core::fail(location_error(directory.error()));
    return std::move(directory).value() / name;
}

Result<std::filesystem::path, BridgeError> recent_files_path(const AppHandle& app) {
    return user_file_path(app, kRecentFileName);
}

Result<std::vector<std::string>, BridgeError> read_recent_files_at(const std::filesystem::path& path) {
    auto text = files::read::text_file(path, kUserFileLimit);
    if (!text.ok()) {
        // Having no file is the normal state before the first path is recorded, so it is not an
        // error.
        if (text.error().missing()) return std::vector<std::string>();
        return quorvane_core::fail(file_error(text.error()));
    }
    auto document = syntax::parse(text.value());
    if (!document.ok()) return std::vector<std::string>();
    const syntax::Value root = document.value().root();
    if (root.kind() != syntax::Kind::Array) return std::vector<std::string>();
    std::vector<std::string> paths;
    for (const syntax::Value element : root.elements()) {
        // One element of another type discards the whole list: ["/a", 3] reads as empty, not as
        // "/a".
        if (element.kind() != syntax::Kind::String) return std::vector<std::string>();
        paths.emplace_back(element.text());
    }
    return paths;
}

// Separators stand between entries and no line feed follows the bracket. An empty list gives an
// opening bracket, an empty line and a closing bracket, still valid JSON.
std::string recent_files_text(const std::vector<std::string>& paths) {
    std::string text = "[\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += ",\n";
        text += "  " + wire::writer::json_string(paths[i]);
    }
    text += "\n]";
    return text;
}

void record_path(const AppHandle& app, const std::string& path) {
    auto location = recent_files_path(app);
    if (!location.ok()) return;
    auto read = read_recent_files_at(location.value());
    std::vector<std::string> paths = read.ok() ? std::move(read).value() : std::vector<std::string>();
    // Removing equal entries before the insert keeps the path from appearing twice: recording c in
    // [a, b, c] gives [c, a, b]. The comparison is of the exact text.
    std::erase(paths, path);
    paths.insert(paths.begin(), path);
    // Cutting at the end drops the oldest: ten stored paths and a new one make eleven, and the
    // last goes.
    if (paths.size() > kMostRecent) paths.resize(kMostRecent);
    // A directory that cannot be made fails the write below, which is dropped as well.
    (void)files::directories::create_parent(location.value());
    (void)files::atomic_write::write_file(location.value(), recent_files_text(paths));
}

Result<std::vector<std::string>, BridgeError> recent_documents(AppHandle& app) {
    const std::filesystem::path path = TRY(recent_files_path(app));
    return read_recent_files_at(path);
}

}  // namespace quorvane_app::bridge::user_files
