#include "Veldrin/UI/Models/Inspector/CapturedMapping.h"

#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

bool isLayerID(std::int64_t id) {
    return id >= 0 && id < 2 * AppConfig::slotCount;
}

}  // namespace

CapturedMapping::CapturedMapping(ControlEngine& engine, std::int64_t layerID)
    : lifetime_(engine.lifetime()), layerID_(layerID) {}

ControlEngine* CapturedMapping::engine() const {
    const auto alive = lifetime_.lock();
    return alive ? *alive : nullptr;
}

std::optional<EncoderMapping> CapturedMapping::mapping() const {
    ControlEngine* current = engine();
    if (!current || !isLayerID(layerID_)) return std::nullopt;
    return current->config().mapping(layerID_);
}

bool CapturedMapping::modify(const std::function<void(EncoderMapping&)>& edit) const {
    ControlEngine* current = engine();
    if (!current || !isLayerID(layerID_)) return false;
    EncoderMapping mapping = current->config().mapping(layerID_);
    const EncoderMapping before = mapping;
    edit(mapping);
    if (mapping == before) return true;
    current->modifyConfig([&](AppConfig& config) { config.setMapping(mapping); });
    return true;
}

}  // namespace veldrin
