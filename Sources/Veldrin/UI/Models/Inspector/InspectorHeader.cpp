#include "Veldrin/UI/Models/Inspector/InspectorHeader.h"

#include <algorithm>
#include <climits>

#include "Veldrin/UI/Models/Common/AutomaticLabel.h"
#include "Veldrin/UI/Models/Dashboard/KnobCard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "VeldrinCore/Engine/EngineMeters.h"

namespace veldrin {
namespace {

constexpr const char* kNameHelpEmpty =
    "Click to name this knob (otherwise it's named after what it controls)";
constexpr const char* kNameHelpNamed =
    "Click to rename this knob; clear the name to go back to the automatic one";
constexpr const char* kShiftHelpEditing =
    "Editing the Shift layer. Click to go back to the knob's main setup.";
constexpr const char* kShiftHelpHasLayer =
    "Edit this knob's Shift layer (a second setup, used while Shift is on)";
constexpr const char* kShiftHelpAdd =
    "Add a Shift layer: a second setup for this knob, used while Shift is on";

// A stored Twister colour as the preview draws it: none stays none, 0 is clear.
std::optional<DrawColor> twisterColor(const std::optional<std::int64_t>& value) {
    if (!value) return std::nullopt;
    return DrawColor::twister(static_cast<int>(std::clamp<std::int64_t>(*value, INT_MIN, INT_MAX)));
}

// The header reads a value 0…127 as a whole percentage cut toward zero (1 reads 0%), unlike the
// knob card, which rounds.
std::string truncatedPercent(std::uint8_t value) {
    return std::to_string(value * 100 / 127) + "%";
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : " · ") + part;
    return text;
}

}  // namespace

InspectorHeader::InspectorHeader(const KnobInspector& inspector, const LabelSources& labels)
    : inspector_(inspector), labels_(labels) {}

bool InspectorHeader::hasShiftLayer() const {
    return inspector_.engine().config().hasShiftLayer(inspector_.slot());
}

std::optional<bool> InspectorHeader::switchLEDState() const {
    KnobCardInputs in;
    in.mapping = inspector_.mapping();
    in.indicator = inspector_.engine().layerFeedback().indicator(inspector_.id());
    return KnobCard(std::move(in)).switchLEDState();
}

InspectorHeader::Preview InspectorHeader::preview() const {
    const ControlEngine& engine = inspector_.engine();
    const LayerFeedback& feedback = engine.layerFeedback();
    const ControllerLayout& layout = engine.layout();
    const int id = static_cast<int>(inspector_.id());
    const EncoderMapping mapping = inspector_.mapping();

    Preview preview;
    LEDRingView& view = preview.view;
    const std::optional<std::uint8_t> meter = engine.meters().meterValue(id);
    view.value = meter ? *meter : feedback.value(id);
    view.isValueKnown = meter || feedback.isValueKnown(id);
    view.switchLED = switchLEDState();
    if (const auto& hue = feedback.ledColor(id)) view.switchColor = DrawColor::led(*hue);
    view.offColor = twisterColor(mapping.offColor);
    view.onColor = twisterColor(mapping.onColor);
    view.isDimmed = mapping.kind == TargetKind::none && !mapping.isLocked;
    view.style = mapping.ringStyle;
    const ControlKind kind = layout.kind(id);
    view.isFader = enumEntry(kind).isFader;
    view.isPad = kind == ControlKind::pad;
    view.padShape = layout.padShape(id);
    view.knobStyle = layout.knobStyle(id);
    view.showsSwitch = layout.canLight(id);
    view.isBlinkDark = false;
    view.padHasRim = false;
    view.fillsPlace = false;
    preview.opacity = view.isDimmed ? kDimmedOpacity : 1;
    return preview;
}

std::string InspectorHeader::namePrompt() const {
    const EncoderMapping mapping = inspector_.mapping();
    if (mapping.isLocked) return "What uses it?";
    if (mapping.kind == TargetKind::none) {
        return inspector_.editsShiftLayer() ? "No Shift layer" : "Unassigned";
    }
    return automaticLabel(mapping, labels_, &inspector_.engine());
}

InspectorHeader::NameField InspectorHeader::nameField() const {
    const EncoderMapping mapping = inspector_.mapping();
    NameField field;
    field.name = mapping.name;
    field.prompt = namePrompt();
    field.isEmphasized = mapping.kind != TargetKind::none && !mapping.isLocked;
    field.help = mapping.name.empty() ? kNameHelpEmpty : kNameHelpNamed;
    return field;
}

std::string InspectorHeader::subtitle() const {
    const ControlEngine& engine = inspector_.engine();
    const LayerFeedback& feedback = engine.layerFeedback();
    const std::int64_t id = inspector_.id();
    const EncoderMapping mapping = inspector_.mapping();

    std::vector<std::string> parts{
        engine.config().bankName(AppConfig::bankOfSlot(inspector_.slot())),
        engine.layout().controlName(static_cast<int>(inspector_.slot()))};
    if (mapping.isLocked) {
        parts.emplace_back("Locked");
        return joined(parts);
    }
    // A keyboard control reads a level only from its status command.
    const bool readsLevel = mapping.kind != TargetKind::keyboard || !mapping.statusShortcut.empty();
    if (const auto& text = feedback.valueText(id)) {
        parts.push_back(*text);
    } else if (feedback.isValueKnown(id) && readsLevel) {
        parts.push_back(truncatedPercent(feedback.value(id)));
    }
    if (mapping.kind != TargetKind::none) {
        if (const auto& isOn = feedback.indicator(id)) parts.emplace_back(*isOn ? "on" : "off");
    }
    return joined(parts);
}

bool InspectorHeader::showsShiftBadge() const {
    return inspector_.editsShiftLayer();
}

std::optional<InspectorHeader::ShiftButton> InspectorHeader::shiftButton() const {
    if (inspector_.mainMapping().isLocked) return std::nullopt;
    const bool editing = inspector_.editsShiftLayer();
    const bool hasLayer = hasShiftLayer();
    ShiftButton button;
    button.symbol = editing ? "shift.fill" : "shift";
    button.color = editing    ? DrawColor::accent()
                   : hasLayer ? DrawColor::primary()
                              : DrawColor::secondary();
    button.showsDot = hasLayer && !editing;
    button.help = editing ? kShiftHelpEditing : hasLayer ? kShiftHelpHasLayer : kShiftHelpAdd;
    button.accessibilityLabel = editing ? "Show main setup" : "Show Shift layer";
    return button;
}

void InspectorHeader::setName(ControlEngine& engine, std::int64_t id, const std::string& name) {
    editMapping(engine, id, [&](EncoderMapping& mapping) { mapping.name = name; });
}

void InspectorHeader::toggleShift(KnobSelection& selection) {
    selection.setEditsShift(!*selection.editsShift());
}

}  // namespace veldrin
