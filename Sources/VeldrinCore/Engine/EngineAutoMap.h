#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/HueLightMapping.h"
#include "VeldrinCore/Targets/UA/UAChannelMapping.h"

namespace veldrin {

class ControllerDriver;

// Auto Map: filling a bank in one go with UA Console channels, Hue lights, OBS scenes, Smart
// Controls or one of the Ableton Live layouts, and clearing what such a mapping did not use.
//
// Each mapping operation builds a fresh mapping per slot (the control's hardware numbers and
// some of its looks carried over), assigns the whole configuration at once (one undoable
// change) and returns the slots it wrote in order, slot + 256 for a Shift-layer placement.
// The placement operations only read: the screens use them to preview. UA, Hue and OBS
// mappings and the clearing never change a locked control; Smart Controls and Live write any.
class EngineAutoMap {
  public:
    // Smart Controls are sent on MIDI channel 16 from controller number 102 up.
    static constexpr std::int64_t smartControlChannel = 16;
    static constexpr std::int64_t smartControlFirstCC = 102;
    // The turn a UA channel gets when it lacks the requested one.
    static constexpr const char* kFallbackUATurn = "FaderLevelTapered";

    struct KnobChannel {
        std::int64_t slot = 0;
        UAChannel channel;
        bool operator==(const KnobChannel&) const = default;
    };
    struct HuePlacement {
        std::int64_t id = 0;  // the slot, or slot + 256 on the Shift layer
        std::string resource;
        HueControl control = HueControl::brightness;
        bool operator==(const HuePlacement&) const = default;
    };

    struct Uses {
        EngineConfigSource& configSource;
        const ControllerDriver& driver;
    };

    explicit EngineAutoMap(Uses uses) : uses_(std::move(uses)) {}

    // UA Console: the unlocked controls from `startKnob` on, one channel each.
    std::vector<KnobChannel> knobs(const UAChannelMapping& request) const;
    std::vector<std::int64_t> mapUAChannels(const UAChannelMapping& request);
    // Whether `channel` has the UA control `name`: a send ("sends/<n>/…") only when n is one
    // of the channel's sends; any other name is taken as present.
    static bool hasControl(const std::string& name, const UAChannel& channel);

    // Hue: one resource per column of non-pad controls, its controls top to bottom, then on
    // the Shift layer of the same column; further resources on the next banks.
    std::vector<HuePlacement> slots(const HueLightMapping& request) const;
    std::vector<std::int64_t> mapHueLights(const HueLightMapping& request);

    // Runs of non-pad controls from `first` in control order (locked ones included).
    std::vector<std::int64_t> smartControlSlots(int bank, int first, int count) const;
    std::vector<std::int64_t> mapSmartControls(int bank, int first, int count);
    std::vector<std::int64_t> mapLiveParameters(int bank, int first, int count);
    // Three rows of eight box tracks (volume/mute, pan/solo, send A/select); the Shift layers
    // of the first four pressable controls page and move Live's box.
    std::vector<std::int64_t> mapLiveMixer(int bank);
    // Eight page parameters of the selected device, then track and device navigation.
    std::vector<std::int64_t> mapLiveDevicePages(int bank);

    // OBS: the pads row by row when the bank has any, else the pressable controls; unlocked
    // ones only.
    std::vector<std::int64_t> sceneSlots(int bank, int count) const;
    std::vector<std::int64_t> mapOBSScenes(const std::vector<std::string>& scenes, int bank);

    // Resets every unlocked control of `banks` except the slots in `keeping`: the main layer
    // keeps only its hardware numbers, the Shift layer becomes its factory mapping.
    void clearControls(const std::set<std::int64_t>& banks, const std::set<std::int64_t>& keeping);
    // After an Auto Map that wrote `mapped`: clears the rest of the banks it touched, and the
    // Shift layers of the mapped controls that the mapping left as they were in `before`.
    void clearRest(const std::vector<std::int64_t>& mapped, const AppConfig& before);

  private:
    // The controls of a bank that exist on the controller (at most 64).
    int controlCount() const;
    bool isValidBank(int bank) const;
    bool isLocked(std::int64_t slot) const;
    // The controls of each grid column, top to bottom, pads left out; empty columns dropped.
    std::vector<std::vector<int>> padlessColumns() const;
    // The controls of the grid row by row, each row from left to right.
    std::vector<int> controlsByRow() const;

    Uses uses_;
};

}  // namespace veldrin
