#pragma once

// Reading participants files given as text in the tests.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_json/participants_file.hpp"

namespace quorvane_json::participants_support {

/// The bytes of a text as a file holds them.
std::span<const std::uint8_t> bytes_of(std::string_view text);

/// A test's UTF-8 text as a file in the encoding holds it, behind the encoding's byte-order mark
/// when `mark` is true (a single-byte code page has none). The text is of the Basic Multilingual
/// Plane, and beyond ASCII a code page takes only the letters ü and é, which the four code pages
/// write alike (0xFC and 0xE9); any other character is a defect of the test.
std::string encoded(std::string_view text, participants_file::Encoding encoding, bool mark = false);

/// A test's file in one of the forms the reader takes.
struct Form {
    std::string what;  // its encoding, separator and line end, for a trace
    std::string file;
    participants_file::ReadOptions options;  // naming the encoding where nothing in the file says it
    participants_file::Encoding encoding;
    participants_file::Separator separator;
};

/// The text, "{0}" in it standing for the separator and "{1}" for a line end, in every form: each
/// encoding the reader takes in the ways a file comes with it (UTF-8 found valid, named or behind
/// its mark; UTF-16 in either byte order behind its mark or named; each code page named), with
/// each separator and each of the line ends.
std::vector<Form> every_form(std::string_view text, std::initializer_list<std::string_view> line_ends);

/// The read of a file that must be readable; a refusal is a defect naming it.
participants_file::Preview read_file(std::string_view text, const participants_file::ReadOptions& options = {});

/// The read of a file in its form, which must be read in the encoding and with the separator it
/// is written in; a refusal, or another encoding or separator, is a defect naming it.
participants_file::Preview read_form(const Form& form);

/// The refusal of a file that must not be readable; a read is a defect.
participants_file::FileError read_failure(std::string_view text, const participants_file::ReadOptions& options = {});

/// Each finding as "CODE: message".
std::vector<std::string> findings(const std::vector<participants_file::Finding>& findings);

/// Each argument as "name=value" (a keyword by its word, a participant by its identifier).
std::vector<std::string> arguments(const std::vector<quorvane_core::arguments::Argument>& arguments);

}  // namespace quorvane_json::participants_support
