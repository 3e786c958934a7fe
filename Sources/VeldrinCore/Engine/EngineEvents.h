#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "VeldrinCore/Drivers/ControlDisplay.h"
#include "VeldrinCore/Drivers/ControllerButtonPress.h"
#include "VeldrinCore/Drivers/ControllerEvent.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Engine/LearnableButton.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin {

class ControllerDriver;
class EngineActions;
class EngineBanks;
class EngineFeedback;
class EngineLayers;
class EngineMeters;
class EnginePans;
class EnginePushes;
class EngineTurns;
class EngineTwisterSettings;
class LastMIDIMessage;
class LayerFeedback;
struct ShiftButton;

// The single entry of a driver's events, and the other small entries drivers, web pages and
// other engines call.
class EngineEvents {
  public:
    // Everything a driver event, a web page or a learned button reaches.
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        const LayerFeedback& layerFeedback;
        EngineLayers& layers;
        const Published<bool>& ledTestEnabled;
        bool connectsToHardware;
        EngineActions& actions;
        EngineBanks& banks;
        EngineFeedback& feedback;
        EngineMeters& meters;
        EnginePans& pans;
        EnginePushes& pushes;
        EngineTurns& turns;
        EngineTwisterSettings& twister;
        // The controller's connection as the driver last reported it, kept here.
        Published<MIDIConnectionState>& connection;
        Published<std::optional<LearnableButton>>& learningButton;
        // The application's automatic label of controls without a name of their own.
        const std::function<std::string(const EncoderMapping&)>& controlLabel;
        LastMIDIMessage& lastMessage;
    };

    explicit EngineEvents(Uses uses) : uses_(std::move(uses)) {}

    // The controller's connection as the driver last reported it.
    const Published<MIDIConnectionState>& connection() const { return uses_.connection; }
    // The driver's note about the device (a firmware hint, a pairing state); none when none.
    const Published<std::optional<std::string>>& deviceNote() const { return deviceNote_; }

    void controllerDidSend(const ControllerEvent& event);
    // What the slot's shown layer displays; a slot outside 0–255 describes an empty control.
    ControlDisplay controlDisplay(int slot) const;
    // The learned Shift and meter buttons; true when the press was taken here.
    bool handleShiftButton(const ControllerButtonPress& press);

    // The web controller page: a press, a turn to `value` 0…1, the page opening or closing.
    void touch(int slot, bool isOn);
    void touch(int slot, double value);
    void setWebControllerOpen(bool isOpen);

  private:
    void keepLastMessage(std::string_view text);
    void connectionChanged(const MIDIConnectionState& state);
    void note(const std::optional<std::string>& text);
    void pushed(int slot, bool isOn, bool onShiftPage);
    void deviceShifted(const std::set<int>& slots, bool isOn);
    void soloPressed(int slot);
    bool learn(const ControllerButtonPress& press);
    bool matches(const std::optional<ShiftButton>& button,
                 const ControllerButtonPress& press) const;

    Uses uses_;
    Published<std::optional<std::string>> deviceNote_;
};

}  // namespace veldrin
