#include "Veldrin/UI/Models/Shell/DesktopIconAvailability.h"

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Common/SymbolIcons.h"
#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {

bool DesktopIconAvailability::hasSymbol(std::string_view symbol) const {
    return SymbolIcons::themeIconName(symbol).has_value();
}

bool DesktopIconAvailability::hasApp(std::string_view appID) const {
    if (appID.empty()) return false;
    return workspace_.applicationName(KnobIcons::desktopFileID(appID)).has_value();
}

}  // namespace veldrin
