#pragma once

namespace veldrin {

class AbletonLive;
class AppLink;
class MackieControl;
class OBSCatalog;
class OBSClient;
class RadioRA2;
struct InspectorRowsSetup;

// The app-wide clients the knob rows of outside parties read and drive; null where this run
// has none (that kind's rows then say they aren't available).
struct OutsideKnobRowsClients {
    MackieControl* mackie = nullptr;
    AbletonLive* live = nullptr;
    OBSClient* obs = nullptr;
    OBSCatalog* obsCatalog = nullptr;
    RadioRA2* radioRA2 = nullptr;
    AppLink* appLink = nullptr;
};

// Registers the knob rows of Logic Pro, Ableton Live, OBS, RadioRA 2, MIDI Out and other
// apps among `setup`'s hand-offs; their warning buttons open settings pages through
// `setup.showSettingsPage`, which must be set first.
void addOutsideKnobRows(InspectorRowsSetup& setup, const OutsideKnobRowsClients& clients);

}  // namespace veldrin
