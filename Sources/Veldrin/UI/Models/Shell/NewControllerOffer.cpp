#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

NewControllerOffer::NewControllerOffer(KeyValueStore& defaults, Scheduler& scheduler,
                                       HardwareList newHardware, Signal<>& devicesChanged)
    : defaults_(defaults), scheduler_(scheduler), newHardware_(std::move(newHardware)) {
    subscription_ = devicesChanged.connect([this] {
        std::erase_if(pending_, [](const Task& task) { return !task.isActive(); });
        pending_.push_back(scheduler_.after(0, [this] { refresh(); }));
    });
    refresh();
}

NewControllerOffer::NewControllerOffer(KeyValueStore& defaults, Scheduler& scheduler,
                                       MidiEngine& midi)
    : NewControllerOffer(
          defaults, scheduler,
          [&midi] {
              std::vector<Hardware> list;
              for (const auto& unclaimed : midi.unclaimedHardware()) {
                  list.push_back({unclaimed.device, unclaimed.port});
              }
              return list;
          },
          midi.devicesChanged) {}

std::set<std::string> NewControllerOffer::dismissed() const {
    std::set<std::string> names;
    const auto text = defaults_.documentValue(kDismissedKey);
    if (!text) return names;
    const Json stored = Json::parse(*text, nullptr, false);
    if (!stored.is_array()) return names;
    for (const Json& name : stored) {
        if (!name.is_string()) return {};
        names.insert(name.get<std::string>());
    }
    return names;
}

void NewControllerOffer::remember(const std::string& name) {
    std::set<std::string> names = dismissed();
    names.insert(name);
    // A set iterates in ascending order, so the stored list is sorted.
    defaults_.setString(kDismissedKey,
                        Json(std::vector<std::string>(names.begin(), names.end())).dump());
}

void NewControllerOffer::refresh() {
    const std::set<std::string> dismissedNames = dismissed();
    const std::vector<Hardware> hardware = newHardware_();
    // A snoozed device that is no longer plugged in is forgotten, so it is offered again.
    std::erase_if(snoozed_, [&](const std::string& name) {
        return std::none_of(hardware.begin(), hardware.end(),
                            [&](const Hardware& h) { return h.device == name; });
    });
    std::vector<Device> offered;
    for (const Hardware& h : hardware) {
        if (dismissedNames.contains(h.device) || snoozed_.contains(h.device)) continue;
        offered.push_back({h.device, h.port});
    }
    devices_.set(std::move(offered));
}

void NewControllerOffer::add(const Device& device, const std::function<void()>& openAddController) {
    // A copy: `device` may be an entry of the list that the refresh replaces.
    const Device chosen = device;
    remember(chosen.name);
    refresh();
    requestedPort = chosen.port;
    if (openAddController) openAddController();
}

void NewControllerOffer::dismiss(const Device& device) {
    remember(device.name);
    refresh();
}

void NewControllerOffer::snooze(const Device& device) {
    snoozed_.insert(device.name);
    refresh();
}

std::optional<NewControllerOffer::Device> NewControllerOffer::bannerDevice(
    const std::string& dashboardConfigKey) const {
    if (devices_->empty() || dashboardConfigKey == kPluginConfigKey) return std::nullopt;
    return devices_->front();
}

std::string NewControllerOffer::bannerText(const Device& device) {
    return device.name + " is plugged in. Add it as a controller?";
}

std::string NewControllerOffer::menuTitle(const Device& device) {
    std::string name;
    for (char c : device.name) {
        name += c;
        if (c == '&') name += '&';
    }
    return "Add " + name + "…";
}

}  // namespace veldrin
