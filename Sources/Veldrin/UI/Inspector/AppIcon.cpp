#include "Veldrin/UI/Inspector/AppIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace veldrin::AppIcon {

QIcon icon(const std::string& iconValue) {
    const QIcon generic = QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
    const QString value = QString::fromStdString(iconValue);
    if (value.isEmpty()) return generic;
    if (value.startsWith('/')) return QFileInfo::exists(value) ? QIcon(value) : generic;
    return QIcon::fromTheme(value, generic);
}

}  // namespace veldrin::AppIcon
