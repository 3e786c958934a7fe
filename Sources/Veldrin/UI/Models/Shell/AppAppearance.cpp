#include "Veldrin/UI/Models/Shell/AppAppearance.h"

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin::AppAppearanceSetting {

AppAppearance current(const KeyValueStore& defaults) {
    const auto stored = defaults.stringValue(kKey);
    if (!stored) return AppAppearance::automatic;
    return fromRawValue<AppAppearance>(*stored).value_or(AppAppearance::automatic);
}

}  // namespace veldrin::AppAppearanceSetting
