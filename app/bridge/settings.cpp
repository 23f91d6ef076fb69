/*
 * Reads and writes the interface settings, a JSON object in which only the language field is
 * known. The same parser serves both directions with different strictness: set_interface_settings
 * reports what is wrong with a text and writes nothing, while read_at falls back to default
 * settings. What reaches the disk is built afresh from the parsed settings, so unknown fields of
 * the given text are not kept.
 */
#include "app/bridge/settings.hpp"

#include <fmt/format.h>

#include "app/bridge/user_files.hpp"
#include "app/files/atomic_write.hpp"
#include "app/files/directories.hpp"
#include "app/files/read.hpp"
#include "app/wire/value.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace quorvane_app::bridge::settings {

namespace {

using quorvane_core::arguments::Argument;
namespace syntax = quorvane_json::syntax;

// Uses the same wording as the syntax errors below, so the messages end alike whichever check
// fails.
std::string at(const syntax::Value& value) {
    const syntax::Position position = value.position();
    return fmt::format("at line {} column {}", position.line, position.column);
}

}  // namespace

Result<InterfaceSettings, std::string> settings_from_text(std::string_view text) {
    auto document = syntax::parse(text);
    if (!document.ok()) {
        const syntax::SyntaxError& problem = document.error();
        return quorvane_core::fail(fmt::format("{} at line {} column {}", problem.description,
                                               problem.position.line, problem.position.column));
    }
    const syntax::Value root = document.value().root();
    if (root.kind() != syntax::Kind::Object) {
        return quorvane_core::fail(fmt::format("invalid type: {}, expected the settings object {}",
                                               wire::value::describe(wire::value::Json(root)), at(root)));
    }
    InterfaceSettings settings;
    bool seen = false;
    for (const syntax::Value::Member member : root.members()) {
        // Other fields are skipped whatever their value: {"theme": 3} is accepted and gives
        // default settings.
        if (member.key.text() != "language") continue;
        // A separate flag is needed because a null leaves settings.language empty: {"language":
        // null, "language": "en"} must still be refused as a duplicate.
        if (seen) return quorvane_core::fail(fmt::format("duplicate field `language` {}", at(member.key)));
        seen = true;
        switch (member.value.kind()) {
            // Null means the same as an absent field: no language chosen.
            case syntax::Kind::Null: break;
            case syntax::Kind::String: settings.language = std::string(member.value.text()); break;
            default:
                return quorvane_core::fail(fmt::format("invalid type: {}, expected a string or null {}",
                                                       wire::value::describe(wire::value::Json(member.value)),
                                                       at(member.value)));
        }
    }
    return settings;
}

// The surrounding text adds no quotes of its own; json_string supplies them for a language, while
// null must stay bare. Both forms are ones that settings_from_text reads back.
std::string settings_text(const InterfaceSettings& settings) {
    const std::string value = settings.language ? wire::writer::json_string(*settings.language) : "null";
    return "{\n  \"language\": " + value + "\n}\n";
}

Result<std::filesystem::path, BridgeError> settings_path(const AppHandle& app) {
    return user_files::user_file_path(app, kSettingsFileName);
}

// A file that is missing, over the size limit or not parseable gives default settings, so the
// caller cannot tell these from a file that sets nothing.
InterfaceSettings read_at(const std::filesystem::path& path) {
    auto text = files::read::text_file(path, user_files::kUserFileLimit);
    if (!text.ok()) return {};
    auto settings = settings_from_text(text.value());
    if (!settings.ok()) return {};
    return std::move(settings).value();
}

Result<void, BridgeError> write_at(const std::filesystem::path& path, const InterfaceSettings& settings) {
    // The parent directory comes first, since a file cannot be created in a directory that does
    // not exist.
    if (auto made = files::directories::create_parent(path); !made.ok())
        return quorvane_core::fail(user_files::file_error(made.error()));
    if (auto written = files::atomic_write::write_file(path, settings_text(settings)); !written.ok())
        return quorvane_core::fail(user_files::file_error(written.error()));
    return {};
}

Result<InterfaceSettings, BridgeError> interface_settings(AppHandle& app) {
    // Failing to find the path is the one error reported here; read_at has none to give.
    const std::filesystem::path path = TRY(settings_path(app));
    return read_at(path);
}

Result<views::Nothing, BridgeError> set_interface_settings(AppHandle& app, std::string text) {
    // Parsed before the path is looked up, so a bad text leaves the stored file untouched.
    auto settings = settings_from_text(text);
    if (!settings.ok()) {
        const std::string& detail = settings.error();
        // The detail goes into the message and also into a named argument, where it can be read
        // apart from the English sentence.
        return quorvane_core::fail(
            error::failure("The settings are not readable: " + detail, {Argument::text("detail", detail)}));
    }
    const std::filesystem::path path = TRY(settings_path(app));
    TRY(write_at(path, settings.value()));
    return views::Nothing{};
}

}  // namespace quorvane_app::bridge::settings

namespace quorvane_app::bridge::menu {

quorvane_core::Result<views::Nothing, error::BridgeError> set_menu_labels(platform::app_handle::AppHandle&,
                                                                          arguments::files::MenuLabels) {
    return views::Nothing{};
}

}  // namespace quorvane_app::bridge::menu
