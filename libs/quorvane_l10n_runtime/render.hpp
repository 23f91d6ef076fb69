#pragma once

// The renderer: one catalog of one language with its formatting profile, rendering a message by
// its dotted id ("diag.self-check.ok.line") with typed arguments into text and marks.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane_core/base/error_cases.hpp"
#include "quorvane_core/base/result.hpp"
#include "quorvane_l10n_runtime/fluent/bundle.hpp"
#include "quorvane_l10n_runtime/markup.hpp"
#include "quorvane_l10n_runtime/placeholder.hpp"
#include "quorvane_l10n_runtime/profile.hpp"

namespace quorvane_l10n_runtime::render {

struct UnknownMessage {
    std::string id;  // dotted, as asked for
    std::string message() const { return "unknown message: " + id; }
    bool operator==(const UnknownMessage&) const = default;
};
/// The catalog's message could not be resolved with these arguments (an unknown argument, term
/// or function, or a function given what it cannot take).
struct EngineError {
    std::string description;
    std::string message() const { return "fluent error: " + description; }
    bool operator==(const EngineError&) const = default;
};

class RenderError : public quorvane_core::ErrorCases<UnknownMessage, EngineError> {
public:
    using ErrorCases::ErrorCases;
    std::string display() const { return message(); }
};

/// The catalog's identifier of a dotted id: each "." becomes "__".
std::string to_fluent_id(std::string_view dotted_id);

/// Adds INT, POINTS, DATE and LIST to the bundle, in that order; POINTS and DATE read the one
/// profile given. Refused with the bundle's sentence when a name is taken.
quorvane_core::Result<void, std::string> register_functions(fluent::bundle::Bundle& bundle,
                                                            std::shared_ptr<const profile::FormattingProfile> profile);

/// One element of a list argument as text: a text sanitized for the surface, an integer in
/// decimal, points and dates as the profile writes them (a date that is not one as given), a
/// verbatim text as it is; a list inside a list gives the empty text.
std::string format_value_for_list(const placeholder::PlaceholderValue& element, std::string_view surface,
                                  const profile::FormattingProfile& profile);

class Renderer {
public:
    /// The renderer of a catalog, or why the catalog is refused: "parse errors: ", "resource
    /// errors: " (an identifier defined twice) or "could not register Brenmoor functions: ",
    /// followed by the problems.
    static quorvane_core::Result<Renderer, std::string> make(std::string language, std::string_view catalog,
                                                             profile::FormattingProfile profile);

    /// The pieces of the message with the arguments, for a caller on the given surface: text
    /// arguments are sanitized and, except on "diag", isolated; integers and points are numbers,
    /// dates texts for DATE(), lists one text joined as the profile writes lists. Never a
    /// partly rendered message.
    quorvane_core::Result<std::vector<markup::Part>, RenderError> format(std::string_view dotted_id,
                                                                         const placeholder::Arguments& arguments,
                                                                         std::string_view surface) const;

    const std::string& language() const { return language_; }
    const profile::FormattingProfile& profile() const { return *profile_; }

private:
    Renderer(std::string language, fluent::bundle::Bundle bundle, std::shared_ptr<const profile::FormattingProfile> profile)
        : language_(std::move(language)), bundle_(std::move(bundle)), profile_(std::move(profile)) {}

    std::string language_;
    fluent::bundle::Bundle bundle_;
    std::shared_ptr<const profile::FormattingProfile> profile_;
};

}  // namespace quorvane_l10n_runtime::render
