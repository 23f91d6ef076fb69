#pragma once

// One request of the command channel as the dispatcher receives it: the body (the JSON text of
// the arguments object, or the raw bytes of a dropped file) and the one-shot handle through
// which its one answer goes back to the page. Both are independent of the window system: the
// desktop shell and the test hosts make them from their own requests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quorvane_app::dispatcher::request {

/// The arguments as the page sent them.
class Body {
public:
    /// The JSON text of the arguments object.
    static Body json(std::string text) { return Body(std::move(text)); }
    /// Raw bytes, as only "load_participants_file" is sent.
    static Body bytes(std::vector<std::uint8_t> bytes) { return Body(std::move(bytes)); }

    bool is_bytes() const { return std::holds_alternative<std::vector<std::uint8_t>>(content_); }
    /// The JSON text; a defect for a raw body.
    const std::string& text() const;
    /// The raw bytes; a defect for a JSON body.
    std::vector<std::uint8_t>& raw();

private:
    explicit Body(std::variant<std::string, std::vector<std::uint8_t>> content) : content_(std::move(content)) {}
    std::variant<std::string, std::vector<std::uint8_t>> content_;
};

/// One answer to the page: a success reply (a JSON text) or an error value (a JSON text too: the
/// error record's object, or a JSON string).
struct Answer {
    bool ok = false;
    std::string json;
    bool operator==(const Answer&) const = default;
};

/// The one-shot reply handle of a request: exactly one answer is sent through it. A second
/// answer is a defect of the caller.
class Reply {
public:
    using Sink = std::function<void(Answer)>;

    explicit Reply(Sink sink) : sink_(std::move(sink)) {}
    Reply(Reply&&) noexcept = default;
    Reply& operator=(Reply&&) noexcept = default;

    void send(Answer answer);
    bool sent() const { return sent_; }

private:
    Sink sink_;
    bool sent_ = false;
};

}  // namespace quorvane_app::dispatcher::request
