#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QScreen;

namespace veldrin {

// A window drawn over everything else for a moment: no frame, above other windows, never
// focused or activated, and never taking clicks (they reach what is below it). Its background
// is transparent outside what it paints.
class OnScreenWindow : public QWidget {
  public:
    explicit OnScreenWindow(const char* objectName);

    // The screen with the pointer, else the primary one; none without screens.
    static QScreen* pointerScreen();

  protected:
    // A rounded panel filling the window, with a faint light outline.
    void paintPanel(QPainter& painter, double radius, const QColor& fill) const;
};

}  // namespace veldrin
