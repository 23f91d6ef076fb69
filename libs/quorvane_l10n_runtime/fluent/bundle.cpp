/*
 * Keeps messages, terms and functions by name and turns a pattern into text. `format_pattern` sets
 * up one Resolution and calls `resolve`, which hands each element to an ElementWriter; a term
 * reference leads back into `resolve` for the term's own pattern. The nested calls share that
 * Resolution, with its placeable count, open terms and errors, and append to the same string.
 * Errors are collected along the way, and a single one makes `format_pattern` return the list in
 * place of the text.
 */
#include "quorvane_l10n_runtime/fluent/bundle.hpp"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace quorvane_l10n_runtime::fluent::bundle {

std::string DuplicateMessage::message() const {
    return fmt::format("line {}: the message {} is already defined", line, id);
}
std::string DuplicateTerm::message() const { return fmt::format("line {}: the term -{} is already defined", line, id); }
std::string UnknownVariable::message() const { return fmt::format("unknown variable ${}", name); }
std::string UnknownTerm::message() const { return fmt::format("unknown term -{}", name); }
std::string UnknownFunction::message() const { return fmt::format("unknown function {}()", name); }
std::string FunctionRefused::message() const {
    return fmt::format("the function {}() cannot take the arguments it was given", name);
}
std::string CyclicTerm::message() const { return fmt::format("the term -{} refers to itself", name); }
std::string TooManyPlaceables::message() const {
    return fmt::format("the message resolves more than {} placeables", kMaxPlaceables);
}

namespace {

using quorvane_core::fail;
using quorvane_core::Result;

/// One resolution of a message: its arguments (none inside a term), the terms being resolved,
/// the placeables counted so far and the errors met.
struct Resolution {
    const std::map<std::string, syntax::Entry, std::less<>>& terms;
    const std::map<std::string, Function, std::less<>>& functions;
    // The path of terms from the message down to the current one, not every term seen. The views
    // point at keys of `terms`, which stay put during the resolution.
    std::vector<std::string_view> open_terms;
    std::size_t placeables = 0;
    // Set once the limit is passed, so that the enclosing `resolve` calls stop as well.
    bool stopped = false;
    std::vector<FormatError> errors;
};

// Null `arguments` means the pattern belongs to a term, where any variable is unknown. A failed
// lookup records its error here, so callers only have to skip their output.
const value::Value* variable(const Arguments* arguments, const syntax::VariableReference& reference,
                             Resolution& resolution) {
    if (arguments) {
        auto found = arguments->find(reference.name);
        if (found != arguments->end()) return &found->second;
    }
    resolution.errors.push_back(UnknownVariable{reference.name});
    return nullptr;
}

// Declared ahead because ElementWriter and `resolve` call each other.
void resolve(const syntax::Pattern& pattern, const Arguments* arguments, Resolution& resolution, std::string& out);

struct ElementWriter {
    const Arguments* arguments;
    Resolution& resolution;
    std::string& out;

    void operator()(const syntax::Text& text) const { out += text.text; }

    void operator()(const syntax::VariableReference& reference) const {
        if (const value::Value* found = variable(arguments, reference, resolution)) out += value::as_text(*found);
    }

    void operator()(const syntax::TermReference& reference) const {
        auto term = resolution.terms.find(reference.name);
        if (term == resolution.terms.end()) {
            resolution.errors.push_back(UnknownTerm{reference.name});
            return;
        }
        // If `-a` refers to `-b` and `-b` to `-a`, the second visit finds `a` among the open terms
        // {a, b} and stops, where it would otherwise recurse until the placeable limit.
        if (std::find(resolution.open_terms.begin(), resolution.open_terms.end(), reference.name) !=
            resolution.open_terms.end()) {
            resolution.errors.push_back(CyclicTerm{reference.name});
            return;
        }
        // Uses the map's key, which outlives this call, as the view's storage.
        resolution.open_terms.push_back(term->first);
        resolve(term->second.value, nullptr, resolution, out);
        // Without this, a pattern that uses the same term twice in a row would be taken for a
        // cycle.
        resolution.open_terms.pop_back();
    }

    void operator()(const syntax::FunctionCall& call) const {
        auto function = resolution.functions.find(call.name);
        if (function == resolution.functions.end()) {
            resolution.errors.push_back(UnknownFunction{call.name});
            return;
        }
        std::vector<value::Value> positional;
        for (const syntax::VariableReference& argument : call.arguments) {
            const value::Value* found = variable(arguments, argument, resolution);
            // The first unknown variable ends the call, so the function is not run with a gap in
            // its arguments, and later unknown ones in the same call are not reported.
            if (!found) return;
            positional.push_back(*found);
        }
        value::FunctionResult result = function->second(positional);
        if (!result) {
            resolution.errors.push_back(FunctionRefused{call.name});
            return;
        }
        out += value::as_text(*result);
    }
};

void resolve(const syntax::Pattern& pattern, const Arguments* arguments, Resolution& resolution, std::string& out) {
    for (const syntax::Element& element : pattern) {
        if (resolution.stopped) return;
        // Text is tested first and so is not counted. The hundredth placeable is still written;
        // the next adds the error and stops everything. A function call counts as one, whatever
        // its arguments.
        if (!std::holds_alternative<syntax::Text>(element) && ++resolution.placeables > kMaxPlaceables) {
            resolution.errors.push_back(TooManyPlaceables{});
            resolution.stopped = true;
            return;
        }
        std::visit(ElementWriter{arguments, resolution, out}, element);
    }
}

}  // namespace

// Checks the whole resource before storing any of it, which is what keeps a refused resource from
// being added in part.
Result<void, std::vector<ResourceError>> Bundle::add_resource(syntax::Resource resource) {
    std::vector<ResourceError> errors;
    std::set<std::string_view> seen_messages;
    for (const syntax::Entry& entry : resource.messages)
        if (messages_.contains(entry.id) || !seen_messages.insert(entry.id).second)
            errors.push_back(DuplicateMessage{entry.id, entry.line});
    std::set<std::string_view> seen_terms;
    for (const syntax::Entry& entry : resource.terms)
        if (terms_.contains(entry.id) || !seen_terms.insert(entry.id).second)
            errors.push_back(DuplicateTerm{entry.id, entry.line});
    if (!errors.empty()) return fail(std::move(errors));
    for (syntax::Entry& entry : resource.messages) {
        // The key needs its own copy, as `entry.id` goes with the moved entry. The checks above
        // ensure that `emplace` finds no such key yet.
        std::string id = entry.id;
        messages_.emplace(std::move(id), std::move(entry));
    }
    for (syntax::Entry& entry : resource.terms) {
        std::string id = entry.id;
        terms_.emplace(std::move(id), std::move(entry));
    }
    return {};
}

Result<void, std::string> Bundle::add_function(std::string name, Function function) {
    if (functions_.contains(name)) return fail(fmt::format("the function {}() is already defined", name));
    functions_.emplace(std::move(name), std::move(function));
    return {};
}

// The pointer refers into the map, whose entries do not move when others are added, so it survives
// later calls of `add_resource`.
const syntax::Entry* Bundle::message(std::string_view id) const {
    auto found = messages_.find(id);
    return found == messages_.end() ? nullptr : &found->second;
}

Result<std::string, std::vector<FormatError>> Bundle::format_pattern(const syntax::Pattern& pattern,
                                                                    const Arguments& arguments) const {
    // Fresh for each call: the count starts at 0 and no error carries over from an earlier
    // pattern.
    Resolution resolution{terms_, functions_, {}, 0, false, {}};
    std::string out;
    resolve(pattern, &arguments, resolution, out);
    if (!resolution.errors.empty()) return fail(std::move(resolution.errors));
    return out;
}

}  // namespace quorvane_l10n_runtime::fluent::bundle
