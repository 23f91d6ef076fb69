#pragma once

// The steps of a fuzz target: how far an input went (read, opened, rebuilt, saved and read back,
// paired or added). A target names its steps in order and marks each one an input reaches; the
// libFuzzer program drops the marks, and the replay (replay_main.cpp) counts, for each step, the
// inputs of a corpus that reached it, so that a corpus shows what its target really exercises.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz::steps {

/// The steps one input reached, by their place in the target's list.
class Reached {
public:
    template <class Step>
    void operator()(Step step) {
        bits_ |= std::uint32_t{1} << static_cast<unsigned>(step);
    }
    bool has(std::size_t step) const { return ((bits_ >> step) & 1U) != 0; }

private:
    std::uint32_t bits_ = 0;
};

/// A target as the replay runs it: the names of its steps in order (at most 32, one word each),
/// and the run of one input.
struct Target {
    std::span<const std::string_view> steps;
    void (*run)(std::span<const std::uint8_t> input, Reached& reached);
};

/// The target this program was built with.
Target target();

}  // namespace fuzz::steps

/// Defines libFuzzer's entry and `fuzz::steps::target()` over the target's list of step names and
/// its `void run(std::span<const std::uint8_t>, fuzz::steps::Reached&)`.
#define QUORVANE_FUZZ_TARGET(step_names, run_one)                                          \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {   \
        fuzz::steps::Reached reached;                                                     \
        run_one(std::span<const std::uint8_t>(data, size), reached);                      \
        return 0;                                                                         \
    }                                                                                     \
    fuzz::steps::Target fuzz::steps::target() { return {step_names, run_one}; }
