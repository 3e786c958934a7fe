#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "Veldrin/UI/Models/Settings/AppearanceSettingsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QComboBox;
class QPushButton;

namespace veldrin {

class HUDPositionGrid;
class MenuBarIconChooser;
class SettingsSwitch;
class WheelThemeChooser;

// The Appearance page, drawn from `AppearanceSettingsModel`: the light or dark segments, the
// tray icon and wheel theme choosers and the screen meters switch, then the "Indicator"
// section with how knob changes show and where. Redrawn whenever one of its preferences is
// written, here or elsewhere.
class AppearanceSettingsPane : public QWidget {
  public:
    // `applyAppearance` gives the app the stored look.
    AppearanceSettingsPane(KeyValueStore& defaults, std::function<void()> applyAppearance,
                           QWidget* parent = nullptr);

    // The opacity of the Position row while it is disabled.
    static constexpr double kDisabledOpacity = 0.5;

  private:
    void refresh();

    AppearanceSettingsModel model_;
    std::array<QPushButton*, 3> segments_{};
    MenuBarIconChooser* icons_ = nullptr;
    WheelThemeChooser* themes_ = nullptr;
    SettingsSwitch* screenMeters_ = nullptr;
    QComboBox* style_ = nullptr;
    QWidget* positionRow_ = nullptr;
    HUDPositionGrid* position_ = nullptr;
    Connection watch_;
};

}  // namespace veldrin
