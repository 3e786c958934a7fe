#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Engine/EngineConfigSource.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin {

class ControllerDriver;
class EngineFeedback;
class LPD8Hardware;

// What the controller settings screens ask of the engine beyond the control path: the
// description the driver was built from, the driver's pairing choice and LPD8 program editor,
// carrying mappings along when a described
// controller's controls are re-numbered, and writing UA Midi Control preset entries into the
// mappings whose MIDI numbers match. Each change is one configuration change.
class EngineControlMoves {
  public:
    struct Uses {
        EngineConfigSource& configSource;
        ControllerDriver& driver;
        Signal<>& changed;
        EngineFeedback& feedback;
        // Moves what the engine keeps besides its configuration (setups, scenes): given, for
        // every main-layer slot, the slot whose contents it takes, or none.
        std::function<void(const std::vector<std::optional<int>>& sources)> moveStored = {};
    };

    explicit EngineControlMoves(Uses uses) : uses_(std::move(uses)) {}

    // `moves[c]` is the position (0–63) that the control now at position c had before, or
    // none for a new control; positions past the end count as none. Every bank moves alike;
    // a control without a former position gets its factory mappings on both layers. The
    // setups and scenes move alike.
    void moveControls(const std::vector<std::optional<int>>& moves);
    // For every main-layer slot, the slot whose mappings it takes under `moves`, or none.
    static std::vector<std::optional<int>> slotSources(
        const std::vector<std::optional<int>>& moves);

    // Writes each entry as a UA Console assignment into the first main-layer mapping not yet
    // written whose encoder number, else push number, equals the entry's; an entry without
    // such a mapping is dropped. Returns the slots written, in order.
    std::vector<std::int64_t> importUAMidiControl(
        const std::vector<UAMidiControlImport::Entry>& entries);

    // The description a described controller's driver was built from (its form without
    // pairs) and the file it was loaded from, when it came from one.
    struct Description {
        const DeviceProfile& profile;
        std::optional<std::string> file;
    };
    // None for a controller with a built-in driver.
    std::optional<Description> deviceDescription() const;
    // A description saved over this controller's own since launch, whose order the mappings
    // were moved to; the driver goes on with the one it was built from until the next launch,
    // so a later edit must start from this one.
    void setSavedDescription(DeviceProfile description) {
        savedDescription_ = std::move(description);
    }
    const std::optional<DeviceProfile>& savedDescription() const { return savedDescription_; }
    // The user's own description file when it is used in place of a built-in description of
    // the same controller; none otherwise.
    std::optional<std::string> descriptionReplacingBuiltIn() const;

    // The driver's LPD8 program editor; null for other drivers.
    std::shared_ptr<LPD8Hardware> lpd8Hardware() const;
    // The name of the driver's pairing choice; none when the controller cannot be paired.
    std::optional<std::string> pairingName() const;
    bool isPaired() const;
    // Switches between the paired and the separate form of the controller's description.
    void setPaired(bool paired);

  private:
    Uses uses_;
    std::optional<DeviceProfile> savedDescription_;
};

}  // namespace veldrin
