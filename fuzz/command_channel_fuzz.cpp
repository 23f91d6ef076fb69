// Fuzz target of the command channel, the one way in of every action of the page: a sequence of
// requests handed to the dispatcher over one session, as the test host hands them, but without the
// network, with file dialogs that answer from the input and never wait, and with every file in a
// private folder of the input's own, removed afterwards. Every request must be answered exactly
// once, with a reply (JSON text) or an error value (the error record of the bridge, or the JSON
// string of an unknown command or unreadable arguments); no operation may end abnormally (the
// session lost, or an unexpected failure answered); and the session must still answer once the
// sequence is over. Never a crash, a leak or a hang.
//
// An input is a sequence of lines, at most 64 of them taken as requests (the rest is ignored):
//
//   NAME BODY     the command NAME (the line up to its first space) with the JSON text BODY (the
//                 rest of the line; an empty body when there is none)
//   NAME <<       the command with a raw body instead (as load_participants_file is sent): the
//                 lines that follow up to a line "<<" alone, or to the end of the input
//   @dialog FILE  the answer of the next file dialog: FILE in the private folder (letters, digits,
//                 '.', '_' and '-', at most 64 of them, not "." or ".."; anything else cancels);
//                 "@dialog" alone cancels. A dialog with no answer waiting is cancelled.
//
// open_recent_document takes a path in its body; the target keeps it in the private folder too: a
// path given as a string is taken as FILE above (anything else names a file that is not there).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bridge/error.hpp"
#include "app/bridge/shared_session.hpp"
#include "app/dispatcher/command_table.hpp"
#include "app/dispatcher/dispatcher.hpp"
#include "app/dispatcher/request.hpp"
#include "app/platform/app_handle.hpp"
#include "app/platform/dialogs.hpp"
#include "app/wire/value.hpp"
#include "app/wire/writer.hpp"
#include "steps.hpp"

namespace {

namespace dialogs = quorvane_app::platform::dialogs;
using quorvane_app::bridge::shared_session::SharedSession;
using quorvane_app::dispatcher::command_table::Command;
using quorvane_app::dispatcher::dispatcher::Dispatcher;
using quorvane_app::dispatcher::request::Answer;
using quorvane_app::dispatcher::request::Body;
using quorvane_app::dispatcher::request::Reply;

// A command answered with a reply; a tournament created or imported; a player added; a round
// recorded (accepted or paired by hand); a result recorded; the tournament saved; a document
// opened.
enum class Step { Answered, Created, Added, Paired, Recorded, Saved, Reopened };
constexpr std::array<std::string_view, 7> kSteps = {"answered", "created", "added",   "paired",
                                                    "recorded", "saved",   "reopened"};

constexpr std::size_t kMostRequests = 64;
constexpr std::size_t kMostFileName = 64;

/// The step a command's reply shows the input reached, if any.
std::optional<Step> step_of(Command command) {
    switch (command) {
        case Command::CreateTournament:
        case Command::ImportTrf: return Step::Created;
        case Command::AddPlayer:
        case Command::AddLateEntry:
        case Command::AddParticipantsFromFile: return Step::Added;
        case Command::AcceptRound:
        case Command::RecordManualPairing: return Step::Paired;
        case Command::RecordResult:
        case Command::CorrectResult: return Step::Recorded;
        case Command::SaveDocument:
        case Command::SaveDocumentAs: return Step::Saved;
        case Command::OpenDocument:
        case Command::OpenRecentDocument: return Step::Reopened;
        default: return std::nullopt;
    }
}

/// A folder of the input's own under the system's temporary folder, removed with what it holds.
class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brenmoor-command-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// The file of this name in the folder, or none for a name that is not a plain file name.
    std::optional<std::filesystem::path> file(std::string_view name) const {
        const bool plain = !name.empty() && name.size() <= kMostFileName && name != "." && name != ".." &&
                           std::all_of(name.begin(), name.end(), [](char c) {
                               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                      c == '.' || c == '_' || c == '-';
                           });
        if (!plain) return std::nullopt;
        return path_ / std::string(name);
    }

private:
    std::filesystem::path path_;
};

/// File dialogs that take the answers the input gave, in order, and cancel when none is left.
class InputDialogs : public dialogs::Dialogs {
public:
    void answer(std::optional<std::filesystem::path> path) {
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(path));
    }
    std::optional<std::filesystem::path> open(const dialogs::OpenDialog&) override { return next(); }
    std::optional<std::filesystem::path> save(const dialogs::SaveDialog&) override { return next(); }

private:
    std::optional<std::filesystem::path> next() {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return std::nullopt;
        std::optional<std::filesystem::path> path = std::move(answers_.front());
        answers_.pop_front();
        return path;
    }

    std::mutex mutex_;  // the dialogs are shown on the dispatcher's workers
    std::deque<std::optional<std::filesystem::path>> answers_;
};

/// The application as the commands see it: the data directory in the private folder, and the
/// dialogs of the input.
class InputApp : public quorvane_app::platform::app_handle::AppHandle {
public:
    explicit InputApp(std::filesystem::path data) : data_(std::move(data)) {}
    quorvane_core::Result<std::filesystem::path, std::string> data_directory() const override { return data_; }
    InputDialogs& dialogs() override { return dialogs_; }

private:
    std::filesystem::path data_;
    InputDialogs dialogs_;
};

/// One line of the input: a request, or a dialog's answer.
struct Line {
    std::string_view name;  // "@dialog" for a dialog's answer
    std::string_view rest;  // the body, the raw body, or the dialog's file
    bool raw = false;
};

/// The raw body that follows a line "NAME <<": the lines up to one that is "<<" alone (none: the
/// rest of the text), and the text after that line.
std::pair<std::string_view, std::string_view> raw_body(std::string_view text) {
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (text.substr(start, end - start) == "<<")
            return {text.substr(0, start == 0 ? 0 : start - 1), text.substr(std::min(end + 1, text.size()))};
        start = end + 1;
    }
    return {text, {}};
}

/// The lines of the input, at most kMostRequests of them.
std::vector<Line> lines_of(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty() && lines.size() < kMostRequests) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t space = std::min(line.find(' '), line.size());
        Line taken{line.substr(0, space), line.substr(std::min(space + 1, line.size()))};
        if (taken.name != "@dialog" && taken.rest == "<<") {
            std::tie(taken.rest, text) = raw_body(text);
            taken.raw = true;
        }
        lines.push_back(taken);
    }
    return lines;
}

/// The body of open_recent_document with its path kept in the private folder.
std::string confined(std::string_view body, const PrivateFolder& folder) {
    const auto parsed = quorvane_app::wire::value::parse(body);
    if (!parsed.ok()) return std::string(body);
    const quorvane_app::wire::value::Json root(parsed.value().root());
    const auto path = root.is_object() ? root.find("path") : std::nullopt;
    if (!path || !path->is_string()) return std::string(body);
    const auto file = folder.file(path->text()).value_or(folder.path() / "missing");
    return R"({"path":)" + quorvane_app::wire::writer::json_string(file.string()) + "}";
}

/// Every answer is JSON; an error value is a JSON string or the bridge's error record, never the
/// one of an operation that ended abnormally.
void check(const Answer& answer, const SharedSession& session) {
    if (session.lost()) __builtin_trap();
    const auto value = nlohmann::json::parse(answer.json, nullptr, false);
    if (value.is_discarded()) __builtin_trap();
    if (answer.ok || value.is_string()) return;
    if (!value.is_object() || value.size() != 4) __builtin_trap();
    const auto code = value.find("code");
    const auto message = value.find("message");
    const auto violations = value.find("violations");
    const auto arguments = value.find("arguments");
    if (code == value.end() || !code->is_string() || code->get_ref<const std::string&>().empty()) __builtin_trap();
    if (message == value.end() || !message->is_string()) __builtin_trap();
    if (violations == value.end() || !violations->is_array()) __builtin_trap();
    if (arguments == value.end() || !arguments->is_array()) __builtin_trap();
    const auto unexpected = quorvane_app::bridge::error::unexpected("");
    if (*code == unexpected.code() && *message == unexpected.message()) __builtin_trap();
}

/// The request's one answer, waited for.
Answer call(Dispatcher& dispatcher, std::string_view name, Body body) {
    std::promise<Answer> promise;
    std::future<Answer> answered = promise.get_future();
    dispatcher.dispatch_command(name, std::move(body), Reply([&promise](Answer answer) {
                                    promise.set_value(std::move(answer));
                                }));
    return answered.get();
}

void run(std::span<const std::uint8_t> input, fuzz::steps::Reached& reached) {
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    const PrivateFolder folder;
    SharedSession session;
    InputApp app(folder.path() / "data");
    Dispatcher dispatcher(session, app);
    for (const Line& line : lines_of(text)) {
        if (line.name == "@dialog") {
            app.dialogs().answer(line.rest.empty() ? std::nullopt : folder.file(line.rest));
            continue;
        }
        const auto command = quorvane_app::dispatcher::command_table::command_named(line.name);
        Body body = line.raw ? Body::bytes(std::vector<std::uint8_t>(line.rest.begin(), line.rest.end()))
                    : command == Command::OpenRecentDocument ? Body::json(confined(line.rest, folder))
                                                             : Body::json(std::string(line.rest));
        const Answer answer = call(dispatcher, line.name, std::move(body));
        check(answer, session);
        if (!answer.ok) continue;
        reached(Step::Answered);
        if (const auto step = command ? step_of(*command) : std::nullopt) reached(*step);
    }
    // Whatever came before, the session answers: with the open tournament, or that none is open.
    const Answer last = call(dispatcher, "tournament", Body::json("{}"));
    check(last, session);
}

}  // namespace

QUORVANE_FUZZ_TARGET(kSteps, run)
