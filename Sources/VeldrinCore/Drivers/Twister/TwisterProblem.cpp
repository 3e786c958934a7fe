#include "VeldrinCore/Drivers/Twister/TwisterProblem.h"

#include "VeldrinCore/Foundation/Hashing.h"

std::size_t std::hash<veldrin::TwisterProblem>::operator()(
    const veldrin::TwisterProblem& problem) const noexcept {
    std::size_t seed = 0;
    veldrin::hashCombine(seed, problem.slot);
    veldrin::hashCombine(seed, problem.text);
    return seed;
}
