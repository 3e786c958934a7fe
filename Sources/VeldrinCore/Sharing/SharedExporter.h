#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Sharing/SharedControl.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Targets/Hue/HueResource.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class AutoMapSources;
class ControlEngine;
struct DeviceProfile;

// Makes the shared files of one controller engine: a controller file of a described
// controller, and a setup file of what its controls do now, on every bank and both layers.
// Reads the engine's configuration and layout and never changes the engine.
class SharedExporter {
  public:
    // The names a mapping refers to (the entries of `SharedControl::names`); may be empty.
    using NamesFunction = std::function<SharedControl::Names(const EncoderMapping&)>;

    // `sources` gives the UA Console catalogue; `appVersion` is the app's version, none when
    // it has none.
    SharedExporter(const ControlEngine& engine, const AutoMapSources& sources,
                   std::optional<std::string> appVersion);

    // The controller file; none unless the engine drives a described controller.
    std::optional<SharedFile> sharedController() const;

    // The setup file named `name`. Exported are the mappings with a target, locked ones, and
    // main-layer mappings with a colour of their own; `names` is asked once for each.
    SharedFile sharedSetup(const std::string& name, const NamesFunction& names) const;

    // The name the export screens give a setup file: the active setup's, or the controller's
    // short name followed by " Setup".
    std::string suggestedSetupName() const;

    // The names function of the export screens over the Hue bridge's `resources`: for a Hue
    // mapping whose identifier is one of theirs, that resource's name ("hue"), its kind
    // ("hueKind": "light", "room", "zone" or "all") and, for a light that a room lists, the
    // first such room's name ("hueRoom"); no names for any other mapping.
    static NamesFunction hueNames(std::vector<HueResource> resources);

    // The description the engine's driver was built from (its unpaired form); null unless the
    // engine drives a described controller.
    static const DeviceProfile* deviceDescription(const ControlEngine& engine);

  private:
    struct Place {
        int bank = 0;
        int control = 0;
        bool isShiftLayer = false;
    };

    SharedFile newFile(SharedFile::Kind kind) const;
    // The control of `mapping`, or none when the mapping is not exported.
    static std::optional<SharedControl> exported(const EncoderMapping& mapping, Place place,
                                                 const std::vector<UAChannel>& channels,
                                                 const NamesFunction& names);

    const ControlEngine& engine_;
    const AutoMapSources& sources_;
    std::optional<std::string> appVersion_;
};

}  // namespace veldrin
