// Names as files write them: a name that fills its 33 columns without a blank after the comma
// ("Surname,Given") imports, and the tournament exports it again to the same text.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvane_trf/characters.hpp"
#include "quorvane_trf/map/export_support.hpp"
#include "quorvane_trf/map_support.hpp"

namespace quorvane_trf::map {
namespace {

/// The text with the names of the player lines, in the order of the lines, put in their
/// column (15, 33 characters wide); the names the text holds are ASCII.
std::string with_names(const std::string& text, const std::vector<std::string>& names) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        at = end;
        if (line.starts_with("001") && next < names.size()) {
            std::string name = names[next++];
            name.append(33 - characters::count(name), ' ');
            line = line.substr(0, 14) + name + line.substr(47);
        }
        out += line;
    }
    return out;
}

TEST(ExportNames, NamesThatFillTheirColumnExportUnchanged) {
    const std::string text = "012 Names\n142 3\n152 W\n" + testing_support::player_line(1, {"0002 w 1"}, "A, B") + "\n" +
                             testing_support::player_line(2, {"0001 b 0"}, "C, D") + "\n" +
                             testing_support::player_line(3, {"0004 w ="}, "E, F") + "\n" +
                             testing_support::player_line(4, {"0003 b ="}, "G, H") + "\n";
    const std::optional<Tournament> first = testing_support::read_text(text);
    ASSERT_TRUE(first);
    const std::vector<std::string> names = {
        "Abcdefghijklmnopqrst,Uvwxyzabcdef",              // 33 characters without the blank
        "\u00d6zt\u00fcrk,\u015e\u00fckr\u00fc Abcdefghijklmnopqrst",  // 33 characters, wider in bytes
        "Abcdefghijklmnopqrs, Uvwxyzabcdef",              // 33 with the blank
        "Onlyasurname",
    };
    const std::string original = with_names(testing_support::written(*first), names);
    const std::optional<Tournament> read = testing_support::read_text(original);
    ASSERT_TRUE(read);
    const auto details = read->players().front().details;
    EXPECT_EQ(details.surname, "Abcdefghijklmnopqrst");
    EXPECT_EQ(details.given_name, "Uvwxyzabcdef");
    // The blank after the comma is written wherever it fits, and left out where it does not.
    EXPECT_EQ(testing_support::written(*read), original);
}

}  // namespace
}  // namespace quorvane_trf::map
