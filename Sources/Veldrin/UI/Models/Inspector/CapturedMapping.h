#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;

// One control's mapping on one layer of one engine, as a chooser captured it when its menu or
// dialog opened. It keeps no copy of the mapping: reads take the engine's configuration as it
// is, and a write changes the mapping as it is at that moment. Once the engine is gone, reads
// give nothing and writes do nothing.
class CapturedMapping {
  public:
    CapturedMapping(ControlEngine& engine, std::int64_t layerID);

    // The engine while it exists, else null.
    ControlEngine* engine() const;
    std::int64_t layerID() const { return layerID_; }

    // The mapping now; none when the engine is gone or the layer id names no mapping.
    std::optional<EncoderMapping> mapping() const;

    // Changes the mapping as it is now, as one configuration change; an edit that changes
    // nothing makes no change. False when nothing could be written (engine gone, bad id).
    bool modify(const std::function<void(EncoderMapping&)>& edit) const;

  private:
    std::weak_ptr<ControlEngine*> lifetime_;
    std::int64_t layerID_;
};

}  // namespace veldrin
