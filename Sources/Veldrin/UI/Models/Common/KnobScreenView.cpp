#include "Veldrin/UI/Models/Common/KnobScreenView.h"

#include <algorithm>

namespace veldrin {

namespace {

constexpr double kPadding = 6;
constexpr double kSpacing = 3;
constexpr double kNameSize = 10.5;
constexpr double kValueSize = 9.5;
constexpr double kLineHeight = 1.25;  // of the font size

KnobScreenView::Bar bar(std::optional<double> value, DrawColor color, Rect rect) {
    KnobScreenView::Bar drawing;
    const double capsule = rect.height / 2;
    drawing.track.shape = Shape::roundedRect(rect, capsule);
    drawing.track.fill = DrawColor::white(0.07);
    Rect filled = rect;
    filled.width = rect.width * std::clamp(value.value_or(0), 0.0, 1.0);
    drawing.fill.shape = Shape::roundedRect(filled, capsule);
    drawing.fill.fill = color.times(value ? 1 : 0);
    return drawing;
}

}  // namespace

std::string KnobScreenView::valueText() const {
    if (text) return *text;
    if (value) return std::to_string(roundedWhole(*value * 100)) + "%";
    return "";
}

double KnobScreenView::meterHueDegrees(double meter) {
    return std::max(120 - 120 * std::max(meter - 0.55, 0.0) / 0.45, 0.0);
}

DrawColor KnobScreenView::meterColor(double meter) {
    return DrawColor::hsv(meterHueDegrees(meter) / 360, 0.85, 0.85);
}

KnobScreenView::Drawing KnobScreenView::drawing(double width, double height) const {
    Drawing drawing;
    const Rect whole{0, 0, width, height};
    drawing.background.shape = Shape::roundedRect(whole, 6);
    drawing.background.fill = DrawColor::sRGB(0.03, 0.04, 0.055);
    drawing.border.shape = Shape::roundedRect(whole, 6);
    drawing.border.stroke = DrawColor::sRGB(0.12, 0.14, 0.17);
    drawing.border.lineWidth = 1;
    drawing.border.strokesInside = true;

    // Laid out from the bottom up: meter, value bar, value text; the name stays at the top.
    const double innerWidth = std::max(width - 2 * kPadding, 0.0);
    double bottom = height - kPadding;
    if (meter) {
        drawing.meterBar = bar(meter, meterColor(*meter), {kPadding, bottom - 4, innerWidth, 4});
        bottom -= 4 + kSpacing;
    }
    drawing.valueBar =
        bar(value, color.times(isOn ? 1 : 0.55), {kPadding, bottom - 3, innerWidth, 3});
    bottom -= 3 + kSpacing;

    TextMark& valueLine = drawing.value;
    valueLine.text = valueText();
    valueLine.size = kValueSize;
    valueLine.monospacedDigits = true;
    valueLine.color = DrawColor::sRGB(0.62, 0.71, 0.79);
    valueLine.alignment = TextMark::Alignment::leading;
    const double valueHeight = kValueSize * kLineHeight;
    valueLine.frame = {kPadding, bottom - valueHeight, innerWidth, valueHeight};
    bottom -= valueHeight + kSpacing;

    TextMark& nameLines = drawing.name;
    nameLines.text = name;
    nameLines.size = kNameSize;
    nameLines.weight = TextMark::Weight::semibold;
    nameLines.color = DrawColor::gray(0.92);
    nameLines.alignment = TextMark::Alignment::leading;
    nameLines.maxLines = 2;
    nameLines.frame = {kPadding, kPadding, innerWidth,
                       std::clamp(bottom - kPadding, 0.0, 2 * kNameSize * kLineHeight)};
    return drawing;
}

std::vector<Mark> KnobScreenView::Drawing::marks() const {
    std::vector<Mark> all{background, border, valueBar.track, valueBar.fill};
    if (meterBar) {
        all.push_back(meterBar->track);
        all.push_back(meterBar->fill);
    }
    return all;
}

}  // namespace veldrin
