#include "Veldrin/UI/Displays/DAWDisplayWindow.h"

#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace veldrin {
namespace {

constexpr int kPadding = 12;
constexpr int kUnitGap = 8;
constexpr double kRadius = 10;

}  // namespace

DAWDisplayWindow::DAWDisplayWindow() : OnScreenWindow("dawDisplay") {}

QFont DAWDisplayWindow::lineFont() const {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    return font;
}

QSize DAWDisplayWindow::sizeHint() const {
    const QFontMetrics metrics(lineFont());
    const int units = std::max<int>(1, static_cast<int>(lines_.size()));
    const int width = metrics.horizontalAdvance(QString(56, QLatin1Char('M'))) + 2 * kPadding;
    const int height = units * 2 * metrics.height() + (units - 1) * kUnitGap + 2 * kPadding;
    return {width, height};
}

void DAWDisplayWindow::present(const DAWDisplay::Lines& lines) {
    const bool grew = lines.size() != lines_.size();
    lines_ = lines;
    if (grew || !isVisible()) {
        resize(sizeHint());
        QScreen* screen = pointerScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - width()) / 2,
                 area.y() + area.height() - kMargin - height());
        }
    }
    QStringList text;
    for (const auto& unit : lines_) {
        text << QString::fromStdString(unit[0]) << QString::fromStdString(unit[1]);
    }
    setAccessibleName(text.join('\n'));
    show();
    update();
}

void DAWDisplayWindow::dismiss() {
    hide();
}

void DAWDisplayWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPanel(painter, kRadius, QColor(12, 18, 16, 235));
    const QFont font = lineFont();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    int top = kPadding;
    for (const auto& unit : lines_) {
        // An LCD's pale green on black.
        painter.setPen(QColor(150, 235, 190));
        for (const std::string& line : unit) {
            painter.drawText(QRect(kPadding, top, width() - 2 * kPadding, metrics.height()),
                             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(line));
            top += metrics.height();
        }
        top += kUnitGap;
    }
}

}  // namespace veldrin
