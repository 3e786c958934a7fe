#include "Veldrin/UI/Common/ThemeIconAvailability.h"

#include <QIcon>
#include <QString>

#include "Veldrin/UI/Models/Common/SymbolIcons.h"

namespace veldrin {

bool ThemeIconAvailability::hasSymbol(std::string_view symbol) const {
    const auto name = SymbolIcons::themeIconName(symbol);
    return name && QIcon::hasThemeIcon(
                       QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())));
}

bool ThemeIconAvailability::hasApp(std::string_view) const {
    return false;
}

}  // namespace veldrin
