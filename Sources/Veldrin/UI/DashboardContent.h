#pragma once

class QWidget;

namespace veldrin {

class ControlEngine;
class FaceZoom;
class KeyValueStore;
class KnobClipboard;
class KnobSelection;
class LabelSources;
class PanelState;

// What one dashboard window's contents are made with.
struct DashboardContentObjects {
    ControlEngine& engine;
    PanelState& panel;
    KnobSelection& selection;
    FaceZoom& zoom;
    KnobClipboard& clipboard;
    const LabelSources& labels;
    const KeyValueStore& defaults;
};

// The main panel's content of a dashboard window (the menu-bar panel or a controller's own
// window): the controller's name over its knob grid. Owned by the window from then on.
QWidget* makeDashboardContent(const DashboardContentObjects& objects);

// The inspector panel's content: the selected control's name until the inspector is here.
QWidget* makeInspectorContent(const DashboardContentObjects& objects);

}  // namespace veldrin
