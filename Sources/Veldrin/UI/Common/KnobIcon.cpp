#include "Veldrin/UI/Common/KnobIcon.h"

#include <QPainter>
#include <QPixmap>
#include <map>
#include <string>
#include <utility>

#include "Veldrin/UI/Common/DesktopIconTheme.h"
#include "Veldrin/UI/Common/SymbolPainter.h"
#include "Veldrin/UI/Inspector/AppIcon.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin {
namespace {

using AppIcons = std::map<std::pair<std::string, int>, QIcon, std::less<>>;

// Kept for the life of the process and never emptied; made once and never destroyed, so no
// pixmap outlives the application object at exit.
AppIcons& appIcons() {
    static auto* icons = new AppIcons;
    return *icons;
}

// `icon` drawn into the whole square of `size` points, sharp on a doubled screen.
QIcon square(const QIcon& icon, int size) {
    constexpr qreal kRatio = 2;
    QPixmap canvas(size * static_cast<int>(kRatio), size * static_cast<int>(kRatio));
    canvas.setDevicePixelRatio(kRatio);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap source = icon.pixmap(QSize(size, size), kRatio);
    painter.drawPixmap(QRectF(0, 0, size, size), source, QRectF(source.rect()));
    painter.end();
    return QIcon(canvas);
}

}  // namespace

QIcon KnobIcon::appImage(const Workspace* workspace, std::string_view icon, int size) {
    AppIcons& cache = appIcons();
    const std::pair<std::string, int> key{std::string(icon), size};
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    const auto appID = KnobIcons::appID(icon);
    if (!appID || !workspace) return {};
    const std::string desktopID = KnobIcons::desktopFileID(*appID);
    if (appID->empty() || !workspace->applicationName(desktopID)) return {};
    DesktopIconTheme::ensure();
    // An installed application without an icon of its own shows the generic one.
    const QIcon image =
        square(AppIcon::icon(workspace->applicationIcon(desktopID).value_or("")), size);
    cache.emplace(key, image);
    return image;
}

QIcon KnobIcon::text(const Workspace* workspace, std::string_view icon, int size,
                     const QColor& color) {
    if (KnobIcons::appID(icon)) {
        const QIcon app = appImage(workspace, icon, size);
        return app.isNull() ? SymbolPainter::icon(kMissingAppSymbol, color, size) : app;
    }
    DesktopIconTheme::ensure();
    return SymbolPainter::icon(icon, color, size);
}

}  // namespace veldrin
