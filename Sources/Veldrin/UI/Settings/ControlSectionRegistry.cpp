#include "Veldrin/UI/Settings/ControlSectionRegistry.h"

namespace veldrin {

void ControlSectionRegistry::add(ControlPage page, Factory factory) {
    factories_[page] = std::move(factory);
}

QWidget* ControlSectionRegistry::make(const SettingsContext& context, ControlPage page) const {
    const auto found = factories_.find(page);
    return found == factories_.end() ? nullptr : found->second(context);
}

}  // namespace veldrin
