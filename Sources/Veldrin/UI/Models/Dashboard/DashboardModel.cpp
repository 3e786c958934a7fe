#include "Veldrin/UI/Models/Dashboard/DashboardModel.h"

#include <algorithm>
#include <cctype>

#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin {

namespace {

constexpr const char* kInspectorHideHelp = "Hide knob settings";
constexpr const char* kInspectorShowHelp = "Show knob settings (or double-click a knob)";
constexpr const char* kMeterOnHelp =
    "Meter view is on: controls show their levels (UA channels, OBS inputs, apps) instead of "
    "their values. Click to turn it off.";
constexpr const char* kMeterOffHelp =
    "Meter view: show levels (UA channels, OBS inputs, apps) on the controls' rings and lights";
constexpr const char* kShiftOnHelp =
    "Shift is on: knobs with a Shift layer use it. Click to turn it off.";
constexpr const char* kShiftOffHelp = "Shift: switch knobs with a Shift layer to it";
constexpr const char* kUnpinHelp = "Unpin: close when clicking elsewhere";
constexpr const char* kPinHelp = "Pin: keep this window on screen (or just drag it)";

std::string bankPlaceholder(int bank) {
    return "Bank " + std::to_string(bank + 1);
}

std::string capitalized(std::string word) {
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

}  // namespace

DashboardModel::DashboardModel(Objects objects) : o_(std::move(objects)) {}

int DashboardModel::shownBank() const {
    const int last = std::max(0, o_.engine.layout().bankCount - 1);
    return static_cast<int>(std::clamp<std::int64_t>(*o_.selection.bank(), 0, last));
}

std::string DashboardModel::shortName() const {
    return o_.engine.layout().shortName;
}

bool DashboardModel::isMenuBarPanelWithOneController() const {
    const std::size_t available = o_.availableControllers ? o_.availableControllers() : 1;
    return !o_.panel.isDeviceWindow() && available <= 1;
}

// --- Header ---

bool DashboardModel::showsShiftButton() const {
    if (o_.engine.isShifted()) return true;
    const AppConfig& config = o_.engine.config();
    if (config.shiftButton) return true;
    for (int slot = 0; slot < AppConfig::slotCount; ++slot) {
        if (config.hasShiftLayer(slot)) return true;
    }
    return false;
}

bool DashboardModel::showsMeterButton() const {
    return o_.engine.banks().isMeterView() || o_.engine.config().meterButton.has_value() ||
           o_.engine.meters().hasMeterableControls();
}

DashboardModel::Header DashboardModel::header() const {
    Header header;
    if (o_.panel.isDeviceWindow()) {
        header.title = Title::shortName;
        header.titleText = shortName();
        header.titleIndent = kDeviceWindowTitleIndent;
    } else if (!isMenuBarPanelWithOneController()) {
        header.title = Title::deviceMenu;
        header.titleText = shortName();
    } else {
        header.title = Title::appName;
        header.titleText = kAppName;
    }
    header.showsStopLEDTest = o_.engine.isLEDTestEnabled();

    const AppConfig& config = o_.engine.config();
    const bool inspector = *o_.panel.showInspector;
    header.buttons.push_back({Button::inspector, "slider.horizontal.3", inspector,
                              inspector ? kInspectorHideHelp : kInspectorShowHelp});
    if (showsMeterButton()) {
        const bool on = o_.engine.banks().isMeterView();
        std::string help = on ? kMeterOnHelp : kMeterOffHelp;
        if (!on && config.meterButton) help += " (or press " + config.meterButton->label() + ")";
        header.buttons.push_back({Button::meterView, "waveform", on, help});
    }
    if (showsShiftButton()) {
        const bool on = o_.engine.isShifted();
        std::string help = on ? kShiftOnHelp : kShiftOffHelp;
        if (!on && config.shiftButton) {
            help += " (or press the Twister's Shift button, " + config.shiftButton->label() + ")";
        }
        header.buttons.push_back({Button::shift, on ? "shift.fill" : "shift", on, help});
    }
    if (!o_.panel.isDeviceWindow()) {
        const bool pinned = *o_.panel.isPinned();
        header.buttons.push_back(
            {Button::pin, pinned ? "pin.fill" : "pin", pinned, pinned ? kUnpinHelp : kPinHelp});
    }
    return header;
}

void DashboardModel::press(Button button) {
    switch (button) {
        case Button::inspector:
            o_.panel.setInspector(!*o_.panel.showInspector);
            break;
        case Button::meterView:
            o_.engine.banks().setMeterView(!o_.engine.banks().isMeterView());
            break;
        case Button::shift:
            o_.engine.banks().toggleShift();
            break;
        case Button::pin:
            o_.panel.setPinned(!*o_.panel.isPinned());
            break;
    }
}

void DashboardModel::stopLEDTest() {
    o_.engine.setLEDTestEnabled(false);
}

DashboardModel::ConnectionLine DashboardModel::connectionLine() const {
    ConnectionLine line;
    const MIDIConnectionState& state = *o_.engine.connection();
    const auto& note = *o_.engine.events().deviceNote();
    line.isConnected = state.isConnected();
    line.midiError = *o_.engine.midiError();

    const std::string word = line.isConnected ? "connected" : "not found";
    if (note) {
        line.text = *note;
    } else if (isMenuBarPanelWithOneController()) {
        line.text = shortName() + " " + word;
    } else {
        line.text = capitalized(word);
    }

    if (const auto* ports = state.connection()) {
        if (ports->input) line.detail = "In: " + *ports->input;
        if (ports->output) {
            if (!line.detail.empty()) line.detail += "\n";
            line.detail += "Out: " + *ports->output;
        }
    } else if (note) {
        line.detail = *note + ": Veldrin stays out of its way until it quits.";
    } else {
        line.detail =
            "No " + o_.engine.layout().deviceName + " found. Check the USB cable, or Rescan MIDI.";
    }
    return line;
}

// --- Keyboard zoom ---

bool DashboardModel::hasZoomShortcuts() const {
    return o_.engine.layout().face.has_value();
}

void DashboardModel::zoom(Zoom zoom) {
    if (!hasZoomShortcuts()) return;
    switch (zoom) {
        case Zoom::bigger:
            o_.zoom.change(shortName(), FaceZoom::kBigger);
            break;
        case Zoom::smaller:
            o_.zoom.change(shortName(), FaceZoom::kSmaller);
            break;
        case Zoom::actualSize:
            o_.zoom.change(shortName(), std::nullopt);
            break;
    }
}

// --- Bank bar ---

DashboardModel::BankBar DashboardModel::bankBar() const {
    BankBar bar;
    const AppConfig& config = o_.engine.config();
    const int shown = shownBank();
    const auto& twisterBank = *o_.engine.banks().twisterBank();
    for (int bank = 0; bank < o_.engine.layout().bankCount; ++bank) {
        BankPill pill;
        pill.number = bank + 1;
        pill.isSelected = bank == shown;
        pill.isOnTwister = twisterBank == bank;
        pill.showsDot = pill.isOnTwister && !pill.isSelected;
        pill.name = config.bankName(bank);
        pill.tooltip = pill.name + (pill.isOnTwister ? kOnTwisterSuffix : "");
        bar.pills.push_back(std::move(pill));
    }
    // While a name is typed the field stays on the bank it names.
    const int named = editedBank_.value_or(shown);
    bar.placeholder = bankPlaceholder(named);
    if (o_.engine.layout().bankCount > 0 &&
        static_cast<std::size_t>(named) < config.bankNames.size()) {
        bar.fieldText = config.bankNames[static_cast<std::size_t>(named)];
    }
    return bar;
}

void DashboardModel::selectBank(int bank) {
    o_.selection.setBank(bank);
}

void DashboardModel::beginBankNameEdit() {
    if (!editedBank_) editedBank_ = shownBank();
}

bool DashboardModel::editBankName(const std::string& text) {
    beginBankNameEdit();
    const int bank = *editedBank_;
    if (o_.engine.layout().bankCount <= 0 ||
        static_cast<std::size_t>(bank) >= o_.engine.config().bankNames.size()) {
        return false;
    }
    o_.engine.modifyConfig(
        [&](AppConfig& config) { config.bankNames[static_cast<std::size_t>(bank)] = text; });
    return true;
}

void DashboardModel::endBankNameEdit() {
    editedBank_.reset();
}

// --- Coming on screen ---

void DashboardModel::appear() {
    if (const auto bank = *o_.engine.banks().twisterBank()) o_.selection.setBank(*bank);
    // A remembered knob this controller does not have (also a negative one) starts over at
    // the first.
    const std::int64_t knob = *o_.selection.knob();
    if (knob < 0 || knob >= o_.engine.layout().controlsPerBank) o_.selection.setKnob(0);
    if (following_.empty()) followHardware();
}

void DashboardModel::followHardware() {
    following_.push_back(
        o_.engine.banks().twisterBank().changed.connect([this](const std::optional<int>& bank) {
            if (bank) o_.selection.setBank(*bank);
        }));
    following_.push_back(o_.selection.bank().changed.connect([this](std::int64_t bank) {
        o_.engine.banks().selectTwisterBank(static_cast<int>(bank));
    }));
    following_.push_back(o_.engine.banks().shifted().changed.connect(
        [this](bool shifted) { o_.selection.setEditsShift(shifted); }));
    following_.push_back(
        o_.engine.touchedSlot().changed.connect([this](const std::optional<int>& slot) {
            if (!slot) return;
            const Position touched = position(*slot);
            o_.selection.setBank(touched.bank);
            o_.selection.setKnob(touched.knob);
        }));
}

DashboardModel::Position DashboardModel::position(int slot) {
    const int r = ((slot % AppConfig::slotCount) + AppConfig::slotCount) % AppConfig::slotCount;
    return {(r % 64) / 16, (r / 64) * 16 + r % 16};
}

}  // namespace veldrin
