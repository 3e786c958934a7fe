#pragma once

#include <functional>
#include <string>

#include "Veldrin/UI/Common/AccentBanner.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;

namespace veldrin {

class NewControllerOffer;

// The strip at the top of the dashboard offering the first newly plugged device as a
// controller, with "Don't Ask Again", "Not Now" and "Add It…". Hidden while nothing is offered
// and always on the companion plug-in's dashboard.
class NewControllerBanner : public AccentBanner {
  public:
    // `dashboardConfigKey` gives the configuration key of the engine the dashboard shows;
    // `openAddController` opens the settings window on its add-controller page.
    NewControllerBanner(NewControllerOffer& offer, std::function<std::string()> dashboardConfigKey,
                        std::function<void()> openAddController, QWidget* parent = nullptr);

    // Shows the first offered device, or hides the banner.
    void refresh();

  private:
    NewControllerOffer& offer_;
    std::function<std::string()> dashboardConfigKey_;
    std::function<void()> openAddController_;
    QLabel* text_;
    Connection subscription_;
};

}  // namespace veldrin
