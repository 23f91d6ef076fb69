#include "app/lib.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "app/bridge/documents.hpp"
#include "app/self_check/self_check.hpp"

namespace quorvane_app {
namespace {

bool same_letters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

bool is_document_argument(std::string_view argument) {
    const std::size_t slash = argument.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? argument : argument.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // A name without a dot, or whose only dot is its first character, has no extension.
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = name.substr(dot + 1);
    return same_letters(extension, "brenmoor") || same_letters(extension, "quorvane");
}

}  // namespace

std::optional<int> run_self_check_if_requested(const std::vector<std::string>& arguments) {
    try {
        auto parsed = self_check::parse_args(arguments);
        if (std::holds_alternative<self_check::NotRequested>(parsed)) return std::nullopt;
        if (const auto* unreadable = std::get_if<self_check::Unreadable>(&parsed)) {
            const std::string line = self_check::failure_line(unreadable->message) + "\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fflush(stdout);
            return 1;
        }
        return self_check::run(std::get<self_check::Request>(parsed));
    } catch (const std::exception& exception) {
        // A defect of the build (a line the catalog cannot render): said on standard error.
        fmt::print(stderr, "brenmoor: {}\n", exception.what());
        return 1;
    } catch (...) {
        fmt::print(stderr, "brenmoor: an exception of an unknown type\n");
        return 1;
    }
}

std::optional<std::string> launch_document(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (is_document_argument(argument)) return argument;
    return std::nullopt;
}

std::unique_ptr<bridge::shared_session::SharedSession> session_for_launch(const std::vector<std::string>& arguments) {
    bridge::session::Session session;
    // Only the first document argument is tried. A failed read leaves no tournament open; the
    // session keeps its error for the page with the launch notices.
    if (const auto document = launch_document(arguments))
        (void)bridge::documents::open_at_launch(session, std::filesystem::path(*document));
    return std::make_unique<bridge::shared_session::SharedSession>(std::move(session));
}

// `run`, the window path, is the desktop library's (app/desktop/launch.cpp).

}  // namespace quorvane_app
