#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;

// The MIDI inputs no controller uses yet, as the Add Controller page lists them: read again
// every 2.0 s while the page is shown, and at once whenever the MIDI devices change, so a
// device plugged in shows without reopening the page. Main thread only.
class FreePorts {
  public:
    static constexpr double kInterval = 2.0;

    using Source = std::function<std::vector<std::string>()>;

    // `source` lists the free ports in the system's order; `devicesChanged` (optional) is
    // announced after every MIDI rescan.
    FreePorts(Scheduler& scheduler, Source source, Signal<>* devicesChanged = nullptr);
    FreePorts(const FreePorts&) = delete;
    FreePorts& operator=(const FreePorts&) = delete;

    // Announced only when the list really changed (same names in the same order are equal).
    Published<std::vector<std::string>> names;

    // Reads the list now.
    void update();
    // `update()` now, then on every tick and device change until `stop()`.
    void refresh();
    void stop();

  private:
    Scheduler& scheduler_;
    Source source_;
    Signal<>* devicesChanged_;
    Task timer_;
    Connection following_;
};

}  // namespace veldrin
