/*
 * Checks the decision whether a request body is raw bytes or JSON, and the script text that gives
 * the page its channel object.
 */
#include "app/shell/channel_script.hpp"

#include <gtest/gtest.h>

namespace quorvane_app::shell::channel_script {
namespace {

// An octet-stream type means raw and a JSON type means not raw, whatever the command. With another
// type or none, only load_participants_file is raw. Letter case and parameters after the semicolon
// do not matter, but the type is compared whole, so "application/jsonx" is not JSON.
TEST(ChannelBody, TheContentTypeDecidesThenTheParticipantsCommand) {
    const struct {
        const char* command;
        const char* type;
        bool raw;
    } cases[] = {
        {"load_participants_file", "application/octet-stream", true},
        {"load_participants_file", "application/json", false},  // refused by the command: not bytes
        {"load_participants_file", "", true},
        {"load_participants_file", "application/x-www-form-urlencoded", true},
        {"games", "application/octet-stream", true},  // refused by the argument reader
        {"games", "application/json", false},
        {"games", "", false},
        {"games", "text/plain", false},
        {"games", " Application/JSON ; charset=UTF-8", false},
        {"games", "APPLICATION/OCTET-STREAM;x=1", true},
        {"load_participants_file", "application/jsonx", true},
    };
    for (const auto& c : cases) EXPECT_EQ(raw_body(c.command, c.type), c.raw) << c.command << " / " << c.type;
}

TEST(ChannelScript, CarriesTheEndpointAsAStringLiteral) {
    const std::string text = script("http://127.0.0.1:1/ipc/\"quoted\"");
    // The quotes inside the endpoint must come out escaped, or they would end the JavaScript
    // literal early.
    EXPECT_NE(text.find(R"(const endpoint = "http://127.0.0.1:1/ipc/\"quoted\"";)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(Object.defineProperty(window, "brenmoorChannel")"), std::string::npos);
}

}  // namespace
}  // namespace quorvane_app::shell::channel_script
