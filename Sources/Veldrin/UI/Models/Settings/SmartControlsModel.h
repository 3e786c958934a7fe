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

// The DAW page's "Smart Controls" section: a controller, a bank and a first control, and one
// button that turns up to eight controls from there into MIDI Out knobs "Smart 1" … "Smart 8"
// on controller numbers 102 … 109, channel 16, through the app's virtual port, for the DAW to
// learn once; then the steps of its MIDI learn. The choices live only as long as
// the section; nothing is stored.
class SmartControlsModel {
  public:
    static constexpr int kKnobs = 8;
    static constexpr const char* kHeader = "Smart Controls";
    static constexpr const char* kNoKnobs = "No knobs there";
    static constexpr const char* kTeachingTitle = "Teaching the DAW, once";
    static constexpr const char* kTeachingSteps =
        "1. In the DAW, start MIDI learn on the first control the knobs should turn (most DAWs "
        "offer it in a control's context menu or with a Learn button).\n"
        "2. Turn Smart 1: the DAW ties that control to it.\n"
        "3. Do the same for the next control with Smart 2, and so on to 8; then end MIDI learn.";
    static constexpr const char* kTeachingFooter =
        "The DAW keeps what it learned, for the project or for all of them as its settings say. "
        "Each knob turns the control it was taught.";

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
