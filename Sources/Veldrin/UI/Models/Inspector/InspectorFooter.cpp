#include "Veldrin/UI/Models/Inspector/InspectorFooter.h"

#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/MappingEdit.h"

namespace veldrin {
namespace {

// Pasting is refused onto a locked control and onto the very mapping the copy was taken
// from; the same knob of another controller, or the other layer of this one, takes it.
bool canPaste(const ControlEngine& engine, const EncoderMapping& mapping,
              const KnobClipboard& clipboard) {
    if (!clipboard.copied->has_value() || mapping.isLocked) return false;
    return !clipboard.holdsCopyOf(engine.layout().configKey, mapping.id);
}

}  // namespace

InspectorFooter::InspectorFooter(const KnobInspector& inspector, const KnobClipboard& clipboard)
    : inspector_(inspector), clipboard_(clipboard) {}

InspectorFooter::Button InspectorFooter::copyButton() const {
    return Button{"Copy", !inspector_.mapping().isLocked,
                  "Copy this layer's settings and appearance (not the knob's name, lock or MIDI "
                  "numbers)",
                  false};
}

InspectorFooter::Button InspectorFooter::pasteButton() const {
    const auto source = clipboard_.sourceDescription();
    return Button{
        "Paste", canPaste(inspector_.engine(), inspector_.mapping(), clipboard_),
        source ? "Paste the settings copied from " + *source : "Copy a knob's settings first",
        false};
}

std::optional<InspectorFooter::Trailing> InspectorFooter::trailing() const {
    const EncoderMapping mapping = inspector_.mapping();
    if (mapping.isShiftLayer()) {
        if (mapping.kind == TargetKind::none || mapping.isLocked) return std::nullopt;
        return Trailing{Action::removeShiftLayer, {"Remove Shift Layer", true, "", true}};
    }
    if (mapping.isLocked) return Trailing{Action::unlock, {"Unlock", true, "", false}};
    if (mapping.kind == TargetKind::none) {
        return Trailing{Action::lock,
                        {"Lock", true,
                         "Reserve this knob for another app so it can't be assigned here", false}};
    }
    return Trailing{Action::unassign, {"Unassign", true, "", true}};
}

void InspectorFooter::copy(const ControlEngine& engine, std::int64_t id, KnobClipboard& clipboard) {
    const EncoderMapping mapping = engine.config().mapping(id);
    if (mapping.isLocked) return;
    clipboard.copy(mapping, engine.layout().configKey);
}

void InspectorFooter::paste(ControlEngine& engine, std::int64_t id,
                            const KnobClipboard& clipboard) {
    const EncoderMapping mapping = engine.config().mapping(id);
    if (!canPaste(engine, mapping, clipboard)) return;
    const EncoderMapping copied = **clipboard.copied;
    editMapping(engine, id, [&](EncoderMapping& m) { m = m.applyingSettings(copied); });
}

void InspectorFooter::perform(Action action, ControlEngine& engine, std::int64_t id) {
    editMapping(engine, id, [action](EncoderMapping& m) {
        switch (action) {
            case Action::unlock:
                if (!m.isShiftLayer()) m.isLocked = false;
                return;
            case Action::lock:
                if (m.isShiftLayer() || m.isLocked || m.kind != TargetKind::none) return;
                m.kind = TargetKind::none;
                m.isLocked = true;
                return;
            case Action::unassign:
                if (!m.isShiftLayer() && !m.isLocked) m.kind = TargetKind::none;
                return;
            case Action::removeShiftLayer:
                if (m.isShiftLayer()) m.kind = TargetKind::none;
                return;
        }
    });
}

}  // namespace veldrin
