#include "VeldrinCore/Engine/KnobActivity.h"

#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin {

std::string activityLogLine(const ControllerLayout& layout, int id, KnobActivity::Kind kind,
                            TargetKind mappingKind) {
    // Both layout questions reduce the id to its slot; the Shift layer is id 256 and up.
    std::string line = layout.shortName;
    line += " bank ";
    line += std::to_string(ControllerLayout::bankOf(id) + 1);
    line += ' ';
    line += layout.controlName(id);
    if (id >= 256) line += " (Shift)";
    line += ": ";
    line += enumEntry(kind).logWord;
    line += ' ';
    line += rawValue(mappingKind);
    return line;
}

}  // namespace veldrin
