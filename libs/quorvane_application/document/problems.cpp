/*
 * Builds the problems and notices that reopening a content reports, and turns the findings of
 * other checks into problems. The add functions append to a list owned by the caller, one problem
 * per finding, so findings of several checks can gather in one list in the order of the calls.
 * Most of them attach a keyword argument, made of the finding's word and a table of words from the
 * top of the file. The gathered list can then go to DocumentError, which refuses an empty one and
 * renders the rest as text.
 */
#include "quorvane_application/document/problems.hpp"

#include <array>

#include <fmt/format.h>

#include "quorvane_core/base/defect.hpp"

namespace quorvane_application::document::problems {

namespace {

// Indexed by the number of a PlayersProblem: Count is 0 and gives "count", Identifier is 1 and
// gives "identifier". The two orders must stay the same.
constexpr std::array<std::string_view, 2> kPlayersWords = {"count", "identifier"};
// Not indexed here: the word itself comes from starting_list::word, and this table is passed
// beside it as the set of words.
constexpr std::array<std::string_view, 4> kRenumberingWords = {"round", "reason", "numbers", "sequence"};
// Used both as the set of words and as a lookup by the number of a PairingRecordProblem, so its
// order must follow that enumeration.
constexpr std::array<std::string_view, 4> kPairingRecordWords = {"order", "round", "game", "earlier_rounds"};
constexpr std::array<std::string_view, 8> kRegistrationWords = {
    "player", "empty", "publisher_repeated", "entry", "definition", "taken_without_source", "value", "rating"};

}  // namespace

// The path and arguments are taken over and the message is stored as its own string, but code_ is
// a view. The characters behind the code must outlive the finding, as those of a string literal
// do.
DocumentFinding::DocumentFinding(std::string path, std::string_view code, std::string_view message,
                                 std::vector<Argument> arguments)
    : path_(std::move(path)),
      code_(code),
      message_(quorvane_core::arguments::without_code(code, message)),
      arguments_(std::move(arguments)) {}

DocumentProblem DocumentProblem::of(std::string path, const errors::ApplicationError& error) {
    return DocumentProblem(std::move(path), error.code(), error.message(), error.arguments());
}

// Callable only on a temporary or a moved problem: it swaps the arguments in place and moves the
// problem out, with path, code and message kept.
DocumentProblem DocumentProblem::with(std::vector<Argument> arguments) && {
    arguments_ = std::move(arguments);
    return std::move(*this);
}

DocumentError::DocumentError(std::vector<DocumentProblem> problems) : problems_(std::move(problems)) {
    // A refusal without a reason is a mistake in the program, not in the content, hence a Defect.
    // The member is tested because the parameter has already been moved from.
    if (problems_.empty()) throw quorvane_core::Defect("a document error without a problem");
}

std::string DocumentError::display() const {
    std::string text;
    for (const DocumentProblem& problem : problems_) {
        // The line break goes before each line but the first, so the text does not end in one.
        if (!text.empty()) text += '\n';
        // An empty path stands for the content as a whole and is shown as "(document)".
        text += fmt::format("{}: {} [{}]", problem.path().empty() ? "(document)" : problem.path(), problem.message(),
                            problem.code());
    }
    return text;
}

// For three players expected and two found, a Count problem gives "count", 3 and 2, in that order.
std::vector<Argument> players_problem(PlayersProblem problem, std::uint64_t expected, std::uint64_t found) {
    return {Argument::keyword("problem", kPlayersWords[static_cast<std::size_t>(problem)], kPlayersWords),
            Argument::count("expected", expected), Argument::count("found", found)};
}

void add_violations(std::vector<DocumentProblem>& problems, const std::vector<errors::Violation>& violations) {
    // All violations share the path "snapshot"; the code, message and arguments tell them apart.
    for (const errors::Violation& violation : violations)
        problems.emplace_back("snapshot", violation.code(), violation.message(), violation.arguments());
}

void add_errors(std::vector<DocumentProblem>& problems, const std::vector<standings::settings::PathError>& errors) {
    for (const standings::settings::PathError& error : errors) problems.push_back(DocumentProblem::of(error.path, error.error));
}

std::string_view renumbering_message(starting_list::RenumberingProblem problem) {
    switch (problem) {
        case starting_list::RenumberingProblem::Round:
            return "a change of the TPNs is recorded after a round not paired, or out of the order of the rounds";
        case starting_list::RenumberingProblem::Reason:
            return "a correction of the TPNs is recorded after the fourth round was paired";
        case starting_list::RenumberingProblem::Numbers:
            return "a change of the TPNs names an unknown participant, one participant twice, or one number twice";
        // Takes the remaining problem, changes that do not link up, and also any value outside the
        // enumeration, which therefore gets this sentence and does not stop the program.
        default: return "the recorded changes of the TPNs do not follow one another to the numbers in force";
    }
}

void add_renumbering(std::vector<DocumentProblem>& problems,
                     const std::vector<starting_list::SettingsProblem>& findings) {
    for (const starting_list::SettingsProblem& finding : findings) {
        // The sentence and the word are both derived from the same finding.problem, so they cannot
        // disagree.
        problems.emplace_back(finding.path, "APP_DOCUMENT_RENUMBERING", renumbering_message(finding.problem),
                              std::vector<Argument>{Argument::keyword(
                                  "problem", starting_list::word(finding.problem), kRenumberingWords)});
    }
}

std::string_view pairing_record_word(missing_results::PairingRecordProblem problem) {
    const auto index = static_cast<std::size_t>(problem);
    // operator[] of std::array does not check its index, so a value beyond the table is stopped
    // here before it could read past the end.
    if (index >= kPairingRecordWords.size()) quorvane_core::unreachable("a pairing-record problem outside its cases");
    return kPairingRecordWords[index];
}

std::string_view pairing_record_message(missing_results::PairingRecordProblem problem) {
    switch (problem) {
        case missing_results::PairingRecordProblem::RoundOrder:
            return "the records of the games read as adjourned are in ascending order of their rounds, each round at "
                   "most once";
        case missing_results::PairingRecordProblem::RoundNotPaired:
            return "a record of the games read as adjourned is of a round that is not paired";
        case missing_results::PairingRecordProblem::Game:
            return "a game read as adjourned is a game of the round it names, before the round paired, named once";
        case missing_results::PairingRecordProblem::EarlierRounds:
            return "the rounds stated as not the latest are those of the games read as adjourned before the round "
                   "preceding the one paired";
    }
    // The switch has no default, which lets a compiler warn when a new problem gets no sentence; a
    // value that matches no case ends here.
    quorvane_core::unreachable("a pairing-record problem outside its cases");
}

void add_pairing_records(std::vector<DocumentProblem>& problems,
                         const std::vector<missing_results::RecordProblem>& findings) {
    for (const missing_results::RecordProblem& finding : findings) {
        problems.emplace_back(finding.path, "APP_DOCUMENT_PAIRING_RECORD", pairing_record_message(finding.problem),
                              std::vector<Argument>{Argument::keyword(
                                  "problem", pairing_record_word(finding.problem), kPairingRecordWords)});
    }
}

void add_registration(std::vector<DocumentProblem>& problems,
                      const std::vector<registration::document::Finding>& findings) {
    for (const registration::document::Finding& finding : findings) {
        // The sentence and the word both come from the registration module; a word added there
        // also needs a place in kRegistrationWords, which is passed as the set of words.
        problems.emplace_back(finding.path, "APP_DOCUMENT_REGISTRATION",
                              registration::document::message(finding.problem),
                              std::vector<Argument>{Argument::keyword(
                                  "problem", registration::document::word(finding.problem), kRegistrationWords)});
    }
}

}  // namespace quorvane_application::document::problems
