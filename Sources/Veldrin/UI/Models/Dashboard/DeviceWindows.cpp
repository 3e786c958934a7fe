#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

std::string DeviceWindows::openKey(const std::string& shortName) {
    return "window." + shortName + ".open";
}

void DeviceWindows::setOpen(const ControlEngine& engine, bool isOpen) {
    setOpen(engine.layout().shortName, isOpen);
}

void DeviceWindows::setOpen(const std::string& shortName, bool isOpen) {
    std::set<std::string> names = *open_;
    if (isOpen)
        names.insert(shortName);
    else
        names.erase(shortName);
    open_ = std::move(names);
    defaults_.setBool(openKey(shortName), isOpen);
}

bool DeviceWindows::wasOpen(const std::string& shortName) const {
    return defaults_.boolValue(openKey(shortName)).value_or(false);
}

}  // namespace veldrin
