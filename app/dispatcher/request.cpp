/*
 * Holds a request to two rules: its body is read only in the form it came in, and its answer goes
 * out once.
 */
#include "app/dispatcher/request.hpp"

#include "quorvane_core/base/defect.hpp"

namespace quorvane_app::dispatcher::request {

const std::string& Body::text() const {
    if (is_bytes()) throw quorvane_core::Defect("a raw body read as JSON text");
    return std::get<std::string>(content_);
}

std::vector<std::uint8_t>& Body::raw() {
    if (!is_bytes()) throw quorvane_core::Defect("a JSON body read as raw bytes");
    return std::get<std::vector<std::uint8_t>>(content_);
}

void Reply::send(Answer answer) {
    if (sent_) throw quorvane_core::Defect("a request answered twice");
    // Set before the sink runs, so that a second send made from within the sink is refused too.
    sent_ = true;
    sink_(std::move(answer));
}

}  // namespace quorvane_app::dispatcher::request
