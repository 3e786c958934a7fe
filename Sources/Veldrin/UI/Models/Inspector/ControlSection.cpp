#include "Veldrin/UI/Models/Inspector/ControlSection.h"

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"
#include "Veldrin/UI/Models/Inspector/TargetMenu.h"
#include "Veldrin/UI/Models/Settings/TargetVisibility.h"

namespace veldrin {

ControlSection::ControlSection(const KnobInspector& inspector, const KeyValueStore& defaults,
                               std::optional<std::string> hiddenValue)
    : inspector_(inspector), defaults_(defaults), hiddenValue_(std::move(hiddenValue)) {}

std::optional<ControlSection::LockedNote> ControlSection::lockedNote() const {
    if (!inspector_.mapping().isLocked) return std::nullopt;
    return LockedNote{"Reserved for another app", "lock.fill",
                      "Veldrin won't assign this knob or send it MIDI; only restoring a scene "
                      "repaints its ring. Use the name above to note what uses it."};
}

std::string ControlSection::targetLabel(TargetKind kind, bool isPad, bool isShiftLayer) {
    if (kind == TargetKind::none && isShiftLayer) return "None (no Shift layer)";
    const std::string name =
        isPad ? TargetKindDisplay::padLabel(kind) : TargetKindDisplay::label(kind);
    return name + std::string(TargetKindDisplay::menuMark(kind));
}

std::vector<ControlSection::KindEntry> ControlSection::targetMenu() const {
    const EncoderMapping mapping = inspector_.mapping();
    if (mapping.isLocked) return {};
    const ControllerLayout& layout = inspector_.engine().layout();
    const int slot = static_cast<int>(inspector_.slot());
    const bool isPad = layout.kind(slot) == ControlKind::pad;
    const bool isShiftLayer = inspector_.editsShiftLayer();
    std::vector<KindEntry> entries;
    for (TargetKind kind : TargetVisibility::menuKinds(defaults_, hiddenValue_, mapping.kind, isPad,
                                                       layout.canPress(slot), isShiftLayer)) {
        const auto reason = TargetKindDisplay::unavailableReason(kind);
        entries.push_back({kind, targetLabel(kind, isPad, isShiftLayer), kind == mapping.kind,
                           !reason, std::string(reason.value_or(""))});
    }
    return entries;
}

std::optional<std::vector<ControlSection::PanEntry>> ControlSection::panDisplayMenu() const {
    const EncoderMapping mapping = inspector_.mapping();
    if (!inspector_.engine().layout().hasSecondDisplay || inspector_.editsShiftLayer() ||
        mapping.kind == TargetKind::none || mapping.isLocked) {
        return std::nullopt;
    }
    std::vector<PanEntry> entries;
    for (PanDisplay display : allCases<PanDisplay>()) {
        entries.push_back({display, std::string(label(display)), display == mapping.panDisplay});
    }
    return entries;
}

std::optional<ControlSection::StatusLine> ControlSection::statusLine() const {
    const auto& status = inspector_.engine().layerFeedback().status(inspector_.id());
    if (!status) return std::nullopt;
    return StatusLine{status->text, status->isError,
                      status->isError ? "exclamationmark.triangle.fill" : "info.circle"};
}

std::optional<std::string> ControlSection::shiftHint() const {
    if (!inspector_.editsShiftLayer()) return std::nullopt;
    const EncoderMapping mapping = inspector_.mapping();
    if (mapping.kind != TargetKind::none && !mapping.isLocked) return std::nullopt;
    return "Choose what this knob controls while Shift is on, to give it a second setup.";
}

void ControlSection::chooseKind(ControlEngine& engine, std::int64_t id, TargetKind kind) {
    TargetMenu::choose(engine, id, kind);
}

void ControlSection::choosePanDisplay(ControlEngine& engine, std::int64_t id, PanDisplay display) {
    editMapping(engine, id, [display](EncoderMapping& mapping) { mapping.panDisplay = display; });
}

}  // namespace veldrin
