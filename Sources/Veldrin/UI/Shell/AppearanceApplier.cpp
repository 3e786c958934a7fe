#include "Veldrin/UI/Shell/AppearanceApplier.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "Veldrin/UI/Common/TextColors.h"
#include "VeldrinCore/Platform/DesktopColorScheme.h"

namespace veldrin {

AppearanceApplier::AppearanceApplier(DesktopColorScheme& desktop) : desktop_(desktop) {
    following_ = desktop_.changed.connect([this](bool) { applyPalette(); });
}

void AppearanceApplier::apply(AppAppearance appearance) {
    appearance_ = appearance;
    // The style once: setting it again would polish every widget anew, style sheets with the
    // palette of the look being left.
    if (QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) != 0) {
        if (auto* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    }
    applyPalette();
}

void AppearanceApplier::applyPalette() {
    isDark_ = AppAppearanceSetting::usesDark(appearance_, desktop_.prefersDark());
    QApplication::setPalette(isDark_ ? darkPalette() : lightPalette());
}

QPalette AppearanceApplier::lightPalette() {
    return paletteOf(AppearanceColors::lightLook());
}

QPalette AppearanceApplier::darkPalette() {
    return paletteOf(AppearanceColors::darkLook());
}

QPalette AppearanceApplier::paletteOf(const AppearanceColors& colors) {
    using TextColors::toQt;
    QPalette palette;
    palette.setColor(QPalette::Window, toQt(colors.window));
    palette.setColor(QPalette::WindowText, toQt(colors.windowText));
    palette.setColor(QPalette::Base, toQt(colors.base));
    palette.setColor(QPalette::AlternateBase, toQt(colors.alternateBase));
    palette.setColor(QPalette::ToolTipBase, toQt(colors.toolTipBase));
    palette.setColor(QPalette::ToolTipText, toQt(colors.toolTipText));
    palette.setColor(QPalette::PlaceholderText, toQt(colors.secondary()));
    palette.setColor(QPalette::Text, toQt(colors.text));
    palette.setColor(QPalette::Button, toQt(colors.button));
    palette.setColor(QPalette::ButtonText, toQt(colors.buttonText));
    palette.setColor(QPalette::BrightText, toQt(colors.brightText));
    palette.setColor(QPalette::Link, toQt(colors.link));
    palette.setColor(QPalette::LinkVisited, toQt(colors.linkVisited));
    palette.setColor(QPalette::Highlight, toQt(colors.highlight));
    palette.setColor(QPalette::HighlightedText, toQt(colors.highlightedText));
    palette.setColor(QPalette::Light, toQt(colors.light));
    palette.setColor(QPalette::Midlight, toQt(colors.midlight));
    palette.setColor(QPalette::Mid, toQt(colors.mid));
    palette.setColor(QPalette::Dark, toQt(colors.dark));
    palette.setColor(QPalette::Shadow, toQt(colors.shadow));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, toQt(colors.disabledText));
    }
    return palette;
}

}  // namespace veldrin
