#include "Veldrin/UI/Models/Shell/LaunchRestore.h"

#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

LaunchRestore::LaunchRestore(Scheduler& scheduler, const KeyValueStore& defaults, Actions actions)
    : defaults_(defaults), actions_(std::move(actions)) {
    task_ = scheduler.after(kDelay, [this] { restore(); });
}

void LaunchRestore::restore() {
    if (actions_.isPanelPinned()) actions_.showPanel();
    for (const auto& key : actions_.windowKeys()) {
        if (defaults_.boolValue(openKey(key)).value_or(false)) actions_.openWindow(key);
    }
}

}  // namespace veldrin
