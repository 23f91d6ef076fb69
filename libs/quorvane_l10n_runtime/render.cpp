/*
 * Turns a catalog into a renderer and renders its messages. `make` parses the catalog, loads it
 * into a bundle and registers the formatting functions, returning at the first step that fails.
 * `format` finds the message, converts every argument to an engine value, resolves the pattern and
 * decodes the resulting text into parts. One constant profile is shared by the renderer and the
 * functions registered in its bundle, so a lone argument and a list element are written by the
 * same data.
 */
#include "quorvane_l10n_runtime/render.hpp"

#include <fmt/format.h>

#include "quorvane_l10n_runtime/fluent/syntax.hpp"
#include "quorvane_l10n_runtime/fluent/value.hpp"
#include "quorvane_l10n_runtime/functions.hpp"
#include "quorvane_l10n_runtime/sanitize.hpp"

namespace quorvane_l10n_runtime::render {
namespace {

using quorvane_core::fail;
using quorvane_core::Result;
using fluent::value::Number;
using fluent::value::Value;
namespace placeholder = quorvane_l10n_runtime::placeholder;

// Joins lambdas into one visitor for std::visit, which picks the overload by the kind held. A kind
// that no lambda accepts fails to compile, so adding one to the variant means extending both
// visitors below.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

/// An argument as the engine takes it.
Value engine_value(const placeholder::PlaceholderValue& argument, std::string_view surface,
                   const profile::FormattingProfile& profile) {
    // Calls for one argument of a message; the elements of a list go through format_value_for_list
    // instead, because they must already be text.
    return std::visit(
        Overloaded{
            [&](const placeholder::Text& text) { return Value(sanitize::sanitize_text_argument(text.text, surface)); },
            [](const placeholder::Integer& integer) { return Value(Number::of(integer.value)); },
            [](const placeholder::Points& points) {
                // The engine's number is a double here: 7/2 arrives as 3.5, but 1/3 only as an
                // approximation. Points inside a list keep numerator and denominator up to
                // format_points. The denominator is not zero, because PlaceholderValue refuses
                // that.
                return Value(Number::of(static_cast<double>(points.numerator) / static_cast<double>(points.denominator)));
            },
            [](const placeholder::Date& date) { return Value(date.iso); },
            [&](const placeholder::List& list) {
                // The engine receives a list as a single finished string, so each element is
                // written out first. A date in a list is therefore formatted here, while a lone
                // date stays in ISO form for the message's DATE().
                std::vector<std::string> items;
                for (const placeholder::PlaceholderValue& item : list.items)
                    items.push_back(format_value_for_list(item, surface, profile));
                return Value(functions::format_list(items, profile));
            },
            [](const placeholder::Verbatim& verbatim) { return Value(verbatim.text); },
        },
        argument.kind());
}

}  // namespace

// For example "diag.self-check.ok.line" becomes "diag__self-check__ok__line"; characters other
// than the dot, the hyphen included, pass through unchanged.
std::string to_fluent_id(std::string_view dotted_id) {
    std::string id;
    for (char c : dotted_id) {
        if (c == '.') {
            id += "__";
        } else {
            id += c;
        }
    }
    return id;
}

Result<void, std::string> register_functions(fluent::bundle::Bundle& bundle,
                                             std::shared_ptr<const profile::FormattingProfile> profile) {
    TRY(bundle.add_function("INT", functions::int_function));
    // The lambda holds its own shared pointer, so the profile lives as long as the function does,
    // also after the bundle has been moved into a Renderer. A reference to the parameter would
    // dangle once this function returns.
    TRY(bundle.add_function("POINTS", [profile](std::span<const Value> positional) {
        return functions::points_function(positional, *profile);
    }));
    TRY(bundle.add_function("DATE", [profile](std::span<const Value> positional) {
        return functions::date_function(positional, *profile);
    }));
    TRY(bundle.add_function("LIST", functions::list_function));
    return {};
}

std::string format_value_for_list(const placeholder::PlaceholderValue& element, std::string_view surface,
                                  const profile::FormattingProfile& profile) {
    // Nothing here calls back into engine_value, so formatting goes one level deep however lists
    // are nested.
    return std::visit(
        Overloaded{
            [&](const placeholder::Text& text) { return sanitize::sanitize_text_argument(text.text, surface); },
            [](const placeholder::Integer& integer) { return fmt::format("{}", integer.value); },
            [&](const placeholder::Points& points) {
                return functions::format_points(points.numerator, points.denominator, profile);
            },
            [&](const placeholder::Date& date) {
                Result<std::string, std::string> formatted = functions::format_date(date.iso, profile);
                // The result is plain text with no way to report an error, so a date that
                // format_date refuses falls back to the text it was given as.
                return formatted.ok() ? std::move(formatted).value() : date.iso;
            },
            [](const placeholder::List&) { return std::string(); },
            [](const placeholder::Verbatim& verbatim) { return verbatim.text; },
        },
        element.kind());
}

Result<Renderer, std::string> Renderer::make(std::string language, std::string_view catalog,
                                             profile::FormattingProfile profile) {
    Result<fluent::syntax::Resource, std::vector<fluent::syntax::ParseError>> resource = fluent::syntax::parse(catalog);
    if (!resource.ok()) return fail("parse errors: " + fluent::bundle::describe(resource.error()));
    fluent::bundle::Bundle bundle;
    Result<void, std::vector<fluent::bundle::ResourceError>> added = bundle.add_resource(std::move(resource).value());
    if (!added.ok()) return fail("resource errors: " + fluent::bundle::describe(added.error()));
    // Made shared before the registration, since the functions and the renderer must hold the same
    // object; `shared` is passed on as a copy first and moved only in the last step.
    auto shared = std::make_shared<const profile::FormattingProfile>(std::move(profile));
    Result<void, std::string> registered = register_functions(bundle, shared);
    if (!registered.ok()) return fail("could not register Brenmoor functions: " + registered.error());
    return Renderer(std::move(language), std::move(bundle), std::move(shared));
}

Result<std::vector<markup::Part>, RenderError> Renderer::format(std::string_view dotted_id,
                                                                const placeholder::Arguments& arguments,
                                                                std::string_view surface) const {
    const fluent::syntax::Entry* message = bundle_.message(to_fluent_id(dotted_id));
    // The error carries the dotted id the caller asked for, not the converted identifier used for
    // the lookup.
    if (!message) return fail(UnknownMessage{std::string(dotted_id)});
    fluent::bundle::Arguments values;
    // Every argument is converted, whether or not the message uses it. The names are unique
    // already, coming from a map, so emplace drops none.
    for (const auto& [name, argument] : arguments) values.emplace(name, engine_value(argument, surface, *profile_));
    Result<std::string, std::vector<fluent::bundle::FormatError>> text = bundle_.format_pattern(message->value, values);
    // Any resolution error discards the whole text and joins the problems into one description.
    if (!text.ok()) return fail(EngineError{fluent::bundle::describe(text.error())});
    // Marks are decoded only after the arguments are inserted. Text arguments have had the
    // markup's code points replaced by then, so they add no marks of their own.
    return markup::decode_parts(text.value());
}

}  // namespace quorvane_l10n_runtime::render
