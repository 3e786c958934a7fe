#include "Veldrin/UI/Models/Shell/AppearanceColors.h"

#include <cmath>

namespace veldrin {

namespace {

constexpr Color8 rgb(int red, int green, int blue) {
    return {red, green, blue, 1};
}

int channel(double value) {
    return static_cast<int>(std::lround(value * 255));
}

}  // namespace

Color8 AppearanceColors::resolve(const DrawColor& color) const {
    switch (color.kind) {
        case DrawColor::Kind::rgb:
            return Color8{channel(color.rgb.red), channel(color.rgb.green), channel(color.rgb.blue),
                          1}
                .at(color.opacity);
        case DrawColor::Kind::primary:
            return windowText.at(color.opacity);
        case DrawColor::Kind::secondary:
            return secondary().at(color.opacity);
        case DrawColor::Kind::accent:
            return highlight.at(color.opacity);
    }
    return windowText;
}

const AppearanceColors& AppearanceColors::lightLook() {
    static const AppearanceColors colors{
        .window = Color8::gray(239),
        .windowText = Color8::gray(24),
        .base = Color8::gray(255),
        .alternateBase = Color8::gray(245),
        .text = Color8::gray(24),
        .button = Color8::gray(239),
        .buttonText = Color8::gray(24),
        .brightText = rgb(255, 0, 0),
        .toolTipBase = rgb(255, 255, 220),
        .toolTipText = Color8::gray(0),
        // Dark enough for white text on it.
        .highlight = rgb(22, 110, 200),
        .highlightedText = Color8::gray(255),
        .link = rgb(0, 102, 204),
        .linkVisited = rgb(102, 51, 153),
        .light = Color8::gray(255),
        .midlight = Color8::gray(202),
        .mid = Color8::gray(184),
        .dark = Color8::gray(159),
        .shadow = Color8::gray(118),
        .disabledText = Color8::gray(140),
        .secondaryOpacity = 0.7,
        .tertiaryOpacity = 0.65,
        .error = rgb(190, 30, 30),
        // A burnt orange: the usual bright orange reads at 2:1 on a light window.
        .warning = rgb(155, 60, 0),
        .success = rgb(28, 118, 42),
    };
    return colors;
}

const AppearanceColors& AppearanceColors::darkLook() {
    static const AppearanceColors colors{
        .window = Color8::gray(45),
        .windowText = Color8::gray(236),
        .base = Color8::gray(30),
        .alternateBase = Color8::gray(40),
        .text = Color8::gray(236),
        .button = Color8::gray(53),
        .buttonText = Color8::gray(236),
        .brightText = rgb(255, 90, 90),
        .toolTipBase = Color8::gray(60),
        .toolTipText = Color8::gray(236),
        // Still dark enough for white text on it, light enough to show as a mark.
        .highlight = rgb(28, 116, 210),
        .highlightedText = Color8::gray(255),
        .link = rgb(90, 160, 255),
        .linkVisited = rgb(170, 130, 230),
        .light = Color8::gray(75),
        .midlight = Color8::gray(62),
        .mid = Color8::gray(40),
        .dark = Color8::gray(25),
        .shadow = Color8::gray(10),
        .disabledText = Color8::gray(128),
        .secondaryOpacity = 0.75,
        .tertiaryOpacity = 0.6,
        // Light red and green: the usual ones are too dark on a dark window. The red reads also
        // on the lightest shade of a button's face ("Unassign").
        .error = rgb(255, 180, 170),
        .warning = rgb(255, 159, 10),
        .success = rgb(48, 209, 88),
    };
    return colors;
}

}  // namespace veldrin
