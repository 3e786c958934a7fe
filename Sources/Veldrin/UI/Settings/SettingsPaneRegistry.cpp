#include "Veldrin/UI/Settings/SettingsPaneRegistry.h"

namespace veldrin {

void SettingsPaneRegistry::add(SettingsPage::Case kind, Factory factory) {
    byKind_[kind] = std::move(factory);
}

void SettingsPaneRegistry::add(ControlPage family, Factory factory) {
    byFamily_[family] = std::move(factory);
}

QWidget* SettingsPaneRegistry::make(const SettingsContext& context,
                                    const SettingsPage& page) const {
    if (const auto family = page.controlPage()) {
        if (const auto found = byFamily_.find(*family); found != byFamily_.end()) {
            return found->second(context, page);
        }
    }
    const auto found = byKind_.find(page.kind());
    return found == byKind_.end() ? nullptr : found->second(context, page);
}

}  // namespace veldrin
