#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Veldrin/UI/Inspector/InspectorChoosers.h"
#include "Veldrin/UI/Inspector/InspectorSlot.h"
#include "Veldrin/UI/Models/Inspector/InspectorSources.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

// What the inspector's target rows and press section are made with: the outside lists they
// read, the choosers they embed, the rows other target families build for their kinds, and the
// way to the settings window.
struct InspectorRowsSetup {
    InspectorSources sources;
    InspectorChoosers choosers;
    // The rows of a kind whose family builds its own (OBS, MIDI Out, Logic Pro, Live, RadioRA 2,
    // other apps); a kind without one says it isn't available.
    std::map<TargetKind, InspectorSlots::Maker> handOffs;
    std::function<void(const SettingsPage&)> showSettingsPage;
    // Calls `changed` whenever one of the sources' lists changes, for as long as the returned
    // connections are kept.
    std::function<std::vector<Connection>(std::function<void()> changed)> watch;
};

// The makers of a window's target rows and press section.
InspectorSlots makeInspectorSlots(std::shared_ptr<const InspectorRowsSetup> setup);

}  // namespace veldrin
