#pragma once

#include "Veldrin/UI/Models/Common/ColorContrast.h"
#include "Veldrin/UI/Models/Common/DrawingMarks.h"

namespace veldrin {

// The colours of the app's light or dark look: the window palette every widget draws with, and
// the colours of the app's own texts. Each text colour reads at 4.5:1 or better on what it is
// drawn on, also on the translucent panel over a black or a white desktop.
struct AppearanceColors {
    // The palette.
    Color8 window;
    Color8 windowText;
    Color8 base;  // text fields and lists
    Color8 alternateBase;
    Color8 text;  // on `base`
    Color8 button;
    Color8 buttonText;
    Color8 brightText;
    Color8 toolTipBase;
    Color8 toolTipText;
    Color8 highlight;  // the accent: selections, chosen pills, the step badges
    Color8 highlightedText;
    Color8 link;
    Color8 linkVisited;
    Color8 light;
    Color8 midlight;
    Color8 mid;
    Color8 dark;
    Color8 shadow;
    Color8 disabledText;

    // The app's own texts.
    double secondaryOpacity = 1;  // secondary texts: the window text at this opacity
    double tertiaryOpacity = 1;   // fainter small print (About)
    Color8 error;                 // an error line (the controller's MIDI error), "Unassign"
    Color8 warning;               // a warning line or a badge ("Couldn't start…")
    Color8 success;               // "connected", "Allowed"

    // What the dashboard draws its texts on.
    static constexpr double kPanelOpacity = 0.94;  // the panel's translucent background
    static constexpr double kPillOpacity = 0.07;   // an unselected bank pill: the window text

    Color8 secondary() const { return windowText.at(secondaryOpacity); }
    Color8 tertiary() const { return windowText.at(tertiaryOpacity); }
    // A drawing's colour in this look: the text, secondary and accent colours, or its own.
    Color8 resolve(const DrawColor& color) const;

    static const AppearanceColors& lightLook();
    static const AppearanceColors& darkLook();
    static const AppearanceColors& of(bool isDark) { return isDark ? darkLook() : lightLook(); }
};

}  // namespace veldrin
