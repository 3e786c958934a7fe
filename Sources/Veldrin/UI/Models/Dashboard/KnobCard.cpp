#include "Veldrin/UI/Models/Dashboard/KnobCard.h"

#include <algorithm>
#include <climits>

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

namespace {

// A stored colour value as an int, whatever the configuration holds.
int colorValue(std::int64_t stored) {
    return static_cast<int>(std::clamp<std::int64_t>(stored, INT_MIN, INT_MAX));
}

std::optional<int> colorValue(const std::optional<std::int64_t>& stored) {
    if (!stored) return std::nullopt;
    return colorValue(*stored);
}

std::optional<int> storedColor(const std::optional<KnobCardInputs::StoredColors>& colors,
                               int KnobCardInputs::StoredColors::*which) {
    if (!colors || !TwisterColorWheel::range.contains((*colors).*which)) return std::nullopt;
    return (*colors).*which;
}

}  // namespace

bool KnobCard::isFree() const {
    return in_.mapping.kind == TargetKind::none && !in_.mapping.isLocked;
}

std::optional<bool> KnobCard::switchLEDState() const {
    const EncoderMapping& mapping = in_.mapping;
    if (mapping.isLocked) return in_.indicator;
    if (mapping.kind == TargetKind::none) return std::nullopt;
    if (mapping.indicator == IndicatorMode::twister) return std::nullopt;
    if (!in_.indicator) return std::nullopt;
    return mapping.indicator == IndicatorMode::inverted ? !*in_.indicator : *in_.indicator;
}

std::optional<int> KnobCard::storedOff() const {
    return storedColor(in_.twisterColors, &KnobCardInputs::StoredColors::off);
}

std::optional<int> KnobCard::storedOn() const {
    return storedColor(in_.twisterColors, &KnobCardInputs::StoredColors::on);
}

std::optional<KnobCard::LEDColor> KnobCard::currentLEDColor() const {
    const auto mappingOn = colorValue(in_.mapping.onColor);
    if (switchLEDState() == true) {
        if (in_.ledColor) return LEDColor{TwisterColorWheel::value(*in_.ledColor), true};
        if (mappingOn) return LEDColor{*mappingOn, true};
        if (const auto on = storedOn()) return LEDColor{*on, true};
    }
    if (const auto off = colorValue(in_.mapping.offColor)) return LEDColor{*off, false};
    if (const auto off = storedOff()) return LEDColor{*off, false};
    if (mappingOn) return LEDColor{*mappingOn, true};
    if (const auto on = storedOn()) return LEDColor{*on, true};
    return std::nullopt;
}

DrawColor KnobCard::displayColor() const {
    if (in_.ledColor) return DrawColor::led(*in_.ledColor);
    if (const auto on = colorValue(in_.mapping.onColor)) return DrawColor::twister(*on);
    return DrawColor::accent();
}

std::optional<DrawColor> KnobCard::offColor() const {
    if (const auto off = colorValue(in_.mapping.offColor)) return DrawColor::twister(*off);
    if (const auto off = storedOff()) return DrawColor::twister(*off);
    return std::nullopt;
}

std::optional<DrawColor> KnobCard::onColor() const {
    if (const auto on = colorValue(in_.mapping.onColor)) return DrawColor::twister(*on);
    if (const auto on = storedOn()) return DrawColor::twister(*on);
    return std::nullopt;
}

bool KnobCard::showsValue() const {
    return in_.isValueKnown && !in_.mapping.turnsNothing();
}

LEDRingView KnobCard::ringView() const {
    LEDRingView view;
    view.value = in_.value;
    // A wheel's turn chooses items and shows no level on the ring.
    view.isValueKnown = in_.isValueKnown && !in_.mapping.isWheel() && !in_.mapping.turnsNothing();
    view.switchLED = switchLEDState();
    if (in_.ledColor) view.switchColor = DrawColor::led(*in_.ledColor);
    view.offColor = offColor();
    view.onColor = onColor();
    view.isDimmed = isFree();
    view.style = in_.mapping.ringStyle;
    view.isBlinkDark = in_.isBlinkDark;
    view.isFader = in_.isFader;
    view.isPad = in_.isPad;
    view.padShape = in_.padShape;
    view.padHasRim = in_.padHasRim;
    view.knobStyle = in_.knobStyle;
    view.showsSwitch = in_.showsSwitch;
    view.fillsPlace = in_.faceSize.has_value();
    return view;
}

KnobCard::ScreenView KnobCard::screenView(const KnobScreen& screen) const {
    const bool isLit =
        in_.mapping.kind != TargetKind::none && !in_.mapping.isLocked && switchLEDState() == true;
    ScreenView view;
    view.switchBar = isLit ? displayColor() : DrawColor::gray(0.2);
    if (!isFree())
        view.screen.name = in_.mapping.name.empty() ? in_.automaticLabel : in_.mapping.name;
    view.screen.text = screen.text;
    if (showsValue()) view.screen.value = in_.value / 127.0;
    view.screen.color = displayColor();
    view.screen.isOn = switchLEDState() != false;
    view.screen.meter = screen.meter;
    view.cap.value = view.screen.value;
    view.cap.color = view.screen.color;
    view.cap.glows = in_.isTouched;
    return view;
}

KnobCard::NumberTag KnobCard::numberTag() const {
    NumberTag tag;
    if (in_.number) {
        tag.text = *in_.number;
    } else {
        const std::int64_t slot = in_.mapping.id % 256;
        tag.text = std::to_string((slot / 64) * 16 + slot % 16 + 1);
    }
    tag.textColor = DrawColor::secondary();
    const auto color = currentLEDColor();
    if (!color) return tag;
    tag.opacity = isFree() ? 0.35 : 1;
    if (color->value == TwisterColorWheel::off) {
        tag.shape = NumberTag::Shape::outline;
        tag.shapeColor = DrawColor::secondary(0.5);
        tag.tooltip = std::string("Off: the switch LED is dark while ") +
                      (color->isOnColor ? "lit" : "unlit");
        return tag;
    }
    tag.textColor = TwisterColorWheel::prefersLightText(color->value) ? DrawColor::white()
                                                                      : DrawColor::black(0.75);
    tag.shape = NumberTag::Shape::capsule;
    tag.shapeColor = DrawColor::twister(color->value);
    tag.tooltip = std::string(TwisterColorWheel::name(color->value)) + " (" +
                  std::to_string(color->value) + "): the switch LED's " +
                  (color->isOnColor ? "on" : "off") + " color";
    return tag;
}

KnobCard::ShiftMark KnobCard::shiftMark() const {
    if (in_.mapping.isShiftLayer())
        return {"shift.fill", DrawColor::accent(), "Showing this knob's Shift layer"};
    return {"shift", DrawColor::secondary(), "This knob has a Shift layer"};
}

KnobCard::CardContent KnobCard::cardContent() const {
    CardContent content;
    content.showsScreen = in_.screen.has_value();
    if (isFree())
        content.opacity = 0.35;
    else if (in_.isSilenced || in_.inactiveReason)
        content.opacity = 0.5;
    if (content.showsScreen) {
        content.height = 128;
        content.horizontalPadding = 6;
        content.tagRowOpacity = 0;
    } else {
        content.width = 64;
    }
    std::string tooltip;
    if (in_.isSilenced) tooltip += "Silenced by another channel's solo (not muted) · ";
    if (in_.inactiveReason) tooltip += *in_.inactiveReason + " · ";
    tooltip += "CC " + std::to_string(in_.mapping.encoderCC) + " · push " +
               (usesNotes(in_.mapping.pushMode) ? "note" : "CC") + " " +
               std::to_string(in_.mapping.pushCC);
    content.tooltip = std::move(tooltip);
    content.showsShiftMark = in_.hasShiftLayer || in_.mapping.isShiftLayer();
    return content;
}

double KnobCard::fittedSize(double f, double lo, double hi, double width, double height) {
    return std::min(std::max(f * std::min(width, height), lo), hi);
}

std::string KnobCard::faceLabelText() const {
    if (in_.mapping.isLocked) return in_.mapping.name.empty() ? "Locked" : in_.mapping.name;
    if (isFree()) return "Unassigned";
    return in_.displayedLabel;
}

std::optional<KnobCard::FaceLabel> KnobCard::faceLabel(double w, double h) const {
    using Placement = FaceLabel::Placement;
    const DrawColor labelColor = isFree() ? DrawColor::secondary() : DrawColor::primary();
    const DrawColor onPad = switchLEDState() == true ? DrawColor::black(0.8) : labelColor;
    FaceLabel label;
    label.text = faceLabelText();
    if (in_.isFader) {
        if (in_.isHorizontal) {
            if (!(w > 60)) return std::nullopt;
            label.size = fittedSize(0.45, 9.5, 14, w, h);
            label.placement = Placement::alongFader;
        } else {
            if (in_.segments || !(h > 80) || !(w >= 14)) return std::nullopt;
            label.size = fittedSize(0.5, 9, 14, w, h);
            label.placement = Placement::turnedFader;
        }
        label.color = labelColor;
        label.minimumScale = 0.75;
        return label;
    }
    if (in_.isPad) {
        if (in_.padShape == "square") {
            if (!(w > 44)) return std::nullopt;
            label.size =
                isFree() ? fittedSize(0.12, 8.5, 15, w, h) : fittedSize(0.14, 9.5, 15, w, h);
            label.color = onPad;
            label.lines = 2;
            label.minimumScale = 0.8;
            label.placement = Placement::squarePad;
            return label;
        }
        if (in_.padShape == "wide") {
            if (!(w > 40 && h >= 16)) return std::nullopt;
            label.size = fittedSize(0.3, 8.5, 11, w, h);
            label.color = onPad;
            label.minimumScale = 0.7;
            label.placement = Placement::widePad;
            return label;
        }
        return std::nullopt;
    }
    if (!(std::min(w, h) >= 44)) return std::nullopt;
    label.size = fittedSize(0.15, 8.5, 13, w, h);
    label.color = labelColor;
    label.minimumScale = 0.7;
    label.placement = Placement::underKnob;
    return label;
}

KnobCard::FaceControl KnobCard::faceControl(double w, double h) const {
    FaceControl face;
    face.labelText = faceLabelText();
    const bool isRoomy = !in_.isFader && (in_.isPad ? w >= 80 && h >= 76 : std::min(w, h) >= 72);
    if (isRoomy) {
        face.body = FaceControl::Body::roomy;
    } else {
        face.body = in_.isFader ? FaceControl::Body::fader : FaceControl::Body::control;
        if (in_.isFader) {
            FaceFaderView fader;
            if (showsValue()) fader.level = in_.value / 127.0;
            fader.color = displayColor();
            fader.isHorizontal = in_.isHorizontal;
            fader.isDimmed = isFree();
            fader.segments = in_.segments;
            face.fader = fader;
        }
        face.label = faceLabel(w, h);
        if (in_.isPad && in_.padShape == "square" && face.label && in_.valueText && !isFree()) {
            face.padValue = PadValueText{
                *in_.valueText, fittedSize(0.12, 8.5, 13, w, h),
                switchLEDState() == true ? DrawColor::black(0.6) : DrawColor::secondary()};
        }
    }

    if (isFree())
        face.opacity = 0.45;
    else if (in_.isSilenced || in_.inactiveReason)
        face.opacity = 0.5;

    if (isFree()) {
        face.tooltip = "Not assigned · double-click to set it up";
    } else {
        face.tooltip = in_.displayedLabel + " (" + TargetKindDisplay::label(in_.mapping.kind) + ")";
        if (in_.valueText)
            face.tooltip += " · " + *in_.valueText;
        else if (showsValue())
            face.tooltip += " · " + std::to_string(roundedWhole(in_.value / 127.0 * 100)) + "%";
    }

    const bool showsShift = in_.hasShiftLayer || in_.mapping.isShiftLayer();
    const bool hasWarning = in_.conflictWarning || (in_.status && in_.status->isError);
    if (in_.mapping.isLocked || showsShift || hasWarning) {
        Badge badge;
        if (in_.mapping.isLocked) badge.symbols.emplace_back("lock.fill");
        if (showsShift) badge.symbols.emplace_back("shift.fill");
        if (hasWarning) badge.symbols.emplace_back("exclamationmark.triangle.fill");
        face.badge = std::move(badge);
    }
    return face;
}

}  // namespace veldrin
