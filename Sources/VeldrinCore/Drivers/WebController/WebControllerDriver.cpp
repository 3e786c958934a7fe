#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"

#include <string>

namespace veldrin {

WebControllerDriver::WebControllerDriver() : layout_(makeLayout()) {}

ControllerLayout WebControllerDriver::makeLayout() {
    ControllerLayout layout;
    layout.deviceName = "Web Controller";
    layout.shortName = "Web Controller";
    layout.bankCount = 4;
    layout.controlsPerBank = kFaders + kPads;
    layout.columns = 8;
    layout.configKey = "VeldrinCore.config.webController.v1";
    layout.instance = 1;
    layout.presses = PressProfile::standard();
    layout.hasSecondDisplay = false;
    std::vector<std::string> labels;
    std::vector<bool> pressable;
    for (int n = 1; n <= kFaders; ++n) {
        layout.controlKinds.push_back(ControlKind::litFader);
        labels.push_back("Fader " + std::to_string(n));
        pressable.push_back(false);
    }
    for (int n = 1; n <= kPads; ++n) {
        layout.controlKinds.push_back(ControlKind::pad);
        labels.push_back("Pad " + std::to_string(n));
        pressable.push_back(true);
    }
    layout.labels = std::move(labels);
    layout.pressable = std::move(pressable);
    return layout;
}

}  // namespace veldrin
