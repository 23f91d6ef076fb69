/*
 * Checks how a document problem takes over the code, message and arguments of an application
 * error, and how findings from other checks become problems with their own wording. The add_
 * functions append to a list handed to them, so problems from several checks gather in the order
 * of the calls.
 */
#include "quorvane_application/document/problems.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvane_application::document::problems {
namespace {

using quorvane_core::arguments::Argument;

// A problem stores its code separately, so a message that opens with the same code would show it
// twice.
TEST(DocumentProblems, DropALeadingCopyOfTheirCode) {
    const std::string sentence = "announcements are ordered by round, then player, each at most once";
    struct Case {
        std::string message;
        std::string stored;
    };
    // Only the exact code followed by a colon and a space is removed. Without the space, or with a
    // longer code that merely starts the same way, the message stays whole; a message that is
    // nothing but the prefix becomes empty.
    const std::vector<Case> cases = {
        {"APP_DOCUMENT_ORDER: " + sentence, sentence},
        {"APP_DOCUMENT_ORDER:x", "APP_DOCUMENT_ORDER:x"},
        {"APP_DOCUMENT_ORDER: ", ""},
        {"APP_DOCUMENT_ORDERS: x", "APP_DOCUMENT_ORDERS: x"},
    };
    for (const Case& c : cases) EXPECT_EQ(DocumentProblem("p", "APP_DOCUMENT_ORDER", c.message).message(), c.stored);

    const errors::ApplicationError error = errors::UnknownPlayer{types::PlayerId::make(9).value()};
    const DocumentProblem of = DocumentProblem::of("standings.drawings_of_lots[0].order[1]", error);
    EXPECT_EQ(of.code(), "APP_UNKNOWN_PLAYER");
    EXPECT_EQ(of.message(), quorvane_core::arguments::without_code(error.code(), error.message()));
    EXPECT_EQ(of.arguments(), error.arguments());
    // with() replaces the arguments instead of adding to them: just n = 1 is left.
    EXPECT_EQ(DocumentProblem::of("p", error).with({Argument::integer("n", 1)}).arguments(),
              (std::vector<Argument>{Argument::integer("n", 1)}));
}

TEST(DocumentProblems, ConvertFindingsWithTheirWords) {
    // The number expected comes before the number found. The keyword argument also carries the
    // full list of words it can take, so that list is part of the comparison.
    EXPECT_EQ(players_problem(PlayersProblem::Count, 5, 4),
              (std::vector<Argument>{Argument::keyword("problem", "count", std::vector<std::string_view>{"count", "identifier"}),
                                     Argument::integer("expected", 5), Argument::integer("found", 4)}));
    std::vector<DocumentProblem> problems;
    add_renumbering(problems, {{"starting_list.renumberings[0].numbers", starting_list::RenumberingProblem::Sequence}});
    add_pairing_records(problems, {{"pairing_records[1]", missing_results::PairingRecordProblem::EarlierRounds}});
    add_registration(problems, {{"registration.records[0].sources", registration::document::RegistrationProblem::Empty}});
    ASSERT_EQ(problems.size(), 3U);
    EXPECT_EQ(problems[0].code(), "APP_DOCUMENT_RENUMBERING");
    EXPECT_EQ(problems[0].message(), "the recorded changes of the TPNs do not follow one another to the numbers in force");
    EXPECT_EQ(problems[1].code(), "APP_DOCUMENT_PAIRING_RECORD");
    EXPECT_EQ(problems[1].arguments().at(0).value, Argument::keyword("problem", "earlier_rounds",
                                                                      std::vector<std::string_view>{"order", "round", "game", "earlier_rounds"}).value);
    EXPECT_EQ(problems[2].path(), "registration.records[0].sources");
    EXPECT_EQ(problems[2].message(), "a record of registration from a list has no source");

    // Emptying the copy must leave the problem's own argument in place.
    std::vector<Argument> copy = problems[2].arguments();
    copy.clear();
    EXPECT_EQ(problems[2].arguments().size(), 1U);
}

}  // namespace
}  // namespace quorvane_application::document::problems
