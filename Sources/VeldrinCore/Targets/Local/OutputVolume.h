#pragma once

#include <functional>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

// The sound server's default output: which device it is, and that device's volume and mute.
// Writes and reads are asynchronous; their results and the change signals arrive on the main
// loop.
class OutputVolume {
  public:
    struct Device {
        std::string id;                   // the sound server's name of the device
        std::optional<std::string> name;  // its description, when it can be read
        bool hasVolume = true;
        bool hasMute = true;
    };
    struct State {
        std::string device;
        double volume = 0;          // 0…1 (more when the server amplifies)
        std::optional<bool> muted;  // none when the device has no mute or it cannot be read
    };

    virtual ~OutputVolume() = default;

    // The current default output; none when there is none or it cannot be read.
    virtual std::optional<Device> defaultOutput() = 0;
    // Writes the mute first, then the volume, of `device`. `done` gets 0, or the server's
    // error code when the volume write was refused (the mute write's result is not reported).
    virtual void write(const std::string& device, std::optional<bool> mute,
                       std::optional<double> volume, std::function<void(int status)> done) = 0;
    // Reads the device's volume and mute; none when the volume cannot be read.
    virtual void read(const std::string& device,
                      std::function<void(std::optional<State>)> done) = 0;

    // The default output changed.
    Signal<> defaultOutputChanged;
    // The volume or mute of the device with this id changed (also after this app's writes).
    Signal<const std::string&> outputChanged;
};

}  // namespace veldrin
