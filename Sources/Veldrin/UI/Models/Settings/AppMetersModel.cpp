#include "Veldrin/UI/Models/Settings/AppMetersModel.h"

#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"

namespace veldrin {

AppMetersModel::AppMetersModel(KeyValueStore& defaults, AppAudioMeter* meter, Scheduler& scheduler,
                               PermissionSource permission)
    : defaults_(defaults),
      meter_(meter),
      scheduler_(scheduler),
      permission_(std::move(permission)) {
    readPreference();
    preferenceWatch_ = defaults_.changed.connect([this](const std::string& key) {
        if (key != AppAudioMeter::kEnabledKey) return;
        readPreference();
        followPermission();
    });
}

void AppMetersModel::setOn(bool on) {
    defaults_.setBool(AppAudioMeter::kEnabledKey, on);
    if (meter_) meter_->setEnabled(on);
}

void AppMetersModel::appeared() {
    isShown_ = true;
    followPermission();
}

void AppMetersModel::disappeared() {
    isShown_ = false;
    followPermission();
}

void AppMetersModel::readPreference() {
    isOn_ = defaults_.boolValue(AppAudioMeter::kEnabledKey).value_or(false);
}

// The warning exists only while the meters are on; it is read when it comes into view and
// every 2.0 s after that while the page is shown.
void AppMetersModel::followPermission() {
    const bool wanted = isShown_ && *isOn_ && permission_;
    if (!wanted) {
        recheck_.cancel();
        showsWarning_ = false;
        return;
    }
    if (recheck_) return;
    readPermission();
    recheck_ = scheduler_.every(kRecheckInterval, [this] { readPermission(); });
}

void AppMetersModel::readPermission() {
    showsWarning_ = permission_() == Permission::denied;
}

}  // namespace veldrin
