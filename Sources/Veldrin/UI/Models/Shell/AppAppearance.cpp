#include "Veldrin/UI/Models/Shell/AppAppearance.h"

#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"

namespace veldrin::AppAppearanceSetting {

AppAppearance current(const KeyValueStore& defaults) {
    return AppearancePreferences::appearance(defaults);
}

}  // namespace veldrin::AppAppearanceSetting
