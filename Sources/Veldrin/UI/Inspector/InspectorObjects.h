#pragma once

namespace veldrin {

class ControlEngine;
class IconAvailability;
class InspectorAttention;
class KeyValueStore;
class KnobClipboard;
class KnobIcons;
class KnobSelection;
class LabelSources;
class PanelState;

// What a window's inspector and its sections work with: the window's controller, its panel
// state, selection and attention flag, and the app-wide clipboard, outside names, defaults and
// icons. The objects outlive the inspector.
struct InspectorObjects {
    ControlEngine& engine;
    PanelState& panel;
    KnobSelection& selection;
    InspectorAttention& attention;
    KnobClipboard& clipboard;
    const LabelSources& labels;
    KeyValueStore& defaults;
    const IconAvailability& icons;
    KnobIcons& catalog;
};

}  // namespace veldrin
