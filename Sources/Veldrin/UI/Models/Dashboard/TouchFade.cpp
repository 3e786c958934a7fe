#include "Veldrin/UI/Models/Dashboard/TouchFade.h"

#include <algorithm>

namespace veldrin {

void TouchFade::set(bool touched, double now) {
    if (touched == touched_) return;
    from_ = strength(now);
    touched_ = touched;
    start_ = now;
    duration_ = touched ? kOnSeconds : kOffSeconds;
}

double TouchFade::strength(double now) const {
    const double to = touched_ ? 1.0 : 0.0;
    if (duration_ <= 0) return to;
    const double progress = std::clamp((now - start_) / duration_, 0.0, 1.0);
    // Ease-out: quick at first, slowing towards the end.
    const double eased = 1 - (1 - progress) * (1 - progress);
    return from_ + (to - from_) * eased;
}

bool TouchFade::isSettled(double now) const {
    return duration_ <= 0 || now - start_ >= duration_;
}

}  // namespace veldrin
