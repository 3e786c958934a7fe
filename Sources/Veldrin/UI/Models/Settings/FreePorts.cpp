#include "Veldrin/UI/Models/Settings/FreePorts.h"

#include <utility>

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

FreePorts::FreePorts(Scheduler& scheduler, Source source, Signal<>* devicesChanged)
    : scheduler_(scheduler), source_(std::move(source)), devicesChanged_(devicesChanged) {}

void FreePorts::update() {
    std::vector<std::string> now = source_ ? source_() : std::vector<std::string>{};
    if (now != *names) names = std::move(now);
}

void FreePorts::refresh() {
    update();
    // The task and the connection are members, so nothing fires once this object is gone.
    timer_ = scheduler_.every(kInterval, [this] { update(); });
    if (devicesChanged_) following_ = devicesChanged_->connect([this] { update(); });
}

void FreePorts::stop() {
    timer_ = Task();
    following_ = Connection();
}

}  // namespace veldrin
