#include "Veldrin/UI/Common/TwisterSwatchRenderer.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Common/TwisterSwatch.h"

namespace veldrin::TwisterSwatchRenderer {

QImage render(std::optional<int> value, double size, const QColor& outline, double scale) {
    const int side = qRound(size * scale);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const TwisterSwatch::Drawing drawing = TwisterSwatch::drawing(value, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const QRectF circle(drawing.x, drawing.y, drawing.diameter, drawing.diameter);
    QColor fill = Qt::transparent;
    if (drawing.fill == TwisterSwatch::Drawing::Fill::black) fill = Qt::black;
    if (drawing.fill == TwisterSwatch::Drawing::Fill::color) {
        fill = QColor::fromRgbF(static_cast<float>(drawing.color.red),
                                static_cast<float>(drawing.color.green),
                                static_cast<float>(drawing.color.blue));
    }
    painter.setBrush(fill);
    painter.setPen(drawing.strokeWidth > 0 ? QPen(outline, drawing.strokeWidth) : QPen(Qt::NoPen));
    painter.drawEllipse(circle);
    painter.end();
    return image;
}

QIcon icon(std::optional<int> value, double size, const QColor& outline) {
    QIcon result;
    for (double scale : {1.0, 2.0}) {
        result.addPixmap(QPixmap::fromImage(render(value, size, outline, scale)));
    }
    return result;
}

void addColorItems(QMenu& menu, std::optional<int> current,
                   const std::function<void(std::optional<int>)>& choose) {
    const QColor outline = menu.palette().color(QPalette::Disabled, QPalette::WindowText);
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    for (const auto& entry : TwisterSwatch::menu(current)) {
        QAction* action = menu.addAction(icon(entry.value, 12, outline),
                                         QString::fromStdString(menuLiteral(entry.title)));
        action->setCheckable(true);
        action->setChecked(entry.checked);
        action->setActionGroup(group);
        const std::optional<int> value = entry.value;
        QObject::connect(action, &QAction::triggered, &menu, [choose, value] { choose(value); });
    }
}

}  // namespace veldrin::TwisterSwatchRenderer
