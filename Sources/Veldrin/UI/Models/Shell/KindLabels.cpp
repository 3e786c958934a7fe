#include "Veldrin/UI/Models/Shell/KindLabels.h"

#include "Veldrin/UI/Models/Common/TargetKindDisplay.h"

namespace veldrin {

// The kind's short name, as cards and menus show it.
std::string_view fallbackKindLabel(TargetKind kind) {
    return TargetKindDisplay::shortLabel(kind);
}

}  // namespace veldrin
