#include "Veldrin/UI/Displays/WheelOverlayWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "Veldrin/UI/Displays/WheelPainter.h"

namespace veldrin {

WheelOverlayWindow::WheelOverlayWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
    setObjectName("wheelOverlay");
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    const int side = static_cast<int>(WheelDrawing::kSide);
    setFixedSize(side, side);
}

void WheelOverlayWindow::present(const WheelDrawing& drawing) {
    drawing_ = drawing;
    if (!isVisible()) {
        QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = rect();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
    setAccessibleName(QString::fromStdString(drawing.centerTitle));
    update();
}

void WheelOverlayWindow::dismiss() {
    hide();
}

void WheelOverlayWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    WheelPainter::paint(painter, drawing_);
}

}  // namespace veldrin
