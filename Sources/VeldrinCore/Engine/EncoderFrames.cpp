#include "VeldrinCore/Engine/EncoderFrames.h"

#include <cmath>
#include <optional>

namespace veldrin {

double EncoderFrames::step(std::uint8_t raw) {
    const double r = raw;
    // Candidate index 0 is lastRaw, index i > 0 is pendingMoves[i - 1].
    const auto candidate = [&](std::size_t index) {
        return index == 0 ? lastRaw : pendingMoves[index - 1];
    };
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index <= pendingMoves.size(); ++index) {
        const double c = candidate(index);
        if (c == r) continue;
        if (!best) {
            best = index;
            continue;
        }
        const double distance = std::abs(r - c);
        const double bestDistance = std::abs(r - candidate(*best));
        // On a tie, prefer the position from which moving to `raw` continues the last
        // movement's direction.
        const bool sameDirection = (r - c > 0) == (lastDelta > 0);
        if (distance < bestDistance || (distance == bestDistance && sameDirection)) best = index;
    }
    if (!best) return 0;

    const double delta = r - candidate(*best);
    // The encoder answered from this sent position: it and every older one are used up.
    if (*best > 0) {
        pendingMoves.erase(pendingMoves.begin(),
                           pendingMoves.begin() + static_cast<std::ptrdiff_t>(*best));
    }
    lastRaw = r;
    if (delta != 0) lastDelta = delta;
    return delta;
}

void EncoderFrames::moved(std::uint8_t value) {
    if (pendingMoves.size() >= kMaxPendingMoves) pendingMoves.erase(pendingMoves.begin());
    pendingMoves.push_back(value);
}

}  // namespace veldrin
