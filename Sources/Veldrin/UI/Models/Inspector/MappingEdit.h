#pragma once

#include <cstdint>
#include <utility>

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

// One edit of the inspector: the mapping of layer `id` is read from the engine's configuration
// now, `edit` changes the field it edits, and the whole mapping is written back as one
// configuration change (one undo step, one save). An edit that leaves the mapping as it was
// writes nothing, so it leaves no empty undo step.
template <typename Edit>
void editMapping(ControlEngine& engine, std::int64_t id, Edit&& edit) {
    EncoderMapping mapping = engine.config().mapping(id);
    const EncoderMapping before = mapping;
    std::forward<Edit>(edit)(mapping);
    if (mapping == before) return;
    engine.modifyConfig([&](AppConfig& config) { config.setMapping(mapping); });
}

}  // namespace veldrin
