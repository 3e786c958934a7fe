#include "Veldrin/UI/Common/ThemeIconAvailability.h"

#include <QIcon>
#include <QString>

#include "Veldrin/UI/Common/DesktopIconTheme.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Models/Common/SymbolIcons.h"
#include "Veldrin/UI/Models/Shell/DesktopIconAvailability.h"

namespace veldrin {

ThemeIconAvailability::ThemeIconAvailability(const Workspace* workspace) : workspace_(workspace) {
    DesktopIconTheme::ensure();
}

bool ThemeIconAvailability::hasSymbol(std::string_view symbol) const {
    if (SymbolPainter::draws(symbol)) return true;
    const auto name = SymbolIcons::themeIconName(symbol);
    return name && QIcon::hasThemeIcon(
                       QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

bool ThemeIconAvailability::hasApp(std::string_view appID) const {
    return workspace_ && DesktopIconAvailability(*workspace_).hasApp(appID);
}

}  // namespace veldrin
