#include "Veldrin/UI/Displays/WheelOverlayWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "Veldrin/UI/Displays/WheelPainter.h"

namespace veldrin {

WheelOverlayWindow::WheelOverlayWindow() : OnScreenWindow("wheelOverlay") {
    const int side = static_cast<int>(WheelDrawing::kSide);
    setFixedSize(side, side);
}

void WheelOverlayWindow::present(const WheelDrawing& drawing) {
    drawing_ = drawing;
    if (!isVisible()) {
        QScreen* screen = pointerScreen();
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
