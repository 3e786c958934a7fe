#include "Veldrin/UI/Models/Displays/HUDDefaults.h"

#include "Veldrin/UI/Models/Settings/AppearancePreferences.h"

namespace veldrin::HUDDefaults {

HUDStyle style(const KeyValueStore& defaults) {
    return AppearancePreferences::hudStyle(defaults);
}

HUDPosition position(const KeyValueStore& defaults) {
    return AppearancePreferences::hudPosition(defaults);
}

}  // namespace veldrin::HUDDefaults
