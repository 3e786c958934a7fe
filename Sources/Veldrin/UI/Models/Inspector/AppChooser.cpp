#include "Veldrin/UI/Models/Inspector/AppChooser.h"

#include <utility>

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

std::string withoutAppSuffix(std::string name) {
    constexpr std::string_view kSuffix = ".app";
    for (auto found = name.find(kSuffix); found != std::string::npos; found = name.find(kSuffix)) {
        name.erase(found, kSuffix.size());
    }
    return name;
}

AppChooser::AppChooser(const Workspace& workspace, std::string bundleID)
    : workspace_(workspace), bundleID_(std::move(bundleID)) {}

// Identifiers from another computer's files name a few apps by their macOS identifier.
std::string AppChooser::lookupID() const {
    return KnobIcons::desktopFileID(bundleID_);
}

std::optional<std::string> AppChooser::appName() const {
    if (bundleID_.empty()) return std::nullopt;
    const auto name = workspace_.applicationName(lookupID());
    if (!name) return std::nullopt;
    return withoutAppSuffix(*name);
}

std::optional<std::string> AppChooser::appIcon() const {
    if (bundleID_.empty()) return std::nullopt;
    return workspace_.applicationIcon(lookupID());
}

bool AppChooser::isMissing() const {
    return !bundleID_.empty() && !appName();
}

std::string AppChooser::buttonTitle() const {
    return bundleID_.empty() ? kChoose : kChange;
}

}  // namespace veldrin
