#pragma once

namespace veldrin {

// How strongly a card shows the hardware touch, over time: the touch border eases in over
// 0.05 s when the control is touched and fades out over 0.5 s when the touch ends, each time
// starting from wherever it stood. Times are seconds on any steady clock the caller keeps.
class TouchFade {
  public:
    static constexpr double kOnSeconds = 0.05;
    static constexpr double kOffSeconds = 0.5;

    // The control is touched (or no longer touched) from `now` on; repeating the current state
    // changes nothing.
    void set(bool touched, double now);
    // 0 (no touch border) … 1 (the full touch border) at `now`.
    double strength(double now) const;
    // Whether the border has reached its end state by `now` (nothing left to animate).
    bool isSettled(double now) const;

  private:
    bool touched_ = false;
    double from_ = 0;
    double start_ = 0;
    double duration_ = 0;
};

}  // namespace veldrin
