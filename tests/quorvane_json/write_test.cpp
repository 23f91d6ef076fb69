// The indented writer, byte for byte: two spaces per level, one member or element per line,
// "{}" and "[]" for empty containers, strings escaped only where JSON requires it (control
// characters as \u00xx in lower case), and no line feed after the closing brace.

#include "quorvane_json/codec.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_json/printing_support.hpp"
#include "quorvane_json/record_support.hpp"
#include "quorvane_json/syntax/parse.hpp"

namespace json_write_test {

using namespace quorvane_json;
using namespace quorvane_json::testing_support;

// The one member is optional and is left out when unset, so a default EmptyDto writes no key at
// all. That is how the sample gets its "{}" for an object, beside the "[]" of empty_list.
struct EmptyDto {
    std::optional<std::uint32_t> rating;
    bool operator==(const EmptyDto&) const = default;
    static constexpr auto json_record() { return record::object<EmptyDto>("EmptyDto", record::optional("rating", &EmptyDto::rating)); }
};

// The defaulted comparison takes in each field, so the read-back test fails on a field that is
// written but not restored. A new field needs its entry in json_record and its line in
// kSampleText.
struct SampleDto {
    std::string text;
    std::int64_t negative = 0;
    std::uint64_t large = 0;
    bool flag = false;
    std::vector<std::uint32_t> empty_list;
    EmptyDto empty;
    std::vector<PointsDto> list;
    std::optional<std::string> absent;
    std::optional<std::string> absent_null;
    std::vector<std::string> omitted;
    NominalDto tagged;
    ProvenanceDto word = ProvenanceDto::Generated;
    bool operator==(const SampleDto&) const = default;
    static constexpr auto json_record() {
        using namespace record;
        // Keys are written in the order listed here. The wrappers differ only when there is no
        // value: optional drops the key, optional_written_null writes null,
        // defaulted_omitted_when_empty drops an empty list, while a required empty list is still
        // written as [].
        return object<SampleDto>("SampleDto", required("text", &SampleDto::text), required("negative", &SampleDto::negative),
                                 required("large", &SampleDto::large), required("flag", &SampleDto::flag),
                                 required("empty_list", &SampleDto::empty_list), required("empty", &SampleDto::empty),
                                 required("list", &SampleDto::list), optional("absent", &SampleDto::absent),
                                 optional_written_null("absent_null", &SampleDto::absent_null),
                                 defaulted_omitted_when_empty("omitted", &SampleDto::omitted),
                                 required("tagged", &SampleDto::tagged), required("word", &SampleDto::word));
    }
};

// Leaves empty_list, empty, absent, absent_null and omitted at their defaults, since kSampleText
// expects exactly those empty forms.
SampleDto sample() {
    SampleDto sample;
    // The NUL is appended as a char because one inside the literal would end the string there.
    // Each \x escape is followed by a character that is no hex digit, which would otherwise be
    // drawn into the escape.
    sample.text = std::string("tab\t unit\x1f solidus/ \xC3\xA9 del\x7f quote\" backslash\\ \b\f\n\r nul") + '\0';
    sample.negative = -5;
    // 18446744073709551615 fits neither a signed 64-bit integer nor a double exactly, so a detour
    // through either would show in the text.
    sample.large = std::numeric_limits<std::uint64_t>::max();
    sample.flag = true;
    sample.list = {{1, 2}, {-3, 4}};
    sample.tagged = {NominalDto::Special{"x"}};
    sample.word = ProvenanceDto::Manual;
    return sample;
}

const char* const kSampleText = R"({
  "text": "tab\t unit\u001f solidus/ é del)" "\x7f" R"( quote\" backslash\\ \b\f\n\r nul\u0000",
  "negative": -5,
  "large": 18446744073709551615,
  "flag": true,
  "empty_list": [],
  "empty": {},
  "list": [
    {
      "numerator": 1,
      "denominator": 2
    },
    {
      "numerator": -3,
      "denominator": 4
    }
  ],
  "absent_null": null,
  "tagged": {
    "kind": "SPECIAL",
    "code": "x"
  },
  "word": "MANUAL"
})";

TEST(IndentedWriter, WritesTheExactBytes) {
    auto written = codec::write_document(sample());
    ASSERT_TRUE(written.ok()) << written.error().display();
    EXPECT_EQ(written.value(), kSampleText);
}

TEST(IndentedWriter, WritesWhatReadsBackTheSame) {
    // A missing key, a null and a missing list must all read back as the defaults they were
    // written from: no value, no value and an empty vector.
    auto read = codec::read_plain_document<SampleDto>(codec::write_document(sample()).value());
    ASSERT_TRUE(read.ok()) << read.error().display();
    EXPECT_EQ(read.value(), sample());

    // Now the three fields that were empty get values. The empty string in absent is a value, so
    // its key must appear with "" and not be dropped.
    SampleDto full = sample();
    full.absent = "";
    full.absent_null = "x";
    full.omitted = {"a"};
    const std::string text = codec::write_document(full).value();
    // The fragment spans all three members, which pins their order, the commas between them and
    // the four spaces before a list element.
    EXPECT_NE(text.find("\"absent\": \"\",\n  \"absent_null\": \"x\",\n  \"omitted\": [\n    \"a\"\n  ],"), std::string::npos);
    EXPECT_EQ(codec::read_plain_document<SampleDto>(text).value(), full);
}

TEST(CompactWriter, WritesNullForAnAbsentElement) {
    // An array cannot leave out an absent element as an object leaves out a key: the null keeps
    // the count and the positions.
    const std::vector<std::optional<PointsDto>> values{PointsDto{1, 2}, std::nullopt};
    const std::string text = codec::write_compact(values).value();
    EXPECT_EQ(text, R"([{"numerator":1,"denominator":2},null])");
    auto parsed = syntax::parse(text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(record::read<std::vector<std::optional<PointsDto>>>(parsed.value().root()).value(), values);
}

TEST(CompactWriter, WritesOneLine) {
    EXPECT_EQ(codec::write_compact(PointsDto{1, 2}).value(), R"({"numerator":1,"denominator":2})");
    EXPECT_EQ(codec::write_compact(NominalDto{NominalDto::Win{}}).value(), R"({"kind":"WIN"})");
}

TEST(IndentedWriter, RefusesATextThatIsNotUtf8) {
    SampleDto bad = sample();
    // The bad byte follows "ok ", at indices 0 to 2, hence index 3 in the message. The path is
    // empty, so the error does not say which field held the text. The message is the JSON
    // library's own wording and changes if the library rewords it.
    bad.text = "ok \xFF";
    auto written = codec::write_document(bad);
    ASSERT_FALSE(written.ok());
    ASSERT_EQ(written.error().errors().size(), 1u);
    const error::FieldError& error = written.error().errors()[0];
    EXPECT_EQ(error.path(), "");
    EXPECT_EQ(error.code(), error::kInvalidValue);
    EXPECT_EQ(error.message(), "[json.exception.type_error.316] invalid UTF-8 byte at index 3: 0xFF");
    EXPECT_TRUE(error.arguments().empty());
}

TEST(IndentedWriter, RefusesAWordOutsideItsEnumeration) {
    SampleDto bad = sample();
    // A value without a word is thrown as a Defect, unlike the bad text above, which comes back as
    // an error in the result.
    bad.word = static_cast<ProvenanceDto>(3);
    EXPECT_THROW((void)codec::write_document(bad), quorvane_core::Defect);
}

}  // namespace json_write_test
