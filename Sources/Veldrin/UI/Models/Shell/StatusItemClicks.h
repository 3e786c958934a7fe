#pragma once

#include <optional>

namespace veldrin {

// What a click on the tray item does.
struct StatusItemClicks {
    enum class Outcome { showAppMenu, closePanel, raiseWindows, showPanel, nothing };

    struct Click {
        bool isRightButton = false;
        bool withControl = false;
    };

    struct Situation {
        bool panelShown = false;
        // The device manager's panel list is empty: every listed engine has its own window.
        bool panelDevicesEmpty = false;
        bool anyDeviceWindowShown = false;
        double now = 0;
        // When the panel last closed itself (monotonic seconds), or never.
        std::optional<double> lastAutoClose;
    };

    // A click this soon after the panel closed itself is the click that closed it.
    static constexpr double kAutoCloseGrace = 0.25;

    static Outcome outcome(const Click& click, const Situation& situation);
};

}  // namespace veldrin
