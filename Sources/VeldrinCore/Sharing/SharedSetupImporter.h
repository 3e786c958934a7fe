#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Sharing/SharedImportReview.h"
#include "VeldrinCore/Sharing/SharedSetupResolver.h"

namespace veldrin {

class AutoMapSources;
class ControlEngine;
struct SharedFile;

// Imports shared setup files into one controller engine as new setups. `review` says
// beforehand what will not carry over and what the controls would run; `importSetup` adds the
// setup. Both run the same resolution against this computer's UA Console catalogue and OBS
// scenes as they are at the call, so they agree while those and the caller's Hue choices stay.
class SharedSetupImporter {
  public:
    using FindHue = SharedSetupResolver::FindHue;

    // `sources` gives the UA Console catalogue and OBS's scene names.
    SharedSetupImporter(ControlEngine& engine, const AutoMapSources& sources);

    SharedImportReview review(const SharedFile& file, const FindHue& findHue) const;

    // Adds the file's controls as a new setup over every bank, named after the file's setup
    // ("Shared Setup" when it has none) and made unique; returns its id, or none for a file that
    // is not a setup file. MIDI numbers, push modes and ring styles stay this controller's;
    // banks the file leaves alone get factory mappings. The engine's configuration, active
    // setup and targets do not change.
    std::optional<Uuid> importSetup(const SharedFile& file, const FindHue& findHue);

    // The resolution pass against this controller and this computer.
    SharedSetupResolver::Result resolved(const SharedFile& file, const FindHue& findHue) const;

    // `base` when no setup of the engine has that name, else the first free of "<base> 2",
    // "<base> 3", …
    std::string uniqueSetupName(const std::string& base) const;

  private:
    ControlEngine& engine_;
    const AutoMapSources& sources_;
};

}  // namespace veldrin
