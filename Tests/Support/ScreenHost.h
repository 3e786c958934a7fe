#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Support/RecordingHost.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::test {

// A driver's host for drivers with screens: each slot shows what the test put in `displays`
// (else its factory mapping and nothing more), a wheel may be open, and every event is kept as
// a line. Lines are RecordingHost's, plus "note <text>" / "note none", "steppedSecond 5 -1",
// "solo 5" and "toggleShift".
class ScreenHost : public ControllerDriverHost {
  public:
    AppConfig configValue;
    std::map<int, ControlDisplay> displays;
    std::optional<int> openWheel;

    // A shown control on `slot`: assigned (kind `kind`), named, with a value.
    ControlDisplay& show(int slot, std::string name, std::optional<std::uint8_t> value = {},
                         TargetKind kind = TargetKind::hueLight) {
        ControlDisplay& d = displays[slot];
        d.mapping = EncoderMapping::factoryDefault(slot);
        d.mapping.kind = kind;
        d.name = std::move(name);
        d.value = value;
        return d;
    }

    std::vector<std::string> takeEvents() { return std::exchange(events_, {}); }

    const AppConfig& config() const override { return configValue; }
    ControlDisplay controlDisplay(int slot) const override {
        if (const auto found = displays.find(slot); found != displays.end()) return found->second;
        return ControlDisplay{.mapping = EncoderMapping::factoryDefault(slot)};
    }
    bool handleShiftButton(const ControllerButtonPress&) override { return false; }
    std::optional<int> openWheelID() const override { return openWheel; }

    void controllerDidSend(const ControllerEvent& event) override {
        using E = ControllerEvent;
        if (const auto* note = event.as<E::Note>()) {
            events_.push_back("note " + note->text.value_or("none"));
        } else if (const auto* second = event.as<E::SteppedSecond>()) {
            std::ostringstream line;
            line << "steppedSecond " << second->slot << " " << second->delta;
            events_.push_back(line.str());
        } else if (const auto* solo = event.as<E::SoloPressed>()) {
            events_.push_back("solo " + std::to_string(solo->slot));
        } else if (event.as<E::ToggleShift>()) {
            events_.push_back("toggleShift");
        } else {
            lines_.controllerDidSend(event);
            for (auto& line : lines_.takeEvents()) events_.push_back(std::move(line));
        }
    }

  private:
    RecordingHost lines_;
    std::vector<std::string> events_;
};

}  // namespace veldrin::test
