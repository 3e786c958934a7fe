#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Drivers/RingBrightness.h"
#include "VeldrinCore/Drivers/SecondValue.h"

namespace veldrin {

class ControllerDriverHost;
class LPD8Hardware;
struct EncoderMapping;
struct TwisterProblem;
struct TwisterSettings;

// One controller model's driver: it reports what happens on the hardware to its host (the
// engine) as ControllerEvents, and shows what the engine asks for. The engine holds its driver
// and calls nothing else on it.
//
// Requirements with a body here are optional capabilities: their defaults make every call safe
// on a driver without that capability (value texts, meters and second values are dropped, no
// device settings, no further units). Pure virtual ones every driver implements.
//
// Feedback calls may arrive at any time after the engine exists, before `start()` and while
// the device is absent; a driver without a device drops them. Everything runs on the main
// thread.
class ControllerDriver {
  public:
    using PortMatcher = std::function<bool(const std::string& portName)>;

    virtual ~ControllerDriver() = default;
    ControllerDriver(const ControllerDriver&) = delete;
    ControllerDriver& operator=(const ControllerDriver&) = delete;

    // The engine that receives this driver's events, or null. Not owned: the engine sets it to
    // itself while it is constructed and sets it back to null in its destructor, so the
    // pointer never dangles. While it is null the driver drops hardware messages and reports
    // nothing.
    ControllerDriverHost* host() const { return host_; }
    void setHost(ControllerDriverHost* host) { host_ = host; }

    // The controller's shape, fixed for the driver's life.
    virtual const ControllerLayout& layout() const = 0;

    // Whether a MIDI port name belongs to this controller; none when the driver finds its
    // ports itself.
    virtual std::optional<PortMatcher> portMatches() const { return std::nullopt; }

    // A new, independent driver for unit `n` of the same model (its layout is
    // `layout().numbered(n)`); null when the model has a single unit.
    virtual std::unique_ptr<ControllerDriver> numbered(int n) const;

    // Start talking to the device; from then on `connectionChanged` is reported whenever the
    // device comes or goes.
    virtual void start() = 0;
    // Stop talking to the device; called once, when the app quits.
    virtual void stop() {}

    // Show `value` 0–127 on the ring of the mapping's control (its id modulo 256). `isActive`:
    // the mapping's layer is the one shown on that control.
    virtual void ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) = 0;
    virtual void setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) = 0;
    // Give the ring back its configured brightness (when the engine empties a ring).
    virtual void resetRingBrightness(const EncoderMapping& mapping) { (void)mapping; }
    // Show `value` 0–127 on the control's switch LED.
    virtual void switchLED(const EncoderMapping& mapping, std::uint8_t value) = 0;
    virtual void dimSwitchLED(const EncoderMapping& mapping) = 0;
    // Undo a darkening of that slot's switch LED.
    virtual void restoreSwitchBrightness(int slot) = 0;
    // Make the device show bank 0–3.
    virtual void selectBank(int bank) = 0;

    // Show the target's value text for the control, or clear it when none.
    virtual void valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                           bool isActive);
    // Names, mappings or the shown layer changed; a driver with screens re-reads its host.
    virtual void controlsChanged() {}

    // The device has screen meters; only then does the engine follow meter and pan sources.
    virtual bool showsMeters() const { return false; }
    virtual void meter(int slot, double left, double right);
    // A meter-view level 0–127 on the control, or none to clear it.
    virtual void meterLevel(const EncoderMapping& mapping, std::optional<std::uint8_t> level);
    virtual void secondValue(int slot, const std::optional<SecondValue>& value);

    // The device has a Shift of its own whose turns arrive as `turnedShifted`.
    virtual bool usesHardwareShift() const { return false; }
    // A ring value on the main (encoder) channel whatever layer is shown.
    virtual void ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value);
    // A ring value on the hardware-Shift channel.
    virtual void ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value);

    // Start reading the device's own settings: `settingsReadStarted`, then `settingsRead` or
    // `settingsReadFailed` follow.
    virtual void readSettings() {}
    // The conflicts between read settings and what the app needs.
    virtual std::vector<TwisterProblem> problems(const TwisterSettings& settings) const;

    // The name under which the device is paired with a description.
    virtual std::optional<std::string> pairingName() const { return std::nullopt; }
    virtual bool isPaired() const { return false; }
    virtual void setPaired(bool paired) { (void)paired; }
    // A device-specific object the UI works with (the LPD8 program editor); null for others.
    virtual std::shared_ptr<LPD8Hardware> hardware() const { return nullptr; }

  protected:
    ControllerDriver() = default;

  private:
    ControllerDriverHost* host_ = nullptr;
};

}  // namespace veldrin
