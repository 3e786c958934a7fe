#include "Veldrin/UI/Models/Settings/ControllerChoice.h"

#include <algorithm>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

ControllerChoice::ControllerChoice(const DeviceManager& devices, const std::string& shortName) {
    // The companion plug-in has no knobs of its own to map.
    for (ControlEngine* engine : devices.available()) {
        if (!engine->layout().isPluginLink()) controllers_.push_back(engine);
    }
    if (controllers_.empty()) return;
    const auto named =
        std::find_if(controllers_.begin(), controllers_.end(),
                     [&](const ControlEngine* e) { return e->layout().shortName == shortName; });
    index_ = named == controllers_.end() ? 0 : static_cast<int>(named - controllers_.begin());
    engine_ = controllers_[static_cast<std::size_t>(index_)];
}

std::vector<std::string> ControllerChoice::titles() const {
    std::vector<std::string> titles;
    for (const ControlEngine* e : controllers_) titles.push_back(e->layout().deviceName);
    return titles;
}

std::vector<std::string> ControllerChoice::shortNames() const {
    std::vector<std::string> names;
    for (const ControlEngine* e : controllers_) names.push_back(e->layout().shortName);
    return names;
}

int ControllerChoice::bank(int stored) const {
    if (!engine_) return 0;
    return std::max(0, std::min(stored, engine_->layout().bankCount - 1));
}

std::vector<std::string> ControllerChoice::bankTitles() const {
    std::vector<std::string> titles;
    if (!engine_ || engine_->layout().bankCount < 2) return titles;
    for (int bank = 0; bank < engine_->layout().bankCount; ++bank) {
        titles.push_back(engine_->config().bankName(bank));
    }
    return titles;
}

}  // namespace veldrin
