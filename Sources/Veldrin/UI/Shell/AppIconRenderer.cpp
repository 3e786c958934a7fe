#include "Veldrin/UI/Shell/AppIconRenderer.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "Veldrin/UI/Models/Shell/MenuBarIcon.h"
#include "Veldrin/UI/Shell/TrayIconRenderer.h"

namespace veldrin::AppIconRenderer {

QImage render(int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The square leaves a small margin, as icon themes do, and rounds its corners.
    const double margin = pixels / 16.0;
    const QRectF tile(margin, margin, pixels - 2 * margin, pixels - 2 * margin);
    QPainterPath path;
    path.addRoundedRect(tile, tile.width() * 0.22, tile.width() * 0.22);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(72, 104, 235));
    fill.setColorAt(1, QColor(38, 52, 150));
    painter.fillPath(path, fill);
    // The mark fills about two thirds of the square, centred.
    const double markSide = tile.width() * 0.68;
    const QImage mark =
        TrayIconRenderer::render(MenuBarIcon::drawing(true, MenuBarIconStyle::veldrin), Qt::white,
                                 markSide / MenuBarIcon::kSize);
    painter.drawImage(QRectF(tile.center().x() - markSide / 2, tile.center().y() - markSide / 2,
                             markSide, markSide),
                      mark);
    painter.end();
    return image;
}

QIcon icon() {
    QIcon result;
    for (int pixels : {16, 24, 32, 48, 64, 128, 256}) {
        result.addPixmap(QPixmap::fromImage(render(pixels)));
    }
    return result;
}

std::string png(int pixels) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!render(pixels).save(&buffer, "PNG")) return {};
    return bytes.toStdString();
}

}  // namespace veldrin::AppIconRenderer
