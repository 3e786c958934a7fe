#include "Veldrin/UI/Common/TextColors.h"

namespace veldrin::TextColors {

namespace {

QColor windowTextAt(const QPalette& palette, double opacity) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

}  // namespace

const AppearanceColors& lookOf(const QPalette& palette) {
    return AppearanceColors::of(palette.color(QPalette::Window).lightness() < 128);
}

QColor toQt(const Color8& color) {
    QColor result(color.red, color.green, color.blue);
    result.setAlphaF(static_cast<float>(color.opacity));
    return result;
}

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
    return windowTextAt(palette, lookOf(palette).secondaryOpacity);
}

QColor tertiary(const QPalette& palette) {
    return windowTextAt(palette, lookOf(palette).tertiaryOpacity);
}

QColor error(const QPalette& palette) {
    return toQt(lookOf(palette).error);
}

QColor warning(const QPalette& palette) {
    return toQt(lookOf(palette).warning);
}

QColor success(const QPalette& palette) {
    return toQt(lookOf(palette).success);
}

}  // namespace veldrin::TextColors
