#pragma once

#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Model/NetworkSettings.h"

namespace veldrin {

// Writes one field of the engine's connection settings as one configuration change (saved,
// undoable; secrets go to the secret store with the rest of the configuration's). A value
// equal to the stored one writes nothing, so it makes no undo step; texts compare byte for
// byte, so a change of Unicode form still counts as the user's edit.
template <typename Value>
void storeNetworkField(ControlEngine& engine, Value NetworkSettings::*field, const Value& value) {
    if (engine.config().network.*field == value) return;
    engine.modifyConfig([&](AppConfig& config) { config.network.*field = value; });
}

}  // namespace veldrin
