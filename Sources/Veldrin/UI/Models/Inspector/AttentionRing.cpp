#include "Veldrin/UI/Models/Inspector/AttentionRing.h"

#include <algorithm>

namespace veldrin {

AttentionRing::Look AttentionRing::look(double presence) {
    const double p = std::clamp(presence, 0.0, 1.0);
    return {kFillOpacity * p, kStrokeOpacity * p};
}

}  // namespace veldrin
