#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "Veldrin/UI/Models/Dashboard/GridHover.h"

class QEvent;

namespace veldrin {

// The dashboard window's click monitor: watches left mouse-downs in the grid's window (a
// press counts 1, a double click 2), measures them from the top left of the window's content
// and hands them to the window's `GridHover`. Every event passes on unchanged, so a card's
// buttons and menus keep working.
class GridClickMonitor : public QObject {
  public:
    // Installs the monitor for `hover` once; later calls do nothing. The monitor lives as
    // long as `window` and never keeps `hover` alive.
    static void startMonitoringClicks(const std::shared_ptr<GridHover>& hover, QWidget* window,
                                      QWidget* content);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    GridClickMonitor(std::weak_ptr<GridHover> hover, QWidget* window, QWidget* content);

    std::weak_ptr<GridHover> hover_;
    QPointer<QWidget> window_;
    QPointer<QWidget> content_;
    // A press that the widgets pass up to their parents reaches the application's filter once
    // per widget, as copies; only its first delivery counts.
    struct Delivered {
        int type = 0;
        quint64 timestamp = 0;
        QPointF global;
        bool operator==(const Delivered&) const = default;
    };
    Delivered last_;
};

}  // namespace veldrin
