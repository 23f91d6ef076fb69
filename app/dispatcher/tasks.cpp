/*
 * Turns one command and its request body into one Answer. The entry point, run, calls task, which
 * takes the lock the command's reach asks for, reads the arguments through Arguments and hands
 * them to one operation. Failures travel on two paths: an ArgumentFailure leaves task as the
 * failed side of its Result and becomes a JSON string in run, while an operation's error is
 * already a finished Answer with ok false. Arguments parses the body at the first lookup and keeps
 * the document for the later ones.
 */
#include "app/dispatcher/tasks.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>

#include <fmt/format.h>

#include "app/bridge/tournament_view.hpp"
#include "app/replies/records.hpp"
#include "app/wire/writer.hpp"
#include "quorvane_application/types/bounds.hpp"
#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::dispatcher::tasks {

namespace {

using bridge::error::BridgeError;
using command_table::Command;
using quorvane_core::Result;
using request::Answer;
using wire::value::Json;
namespace read = wire::read;
namespace setup = arguments::setup;
namespace players = arguments::players;
namespace rounds = arguments::rounds;
namespace files = arguments::files;

/// A settings record sent as JSON text (the publication settings, the interface settings): 1 MiB,
/// far more than any holds, so that a paste cannot reach the reader of the record.
constexpr std::size_t kRecord = std::size_t{1} << 20;

/// The failure of an argument: the whole text of the JSON string the task answers.
struct ArgumentFailure {
    // Plain text, not yet quoted or escaped; run turns it into a JSON string.
    std::string text;
};

/// The arguments of one request, looked up by key and read once each.
class Arguments {
public:
    // Keeps a view of the name and a reference to the body, copying neither, so both must outlive
    // this object. The body is not parsed here, which lets a command without arguments accept
    // whatever it holds.
    Arguments(std::string_view command, request::Body& body) : command_(command), body_(body) {}

    // Looks the key up and passes its value to the reader, whose own result type decides what is
    // returned, so one template serves every record. Only an absent key counts as missing: a null
    // is handed to the reader, which accepts or refuses it.
    template <class Reader>
    auto required(std::string_view key, Reader reader)
        -> Result<typename decltype(reader(std::declval<const Json&>()))::value_type, ArgumentFailure> {
        const std::optional<Json> value = TRY(lookup(key));
        // For a missing "round" of a command C the whole text becomes: invalid args `round` for
        // command `C`: command C missing required key round.
        if (!value) return fail(key, fmt::format("command {} missing required key {}", command_, key));
        auto taken = reader(*value);
        if (!taken.ok()) return fail(key, read::worded(taken.error(), key));
        return std::move(taken).value();
    }

    // Like required, but an absent key and an explicit null both give an empty optional and the
    // reader is not called. A value that is present and cannot be read is still a failure, not an
    // empty optional.
    template <class Reader>
    auto optional(std::string_view key, Reader reader)
        -> Result<std::optional<typename decltype(reader(std::declval<const Json&>()))::value_type>, ArgumentFailure> {
        using T = typename decltype(reader(std::declval<const Json&>()))::value_type;
        const std::optional<Json> value = TRY(lookup(key));
        if (!value || value->is_null()) return std::optional<T>();
        auto taken = reader(*value);
        if (!taken.ok()) return fail(key, read::worded(taken.error(), key));
        return std::optional<T>(std::move(taken).value());
    }

    /// The serial of the tournament the command was sent for (the optional key "serial"). None for
    /// a raw body or a text that is not JSON: the command's own arguments answer for those.
    Result<std::optional<std::uint64_t>, ArgumentFailure> serial() {
        // The raw form is tested first because parse asks for the body's text, which is a defect
        // for raw bytes. A parser's complaint is dropped here, not lost: the next lookup parses
        // again and reports it under its own key.
        if (body_.is_bytes() || parse()) return std::optional<std::uint64_t>();
        return optional("serial", read::u64);
    }

private:
    // Puts the common opening before each reason, so the callers pass only what went wrong with
    // the key.
    quorvane_core::Failure<ArgumentFailure> fail(std::string_view key, const std::string& reason) const {
        return quorvane_core::fail(
            ArgumentFailure{fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason)});
    }

    /// The value under the key; none when the body has no such key.
    Result<std::optional<Json>, ArgumentFailure> lookup(std::string_view key) {
        // Must come before parse, which would otherwise throw a defect and turn a plain argument
        // failure into an unexpected error.
        if (body_.is_bytes()) {
            return fail(key, fmt::format("command {} expected a value for key {} but the IPC call used a bytes payload",
                                         command_, key));
        }
        if (std::optional<std::string> complaint = parse()) return fail(key, *complaint);
        const Json root(document_->root());
        // A body such as [1] is valid JSON without keys: a required argument is then reported as
        // missing, and an optional one is empty.
        if (!root.is_object()) return std::optional<Json>();
        return root.find(key);
    }

    /// Parses the JSON body once; the parser's complaint when it is not JSON.
    std::optional<std::string> parse() {
        // A parsed document is never replaced, since values handed out by earlier lookups refer
        // into it. A failed parse leaves document_ empty, so each later call parses again and
        // returns the complaint again.
        if (document_) return std::nullopt;
        auto parsed = wire::value::parse(body_.text());
        if (!parsed.ok()) return std::move(parsed).error().text;
        document_.emplace(std::move(parsed).value());
        return std::nullopt;
    }

    std::string_view command_;
    request::Body& body_;
    std::optional<wire::value::Document> document_;  // stays in place: the values refer into it
};

/// The answer of an operation: its reply written by its writer, or its error record.
template <class T>
Answer answer(Result<T, BridgeError> result) {
    // The type T selects how the reply is written, so a case below only has to pass on its
    // operation's result.
    if (result.ok()) return {true, replies::records::reply_text(result.value())};
    return {false, replies::records::error_record(result.error())};
}

// Passes the gate first, then reads the arguments and calls the operation. The failed side of the
// result is kept for arguments that cannot be read; a refusal by the gate or the operation is
// returned as a complete Answer.
Result<Answer, ArgumentFailure> task(Command command, const Context& context, request::Body& body) {
    Arguments a(command_table::name(command), body);
    // The session's gate, held to the end of the task: a command on the open tournament runs
    // whole while the tournament it names is open, or is refused before it acts.
    std::shared_lock<std::shared_mutex> on_tournament;
    // Both locks start empty and the switch fills at most one: exclusive for a replacement, shared
    // for a command on the open tournament, none for the application's own. As locals they are
    // released after the returned Answer has been built, so the reply is also written behind the
    // gate.
    std::unique_lock<std::shared_mutex> replacing;
    switch (command_table::reach(command)) {
        case command_table::Reach::application: break;
        case command_table::Reach::replacement: replacing = context.session.enter_alone(); break;
        case command_table::Reach::tournament: {
            // The serial is read before the command's own arguments, so if both are unreadable the
            // complaint names "serial". When the key is absent or null, enter_for gets an empty
            // optional.
            auto entered = context.session.enter_for(TRY(a.serial()));
            if (!entered.ok()) return Answer{false, replies::records::error_record(entered.error())};
            on_tournament = std::move(entered).value();
            break;
        }
    }
    const operations::Operations& o = context.operations;
    auto& s = context.session;
    auto& app = context.app;
    namespace bound = quorvane_application::types::bounds;
    // These two readers are built once for the cases that share them: sequence for SetSequence and
    // CorrectSequence, ids for DrawLots and RecordDrawingOfLots.
    const auto sequence = read::bounded_list(bound::kListItems, read::bounded_text(bound::kLabel));
    const auto ids = read::list_of(read::u64);
    // In each case a TRY that fails returns from task at once, before the operation is called, so
    // an unreadable argument leaves the operation without effect.
    switch (command) {
        case Command::EngineInfo:
            // engine_info gives its view directly and needs no session, so it is wrapped in a
            // successful Result to pass through answer.
            return answer(Result<bridge::views::EngineInfo, BridgeError>(bridge::tournament_view::engine_info()));
        case Command::CreateTournament:
            return answer(o.create_tournament(s, TRY(a.required("setup", setup::read_new_tournament))));
        case Command::AddPlayer: return answer(o.add_player(s, TRY(a.required("player", players::read_new_player))));
        case Command::RestoredNotices: return answer(o.restored_notices(s));
        case Command::Tournament: return answer(o.tournament(s));
        case Command::GenerateNextRound:
            // An absent or null acknowledgement reaches the operation as an empty optional; the
            // operation decides whether it needs one.
            return answer(o.generate_next_round(
                s, TRY(a.optional("acknowledgingMissingResults", rounds::read_acknowledgement))));
        case Command::AcceptRound: return answer(o.accept_round(s));
        case Command::ExplainRound: return answer(o.explain_round(s));
        case Command::Games: return answer(o.games(s, TRY(a.required("round", read::u32))));
        case Command::RecordResult:
            return answer(o.record_result(s, TRY(a.required("input", rounds::read_result_input))));
        case Command::CorrectResult:
            return answer(o.correct_result(s, TRY(a.required("input", rounds::read_result_input))));
        case Command::ValidateManualPairing:
            return answer(o.validate_manual_pairing(s, TRY(a.required("pairing", rounds::read_manual_pairing))));
        case Command::RecordManualPairing:
            return answer(o.record_manual_pairing(s, TRY(a.optional("overrideInput", rounds::read_override))));
        case Command::RoundHistory: return answer(o.round_history(s, TRY(a.required("round", read::u32))));
        case Command::RoundStatuses: return answer(o.round_statuses(s));
        case Command::AddLateEntry:
            return answer(o.add_late_entry(s, TRY(a.required("entry", players::read_late_entry))));
        case Command::WithdrawPlayer: return answer(o.withdraw_player(s, TRY(a.required("player", read::u64))));
        case Command::SetPlayerDetails:
            return answer(o.set_player_details(s, TRY(a.required("update", players::read_details_update))));
        case Command::SetTournamentInfo:
            return answer(o.set_tournament_info(s, TRY(a.required("info", setup::read_tournament_info))));
        case Command::StartingOrder: return answer(o.starting_order(s, TRY(a.optional("order", players::read_order))));
        case Command::SetOrderSpecification:
            return answer(o.set_order_specification(s, TRY(a.required("order", players::read_order))));
        case Command::NumberPlayers:
            return answer(o.number_players(s, TRY(a.required("request", players::read_numbering_request))));
        case Command::MoveChanges: {
            // Read in separate statements because C++ does not fix the order in which the
            // arguments of one call are evaluated. This way, if both keys are missing, the
            // complaint is always about "player". The other cases with several arguments follow
            // the same pattern.
            const std::uint64_t player = TRY(a.required("player", read::u64));
            const std::uint32_t place = TRY(a.required("place", read::u32));
            return answer(o.move_changes(s, player, place));
        }
        case Command::MovePlayer:
            return answer(o.move_player(s, TRY(a.required("request", players::read_move_request))));
        case Command::AnnounceAbsence:
            return answer(o.announce_absence(s, TRY(a.required("announcement", players::read_announcement))));
        case Command::RequestBye:
            return answer(o.request_bye(s, TRY(a.required("request", players::read_requested_bye))));
        case Command::CancelAnnouncement:
            return answer(o.cancel_announcement(s, TRY(a.required("announcement", players::read_announcement))));
        case Command::SaveDocument: {
            auto dialog = TRY(a.required("dialog", files::read_dialog));
            files::SaveOrder order;
            // Absent, null and false all mean a save that is not automatic. An unreadable value
            // still fails the task.
            order.automatic = TRY(a.optional("automatic", read::boolean)).value_or(false);
            // Looked up a second time, apart from the gate's own check, because the operation
            // receives the serial as part of its order. It stays empty when the page sent none.
            order.serial = TRY(a.optional("serial", read::u64));
            return answer(o.save_document(app, s, std::move(dialog), std::move(order)));
        }
        case Command::SaveDocumentAs:
            return answer(o.save_document_as(app, s, TRY(a.required("dialog", files::read_dialog))));
        case Command::OpenDocument:
            return answer(o.open_document(app, s, TRY(a.required("dialog", files::read_dialog))));
        case Command::ImportTrf: return answer(o.import_trf(app, s, TRY(a.required("dialog", files::read_dialog))));
        case Command::ChooseParticipantsFile:
            return answer(
                o.choose_participants_file(app, s, TRY(a.required("dialog", files::read_participants_dialog))));
        // Hands over the whole body instead of a keyed argument, since raw bytes have no keys and
        // any lookup in them fails.
        case Command::LoadParticipantsFile: return answer(o.load_participants_file(s, body));
        case Command::PreviewParticipantsFile: {
            auto result = o.preview_participants_file(s, TRY(a.required("options", files::read_options)));
            // The preview record is written in its own form, straight into the reply.
            if (result.ok()) return Answer{true, std::move(result).value().text};
            // Only a failure gets this far, so answer writes the error record here.
            return answer(std::move(result));
        }
        case Command::AddParticipantsFromFile:
            return answer(o.add_participants_from_file(s, TRY(a.required("request", files::read_add_from_file))));
        case Command::DiscardParticipantsFile:
            return answer(o.discard_participants_file(s, TRY(a.optional("file", read::u64))));
        case Command::ExportTrf: return answer(o.export_trf(app, s, TRY(a.required("dialog", files::read_dialog))));
        case Command::RankOrder: return answer(o.rank_order(s));
        case Command::Standings: return answer(o.standings(s, TRY(a.required("round", read::u32))));
        case Command::SetSequence: return answer(o.set_sequence(s, TRY(a.required("sequence", sequence))));
        case Command::ClearSequence: return answer(o.clear_sequence(s));
        case Command::SetRemainingTies:
            return answer(o.set_remaining_ties(s, TRY(a.required("rule", setup::read_remaining_ties))));
        case Command::SetUnratedRating:
            return answer(o.set_unrated_rating(s, TRY(a.optional("rating", read::u32))));
        case Command::CorrectSequence: {
            // The sequence may be left out, and the operation then gets an empty optional; the
            // rule for remaining ties must be present.
            auto given = TRY(a.optional("sequence", sequence));
            auto rule = TRY(a.required("remainingTies", setup::read_remaining_ties));
            return answer(o.correct_sequence(s, std::move(given), std::move(rule)));
        }
        case Command::DrawLots: {
            const std::uint32_t round = TRY(a.required("round", read::u32));
            auto group = TRY(a.required("group", ids));
            return answer(o.draw_lots(s, round, std::move(group)));
        }
        case Command::RecordDrawingOfLots: {
            const std::uint32_t round = TRY(a.required("round", read::u32));
            auto order = TRY(a.required("order", ids));
            return answer(o.record_drawing_of_lots(s, round, std::move(order)));
        }
        case Command::ReportInputs: return answer(o.report_inputs(s));
        case Command::SetRoundDate: {
            const std::uint32_t round = TRY(a.required("round", read::u32));
            // A missing or null date is passed on as an empty optional, while "round" is required
            // in either case.
            auto date = TRY(a.optional("date", read::bounded_text(bound::kCode)));
            return answer(o.set_round_date(s, round, std::move(date)));
        }
        case Command::SetTimeControlCode:
            return answer(o.set_time_control_code(s, TRY(a.optional("code", read::bounded_text(bound::kLabel)))));
        case Command::SetRatingList: return answer(o.set_rating_list(s, TRY(a.optional("list", read::bounded_text(bound::kCode)))));
        case Command::RatingReport: return answer(o.rating_report(s));
        case Command::ExportRatingReport: {
            auto request = TRY(a.required("request", files::read_report_file_request));
            auto dialog = TRY(a.required("dialog", files::read_dialog));
            return answer(o.export_rating_report(app, s, std::move(request), std::move(dialog)));
        }
        case Command::PublicationSettings: return answer(o.publication_settings(s));
        case Command::SetPublicationSettings:
            // The settings arrive as a JSON string that itself holds JSON text. Here it is read as
            // bounded text and passed on; its fields are not looked at.
            return answer(o.set_publication_settings(s, TRY(a.required("settings", read::bounded_text(kRecord)))));
        case Command::Publication: return answer(o.publication(s, TRY(a.required("publishedAt", read::bounded_text(bound::kLine)))));
        case Command::ExportPageFile: {
            auto contents = TRY(a.required("contents", read::text));
            auto dialog = TRY(a.required("dialog", files::read_dialog));
            return answer(o.export_page_file(app, s, std::move(contents), std::move(dialog)));
        }
        case Command::RecentDocuments: return answer(o.recent_documents(app));
        case Command::OpenRecentDocument:
            return answer(o.open_recent_document(app, s, TRY(a.required("path", read::text))));
        // The interface settings and the menu labels belong to the application, so these
        // operations take the app handle and no session.
        case Command::InterfaceSettings: return answer(o.interface_settings(app));
        case Command::SetInterfaceSettings:
            return answer(o.set_interface_settings(app, TRY(a.required("settings", read::bounded_text(kRecord)))));
        case Command::SetMenuLabels:
            return answer(o.set_menu_labels(app, TRY(a.required("labels", files::read_menu_labels))));
    }
    // Every case above returns, and the switch has no default, so this is reached only by a value
    // outside the listed commands.
    quorvane_core::unreachable("a case of the commands");
}

// Builds the same kind of error record as a failed operation, so the page needs no separate
// handling for an exception.
Answer unexpected(std::string_view detail) {
    return {false, replies::records::error_record(bridge::error::unexpected(detail))};
}

}  // namespace

Answer run(Command command, const Context& context, request::Body& body) {
    try {
        // An exception leaves task before it is caught here, so the gate's locks are already
        // released when the error answer is built.
        auto result = task(command, context, body);
        if (result.ok()) return std::move(result).value();
        // Encoded as a JSON string, which distinguishes an argument failure from the object of an
        // error record.
        return {false, wire::writer::json_string(result.error().text)};
    } catch (const std::exception& exception) {
        return unexpected(exception.what());
    } catch (...) {
        return unexpected("an exception of an unknown type");
    }
}

}  // namespace quorvane_app::dispatcher::tasks
