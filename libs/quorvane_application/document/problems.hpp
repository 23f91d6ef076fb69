#pragma once

// What reopening a document's content reports: a `DocumentProblem` is one reason the content is
// refused (a `DocumentError` lists them all), a `DocumentNotice` one thing an older content
// lacked and how it was filled in. Both carry a path into the content ("players[3].id",
// "standings.corrections[0].before_round", or a part's name), a fixed code, one English sentence
// stored without a leading copy of its code, and typed arguments. This module also turns the
// findings of the other checks into problems.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_application/errors.hpp"
#include "quorvane_application/missing_results.hpp"
#include "quorvane_application/registration/document.hpp"
#include "quorvane_application/standings/settings.hpp"
#include "quorvane_application/starting_list.hpp"
#include "quorvane_core/base/arguments.hpp"

namespace quorvane_application::document::problems {

using quorvane_core::arguments::Argument;

/// The fields and refusal operations that problems and notices share.
class DocumentFinding {
public:
    /// The message loses a leading copy of the code followed by ": ".
    DocumentFinding(std::string path, std::string_view code, std::string_view message,
                    std::vector<Argument> arguments = {});

    const std::string& path() const { return path_; }
    std::string_view code() const { return code_; }
    std::string message() const { return message_; }
    std::vector<Argument> arguments() const { return arguments_; }

    bool operator==(const DocumentFinding&) const = default;

protected:
    std::string path_;
    std::string_view code_;
    std::string message_;
    std::vector<Argument> arguments_;
};

class DocumentProblem : public DocumentFinding {
public:
    using DocumentFinding::DocumentFinding;

    /// A problem for an application error at the path: its code, its English text (without a
    /// leading copy of its code) and its arguments.
    static DocumentProblem of(std::string path, const errors::ApplicationError& error);
    /// The problem with its arguments replaced.
    DocumentProblem with(std::vector<Argument> arguments) &&;

    bool operator==(const DocumentProblem&) const = default;
};

class DocumentNotice : public DocumentFinding {
public:
    using DocumentFinding::DocumentFinding;
    bool operator==(const DocumentNotice&) const = default;
};

/// Every problem of a refused content, in the order found; never empty.
class DocumentError {
public:
    explicit DocumentError(std::vector<DocumentProblem> problems);

    const std::vector<DocumentProblem>& problems() const { return problems_; }
    /// One line per problem: the path, ": ", the message and the code in square brackets.
    std::string display() const;

    bool operator==(const DocumentError&) const = default;

private:
    std::vector<DocumentProblem> problems_;
};

/// The arguments of APP_DOCUMENT_PLAYERS: `problem` ("count" or "identifier"), `expected` and
/// `found`, each count saturated at 2^63 - 1.
enum class PlayersProblem : std::uint8_t { Count, Identifier };
std::vector<Argument> players_problem(PlayersProblem problem, std::uint64_t expected, std::uint64_t found);

// The converters reopening uses; each appends to the list in the order of its input.

/// Each violation of a snapshot at "snapshot", with its own code, message and arguments.
void add_violations(std::vector<DocumentProblem>& problems, const std::vector<errors::Violation>& violations);
/// Each (path, error) pair by `DocumentProblem::of`.
void add_errors(std::vector<DocumentProblem>& problems, const std::vector<standings::settings::PathError>& errors);
/// APP_DOCUMENT_RENUMBERING for each finding, with `problem` its word.
void add_renumbering(std::vector<DocumentProblem>& problems,
                     const std::vector<starting_list::SettingsProblem>& findings);
/// APP_DOCUMENT_PAIRING_RECORD for each finding, with `problem` its word.
void add_pairing_records(std::vector<DocumentProblem>& problems,
                         const std::vector<missing_results::RecordProblem>& findings);
/// APP_DOCUMENT_REGISTRATION for each finding, with `problem` its word.
void add_registration(std::vector<DocumentProblem>& problems,
                      const std::vector<registration::document::Finding>& findings);

/// The message of a renumbering finding.
std::string_view renumbering_message(starting_list::RenumberingProblem problem);
/// The word and message of a pairing-record finding.
std::string_view pairing_record_word(missing_results::PairingRecordProblem problem);
std::string_view pairing_record_message(missing_results::PairingRecordProblem problem);

}  // namespace quorvane_application::document::problems
