#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace veldrin {

// One conflict between the Twister's own settings and what this program needs of them. A
// list of problems keeps the order in which they were found; problems have no order of their
// own.
struct TwisterProblem {
    std::optional<int> slot;  // the knob concerned; absent for the global settings
    std::string text;         // the sentence shown to the user

    friend bool operator==(const TwisterProblem&, const TwisterProblem&) = default;
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::TwisterProblem> {
    std::size_t operator()(const veldrin::TwisterProblem& problem) const noexcept;
};
