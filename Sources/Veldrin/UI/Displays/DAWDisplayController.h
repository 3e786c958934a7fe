#pragma once

#include <memory>

#include "Veldrin/UI/Models/Displays/DAWDisplay.h"

namespace veldrin {

class DAWDisplayWindow;

// The Mackie display window for the app: made once with the device manager, watching its
// engines and, through `watch`, those added later.
class DAWDisplayController : private DAWDisplay::Presenter {
  public:
    DAWDisplayController(DeviceManager& devices, MackieControl& mackie, Scheduler& scheduler);
    ~DAWDisplayController() override;
    DAWDisplayController(const DAWDisplayController&) = delete;
    DAWDisplayController& operator=(const DAWDisplayController&) = delete;

    void watch(ControlEngine& engine) { display_.watch(engine); }
    // The window; made when it is first shown.
    DAWDisplayWindow* window() const { return window_.get(); }

  private:
    void showLines(const DAWDisplay::Lines& lines) override;
    void hideLines() override;

    std::unique_ptr<DAWDisplayWindow> window_;
    DAWDisplay display_;
};

}  // namespace veldrin
