#pragma once

#include <QWidget>
#include <string>

#include "Veldrin/UI/Models/Settings/SettingsPage.h"

namespace veldrin {

class ControlEngine;

// What a settings page shows while this version has no view for it: the page's name and a
// sentence saying it isn't available yet.
class StandInSettingsPane : public QWidget {
  public:
    static constexpr const char* kNotAvailable =
        "This page isn't available in this version of Veldrin.";

    // `engine` is the page's engine (a controller's page names its controller).
    StandInSettingsPane(const SettingsPage& page, const ControlEngine* engine,
                        QWidget* parent = nullptr);

    // The page's name: its sidebar title, the controller's name for a controller's page.
    static std::string title(const SettingsPage& page, const ControlEngine* engine);
};

}  // namespace veldrin
