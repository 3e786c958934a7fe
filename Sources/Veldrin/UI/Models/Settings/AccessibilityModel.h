#pragma once

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class KeySender;
class Scheduler;

// The Keyboard Shortcuts page's "Sending keys" section: whether key presses may be sent to
// other apps, read when the section comes into view and again every 2.0 s while it is shown.
// Here that needs an X11 session with the XTEST extension, which no setting can grant, so the
// row only says so.
class AccessibilityModel {
  public:
    static constexpr double kRecheckInterval = 2.0;
    static constexpr const char* kHeader = "Sending keys";
    static constexpr const char* kRow = "Keys sent through XTEST";
    static constexpr const char* kAllowed = "Allowed";
    static constexpr const char* kNeedsXTest = "Needs an X11 session with the XTEST extension";

    // Without `keys` nothing can be sent: never allowed.
    AccessibilityModel(const KeySender* keys, Scheduler& scheduler);
    AccessibilityModel(const AccessibilityModel&) = delete;
    AccessibilityModel& operator=(const AccessibilityModel&) = delete;

    const Published<bool>& isAllowed() const { return isAllowed_; }
    bool isRechecking() const { return static_cast<bool>(recheck_); }

    void appeared();
    void disappeared();

  private:
    void read();

    const KeySender* keys_;
    Scheduler& scheduler_;
    Published<bool> isAllowed_{false};
    Task recheck_;
};

}  // namespace veldrin
