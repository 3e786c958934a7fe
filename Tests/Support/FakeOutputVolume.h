#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Targets/Local/OutputVolume.h"

namespace veldrin::test {

// A sound server whose answers the test releases: writes and reads wait in `pending` until
// `answerNext` (or `answerAll`) runs them against the stored devices. Every request is logged
// in `calls` as "write <device> mute=<0|1> volume=<v>" or "read <device>".
class FakeOutputVolume : public OutputVolume {
  public:
    struct FakeDevice {
        Device device;
        double volume = 0.5;
        bool muted = false;
        int refuseVolumeWith = 0;  // a non-zero code refuses volume writes
    };

    std::optional<Device> defaultOutput() override {
        for (const auto& d : devices) {
            if (d.device.id == defaultID) return d.device;
        }
        return std::nullopt;
    }
    void write(const std::string& device, std::optional<bool> mute, std::optional<double> volume,
               std::function<void(int)> done) override {
        std::string call = "write " + device;
        if (mute) call += std::string(" mute=") + (*mute ? "1" : "0");
        if (volume) call += " volume=" + format(*volume);
        calls.push_back(call);
        pending.push_back([this, device, mute, volume, done] {
            FakeDevice* d = find(device);
            int status = 0;
            if (d && mute) d->muted = *mute;
            if (d && volume) {
                status = d->refuseVolumeWith;
                if (status == 0) d->volume = *volume;
            }
            done(status);
        });
    }
    void read(const std::string& device, std::function<void(std::optional<State>)> done) override {
        calls.push_back("read " + device);
        pending.push_back([this, device, done] {
            FakeDevice* d = find(device);
            if (!d) return done(std::nullopt);
            std::optional<bool> muted;
            if (d->device.hasMute) muted = d->muted;
            done(State{device, d->volume, muted});
        });
    }

    void answerNext() {
        if (pending.empty()) return;
        auto next = std::move(pending.front());
        pending.erase(pending.begin());
        next();
    }
    void answerAll() {
        while (!pending.empty()) answerNext();
    }
    FakeDevice* find(const std::string& id) {
        for (auto& d : devices) {
            if (d.device.id == id) return &d;
        }
        return nullptr;
    }
    static std::string format(double value) {
        std::string text = std::to_string(value);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }

    std::vector<FakeDevice> devices;
    std::string defaultID;
    std::vector<std::string> calls;
    std::vector<std::function<void()>> pending;
};

}  // namespace veldrin::test
