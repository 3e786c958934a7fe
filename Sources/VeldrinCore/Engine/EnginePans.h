#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Drivers/SecondValue.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/EngineLifetime.h"
#include "VeldrinCore/Engine/PanState.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"

namespace veldrin {

class Clock;
class ControllerDriver;
class EngineLayers;
struct EngineServices;
class LayerFeedback;

// Second values: what a control with a screen shows beside its main value, either the value
// of its other layer or the pan of its UA Console channel, followed live from the mixer. The
// control's second control steps whichever of the two is shown, including the stereo pan of
// a channel pair.
class EnginePans {
  public:
    // Where a slot's second value comes from.
    enum class SecondSource { channelPan, shiftLayer };

    // What the pans read and show. The bank and the touch and step of a turned control belong
    // to parts above this one and are reached through the hooks.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        EngineLayers& layers;
        const Published<MIDIConnectionState>& connection;
        bool connectsToHardware;
        const Clock& clock;
        EngineLifetime lifetime;
        // The value sources; each may be absent.
        const EngineServices& services;
        std::function<int()> shownBank;
        std::function<void(int slot)> markTouched;
        std::function<void(int layer, double delta)> step;
    };

    explicit EnginePans(Uses uses) : uses_(std::move(uses)) {}

    std::optional<SecondSource> secondSource(int slot) const;
    std::optional<SecondValue> secondValue(int slot) const;

    // Recomputes the shown bank's followed channels; the mixer subscriptions are replaced only
    // when the slots or their channels changed.
    void updatePanChannels();
    // One report from the mixer for `channel` + "/" + `property` ("Pan", "Pan2", "Stereo").
    void panChanged(int slot, const std::string& channel, const std::string& property,
                    const Json& value);
    // One step of the slot's second control, in the controller's step units (127 for the
    // whole range).
    void steppedSecond(int slot, double delta);

    // Slot → UA Console channel path of the shown bank's followed pans.
    const std::map<int, std::string>& panChannels() const { return channels_; }
    // The pan followed for `slot`; none when the slot's channel is not followed.
    const PanState* pan(int slot) const;

  private:
    int otherLayer(int slot) const;
    void sendSecondValue(int slot);
    void stepPan(int slot, double delta);
    const std::string& panPath(const std::string& channel, const char* property);

    Uses uses_;
    // The shown bank's UA Console channels (slot → channel path), their pans and the mixer
    // subscriptions made for exactly that map.
    std::map<int, std::string> channels_;
    std::map<int, PanState> pans_;
    std::vector<Connection> subscriptions_;
    // Reused for the paths a step sets, so steady stepping builds no new strings.
    std::string pathBuffer_;
};

}  // namespace veldrin
