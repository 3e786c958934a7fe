#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class KeyValueStore;
class MidiEngine;
class Scheduler;

// Offers MIDI hardware that no controller engine has claimed as a new controller. Devices the
// user never wants offered again are remembered across launches under
// "Veldrin.newControllersDismissed"; devices put off with "Not Now" only until they are
// unplugged or the app quits. Both lists go by the device's name, on any port. Main thread only;
// the app makes one.
class NewControllerOffer {
  public:
    static constexpr const char* kDismissedKey = "Veldrin.newControllersDismissed";
    // The companion plug-in's dashboard never shows the banner.
    static constexpr const char* kPluginConfigKey = "VeldrinCore.config.kkPlugin.v1";

    struct Device {
        std::string name;  // the MIDI device's name
        std::string port;  // the name of its input port that was found
        bool operator==(const Device&) const = default;
    };
    struct Hardware {
        std::string device;
        std::string port;
    };
    using HardwareList = std::function<std::vector<Hardware>()>;

    // `newHardware` lists the unclaimed devices in the system's source order; `devicesChanged`
    // is announced after every MIDI rescan, which refreshes the offer on the next loop turn.
    // Ends with one refresh.
    NewControllerOffer(KeyValueStore& defaults, Scheduler& scheduler, HardwareList newHardware,
                       Signal<>& devicesChanged);
    // Over the MIDI engine's unclaimed hardware and its rescans.
    NewControllerOffer(KeyValueStore& defaults, Scheduler& scheduler, MidiEngine& midi);
    NewControllerOffer(const NewControllerOffer&) = delete;
    NewControllerOffer& operator=(const NewControllerOffer&) = delete;

    // The devices offered now; announced only when the list really changed.
    const Published<std::vector<Device>>& devices() const { return devices_; }
    // The port the add-controller page is to take up; the page may clear it.
    Published<std::optional<std::string>> requestedPort;

    void refresh();
    // Accepting: never offered again, the port requested, then `openAddController` runs.
    void add(const Device& device, const std::function<void()>& openAddController);
    // "Don't Ask Again".
    void dismiss(const Device& device);
    // "Not Now": offered again once it has been unplugged and plugged in again.
    void snooze(const Device& device);

    std::set<std::string> dismissed() const;

    // The banner: shown for the first offered device, never on the plug-in's dashboard.
    std::optional<Device> bannerDevice(const std::string& dashboardConfigKey) const;
    static std::string bannerText(const Device& device);
    static constexpr const char* kDontAskAgain = "Don't Ask Again";
    static constexpr const char* kNotNow = "Not Now";
    static constexpr const char* kNotNowHelp = "Asks again when it's next plugged in";
    static constexpr const char* kAddIt = "Add It…";
    // The status item menu's entry for an offered device ("&" doubled, so it shows as typed).
    static std::string menuTitle(const Device& device);

  private:
    void remember(const std::string& name);

    KeyValueStore& defaults_;
    Scheduler& scheduler_;
    HardwareList newHardware_;
    Published<std::vector<Device>> devices_;
    std::set<std::string> snoozed_;
    std::vector<Task> pending_;
    Connection subscription_;
};

}  // namespace veldrin
