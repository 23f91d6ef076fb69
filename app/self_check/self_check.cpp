#include "app/self_check/self_check.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "app/bridge/documents.hpp"
#include "app/bridge/players.hpp"
#include "app/bridge/rounds.hpp"
#include "app/bridge/tournament_view.hpp"
#include "app/files/atomic_write.hpp"
#include "app/files/directories.hpp"
#include "app/files/display.hpp"
#include "app/files/error.hpp"
#include "quorvane_l10n_runtime/native.hpp"

namespace quorvane_app::self_check {
namespace {

namespace fs = std::filesystem;
namespace placeholder = quorvane_l10n_runtime::placeholder;
using placeholder::Text;
using placeholder::Verbatim;

using quorvane_l10n_runtime::native::text;

/// A failed step's refusal: its code, ": " and its message (the arguments are not shown).
template <class Error>
std::string refusal(const Error& error) {
    return std::string(error.code()) + ": " + error.message();
}

std::string step_failed(std::string_view id, const BridgeError& error) {
    return text(id, {{"refusal", Text{refusal(error)}}});
}

std::string folder_refused(const fs::path& directory, std::string error) {
    return text("diag.self-check.data-dir.message",
                {{"dir", Verbatim{files::display::path_text(directory)}}, {"error", Text{std::move(error)}}});
}

/// Makes the working folder. A --data-dir is the user's: it is created with its parents as any
/// folder the program writes to. The fresh folder is the check's own: made with 0700, and what
/// already stands at its name is used only when it is a real folder of this user's (a leftover
/// of an earlier check of the same process identifier), never through a symbolic link.
Result<void, std::string> make_folder(const fs::path& directory, bool fresh) {
    if (!fresh) {
        auto made = files::directories::create_all(directory);
        if (!made.ok()) return quorvane_core::fail(folder_refused(directory, made.error().detail()));
        return {};
    }
    if (auto parent = files::directories::create_all(directory.parent_path()); !parent.ok())
        return quorvane_core::fail(folder_refused(directory, parent.error().detail()));
    if (::mkdir(directory.c_str(), 0700) == 0) return {};
    const int made_error = errno;
    if (made_error != EEXIST) return quorvane_core::fail(folder_refused(directory, files::error::system_text(made_error)));
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0)
        return quorvane_core::fail(folder_refused(directory, files::error::system_text(errno)));
    const auto dir = Verbatim{files::display::path_text(directory)};
    if (S_ISLNK(status.st_mode)) return quorvane_core::fail(text("diag.self-check.folder-link.message", {{"dir", dir}}));
    if (!S_ISDIR(status.st_mode))
        return quorvane_core::fail(folder_refused(directory, files::error::system_text(EEXIST)));
    if (status.st_uid != ::geteuid())
        return quorvane_core::fail(text("diag.self-check.folder-owner.message", {{"dir", dir}}));
    return {};
}

/// Claims the document's name by creating it empty, so that the save never replaces a file that
/// was there before: an existing file (or a symbolic link) at the name refuses the check.
Result<void, std::string> reserve_document(const fs::path& document) {
    const int descriptor = ::open(document.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        ::close(descriptor);
        return {};
    }
    const int reason = errno;
    if (reason == EEXIST)
        return quorvane_core::fail(text("diag.self-check.document-exists.message",
                                        {{"path", Verbatim{files::display::path_text(document)}}}));
    const auto error = files::error::write_failed(document, files::error::WriteStep::CreateTemporary, reason);
    return quorvane_core::fail(text("diag.self-check.saving.message",
                                    {{"refusal", Text{refusal(error)}}}));
}

}  // namespace

Parsed parse_args(const std::vector<std::string>& arguments) {
    const auto given = [&](std::string_view option) {
        for (const std::string& argument : arguments)
            if (argument == option) return true;
        return false;
    };
    if (!given("--self-check")) return NotRequested{};
    Request request;
    request.keep_document = given("--keep-document");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option != "--report" && option != "--data-dir") continue;
        if (i + 1 == arguments.size())
            return Unreadable{text("diag.self-check.needs-value.message", {{"flag", Verbatim{option}}})};
        fs::path value(arguments[++i]);
        (option == "--report" ? request.report : request.data_dir) = std::move(value);
    }
    return request;
}

std::string failure_line(const std::string& reason) {
    return text("diag.self-check.failed.line", {{"reason", Text{reason}}});
}

namespace {

/// A session operation's outcome without the view it answers with.
template <class View>
Result<void, BridgeError> ignore_view(Result<View, BridgeError> outcome) {
    if (!outcome.ok()) return quorvane_core::fail(std::move(outcome).error());
    return {};
}

}  // namespace

Steps session_steps() {
    Steps steps;
    steps.create_tournament = [](Session& session, const arguments::setup::NewTournament& setup) {
        return ignore_view(bridge::players::create_tournament(session, setup));
    };
    steps.add_player = [](Session& session, const arguments::players::NewPlayer& player) {
        return ignore_view(bridge::players::add_player(session, player));
    };
    // Without an acknowledgement of missing results. The reply's status is not looked at: a
    // pairing that was not kept for acceptance makes the next step fail.
    steps.generate_next_round = [](Session& session) {
        return ignore_view(bridge::rounds::generate_next_round(session, std::nullopt));
    };
    steps.accept_round = [](Session& session) { return ignore_view(bridge::rounds::accept_round(session)); };
    steps.save_to = [](Session& session, const fs::path& path) {
        return ignore_view(bridge::documents::save_to(session, path));
    };
    steps.open_path = [](Session& session,
                         const fs::path& path) -> Result<bridge::views::TournamentView, BridgeError> {
        auto outcome = bridge::documents::open_path(session, path);
        if (!outcome.ok()) return quorvane_core::fail(std::move(outcome).error());
        return std::move(outcome).value().tournament;
    };
    steps.tournament = [](const Session& session) { return bridge::tournament_view::tournament_view(session); };
    return steps;
}

namespace {

/// The sample tournament: three rounds, White first, every points value and every text of its
/// information absent.
arguments::setup::NewTournament sample_tournament() {
    arguments::setup::NewTournament tournament;
    tournament.number_of_rounds = 3;
    tournament.initial_colour = arguments::setup::InitialColourChoice::White;
    return tournament;
}

/// The four sample players in the order they are added: surname, pairing number, rating.
std::vector<arguments::players::NewPlayer> sample_players() {
    struct Row {
        const char* surname;
        std::uint32_t tpn;
        std::optional<std::uint32_t> rating;
    };
    const Row rows[] = {{"Alice", 1, 2400}, {"Bob", 2, 2300}, {"Carol", 3, std::nullopt}, {"Dave", 4, 2100}};
    std::vector<arguments::players::NewPlayer> players;
    for (const Row& row : rows) {
        arguments::players::NewPlayer player;
        player.surname = row.surname;
        player.tpn = row.tpn;
        player.international_rating = row.rating;
        players.push_back(std::move(player));
    }
    return players;
}

/// A step's outcome, an exception leaving it included: the check drives the session without the
/// command frame, so it catches here what the frame would.
template <class Step>
auto guarded(Step&& step) -> decltype(step()) {
    try {
        return step();
    } catch (const std::exception& exception) {
        return quorvane_core::fail(bridge::error::failure(exception.what()));
    } catch (...) {
        return quorvane_core::fail(bridge::error::failure("an exception of an unknown type"));
    }
}

/// Steps 4 to 12 of the check: the tournament made, paired, accepted, saved, read back and
/// compared, in sessions of the check's own.
Result<std::string, std::string> round_trip(const fs::path& document, const Steps& steps) {
    Session first;
    if (auto made = guarded([&] { return steps.create_tournament(first, sample_tournament()); }); !made.ok())
        return quorvane_core::fail(step_failed("diag.self-check.creating.message", made.error()));
    for (const auto& player : sample_players()) {
        if (auto added = guarded([&] { return steps.add_player(first, player); }); !added.ok())
            return quorvane_core::fail(text("diag.self-check.adding.message",
                                            {{"name", Text{player.surname}}, {"refusal", Text{refusal(added.error())}}}));
    }
    if (auto paired = guarded([&] { return steps.generate_next_round(first); }); !paired.ok())
        return quorvane_core::fail(step_failed("diag.self-check.pairing.message", paired.error()));
    if (auto accepted = guarded([&] { return steps.accept_round(first); }); !accepted.ok())
        return quorvane_core::fail(step_failed("diag.self-check.accepting.message", accepted.error()));
    if (auto saved = guarded([&] { return steps.save_to(first, document); }); !saved.ok())
        return quorvane_core::fail(step_failed("diag.self-check.saving.message", saved.error()));
    Session second;
    auto read = guarded([&] { return steps.open_path(second, document); });
    if (!read.ok()) return quorvane_core::fail(step_failed("diag.self-check.reading.message", read.error()));
    const std::optional<bridge::views::TournamentView> saved_view = steps.tournament(first);
    if (!saved_view) return quorvane_core::fail(text("diag.self-check.tournament-gone.message"));
    if (!(read.value() == *saved_view)) return quorvane_core::fail(text("diag.self-check.differs.message"));
    const bridge::views::EngineInfo engine = bridge::tournament_view::engine_info();
    placeholder::List rulesets;
    for (const std::string& ruleset : engine.rulesets) rulesets.items.emplace_back(Text{ruleset});
    return text("diag.self-check.ok.line",
                {{"engine", Verbatim{engine.kind}},
                 {"rulesets", std::move(rulesets)},
                 {"players", placeholder::Integer{static_cast<std::int64_t>(saved_view->players.size())}}});
}

}  // namespace

Result<std::string, std::string> check_in(const fs::path& directory, bool fresh, bool keep_document) {
    return check_in(directory, fresh, keep_document, session_steps());
}

Result<std::string, std::string> check_in(const fs::path& directory, bool fresh, bool keep_document,
                                          const Steps& steps) {
    if (auto made = make_folder(directory, fresh); !made.ok()) return quorvane_core::fail(std::move(made).error());
    const fs::path document = directory / kDocumentName;
    auto reserved = reserve_document(document);
    Result<std::string, std::string> outcome =
        reserved.ok() ? round_trip(document, steps) : Result<std::string, std::string>(quorvane_core::fail(reserved.error()));
    if (!keep_document) {
        // Only a document this check created is deleted; failures to clean up are ignored.
        if (reserved.ok()) ::unlink(document.c_str());
        if (fresh) ::rmdir(directory.c_str());
    }
    return outcome;
}

fs::path fresh_directory() {
    const char* temporary = std::getenv("TMPDIR");
    const fs::path root = temporary && *temporary ? fs::path(temporary) : fs::path("/tmp");
    return root / ("brenmoor-self-check-" + std::to_string(::getpid()));
}

int run(const Request& request) { return run(request, session_steps()); }

int run(const Request& request, const Steps& steps) {
    const bool fresh = !request.data_dir;
    const fs::path directory = fresh ? fresh_directory() : *request.data_dir;
    auto outcome = check_in(directory, fresh, request.keep_document, steps);
    const int status = outcome.ok() ? 0 : 1;
    std::string line = outcome.ok() ? std::move(outcome).value() : failure_line(outcome.error());
    line += '\n';
    if (request.report && !files::atomic_write::write_file(*request.report, line).ok()) return 1;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
    return status;
}

}  // namespace quorvane_app::self_check
