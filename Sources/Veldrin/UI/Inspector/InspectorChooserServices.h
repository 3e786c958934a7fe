#pragma once

#include <functional>

#include "Veldrin/UI/Inspector/InspectorChoosers.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"

namespace veldrin {

class HueBridgeClient;
class KeyRecorder;
class ShortcutLibrary;
class UALearnSession;
class UALearnWriter;
class UAMixerCatalog;
class Workspace;

// What the inspector rows' real choosers work with. A chooser whose parts are missing keeps
// its stand-in; the learn row needs the session, the writer and the catalog.
struct InspectorChooserServices {
    HueBridgeClient* hue = nullptr;
    // Opens the settings window, at the Hue page for the Hue prompt's "Connect Hue Bridge…".
    std::function<void(const SettingsPage&)> showSettingsPage;
    UAMixerCatalog* uaCatalog = nullptr;
    UALearnSession* uaLearn = nullptr;
    UALearnWriter* uaLearnWriter = nullptr;
    const Workspace* workspace = nullptr;
    ShortcutLibrary* shortcuts = nullptr;
    KeyRecorder* keyRecorder = nullptr;

    // The choosers made with these. Each row's chooser is made once and shown again on every
    // redraw with the field of the control edited then.
    InspectorChoosers choosers() const;
};

}  // namespace veldrin
