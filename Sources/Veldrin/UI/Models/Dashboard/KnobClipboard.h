#pragma once

#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

// The mapping copied from one control to be pasted onto another; one for the whole app,
// kept only while it runs.
class KnobClipboard {
  public:
    Published<std::optional<EncoderMapping>> copied;

    // Where the copied mapping came from ("Bank 2 · Knob 2 (Shift)"); none when nothing is
    // copied.
    std::optional<std::string> sourceDescription() const;
};

}  // namespace veldrin
