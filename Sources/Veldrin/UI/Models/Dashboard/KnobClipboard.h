#pragma once

#include <cstdint>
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

    // Copies `mapping` from the controller whose configuration key is `sourceKey`.
    void copy(const EncoderMapping& mapping, std::string sourceKey);

    // Whether the copy is the very mapping of layer `id` on the controller of `engineKey`:
    // pasting it there would change nothing. The same knob of another controller is another
    // mapping.
    bool holdsCopyOf(const std::string& engineKey, std::int64_t id) const;

    // Where the copied mapping came from ("Bank 2 · Knob 2 (Shift)"); none when nothing is
    // copied.
    std::optional<std::string> sourceDescription() const;

  private:
    std::string sourceKey_;
};

}  // namespace veldrin
