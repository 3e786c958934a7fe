#include "Veldrin/UI/Models/Settings/GeneralSettingsModel.h"

#include "Veldrin/UI/Models/Settings/TargetVisibility.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

GeneralSettingsModel::GeneralSettingsModel(LoginItem* loginItem, KeyValueStore& defaults)
    : loginItem_(loginItem), defaults_(defaults) {}

GeneralSettingsModel::Shown GeneralSettingsModel::shown() const {
    Shown shown;
    if (loginItem_) {
        shown.hasStartup = true;
        shown.opensAtLogin = *loginItem_->isEnabled();
        shown.needsApproval = *loginItem_->needsApproval();
        shown.error = *loginItem_->error();
    }
    shown.showsInDevelopment =
        defaults_.boolValue(TargetVisibility::kShowInDevelopmentKey).value_or(false);
    return shown;
}

std::vector<Connection> GeneralSettingsModel::observe(const std::function<void()>& handler) {
    std::vector<Connection> connections;
    if (loginItem_) {
        connections.push_back(
            loginItem_->isEnabled().changed.connect([handler](bool) { handler(); }));
        connections.push_back(
            loginItem_->needsApproval().changed.connect([handler](bool) { handler(); }));
        connections.push_back(loginItem_->error().changed.connect(
            [handler](const std::optional<std::string>&) { handler(); }));
    }
    connections.push_back(defaults_.changed.connect([handler](const std::string& key) {
        if (key == TargetVisibility::kShowInDevelopmentKey) handler();
    }));
    return connections;
}

void GeneralSettingsModel::appeared() {
    if (loginItem_) loginItem_->refresh();
}

void GeneralSettingsModel::setOpensAtLogin(bool opens) {
    if (loginItem_) loginItem_->setEnabled(opens);
}

void GeneralSettingsModel::setShowsInDevelopment(bool shows) {
    defaults_.setBool(TargetVisibility::kShowInDevelopmentKey, shows);
}

}  // namespace veldrin
