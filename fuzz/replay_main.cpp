// Runs a fuzz target over the files of its corpus without libFuzzer, so that an ordinary
// (sanitized) build replays every committed input as a test, and counts how far the inputs go.
//
//   REPLAY [-max_len=N] [--steps] [--least=STEP:COUNT ...] FILE_OR_FOLDER...
//
// A folder's files, those of its subfolders included as libFuzzer reads them, run in the order of
// their paths; a file there that is no seed (a README, a Markdown note, a hidden file, all of
// which libFuzzer would take for inputs) fails the replay. -max_len=N, the length the target's
// fuzzing commands give libFuzzer, refuses an input longer than N: libFuzzer would cut it, and the
// seed would not be the input it was kept for. --steps prints, after the number of inputs, one
// line per step of the target ("STEP COUNT"): how many inputs reached it. --least=STEP:COUNT fails
// the replay when fewer than COUNT inputs reached STEP, so that seeds kept to reach a step go on
// reaching it. Exit status 0, or 1 with the reason on standard error.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "steps.hpp"

namespace {

struct Least {
    std::size_t step;
    std::size_t count;
};

std::optional<std::size_t> number(std::string_view text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::size_t> step_named(std::string_view name, const fuzz::steps::Target& target) {
    const auto found = std::find(target.steps.begin(), target.steps.end(), name);
    if (found == target.steps.end()) return std::nullopt;
    return static_cast<std::size_t>(found - target.steps.begin());
}

std::optional<std::vector<char>> contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<char>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A file that a seed folder must not hold: a note about the seeds, or a hidden file.
bool no_seed(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with('.') || name.starts_with("README") || file.extension() == ".md";
}

int usage(std::string_view problem) {
    std::cerr << problem << "\nusage: replay [-max_len=N] [--steps] [--least=STEP:COUNT ...] FILE_OR_FOLDER...\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const fuzz::steps::Target target = fuzz::steps::target();
    std::optional<std::size_t> max_len;
    bool print_steps = false;
    std::vector<Least> least;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("-max_len=")) {
            max_len = number(argument.substr(9));
            if (!max_len) return usage("-max_len needs a number");
        } else if (argument == "--steps") {
            print_steps = true;
        } else if (argument.starts_with("--least=")) {
            const std::string_view given = argument.substr(8);
            const std::size_t colon = given.rfind(':');
            const auto step = step_named(given.substr(0, std::min(colon, given.size())), target);
            const auto count = colon == std::string_view::npos ? std::nullopt : number(given.substr(colon + 1));
            if (!step || !count) return usage("--least needs a step of the target and a count: " + std::string(given));
            least.push_back({*step, *count});
        } else {
            paths.emplace_back(argument);
        }
    }

    std::size_t inputs = 0;
    std::vector<std::size_t> counts(target.steps.size(), 0);
    for (const auto& path : paths) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (!entry.is_regular_file()) continue;
                if (no_seed(entry.path())) {
                    std::cerr << entry.path() << " is no seed: keep it out of the seed folder " << path << '\n';
                    return 1;
                }
                files.push_back(entry.path());
            }
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(path);
        }
        for (const auto& file : files) {
            const auto bytes = contents(file);
            if (!bytes) {
                std::cerr << "cannot read " << file << '\n';
                return 1;
            }
            if (max_len && bytes->size() > *max_len) {
                std::cerr << file << " has " << bytes->size() << " bytes, more than -max_len=" << *max_len
                          << ": libFuzzer would cut it\n";
                return 1;
            }
            fuzz::steps::Reached reached;
            target.run({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, reached);
            for (std::size_t step = 0; step < counts.size(); ++step)
                if (reached.has(step)) ++counts[step];
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::cerr << "no inputs\n";
        return 1;
    }
    std::cout << "replayed " << inputs << " inputs\n";
    if (print_steps)
        for (std::size_t step = 0; step < counts.size(); ++step)
            std::cout << target.steps[step] << ' ' << counts[step] << '\n';
    bool enough = true;
    for (const Least& wanted : least) {
        if (counts[wanted.step] >= wanted.count) continue;
        std::cerr << counts[wanted.step] << " inputs reached " << target.steps[wanted.step] << ", fewer than "
                  << wanted.count << '\n';
        enough = false;
    }
    return enough ? 0 : 1;
}
