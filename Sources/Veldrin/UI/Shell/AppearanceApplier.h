#pragma once

#include <QPalette>

#include "Veldrin/UI/Models/Shell/AppAppearance.h"
#include "Veldrin/UI/Models/Shell/AppearanceColors.h"
#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class DesktopColorScheme;

// Gives the app its light or dark look: the Fusion style with the app's own light and dark
// palettes (this Qt has no colour-scheme setting to follow), made from `AppearanceColors`. The
// automatic choice follows the desktop's preference and its changes; the stored choice is not
// written here.
class AppearanceApplier {
  public:
    explicit AppearanceApplier(DesktopColorScheme& desktop);

    // Applies `appearance` now and keeps to it until the next call.
    void apply(AppAppearance appearance);

    bool isDark() const { return isDark_; }

    static QPalette lightPalette();
    static QPalette darkPalette();
    static QPalette paletteOf(const AppearanceColors& colors);

  private:
    void applyPalette();

    DesktopColorScheme& desktop_;
    AppAppearance appearance_ = AppAppearance::automatic;
    bool isDark_ = false;
    Connection following_;
};

}  // namespace veldrin
