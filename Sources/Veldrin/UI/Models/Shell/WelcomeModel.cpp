#include "Veldrin/UI/Models/Shell/WelcomeModel.h"

#include <memory>
#include <optional>

#include "Veldrin/UI/Models/Dashboard/UAMapOffer.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/KeySender.h"

namespace veldrin {

WelcomeModel::WelcomeModel(DeviceManager& devices, KeyValueStore& defaults, Scheduler& scheduler,
                           const KeySender& keys)
    : devices_(devices),
      defaults_(defaults),
      scheduler_(scheduler),
      keys_(keys),
      accessibilityAllowed_(keys.isTrusted()) {
    for (ControlEngine* engine : *devices_.engines()) {
        if (isListed(*engine)) supported_.push_back(engine->layout().deviceName);
    }
    // Each engine's connection, repeated values dropped; the current value counts too. The
    // list is rebuilt on the next turn of the loop. Engines added later do not trigger it.
    for (ControlEngine* engine : *devices_.engines()) {
        auto last = std::make_shared<std::optional<bool>>();
        auto connectionChanged = [this, last](const MIDIConnectionState& state) {
            if (*last == state.isConnected()) return;
            *last = state.isConnected();
            std::erase_if(pending_, [](const Task& task) { return !task.isActive(); });
            pending_.push_back(scheduler_.after(0, [this] { refresh(); }));
        };
        connectionChanged(*engine->connection());
        subscriptions_.push_back(engine->connection().changed.connect(connectionChanged));
    }
}

bool WelcomeModel::isFirstRun(const KeyValueStore& defaults) {
    if (defaults.boolValue(kShownKey).value_or(false)) return false;
    return !defaults.contains(std::string(AppConfig::twisterDefaultsKey));
}

bool WelcomeModel::opensAtLaunch(bool wasFirstRun, const KeyValueStore& defaults) {
    return wasFirstRun || defaults.boolValue(kShowWelcomeKey).value_or(false);
}

void WelcomeModel::noteShown() {
    defaults_.setBool(kShownKey, true);
}

bool WelcomeModel::isListed(const ControlEngine& engine) {
    return engine.layout().configKey != kPluginConfigKey;
}

void WelcomeModel::refresh() {
    std::vector<std::string> names;
    for (ControlEngine* engine : *devices_.engines()) {
        if (isListed(*engine) && engine->isConnected()) {
            names.push_back(engine->layout().deviceName);
        }
    }
    connected_ = std::move(names);
    accessibilityAllowed_ = keys_.isTrusted();
}

void WelcomeModel::requestAccessibility() {
    defaults_.setBool(kAccessibilityPromptedKey, true);
    accessibilityAllowed_ = keys_.isTrusted();
    poll_.cancel();
    if (!*accessibilityAllowed_) {
        poll_ = scheduler_.every(kPollInterval, [this] { pollAccessibility(); });
    }
}

void WelcomeModel::pollAccessibility() {
    accessibilityAllowed_ = keys_.isTrusted();
    if (*accessibilityAllowed_) poll_.cancel();
}

bool WelcomeModel::showsUARow(std::size_t uaChannelCount) const {
    return !defaults_.boolValue(UAMapOffer::kDismissedKey).value_or(false) && uaChannelCount > 0 &&
           !UAMapOffer::usesUA(devices_);
}

std::string WelcomeModel::worksWith(const std::vector<std::string>& supported,
                                    const ListJoiner& join) {
    return "Works with the " + join(supported) + ".";
}

std::vector<std::string> WelcomeModel::stepOneLines(const ListJoiner& join) const {
    if (connected_->empty()) return {kWaiting, worksWith(supported_, join)};
    std::vector<std::string> lines;
    for (const std::string& name : *connected_) lines.push_back(connectedLine(name));
    return lines;
}

}  // namespace veldrin
