#include "Veldrin/UI/Common/DesktopIconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>
#include <array>

namespace veldrin::DesktopIconTheme {
namespace {

// Complete themes that name their icons by the freedesktop naming rules, most common first.
constexpr std::array<const char*, 8> kWellKnownThemes{
    "Adwaita", "breeze", "gnome", "Papirus", "elementary", "oxygen", "Tango", "HighContrast"};

// A theme with icon folders of its own (a cursor theme's index has none).
bool isIconTheme(const QString& folder) {
    const QString index = folder + QStringLiteral("/index.theme");
    if (!QFileInfo::exists(index)) return false;
    const QSettings theme(index, QSettings::IniFormat);
    return !theme.value(QStringLiteral("Icon Theme/Directories")).toStringList().isEmpty();
}

bool isInstalled(const QStringList& searchPaths, const QString& name) {
    for (const QString& path : searchPaths) {
        if (isIconTheme(path + '/' + name)) return true;
    }
    return false;
}

bool isGenericTheme(const QString& name) {
    return name.isEmpty() || name == QLatin1String("hicolor") || name == QLatin1String("locolor");
}

}  // namespace

QString chooseTheme(const QStringList& searchPaths) {
    for (const char* name : kWellKnownThemes) {
        if (isInstalled(searchPaths, QString::fromLatin1(name))) return QString::fromLatin1(name);
    }
    for (const QString& path : searchPaths) {
        const QDir folder(path);
        for (const QString& name :
             folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!isGenericTheme(name) && isIconTheme(folder.filePath(name))) return name;
        }
    }
    return {};
}

void ensure() {
    // Looked for once; applied again whenever the theme was set back to none since.
    static const QString chosen = [] {
        // The standard folders of icon themes ($XDG_DATA_DIRS/icons, ~/.icons), which Qt
        // searches only where a desktop platform theme tells it, and of applications' icons
        // that are plain files by name, outside any theme.
        QStringList themes = QIcon::themeSearchPaths();
        QStringList files = QIcon::fallbackSearchPaths();
        const auto add = [](QStringList& list, const QString& folder) {
            if (!list.contains(folder) && QFileInfo(folder).isDir()) list.append(folder);
        };
        add(themes, QDir::homePath() + QStringLiteral("/.icons"));
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            add(themes, data + QStringLiteral("/icons"));
            add(files, data + QStringLiteral("/pixmaps"));
        }
        QIcon::setThemeSearchPaths(themes);
        QIcon::setFallbackSearchPaths(files);
        return chooseTheme(themes);
    }();
    if (chosen.isEmpty()) return;
    if (isGenericTheme(QIcon::themeName())) QIcon::setThemeName(chosen);
    if (isGenericTheme(QIcon::fallbackThemeName()) && QIcon::themeName() != chosen)
        QIcon::setFallbackThemeName(chosen);
}

}  // namespace veldrin::DesktopIconTheme
