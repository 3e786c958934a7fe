#pragma once

#include <QString>
#include <QStringList>

namespace veldrin::DesktopIconTheme {

// Makes icons findable on any desktop. A desktop environment tells Qt its icon theme; a plain
// window manager (no XDG_CURRENT_DESKTOP) tells it none, and Qt then searches only "hicolor",
// which holds almost nothing (and without a desktop platform plugin, it searches no folder at
// all). Then the standard icon folders are searched, an installed theme is taken
// (`chooseTheme`), and ".../pixmaps" is searched for icon files the themes lack. It also
// becomes the fallback theme where the desktop's own theme lacks an icon. The search runs once;
// a later call puts the theme back if it was set to none since.
void ensure();

// The theme to use from the themes installed in `searchPaths` (folders holding theme folders):
// the first of a few well-known complete themes, else any theme with icon folders of its own;
// empty when none is installed. "hicolor", "locolor" and cursor-only themes don't count.
QString chooseTheme(const QStringList& searchPaths);

}  // namespace veldrin::DesktopIconTheme
