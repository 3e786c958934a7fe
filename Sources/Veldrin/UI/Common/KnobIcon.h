#pragma once

#include <QColor>
#include <QIcon>
#include <string_view>

namespace veldrin {

class Workspace;

// Knob icon strings drawn: applications' own icons ("app:" strings) and symbols.
class KnobIcon {
  public:
    // What an "app:" icon shows when its application isn't installed.
    static constexpr std::string_view kMissingAppSymbol = "music.note";

    // The application's icon of an "app:" string, square, `size` points on a side: the icon
    // `workspace` gives the application, drawn into the whole square. Drawn once per icon
    // string and size and kept for the life of the process. Null for a symbol name and for an
    // application the workspace doesn't know (not kept: a later call asks again).
    static QIcon appImage(const Workspace* workspace, std::string_view icon, int size);

    // The image that stands for an icon before a label: for an "app:" string its application's
    // icon at `size` (the symbol "music.note" when the application is missing), else the symbol
    // of that name in `color`; null when the system has no such symbol.
    static QIcon text(const Workspace* workspace, std::string_view icon, int size,
                      const QColor& color);
};

}  // namespace veldrin
