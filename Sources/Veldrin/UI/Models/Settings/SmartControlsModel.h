#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControllerChoice.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;
class VirtualMIDIPort;

// The Logic Pro page's "Smart Controls" section: a controller, a bank and a first control,
// and one button that turns up to eight controls from there into MIDI Out knobs "Smart 1" …
// "Smart 8" on controller numbers 102 … 109, channel 16, through the app's virtual port, for
// Logic Pro to learn once; then the steps of teaching Logic. The choices live only as long as
// the section; nothing is stored.
class SmartControlsModel {
  public:
    static constexpr int kKnobs = 8;
    static constexpr const char* kHeader = "Smart Controls";
    static constexpr const char* kNoKnobs = "No knobs there";
    static constexpr const char* kTeachingTitle = "Teaching Logic, once";
    static constexpr const char* kTeachingSteps =
        "1. Select a software instrument track and press B to show its Smart Controls.\n"
        "2. Click the Inspector button (i) at the top left of the Smart Controls pane.\n"
        "3. Click Smart Control 1 on screen, then Learn under External Assignment, and turn Smart "
        "1.\n"
        "4. Click Smart Control 2 and turn Smart 2, and so on to 8; click Learn again to finish.";
    static constexpr const char* kTeachingFooter =
        "Logic keeps these assignments for every project. They control whichever screen control "
        "has that number on the selected track.";

    struct Shown {
        // Without a controller offered the section shows only its header and footer.
        bool hasController = false;
        std::vector<std::string> controllerTitles;
        std::vector<std::string> controllerNames;  // short names, the menu's values
        int controller = 0;
        // Empty for a controller with a single bank (no "Bank" menu).
        std::vector<std::string> bankTitles;
        int bank = 0;
        std::vector<std::string> startTitles;
        int first = 0;
        std::string summary;  // "Knob 12 to Knob 16", or "No knobs there"
        std::string setUpTitle;
        bool canSetUp = false;
        std::optional<std::string> done;

        bool operator==(const Shown&) const = default;
    };

    SmartControlsModel(DeviceManager& devices, VirtualMIDIPort& virtualPort);

    Shown shown() const;
    // The footer, with the controller numbers and channel the knobs send on.
    static std::string footer();

    // Each choice clears the confirmation.
    void chooseController(const std::string& shortName);
    void chooseBank(int bank);
    void chooseFirst(int first);
    // Maps the controls shown, starts the virtual port and confirms in words.
    void setUp();

  private:
    // The chosen controller with the bank and first control held to its range.
    struct Choice {
        ControllerChoice controllers;
        int bank = 0;
        int first = 0;
        std::vector<std::int64_t> slots;
    };
    Choice choice() const;
    static std::string summary(const ControlEngine& engine, const std::vector<std::int64_t>& slots);

    DeviceManager& devices_;
    VirtualMIDIPort& virtualPort_;
    std::string device_;
    int bank_ = 0;
    int first_ = 0;
    std::optional<std::string> done_;
};

}  // namespace veldrin
