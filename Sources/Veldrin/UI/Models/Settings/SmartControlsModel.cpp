#include "Veldrin/UI/Models/Settings/SmartControlsModel.h"

#include <algorithm>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineAutoMap.h"
#include "VeldrinCore/Targets/MidiOut/VirtualMIDIPort.h"

namespace veldrin {

SmartControlsModel::SmartControlsModel(DeviceManager& devices, VirtualMIDIPort& virtualPort)
    : devices_(devices), virtualPort_(virtualPort) {}

std::string SmartControlsModel::footer() {
    // The upper number is written out: eight knobs at most, whatever the first is.
    return "Makes 8 knobs MIDI Out knobs (Smart 1–8: CC " +
           std::to_string(EngineAutoMap::smartControlFirstCC) + "–109 on channel " +
           std::to_string(EngineAutoMap::smartControlChannel) +
           ", on the Veldrin port), replacing what they did (Undo, in the device window's ⋯ "
           "menu, brings it back). The DAW learns them once, through its MIDI learn; then they "
           "turn what it learned. Every controller set up this way turns the same ones.";
}

SmartControlsModel::Choice SmartControlsModel::choice() const {
    Choice choice{ControllerChoice(devices_, device_), 0, 0, {}};
    const ControlEngine* engine = choice.controllers.engine();
    if (!engine) return choice;
    const ControllerLayout& layout = engine->layout();
    choice.bank = choice.controllers.bank(bank_);
    choice.first = std::max(0, std::min(first_, layout.controlsPerBank - 1));
    choice.slots = engine->autoMap().smartControlSlots(choice.bank, choice.first, kKnobs);
    return choice;
}

std::string SmartControlsModel::summary(const ControlEngine& engine,
                                        const std::vector<std::int64_t>& slots) {
    if (slots.empty()) return "";
    const ControllerLayout& layout = engine.layout();
    return layout.controlName(static_cast<int>(slots.front())) + " to " +
           layout.controlName(static_cast<int>(slots.back()));
}

SmartControlsModel::Shown SmartControlsModel::shown() const {
    const Choice c = choice();
    Shown shown;
    const ControlEngine* engine = c.controllers.engine();
    if (!engine) return shown;
    shown.hasController = true;
    shown.controllerTitles = c.controllers.titles();
    shown.controllerNames = c.controllers.shortNames();
    shown.controller = c.controllers.index();
    shown.bankTitles = c.controllers.bankTitles();
    shown.bank = c.bank;
    const ControllerLayout& layout = engine->layout();
    for (int control = 0; control < layout.controlsPerBank; ++control) {
        const int slot = (control / 16) * 64 + c.bank * 16 + control % 16;
        shown.startTitles.push_back(layout.controlName(slot));
    }
    shown.first = c.first;
    shown.summary = c.slots.empty() ? kNoKnobs : summary(*engine, c.slots);
    shown.setUpTitle = "Set Up " + std::to_string(c.slots.size()) + " Knobs";
    shown.canSetUp = !c.slots.empty();
    shown.done = done_;
    return shown;
}

void SmartControlsModel::chooseController(const std::string& shortName) {
    device_ = shortName;
    done_.reset();
}

void SmartControlsModel::chooseBank(int bank) {
    bank_ = bank;
    done_.reset();
}

void SmartControlsModel::chooseFirst(int first) {
    first_ = first;
    done_.reset();
}

void SmartControlsModel::setUp() {
    const Choice c = choice();
    ControlEngine* engine = c.controllers.engine();
    if (!engine || c.slots.empty()) return;
    engine->autoMap().mapSmartControls(c.bank, c.first, kKnobs);
    virtualPort_.start();
    done_ = engine->layout().deviceName + ": " + summary(*engine, c.slots) + " are Smart 1–" +
            std::to_string(c.slots.size()) + ". Now let the DAW learn them (below).";
}

}  // namespace veldrin
