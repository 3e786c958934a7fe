#include "Veldrin/UI/Dashboard/GridClickMonitor.h"

#include <QApplication>
#include <QMouseEvent>

namespace veldrin {

void GridClickMonitor::startMonitoringClicks(const std::shared_ptr<GridHover>& hover,
                                             QWidget* window, QWidget* content) {
    if (!hover || !window || !content || !hover->beginMonitoring()) return;
    auto* monitor = new GridClickMonitor(hover, window, content);
    monitor->setParent(window);  // goes with the window
    qApp->installEventFilter(monitor);
}

GridClickMonitor::GridClickMonitor(std::weak_ptr<GridHover> hover, QWidget* window,
                                   QWidget* content)
    : hover_(std::move(hover)), window_(window), content_(content) {}

bool GridClickMonitor::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !window_ || !content_ || widget->window() != window_) return false;
    const Delivered delivered{static_cast<int>(type), mouse->timestamp(), mouse->globalPosition()};
    if (delivered == last_) return false;
    last_ = delivered;

    const auto hover = hover_.lock();
    if (!hover) return false;
    const QPointF p = content_->mapFromGlobal(mouse->globalPosition());
    hover->handleClick(GridPoint{p.x(), p.y()}, type == QEvent::MouseButtonDblClick ? 2 : 1);
    return false;
}

}  // namespace veldrin
