#include "Veldrin/UI/Models/Inspector/AppChooserPanel.h"

#include <algorithm>

#include "Veldrin/UI/Models/Inspector/AppChooser.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

AppChooserPanel::AppChooserPanel(const Workspace& workspace) {
    for (const auto& app : workspace.installedApplications()) {
        rows_.push_back({app.identifier, withoutAppSuffix(app.name), app.icon});
    }
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        const auto order = text::localizedStandardCompare(a.name, b.name);
        return order != 0 ? order < 0 : a.identifier < b.identifier;
    });
}

void AppChooserPanel::choose(std::size_t index,
                             const std::function<void(const std::string&)>& onChoose) const {
    if (index >= rows_.size() || !onChoose) return;
    onChoose(rows_[index].identifier);
}

}  // namespace veldrin
