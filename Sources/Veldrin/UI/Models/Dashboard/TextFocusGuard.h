#pragma once

namespace veldrin {

// Keeps text fields in a dashboard panel from taking the keyboard focus by themselves (when a
// panel opens, or the toolkit restores focus). A field may take it from a press on it, or by
// Tab, Backtab or a shortcut within 0.5 s of a key press or a press on a field; any other
// focus move into a text field is refused. Times are seconds of monotonic time.
class TextFocusGuard {
  public:
    enum class Reason { mousePress, tab, backtab, shortcut, other };
    static constexpr double kWindow = 0.5;

    void keyPressed(double now) { allowedUntil_ = now + kWindow; }
    // A left or right press. A press elsewhere than on a text field ends a running edit:
    // returns true when the caller should take the focus away from the field.
    bool pressed(bool onTextField, double now, bool textFieldHasFocus);
    bool allows(Reason reason, double now) const;

  private:
    double allowedUntil_ = -1e300;
};

}  // namespace veldrin
