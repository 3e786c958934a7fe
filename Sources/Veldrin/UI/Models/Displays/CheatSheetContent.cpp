#include "Veldrin/UI/Models/Displays/CheatSheetContent.h"

#include <algorithm>

#include "Veldrin/UI/Models/Shell/KindLabels.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

// What one layer's mapping does, or nothing.
std::string describe(const ControlEngine& engine, const EncoderMapping& mapping) {
    if (mapping.isLocked) return mapping.name.empty() ? "Reserved" : mapping.name;
    if (!mapping.isAssigned()) return {};
    if (!mapping.name.empty()) return mapping.name;
    if (const auto& label = engine.controlLabel()) return label(mapping);
    return std::string(fallbackKindLabel(mapping.kind));
}

}  // namespace

CheatSheetContent CheatSheetContent::of(const ControlEngine& engine) {
    const ControllerLayout& layout = engine.layout();
    const AppConfig& config = engine.config();
    CheatSheetContent content;
    content.controllerName = layout.deviceName;
    const int banks = std::min(layout.bankCount, AppConfig::bankCount);
    const int controls =
        std::min(layout.controlsPerBank, AppConfig::slotCount / AppConfig::bankCount);
    for (int bank = 0; bank < banks; ++bank) {
        Page page;
        page.bankName = config.bankName(bank);
        for (int control = 0; control < controls; ++control) {
            const auto slot = AppConfig::slot(bank, control);
            const EncoderMapping main = config.mapping(slot);
            Row row;
            row.control = layout.controlName(static_cast<int>(slot));
            row.main = describe(engine, main);
            // A locked control has no Shift layer.
            if (!main.isLocked) {
                row.shift = describe(engine, config.mapping(slot + AppConfig::slotCount));
            }
            if (!row.main.empty() || !row.shift.empty()) page.rows.push_back(std::move(row));
        }
        if (!page.rows.empty()) content.pages.push_back(std::move(page));
    }
    return content;
}

std::string CheatSheetContent::fileName(const std::string& controllerName) {
    std::string name = controllerName;
    std::replace(name.begin(), name.end(), '/', '-');
    return "Veldrin – " + name + ".pdf";
}

}  // namespace veldrin
