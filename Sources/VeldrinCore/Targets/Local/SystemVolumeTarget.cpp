#include "VeldrinCore/Targets/Local/SystemVolumeTarget.h"

#include <utility>

namespace veldrin {

SystemVolumeTarget::SystemVolumeTarget(OutputVolume& volume)
    : volume_(volume), lifetime_(std::make_shared<SystemVolumeTarget*>(this)) {}

SystemVolumeTarget::~SystemVolumeTarget() = default;

void SystemVolumeTarget::start() {
    defaultChanged_ = volume_.defaultOutputChanged.connect([this] { attach(); });
    attach();
}

void SystemVolumeTarget::stop() {
    detach();
    defaultChanged_.disconnect();
}

void SystemVolumeTarget::encoderChanged(double level) {
    if (device_.empty()) return;
    // Turning a muted output up unmutes it in the same write; turning it to 0 keeps the mute.
    if (level > 0 && isMuted_ == true) {
        isMuted_ = false;
        if (onIndicatorChange) onIndicatorChange(false);
        pendingMute_ = false;
    }
    pendingVolume_ = static_cast<double>(static_cast<float>(level));
    kick();
}

void SystemVolumeTarget::pushChanged(bool isPressed) {
    // Without a device, or without a known mute state (no mute on the device), a press does
    // nothing: flipping the remembered mute would light the LED for a write never made.
    if (!isPressed || device_.empty() || !isMuted_) return;
    isMuted_ = !*isMuted_;
    if (onIndicatorChange) onIndicatorChange(*isMuted_);
    pendingMute_ = *isMuted_;
    kick();
}

void SystemVolumeTarget::recall(std::optional<double> value, std::optional<bool> isOn) {
    if (device_.empty()) return;
    if (value) pendingVolume_ = static_cast<double>(static_cast<float>(*value));
    if (isOn && isMuted_ != isOn) {
        isMuted_ = isOn;
        if (onIndicatorChange) onIndicatorChange(*isOn);
        pendingMute_ = *isOn;
    }
    kick();
}

void SystemVolumeTarget::attach() {
    detach();
    const auto device = volume_.defaultOutput();
    if (!device) {
        report(TargetStatus::error("No default output device"));
        return;
    }
    if (!device->hasVolume) {
        report(TargetStatus::error(device->name.value_or("Output device") +
                                   " has no software volume"));
        return;
    }
    device_ = device->id;
    pendingVolume_.reset();
    pendingMute_.reset();
    deviceChanged_ = volume_.outputChanged.connect([this](const std::string& id) {
        if (id == device_) requestRead();
    });
    report(TargetStatus::info(device->name.value_or("Default output")));
    requestRead();
}

// A write meant for the device that was left is never sent to the next one.
void SystemVolumeTarget::detach() {
    deviceChanged_.disconnect();
    device_.clear();
    pendingVolume_.reset();
    pendingMute_.reset();
}

void SystemVolumeTarget::requestRead() {
    readRequested_ = true;
    kick();
}

void SystemVolumeTarget::kick() {
    if (isDraining_) return;
    isDraining_ = true;
    drain();
}

// One pass: the newest mute and volume are written (mute first), then the device is read when
// asked; the next pass starts once the sound server has answered, so values that arrive in the
// meantime collapse into one write.
void SystemVolumeTarget::drain() {
    for (;;) {
        auto volume = std::exchange(pendingVolume_, std::nullopt);
        auto mute = std::exchange(pendingMute_, std::nullopt);
        const bool read = std::exchange(readRequested_, false);
        if (!volume && !mute && !read) {
            isDraining_ = false;
            return;
        }
        if (device_.empty()) continue;  // nothing is attached: the values are dropped
        const std::string device = device_;
        std::weak_ptr<SystemVolumeTarget*> weak = lifetime_;
        if (volume || mute) {
            volume_.write(device, mute, volume, [weak, device, read](int status) {
                const auto alive = weak.lock();
                if (!alive) return;
                SystemVolumeTarget& self = **alive;
                if (status != 0) {
                    self.report(TargetStatus::error("Output device rejected volume change (" +
                                                    std::to_string(status) + ")"));
                }
                self.readIfRequested(device, read);
            });
        } else {
            readIfRequested(device, read);
        }
        return;
    }
}

void SystemVolumeTarget::readIfRequested(const std::string& device, bool readRequested) {
    if (!readRequested) {
        drain();
        return;
    }
    std::weak_ptr<SystemVolumeTarget*> weak = lifetime_;
    volume_.read(device, [weak](std::optional<OutputVolume::State> state) {
        const auto alive = weak.lock();
        if (!alive) return;
        SystemVolumeTarget& self = **alive;
        if (state) self.apply(*state);
        self.drain();
    });
}

// A state of a device that was left since the read began is ignored.
void SystemVolumeTarget::apply(const OutputVolume::State& state) {
    if (state.device != device_) return;
    isMuted_ = state.muted;
    if (isMuted_ && onIndicatorChange) onIndicatorChange(*isMuted_);
    if (onExternalChange) onExternalChange(state.volume);
}

void SystemVolumeTarget::report(std::optional<TargetStatus> status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

}  // namespace veldrin
