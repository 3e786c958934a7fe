#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControllerDriver;
class KeyValueStore;
class LayerFeedback;
class UIRefresh;

// Which layer each slot shows, what happens at the moment a slot changes layer, and the ring
// helpers shared by the other parts (brightness, empty ring, parked wheel encoder).
class EngineLayers {
  public:
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        LayerFeedback& layerFeedback;
        UIRefresh& uiRefresh;
        const Published<bool>& ledTestEnabled;
        const KeyValueStore& defaults;
    };

    explicit EngineLayers(Uses uses) : uses_(std::move(uses)) {}

    // Shift latched for the whole controller. Setting it only moves the layer ids; EngineBanks
    // brings the controls to their new layers.
    bool isShifted() const { return *isShifted_; }
    const Published<bool>& shifted() const { return isShifted_; }
    void setShifted(bool on) { isShifted_ = on; }

    // The controller's own Shift holds slot `slot` on its Shift layer.
    void setDeviceShifted(int slot, bool isOn);
    bool isDeviceShifted(int slot) const { return deviceShifted_.contains(slot); }
    // A held push previews the slot's other layer; `endPreview` gives whether one was shown.
    void startPreview(int slot) { previews_.insert(slot); }
    bool endPreview(int slot) { return previews_.erase(slot) > 0; }
    bool isPreviewing(int slot) const { return previews_.contains(slot); }

    // The layer id slot `slot` acts on: slot + 256 while the slot is shifted (latched or
    // device Shift, inverted by a held push's preview) and has a Shift layer of its own.
    int activeID(int slot) const;
    // The same rule against another configuration's Shift layers.
    int activeID(int slot, const AppConfig& config) const;
    bool isActive(const EncoderMapping& mapping) const;
    std::vector<EncoderMapping> activeMappings() const;

    void applyRingBrightness(const EncoderMapping& mapping);
    void emptyRing(const EncoderMapping& mapping, bool resettingBrightness);
    // Sets a wheel's encoder with a ring to the middle; false when `id` has no such ring.
    bool parkWheelEncoder(int id);

    // The meter source id of an OBS or Live mapping that shows a level; none for any other.
    static std::optional<std::string> obsMeterSource(const EncoderMapping& mapping);
    static std::optional<std::string> liveMeterSource(const EncoderMapping& mapping);
    // Slot → meter source id of every active mapping that can show a level.
    std::map<int, std::string> meterableChannels() const;

  private:
    Uses uses_;
    Published<bool> isShifted_{false};
    std::set<int> previews_;
    std::set<int> deviceShifted_;
};

}  // namespace veldrin
