#include "Veldrin/UI/Models/Dashboard/KnobCardModel.h"

#include <cmath>

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/MutedIcon.h"
#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

// The system's orange: the touch border and the problem marks.
const DrawColor kOrange = DrawColor::sRGB(1.0, 0.584, 0.0);

struct BankKnob {
    std::int64_t bank;
    std::int64_t knob;
};

// Numbers counted from 1; ids of the Shift layer name their main layer's control.
BankKnob bankKnob(std::int64_t id) {
    const std::int64_t slot = ((id % 256) + 256) % 256;
    return {(slot % 64) / 16 + 1, (slot / 64) * 16 + slot % 16 + 1};
}

// Reads the mapping of `id` now, lets `edit` change it and writes it back as one change; a
// mapping `edit` leaves as it was writes nothing (no empty undo step).
template <typename Edit>
void editMapping(ControlEngine& engine, std::int64_t id, Edit&& edit) {
    EncoderMapping mapping = engine.config().mapping(id);
    const EncoderMapping before = mapping;
    edit(mapping);
    if (mapping == before) return;
    engine.modifyConfig([&](AppConfig& config) { config.setMapping(mapping); });
}

}  // namespace

std::string KnobCardModel::displayedLabel(const EncoderMapping& mapping,
                                          const std::string& automaticLabel) {
    if (mapping.isShiftLayer() && (mapping.kind == TargetKind::none || mapping.isLocked))
        return "No Shift layer";
    if (!mapping.name.empty()) return mapping.name;
    if (mapping.isLocked) return "Reserved";
    return automaticLabel;
}

std::optional<TargetStatus> KnobCardModel::conflictWarning(
    const EncoderMapping& mapping, const std::vector<EncoderMapping>& conflicts) {
    if (!(mapping.isAssigned() || mapping.isLocked) || conflicts.empty()) return std::nullopt;
    const BankKnob other = bankKnob(conflicts.front().id);
    return TargetStatus::error("Shares a MIDI number with Bank " + std::to_string(other.bank) +
                               " · Knob " + std::to_string(other.knob) +
                               ": both drive the same mapping and LEDs");
}

std::string KnobCardModel::accessibilityLabel(std::int64_t id) {
    const BankKnob numbers = bankKnob(id);
    return "Bank " + std::to_string(numbers.bank) + ", knob " + std::to_string(numbers.knob);
}

bool KnobCardModel::isConfigured(const EncoderMapping& m) {
    switch (m.kind) {
        case TargetKind::uaConsole:
        case TargetKind::hueLight:
            return !m.parameter.empty();
        case TargetKind::keyboard:
            return m.keyTurnRight || m.keyTurnLeft || m.keyPush;
        case TargetKind::shortcut:
        case TargetKind::command:
            return !m.parameter.empty() || !m.turnShortcut.empty() || !m.statusShortcut.empty();
        case TargetKind::wheel:
            return m.wheelSource != WheelSource::custom || !m.wheelItems.empty();
        case TargetKind::obs:
            if (m.obsTurn == OBSTurn::sceneWheel) return true;
            if ((m.obsTurn == OBSTurn::volume || usesInput(m.obsPush)) && m.obsInput.empty())
                return false;
            if (usesScene(m.obsPush)) return !m.obsScene.empty();
            return true;
        default:
            return true;
    }
}

int KnobCardModel::percent(std::uint8_t value) {
    return static_cast<int>(std::round(value * 100.0 / 127.0));
}

KnobCardModel::Frame KnobCardModel::frame() const {
    return frame(in_.isTouched);
}

KnobCardModel::Frame KnobCardModel::frame(bool touched) const {
    Frame frame;
    if (in_.faceSize) {
        frame.cornerRadius = 7;
        frame.borderWidth = 2;
        if (touched) {
            frame.border = kOrange;
        } else if (context_.isSelected) {
            frame.border = DrawColor::accent();
        }
        return frame;
    }
    if (context_.isInfoBar) {
        frame.height = 32;
    } else {
        frame.width = 112;
        frame.height = in_.screen ? 158 : 94;
    }
    frame.fill = DrawColor::primary(context_.isSelected ? 0.1 : 0.04);
    if (touched) {
        frame.border = kOrange;
        frame.borderWidth = 2;
    } else if (context_.isSelected) {
        frame.border = DrawColor::accent();
        frame.borderWidth = 2;
    } else {
        frame.border = DrawColor::primary(0.1);
    }
    return frame;
}

bool KnobCardModel::isEmphasized() const {
    return in_.mapping.isAssigned() || !in_.mapping.name.empty();
}

KnobCardModel::LabelRow KnobCardModel::labelRow() const {
    const EncoderMapping& m = in_.mapping;
    LabelRow row;
    row.text = in_.displayedLabel;
    row.isEmphasized = isEmphasized();
    row.showsChevron = !m.isLocked && m.kind == TargetKind::none;
    std::optional<std::string> icon = m.icon;
    if (!icon && m.isAssigned()) {
        if (const auto symbol = TargetKindDisplay::defaultSymbol(m.kind))
            icon = std::string(*symbol);
    }
    row.isMuted = icon && !KnobIcons::appID(*icon) && MutedIcon::isMuted(m, in_.indicator);
    row.icon = std::move(icon);
    return row;
}

TargetMenu KnobCardModel::targetMenu(const KeyValueStore& defaults,
                                     const std::optional<std::string>& hiddenValue) const {
    return TargetMenu::make(in_.mapping, in_.displayedLabel, defaults, hiddenValue, in_.isPad,
                            context_.canPress);
}

std::optional<TargetStatus> KnobCardModel::problem() const {
    if (in_.conflictWarning) return in_.conflictWarning;
    if (in_.status && in_.status->isError) return in_.status;
    return std::nullopt;
}

std::optional<KnobCardModel::CornerIcon> KnobCardModel::cornerIcon(bool isHovered) const {
    const EncoderMapping& m = in_.mapping;
    const bool shown = isHovered || context_.isSelected;
    const auto& conflict = in_.conflictWarning;
    if (m.isLocked && (shown || conflict)) {
        return CornerIcon{
            "lock.fill",
            conflict ? kOrange : DrawColor::secondary(),
            true,
            conflict ? conflict->text : "Locked: reserved for another app. Click to unlock.",
            std::nullopt,
            Command::unlock};
    }
    // A Shift-layer control is never locked (the lock belongs to the main layer), so its
    // card offers no lock.
    if (!m.isLocked && m.kind == TargetKind::none && !m.isShiftLayer() && shown) {
        return CornerIcon{"lock.open",  DrawColor::secondary(0.7),
                          true,         "Lock: reserve this knob for another app",
                          std::nullopt, Command::lock};
    }
    if (const auto issue = problem()) {
        return CornerIcon{"exclamationmark.triangle.fill",
                          kOrange,
                          false,
                          issue->text + " · click for details",
                          "Problem: " + issue->text,
                          Command::edit};
    }
    return std::nullopt;
}

KnobCardModel::InfoBar KnobCardModel::infoBar() const {
    const EncoderMapping& m = in_.mapping;
    InfoBar bar;
    bar.name = !context_.controlName.empty() ? context_.controlName : in_.number.value_or("");
    bar.showsShiftMark = in_.hasShiftLayer || m.isShiftLayer();
    if (in_.valueText) {
        bar.valueText = in_.valueText;
    } else if (in_.isValueKnown && !m.turnsNothing() && m.isAssigned()) {
        bar.valueText = std::to_string(percent(in_.value)) + "%";
    }
    return bar;
}

std::string KnobCardModel::accessibilityValue() const {
    const EncoderMapping& m = in_.mapping;
    if (m.isLocked) return m.name.empty() ? "Locked" : "Locked, used by " + m.name;
    if (!m.isAssigned()) return "Unassigned";
    std::vector<std::string> parts{TargetKindDisplay::label(m.kind)};
    if (in_.automaticLabel != TargetKindDisplay::shortLabel(m.kind))
        parts.push_back(in_.automaticLabel);
    const bool readsValue = m.kind != TargetKind::keyboard || !m.statusShortcut.empty();
    if (in_.isValueKnown && readsValue)
        parts.push_back(std::to_string(percent(in_.value)) + " percent");
    if (in_.indicator) parts.emplace_back(*in_.indicator ? "on" : "off");
    if (const auto issue = problem()) parts.push_back(issue->text);
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::vector<KnobCardModel::AccessibilityAction> KnobCardModel::accessibilityActions(
    const KnobClipboard& clipboard) const {
    const EncoderMapping& m = in_.mapping;
    std::vector<AccessibilityAction> actions;
    actions.push_back({"Edit settings", Command::edit});
    if (m.isLocked) {
        actions.push_back({"Unlock", Command::unlock});
    } else {
        const bool locks = !m.isAssigned() && !m.isShiftLayer();
        actions.push_back({"Lock", locks ? std::optional(Command::lock) : std::nullopt});
    }
    actions.push_back({"Copy settings", Command::copy});
    const bool pastes = clipboard.copied.get().has_value() && !m.isLocked;
    actions.push_back({"Paste settings", pastes ? std::optional(Command::paste) : std::nullopt});
    return actions;
}

std::vector<KnobCardModel::MenuEntry> KnobCardModel::contextMenu(
    const KnobClipboard& clipboard) const {
    using Type = MenuEntry::Type;
    const EncoderMapping& m = in_.mapping;
    const auto& copied = clipboard.copied.get();
    std::vector<MenuEntry> entries;
    entries.push_back({Type::action, "Edit Knob Settings…", true, false, Command::edit});
    entries.push_back({Type::iconSubmenu, "Label Icon", true, false, std::nullopt});
    entries.push_back({Type::colorSubmenu, "Label Color", true, false, std::nullopt});
    entries.push_back({Type::separator, "", true, false, std::nullopt});
    entries.push_back({Type::action, "Copy Knob Settings", !m.isLocked, false, Command::copy});
    const std::string pasteTitle =
        copied ? "Paste Settings from " + *clipboard.sourceDescription() : "Paste Knob Settings";
    const bool pastes = copied && copied->id != m.id && !m.isLocked;
    entries.push_back({Type::action, pasteTitle, pastes, false, Command::paste});
    entries.push_back({Type::separator, "", true, false, std::nullopt});
    if (m.isShiftLayer()) {
        entries.push_back(
            {Type::action, "Remove Shift Layer", true, true, Command::removeShiftLayer});
    } else if (m.isLocked) {
        entries.push_back({Type::action, "Unlock Knob", true, false, Command::unlock});
    } else if (m.isAssigned()) {
        entries.push_back({Type::action, "Unassign Knob", true, true, Command::unassign});
        entries.push_back({Type::action, "Unassign and Lock Knob", true, true, Command::lock});
    } else {
        entries.push_back(
            {Type::action, "Lock Knob (Used by Another App)", true, false, Command::lock});
    }
    return entries;
}

void KnobCardModel::perform(Command command, ControlEngine& engine, std::int64_t id,
                            KnobClipboard& clipboard, const std::function<void()>& onEdit) {
    switch (command) {
        case Command::edit:
            if (onEdit) onEdit();
            return;
        case Command::copy:
            clipboard.copy(engine.config().mapping(id), engine.layout().configKey);
            return;
        case Command::paste: {
            const auto copied = clipboard.copied.get();
            if (!copied) return;
            editMapping(engine, id, [&](EncoderMapping& m) {
                if (!m.isLocked && copied->id != m.id) m = m.applyingSettings(*copied);
            });
            return;
        }
        case Command::unassign:
            editMapping(engine, id, [](EncoderMapping& m) { m.kind = TargetKind::none; });
            return;
        case Command::lock:
            editMapping(engine, id, [](EncoderMapping& m) {
                if (m.isShiftLayer()) return;
                m.kind = TargetKind::none;
                m.isLocked = true;
            });
            return;
        case Command::unlock:
            editMapping(engine, id, [](EncoderMapping& m) { m.isLocked = false; });
            return;
        case Command::removeShiftLayer:
            editMapping(engine, id, [](EncoderMapping& m) {
                if (m.isShiftLayer()) m.kind = TargetKind::none;
            });
            return;
    }
}

void KnobCardModel::setIcon(ControlEngine& engine, std::int64_t id,
                            std::optional<std::string> icon) {
    editMapping(engine, id, [&](EncoderMapping& m) { m.icon = std::move(icon); });
}

void KnobCardModel::setOffColor(ControlEngine& engine, std::int64_t id,
                                std::optional<std::int64_t> color) {
    editMapping(engine, id, [&](EncoderMapping& m) { m.offColor = color; });
}

void TargetChangeWatcher::update(const EncoderMapping& mapping, const Reactions& reactions) {
    const TargetChange now{mapping.id, mapping.kind};
    const std::optional<TargetChange> before = std::exchange(last_, now);
    if (!before || *before == now) return;
    if (before->id != now.id) return;  // the card now shows another control
    if (now.kind == TargetKind::shortcut && before->kind != TargetKind::shortcut &&
        reactions.reloadShortcuts)
        reactions.reloadShortcuts();
    if (before->kind != TargetKind::none) return;
    switch (now.kind) {
        case TargetKind::none:
        case TargetKind::systemVolume:
        case TargetKind::spotifyVolume:
        case TargetKind::appleMusicVolume:
        case TargetKind::shift:
            return;  // these need no settings
        default:
            break;
    }
    if (KnobCardModel::isConfigured(mapping)) return;
    if (reactions.onEdit) reactions.onEdit();
    if (reactions.flagAttention) reactions.flagAttention(static_cast<int>(mapping.id));
}

}  // namespace veldrin
